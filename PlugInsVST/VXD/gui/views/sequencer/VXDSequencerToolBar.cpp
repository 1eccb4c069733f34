/*
 * Shows the current pattern's timing, bank and pattern as text fields with menus, and writes the
 * choices back. A click goes through buttonClicked, MenuOf and Choose to a setter, which changes
 * the store and the matching parameter, posts a refresh to the other views and renews the texts
 * and page keys. Changes of resolution, numerator and denominator end in SetLength, so the length
 * is settled in one place. Bank and pattern are read from the parameters at each use, never
 * cached. Parameter changes, messages and light events from outside update the same fields.
 */
#include "VXDSequencerToolBar.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/VXDPatternBarsAction.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/shell/VXDMessageBoxes.h"
#include "VXD/gui/views/common/ViewMessages.h"
#include "VXD/gui/views/common/ViewPictures.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

namespace
{
constexpr int lightEventKind = 2;
// Light ids with both ends included: sixteen for the patterns of a bank, then four for the banks.
// kernelMessageReceived sorts events by these ranges.
constexpr int firstPatternLight = 16, lastPatternLight = 31;
constexpr int firstBankLight = 32, lastBankLight = 35;
constexpr const char* undoWarning = "This action can NOT be undone!";
} // namespace

VXDSequencerToolBar::VXDSequencerToolBar (NJGuiInterface* g, VXDPatternRecallInfoReader* r, VXDUIEventManager* manager)
    : gui (g), reader (r), eventManager (manager)
{
    background = ViewPictures::Get (vexel_resources::LoosePicture::seqToolbarBackground);
    for (auto& field : fields)
    {
        field = std::make_unique<VXDToolbarButton>();
        field->addListener (this);
        addAndMakeVisible (*field);
    }
    for (int page = 0; page < 4; ++page)
    {
        pageButtons[(size_t) page] = std::make_unique<VXDDraggableIconButton> (gui, page);
        pageButtons[(size_t) page]->addListener (this);
        addAndMakeVisible (*pageButtons[(size_t) page]);
    }
    pageButtons[0]->setToggleState (true, juce::dontSendNotification);
    eraseButton.addListener (this);
    addChildComponent (eraseButton);
    // The button is added hidden and its visibility is settled once, here; the sound-designer
    // parameter is not among those registered below.
    eraseButton.setVisible (gui != nullptr && gui->GetParameter (P::soundDesignerMode) != 0.0f);
    // Setting the size can call resized, which dereferences the fields and page buttons, so all of
    // them must exist by now.
    setSize (background.getWidth(), background.getHeight());

    for (const int type : { NJGuiMessageType::midiImportResult, NJGuiMessageType::rexImportResult, NJGuiMessageType::refresh })
        registrations.GuiMessage (gui, type, this);
    registrations.Kernel (gui, lightEventKind, this);
    for (const int id : { P::nextPatternSelection, P::nextBankSelection, P::currentPattern, P::shownStepPage })
        registrations.Parameter (gui, id, this);
    PostRefreshAll();
    RefreshTexts();
}

VXDSequencerToolBar::~VXDSequencerToolBar()
{
    registrations.Clear();
    for (auto& field : fields)
        field->removeListener (this);
    for (auto& page : pageButtons)
        page->removeListener (this);
    eraseButton.removeListener (this);
}

// Without a gui, bank and pattern both read as 0, which HasPattern accepts when there is a reader;
// code that needs the gui tests for it separately, as SetLength does.
int VXDSequencerToolBar::Bank() const { return gui != nullptr ? (int) gui->GetParameter (P::currentBank) : 0; }
int VXDSequencerToolBar::Pattern() const { return gui != nullptr ? (int) gui->GetParameter (P::currentPattern) : 0; }
bool VXDSequencerToolBar::HasPattern() const
{
    // This range test also protects the uint8_t casts in the setters, where a bank of -1 would
    // turn into 255.
    return reader != nullptr && Bank() >= 0 && Bank() < 4 && Pattern() >= 0 && Pattern() < 16;
}

PatternTiming VXDSequencerToolBar::CurrentTiming() const
{
    return HasPattern() ? PatternTiming::Read (*reader, Bank(), Pattern()) : PatternTiming();
}

// Besides storing the pointer, which the toolbar does not own, this serves as the full refresh:
// the listeners below pass the current preset back in just to renew the texts and page keys.
void VXDSequencerToolBar::SetKitPreset (NorvellPreset* preset)
{
    kitPreset = preset;
    RefreshTexts();
    UpdatePageButtons();
}

void VXDSequencerToolBar::SetLength (int length)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! HasPattern() || gui == nullptr)
        return;
    // Clamped before the cast to a byte, so a length of 0 or less becomes 1.
    length = juce::jlimit (1, SequencerToolBarLogic::maxLength, length);
    // The store is written first, because the refresh and the texts that follow read the length
    // back from it.
    reader->SetPatternLength ((uint8_t) Bank(), (uint8_t) Pattern(), (uint8_t) length);
    gui->SetParameter (NJGuiInterface::set, P::patternLength, (float) length, true, 0, 0);
    PostRefreshAll();
    RefreshTexts();
    // The page keys are enabled by the pattern's length, so they follow each change of it.
    UpdatePageButtons();
}

void VXDSequencerToolBar::SetResolution (int resolution)
{
    if (! HasPattern() || gui == nullptr)
        return;
    // Timing and bar count are taken before the write; afterwards CurrentTiming would already give
    // the new resolution, and the old bar count could not be worked out.
    const PatternTiming before = CurrentTiming();
    const int bars = SequencerToolBarLogic::BarsText (before);
    resolution = juce::jlimit (0, 10, resolution);
    reader->SetPatternResolution ((uint8_t) Bank(), (uint8_t) Pattern(), (uint8_t) resolution);
    // The parameter holds the index in tenths, so index 3 is sent as 0.3 and index 10 as 1.0.
    gui->SetParameter (NJGuiInterface::set, P::patternResolution, (float) resolution * 0.1f, true, 0, 0);
    SetLength (SequencerToolBarLogic::ResolutionLength (before, resolution, bars));
}

void VXDSequencerToolBar::SetBars (int bars)
{
    if (! HasPattern() || gui == nullptr)
        return;
    const PatternTiming timing = CurrentTiming();
    const int length = SequencerToolBarLogic::BarsLength (timing, bars);
    // A length of 0 from BarsLength means that the choice gives nothing to set, and the pattern
    // stays as it is.
    if (length == 0)
        return;
    // Shortening, or keeping the length, needs no bars copied and takes the plain path. With a
    // current length of 16, a result of 8 goes to SetLength, while 32 goes on to the undoable
    // action.
    if (length <= timing.length)
    {
        SetLength (length);
        return;
    }
    const int current = SequencerToolBarLogic::WholeBars (timing);
    if (eventManager == nullptr)
        return;
    // The new bars may cover steps past the old length: one undo puts them back.
    eventManager->PerformUndoableAction (std::make_unique<VXDPatternBarsAction> (*reader, *eventManager, Bank(), Pattern(), current, bars,
                                                                                 (int) timing.StepsPerBar(), length));
    // The action was given the new length, so unlike SetLength this path does not write it to the
    // store itself and only announces the parameter's change.
    gui->NotifyParameterChange (P::patternLength, (float) length, false);
    PostRefreshAll();
    RefreshTexts();
    UpdatePageButtons();
}

void VXDSequencerToolBar::SetNumerator (int numerator)
{
    if (! HasPattern())
        return;
    // Read before the signature is written, so NumeratorLength gets the old timing next to the new
    // numerator. The old denominator is passed on because the store takes both halves together.
    const PatternTiming timing = CurrentTiming();
    reader->SetTimeSignature ((uint8_t) Bank(), (uint8_t) Pattern(), (uint8_t) numerator, (uint8_t) timing.denominator);
    SetLength (SequencerToolBarLogic::NumeratorLength (timing, numerator));
}

void VXDSequencerToolBar::SetDenominator (int denominator)
{
    if (! HasPattern())
        return;
    // The same order as in SetNumerator: the old timing first, then the write, then the length,
    // whose setter also does the refreshing.
    const PatternTiming timing = CurrentTiming();
    reader->SetTimeSignature ((uint8_t) Bank(), (uint8_t) Pattern(), (uint8_t) timing.numerator, (uint8_t) denominator);
    SetLength (SequencerToolBarLogic::DenominatorLength (timing, denominator));
}

void VXDSequencerToolBar::PostRefreshAll()
{
    // Step rows accept this target as well as their own track. The toolbar listens for the same
    // message type, so nothing reached from guiMessageReceived may post it, or the toolbar would
    // keep answering itself.
    ViewMessages::Send (gui, NJGuiMessageType::refresh, { NJGuiMessageType::allTracks }, false);
}

void VXDSequencerToolBar::SelectPage (int page)
{
    // Exactly one key is marked for a page from 0 to 3. The keys are set without notification so
    // that marking them does not count as a click.
    for (int i = 0; i < 4; ++i)
        pageButtons[(size_t) i]->setToggleState (i == page, juce::dontSendNotification);
    if (gui != nullptr)
        gui->SetParameter (NJGuiInterface::set, P::shownStepPage, (float) page, true, 0, 0);
    PostRefreshAll();
}

void VXDSequencerToolBar::RefreshTexts()
{
    using L = SequencerToolBarLogic;
    // Without a valid pattern this is the default timing, so the fields still get a text.
    const PatternTiming t = CurrentTiming();
    GetField (L::numeratorField).setButtonText (juce::String (t.numerator));
    GetField (L::denominatorField).setButtonText (juce::String (t.denominator));
    GetField (L::resolutionField).setButtonText (L::ResolutionText (t.resolution));
    GetField (L::lengthField).setButtonText (juce::String (t.length));
    GetField (L::barsField).setButtonText (juce::String (L::BarsText (t)));
    // Bank and pattern are clamped for display only; a number outside the range shows the nearest
    // valid name.
    GetField (L::bankField).setButtonText (L::BankText (juce::jlimit (0, 3, Bank())));
    GetField (L::patternField).setButtonText (L::PatternText (juce::jlimit (0, 15, Pattern())));
}

void VXDSequencerToolBar::UpdatePageButtons()
{
    if (gui == nullptr)
        return;
    const bool song = gui->GetParameter (P::songMode) > 0.0f;
    // In song mode the pages span the song chain instead of the pattern, and a missing reader
    // counts as an empty chain.
    const int length = song ? (reader != nullptr ? (int) reader->GetSongChainLength() : 0) : CurrentTiming().length;
    const int shown = (int) gui->GetParameter (P::shownStepPage);
    for (int i = 0; i < 4; ++i)
    {
        pageButtons[(size_t) i]->setEnabled (SequencerToolBarLogic::IsPageEnabled (i, length));
        // The mark follows the page parameter alone, so the shown page stays marked even if the
        // length has just disabled its key.
        pageButtons[(size_t) i]->setToggleState (i == shown, juce::dontSendNotification);
    }
}

MenuItems VXDSequencerToolBar::MenuOf (int field) const
{
    using L = SequencerToolBarLogic;
    const PatternTiming t = CurrentTiming();
    switch (field)
    {
        case L::numeratorField: return L::NumeratorMenu (t);
        case L::denominatorField: return L::DenominatorMenu (t);
        case L::resolutionField: return L::ResolutionMenu (t);
        case L::barsField: return L::BarsMenu (t);
        case L::lengthField: return L::LengthMenu (t.length);
        case L::bankField: return L::BankMenu (Bank());
        case L::patternField: return L::PatternMenu (Pattern());
        default: return {};
    }
}

void VXDSequencerToolBar::Choose (int field, int id)
{
    using L = SequencerToolBarLogic;
    // An id of 0 is what a menu closed without a choice gives, so the real entries start at 1.
    if (id <= 0)
        return;
    switch (field)
    {
        // Numerator, denominator, bars and length use the value itself as the id. Resolution, bank
        // and pattern count from 0 and are shifted by one, so id 1 is resolution 0 and id 4 is
        // bank 3.
        case L::numeratorField: SetNumerator (id); break;
        case L::denominatorField: SetDenominator (id); break;
        case L::resolutionField: SetResolution (id - 1); break;
        case L::barsField: SetBars (id); break;
        case L::lengthField: SetLength (id); break;
        case L::bankField:
            // The choice is written as the next bank, not the current one. The field's text
            // follows in parameterChanged, while the timing fields keep reading the current bank.
            if (gui != nullptr)
                gui->SetParameter (NJGuiInterface::set, P::nextBankSelection, (float) (id - 1), true, 0, 0);
            break;
        case L::patternField:
            if (gui != nullptr)
                gui->SetParameter (NJGuiInterface::set, P::nextPatternSelection, (float) (id - 1), true, 0, 0);
            break;
        default: break;
    }
}

bool VXDSequencerToolBar::ConfirmErase (const juce::String& what)
{
    // The pattern is counted from 1 for the user, so pattern 0 is named as 1.
    const juce::String message = what + " " + SequencerToolBarLogic::BankText (Bank()) + " " + juce::String (Pattern() + 1) + "\n" + undoWarning;
    return ShowOkCancelMessageBox (0, "Are you sure ?", message);
}

void VXDSequencerToolBar::ErasePattern()
{
    // The pattern is tested first, so no question appears when there is nothing to erase. The
    // clearing goes straight to the store without an undoable action, which is why it asks.
    if (! HasPattern() || ! ConfirmErase ("Erase pattern"))
        return;
    reader->ClearPattern ((uint8_t) Bank(), (uint8_t) Pattern(), false);
    PostRefreshAll();
}

void VXDSequencerToolBar::EraseAutomations()
{
    if (! HasPattern() || ! ConfirmErase ("Erase automations"))
        return;
    reader->ClearPatternAutomation ((uint8_t) Bank(), (uint8_t) Pattern());
    PostRefreshAll();
}

void VXDSequencerToolBar::buttonClicked (juce::Button* button)
{
    JUCE_ASSERT_MESSAGE_THREAD
    for (int page = 0; page < 4; ++page)
        if (button == pageButtons[(size_t) page].get())
        {
            SelectPage (page);
            return;
        }
    if (button == &eraseButton)
    {
        MenuItems menu;
        menu.Add (eraseAll, "All");
        menu.Add (eraseAutomations, "Automations");
        const int chosen = menu.Show (&eraseButton);
        // Closing the menu without a choice matches neither item and changes nothing.
        if (chosen == eraseAll)
            ErasePattern();
        else if (chosen == eraseAutomations)
            EraseAutomations();
        return;
    }
    for (int field = 0; field < SequencerToolBarLogic::fieldCount; ++field)
        if (button == fields[(size_t) field].get())
        {
            // The menu is built at the click, so it offers what fits the timing at that moment.
            Choose (field, MenuOf (field).Show (button));
            return;
        }
}

void VXDSequencerToolBar::parameterChanged (int id, float value)
{
    using L = SequencerToolBarLogic;
    switch (id)
    {
        // Another pattern can change every field, so this renews them all.
        case P::currentPattern: SetKitPreset (kitPreset); break;
        case P::nextBankSelection:
            // Values outside the four banks leave the old text standing. This shows the chosen
            // bank at once, before it becomes the current one.
            if (value >= 0.0f && value < 4.0f)
                GetField (L::bankField).setButtonText (L::BankText ((int) value));
            break;
        case P::nextPatternSelection:
            if (value >= 0.0f && value < 16.0f)
                GetField (L::patternField).setButtonText (L::PatternText ((int) value));
            break;
        case P::shownStepPage:
            // Only the marks are changed here. Calling SelectPage instead would write the
            // parameter again from inside its own change callback.
            if (value >= 0.0f && value < 4.0f)
                for (int i = 0; i < 4; ++i)
                    pageButtons[(size_t) i]->setToggleState (i == (int) value, juce::dontSendNotification);
            break;
        default: break;
    }
}

// The registered message types all lead to the same full refresh, so neither the type nor the
// content is looked at.
void VXDSequencerToolBar::guiMessageReceived (int, NJGuiMessage*) { SetKitPreset (kitPreset); }

void VXDSequencerToolBar::kernelMessageReceived (int kind, const int32_t* words, int wordCount)
{
    if (kind != lightEventKind || words == nullptr || wordCount < 1)
        return;
    // The event's own word: opcode, sub-kind, the light's id, its state.
    const auto word = (uint32_t) words[0];
    // For the word 0x01150000 the third byte gives light 0x15, which is 21 and so a pattern light,
    // and the top byte 1 means on.
    const int light = (int) ((word >> 16) & 0xff);
    const bool on = (word >> 24) != 0;
    using L = SequencerToolBarLogic;
    // The sixteen pattern lights share one field, as the four bank lights do, so the field shows
    // the state of whichever light reported last.
    if (light >= firstPatternLight && light <= lastPatternLight)
        GetField (L::patternField).setToggleState (on, juce::dontSendNotification);
    else if (light >= firstBankLight && light <= lastBankLight)
        GetField (L::bankField).setToggleState (on, juce::dontSendNotification);
}

void VXDSequencerToolBar::paint (juce::Graphics& g) { g.drawImageAt (background, 0, 0); }

void VXDSequencerToolBar::resized()
{
    for (int field = 0; field < SequencerToolBarLogic::fieldCount; ++field)
        fields[(size_t) field]->setBounds (SequencerToolBarLogic::FieldBounds (field));
    // The page buttons are only moved and keep their own size, while the fields and the erase
    // button get full bounds.
    for (int page = 0; page < 4; ++page)
        pageButtons[(size_t) page]->setTopLeftPosition (SequencerToolBarLogic::PageButtonPosition (page));
    eraseButton.setBounds (SequencerToolBarLogic::EraseBounds());
}

} // namespace NORVELL_VEXEL
