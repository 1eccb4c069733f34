/*
 * Turns clicks on the song mode, bank and pattern keys into parameter writes, GUI messages or an
 * undoable song edit, and lights the keys from what comes back. In the full-size section the lit
 * state lives in choice: bank clicks, GUI messages and parameter changes alter it first, then
 * ShowChoice copies it to the keys. Engine light events take a shorter path and set the keys
 * directly. The base class keeps the recall key and its song mode write, and the larger section
 * builds on it. The factory at the end picks the section by controller model.
 */
#include "VXDPatternRecallSection.h"

#include "PanelLightTable.h"
#include "PanelPictures.h"
#include "SongChainPosition.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/VXDSongAction.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/views/common/ViewMessages.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
using C = PatternRecallChoice;
constexpr int bankDragKind = 1, patternDragKind = 0;
constexpr int switchPatternAtOnce = 2984;

SwitchButtonPictures RecallPictures (NJGuiInterface* gui)
{
    // Nearly the order PicturesOf gives for a base of 180; only the first picture differs, 183
    // instead of 182.
    return PanelPictures::Button (gui, { 183, 182, 181, 180, 184, 181 });
}
} // namespace

VXDPatternRecallSection::VXDPatternRecallSection (NJGuiInterface* gui, VXDTimer*, int, VXDPatternRecallInfoReader* patternReader)
    : UIEventSender (gui), VXDSection ("Pattern Recall"), reader (patternReader)
{
    // The key is bound to no parameter, so its click reaches the engine only through
    // buttonClicked, which writes song mode itself.
    recall = std::make_unique<NJSwitchButton> (gui, NJSwitchButton::noParameter, RecallPictures (gui));
    recall->setClickingTogglesState (true);
    recall->addListener (this);
    addAndMakeVisible (*recall);
    registrations.Kernel (gui, PanelLightTable::kernelKind, this);
    registrations.Parameter (gui, P::songMode, this);
    registrations.Parameter (gui, P::skin, this);
}

// The body runs before the members are destroyed, so the key still exists when the listener is
// taken off.
VXDPatternRecallSection::~VXDPatternRecallSection() { recall->removeListener (this); }

void VXDPatternRecallSection::Refresh() { recall->setToggleState (false, juce::dontSendNotification); }

void VXDPatternRecallSection::ReloadImages() { recall->SetPictures (RecallPictures (GetGuiInterface())); }

void VXDPatternRecallSection::buttonClicked (juce::Button* button)
{
    if (button != recall.get() || GetGuiInterface() == nullptr)
        return;
    NJGuiInterface* gui = GetGuiInterface();
    // The new value is worked out from the parameter, not from the key's toggle state, which the
    // click has already flipped: 0 becomes 1, and any other value becomes 0.
    gui->SetParameter (NJGuiInterface::set, P::songMode, gui->GetParameter (P::songMode) == 0.0f ? 1.0f : 0.0f, true, 0, 0);
}

void VXDPatternRecallSection::parameterChanged (int id, float value)
{
    // ReloadImages is virtual, so a skin change seen here also reloads the bank and pattern keys
    // of the full-size section.
    if (id == P::songMode)
        recall->setToggleState (value > 0.0f, juce::dontSendNotification);
    else if (id == P::skin)
        ReloadImages();
}

void VXDPatternRecallSection::kernelMessageReceived (int kind, const int32_t* words, int wordCount)
{
    if (kind != PanelLightTable::kernelKind)
        return;
    // Words that do not decode give an empty result and are dropped, as are lights of other keys.
    // No notification is sent, so a light event cannot come back as a click.
    if (const auto light = PanelLightTable::Decode (words, wordCount); light && light->id == PanelLightTable::patternRecallButton)
        recall->setToggleState (light->on, juce::dontSendNotification);
}

bool VXDPatternRecallSection::ChildHit (juce::Component& child, int x, int y)
{
    // Takes the point in the section's coordinates and moves it into the child's. With the child
    // at (36, 7), the point (40, 10) becomes (4, 3). The child's own hitTest has the last word, so
    // a child may refuse points inside its bounds.
    const auto p = juce::Point<int> (x, y) - child.getPosition();
    return child.isVisible() && child.getLocalBounds().contains (p) && child.hitTest (p.x, p.y);
}

bool VXDPatternRecallSection::hitTest (int x, int y) { return ChildHit (*recall, x, y); }

void VXDPatternRecallSection::resized() { recall->setBounds (0, 0, 44, 45); }

VXDVexelPatternRecallSection::VXDVexelPatternRecallSection (NJGuiInterface* gui, VXDTimer* timer, int instance,
                                                            VXDPatternRecallInfoReader* reader, VXDUIEventManager* manager)
    : VXDPatternRecallSection (gui, timer, instance, reader), eventManager (manager)
{
    for (int b = 0; b < C::bankCount; ++b)
    {
        // The index b is both the place in the array and the number the button carries; the
        // caption counts from 'A', so index 2 reads "C". Pattern captions count from 1 instead, so
        // index 0 reads "1".
        banks[(size_t) b] = std::make_unique<Button> (gui, 0, bankDragKind, b, juce::String::charToString ((juce::juce_wchar) ('A' + b)),
                                                      PicturesOf (C::BankPictureBase (b)));
        banks[(size_t) b]->setTooltip ({});
    }
    for (int p = 0; p < C::patternCount; ++p)
    {
        patterns[(size_t) p] = std::make_unique<Button> (gui, 0, patternDragKind, p, juce::String (p + 1), PicturesOf (C::PatternPictureBase (p)));
        patterns[(size_t) p]->setTooltip ({});
    }
    for (auto* list : { &banks })
        for (auto& button : *list)
        {
            button->addListener (this);
            addAndMakeVisible (*button);
        }
    for (auto& button : patterns)
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }
    // The starting choice is taken from the parameters, or is bank 0 and pattern 0 without an
    // interface. It is shown before this class registers for messages, so later events meet a
    // filled choice.
    const int bank = gui != nullptr ? (int) gui->GetParameter (P::currentBank) : 0;
    const int pattern = gui != nullptr ? (int) gui->GetParameter (P::currentPattern) : 0;
    choice.Reset (bank, pattern);
    ShowChoice();
    registrations.GuiMessage (gui, NJGuiMessageType::patternRecall, this);
    registrations.GuiMessage (gui, NJGuiMessageType::selectPattern, this);
    for (const int id : { (int) P::erase, (int) P::currentPattern })
        registrations.Parameter (gui, id, this);
}

VXDVexelPatternRecallSection::~VXDVexelPatternRecallSection()
{
    // Ends only this class's own registrations. Song mode, skin and the kernel lights are held by
    // the base class in a separate private member of the same name.
    registrations.Clear();
    for (auto& button : banks)
        button->removeListener (this);
    for (auto& button : patterns)
        button->removeListener (this);
}

SwitchButtonPictures VXDVexelPatternRecallSection::PicturesOf (int base) const
{
    // Each key has a run of pictures starting at its base, and some serve two states. A base of
    // 100 gives 102, 102, 101, 100, 104, 101; base + 3 is not used.
    return PanelPictures::Button (GetGuiInterface(), { base + 2, base + 2, base + 1, base, base + 4, base + 1 });
}

void VXDVexelPatternRecallSection::ShowChoice()
{
    // Compares with the key's real toggle state, not with the last choice shown, because clicks
    // and engine lights change keys without going through choice. Keys that already agree are left
    // alone.
    for (int b = 0; b < C::bankCount; ++b)
        if (banks[(size_t) b]->getToggleState() != choice.bankLit[(size_t) b])
            banks[(size_t) b]->setToggleState (choice.bankLit[(size_t) b], juce::dontSendNotification);
    for (int p = 0; p < C::patternCount; ++p)
        if (patterns[(size_t) p]->getToggleState() != choice.patternLit[(size_t) p])
            patterns[(size_t) p]->setToggleState (choice.patternLit[(size_t) p], juce::dontSendNotification);
}

PatternRecallChoice::Context VXDVexelPatternRecallSection::CurrentContext() const
{
    NJGuiInterface* gui = GetGuiInterface();
    if (gui == nullptr)
        return {};
    // The order must match the members of Context: erase mode, stopped (play is 0), song mode, and
    // whether the engine switches patterns at once. It is read afresh for each event, so no copy
    // can go stale.
    return { gui->GetParameter (P::erase) != 0.0f, gui->GetParameter (P::play) == 0.0f, gui->GetParameter (P::songMode) > 0.0f,
             gui->GetParameter (switchPatternAtOnce) > 0.0f };
}

void VXDVexelPatternRecallSection::Refresh()
{
    VXDPatternRecallSection::Refresh();
    if (NJGuiInterface* gui = GetGuiInterface())
        choice.Reset ((int) gui->GetParameter (P::currentBank), (int) gui->GetParameter (P::currentPattern));
    ShowChoice();
}

void VXDVexelPatternRecallSection::ReloadImages()
{
    VXDPatternRecallSection::ReloadImages();
    for (int b = 0; b < C::bankCount; ++b)
        banks[(size_t) b]->SetPictures (PicturesOf (C::BankPictureBase (b)));
    for (int p = 0; p < C::patternCount; ++p)
        patterns[(size_t) p]->SetPictures (PicturesOf (C::PatternPictureBase (p)));
}

void VXDVexelPatternRecallSection::SelectPattern (int pattern, int bank)
{
    NJGuiInterface* gui = GetGuiInterface();
    if (gui == nullptr)
        return;
    // All three must hold: song mode on, record armed, and play not at 1. Otherwise the pattern is
    // sent as an ordinary selection.
    const bool recordingStoppedSong = gui->GetParameter (P::songMode) != 0.0f && gui->GetParameter (P::record) > 0.0f
                                      && (int) gui->GetParameter (P::play) != 1;
    if (recordingStoppedSong)
    {
        // A negative bank means none was given, so the current one is used. It has to be settled
        // before the chain number is formed below.
        if (bank < 0)
            bank = (int) gui->GetParameter (P::currentBank);
        // A position outside the chain is written nowhere, never wrapped onto another bar.
        const auto position = SongChainPosition::From (gui->GetParameter (P::songPosition));
        // The chain stores bank and pattern as one number, sixteen patterns to a bank: pattern 3
        // of bank 2 becomes 3 + 16 * 2 = 35. Without a valid position, event manager or reader
        // nothing is written, and the choice is not sent as a selection either.
        if (position && eventManager != nullptr && GetReader() != nullptr)
            eventManager->PerformUndoableAction (std::make_unique<VXDSongAction> (*GetReader(), *eventManager, *position, pattern + 16 * bank));
        return;
    }
    // Pattern goes first and bank second, the order in which guiMessageReceived reads them. The
    // keys are not relit here; that waits for an incoming message or parameter change.
    ViewMessages::Send (gui, NJGuiMessageType::selectPattern, { pattern, bank }, false);
}

void VXDVexelPatternRecallSection::buttonClicked (juce::Button* button)
{
    NJGuiInterface* gui = GetGuiInterface();
    for (int b = 0; b < C::bankCount; ++b)
        if (button == banks[(size_t) b].get())
        {
            // The key shows the engine's choice, not its own click.
            button->setToggleState (choice.bankLit[(size_t) b], juce::dontSendNotification);
            // The choice is updated and shown before the parameter is written, so CurrentContext
            // describes the state in which the key was clicked.
            choice.BankChosen (b, CurrentContext());
            ShowChoice();
            if (gui != nullptr)
                gui->SetParameter (NJGuiInterface::set, P::nextBankSelection, (float) b, true, 0, 0);
            return;
        }
    for (int p = 0; p < C::patternCount; ++p)
        if (button == patterns[(size_t) p].get())
        {
            // Undoes the toggle made by the click, as for the banks; the pattern lights up only
            // when choice says so.
            button->setToggleState (choice.patternLit[(size_t) p], juce::dontSendNotification);
            // Uses the bank picked for the next selection, which may differ from the one playing.
            // Clicking bank C and then pattern 1 therefore asks for pattern 0 of bank 2.
            SelectPattern (p, gui != nullptr ? (int) gui->GetParameter (P::nextBankSelection) : -1);
            return;
        }
    // Neither a bank nor a pattern, so the base class checks whether it was the recall key.
    VXDPatternRecallSection::buttonClicked (button);
}

void VXDVexelPatternRecallSection::guiMessageReceived (int type, NJGuiMessage* message)
{
    if (message == nullptr)
        return;
    const int pattern = message->GetIntOr (0, -1), bank = message->GetIntOr (1, -1);
    if (type == NJGuiMessageType::patternRecall)
        choice.ShowCurrent (pattern, bank);
    else if (type == NJGuiMessageType::selectPattern)
    {
        // In erase mode a selection message leaves both choice and the keys as they are.
        const auto context = CurrentContext();
        if (context.eraseMode)
            return;
        // A message without a bank gives -1 and changes the pattern alone. When there is a bank,
        // it is chosen before the pattern.
        if (bank >= 0)
            choice.BankChosen (bank, context);
        choice.PatternChosen (pattern, context);
    }
    ShowChoice();
}

void VXDVexelPatternRecallSection::parameterChanged (int id, float value)
{
    NJGuiInterface* gui = GetGuiInterface();
    if (id == P::currentPattern && gui != nullptr)
    {
        // The event carries only the pattern, so the bank belonging to it is read from its own
        // parameter.
        choice.ShowCurrent ((int) value, (int) gui->GetParameter (P::currentBank));
        ShowChoice();
        return;
    }
    if (id == P::erase)
    {
        choice.ShowEraseMode (value != 0.0f);
        ShowChoice();
        return;
    }
    VXDPatternRecallSection::parameterChanged (id, value);
}

void VXDVexelPatternRecallSection::kernelMessageReceived (int kind, const int32_t* words, int wordCount)
{
    VXDPatternRecallSection::kernelMessageReceived (kind, words, wordCount);
    if (kind != PanelLightTable::kernelKind)
        return;
    const auto light = PanelLightTable::Decode (words, wordCount);
    if (! light)
        return;
    // The light's number becomes an index by subtracting the first of its range, so firstPattern
    // lights patterns[0]. The ranges in PanelLightTable must not be wider than the arrays, as the
    // index is not checked here. These lights do not enter choice, so the next ShowChoice may
    // overrule them.
    if (light->id >= PanelLightTable::firstPattern && light->id <= PanelLightTable::lastPattern)
        patterns[(size_t) (light->id - PanelLightTable::firstPattern)]->setToggleState (light->on, juce::dontSendNotification);
    else if (light->id >= PanelLightTable::firstBank && light->id <= PanelLightTable::lastBank)
        banks[(size_t) (light->id - PanelLightTable::firstBank)]->setToggleState (light->on, juce::dontSendNotification);
}

bool VXDVexelPatternRecallSection::hitTest (int x, int y)
{
    // Only points on a key count as hits. If this returned true for the gaps too, the section
    // would take clicks meant for what lies below it.
    if (VXDPatternRecallSection::hitTest (x, y))
        return true;
    for (auto& button : banks)
        if (ChildHit (*button, x, y))
            return true;
    for (auto& button : patterns)
        if (ChildHit (*button, x, y))
            return true;
    return false;
}

void VXDVexelPatternRecallSection::resized()
{
    // Replaces the base layout rather than adding to it: the recall key moves from (0, 0) to (36,
    // 7). The other keys are only positioned; their size is not set here.
    GetRecallButton().setBounds (36, 7, 44, 45);
    for (int b = 0; b < C::bankCount; ++b)
        banks[(size_t) b]->setTopLeftPosition (C::BankButtonAt (b));
    for (int p = 0; p < C::patternCount; ++p)
        patterns[(size_t) p]->setTopLeftPosition (C::PatternButtonAt (p));
}

std::unique_ptr<VXDPatternRecallSection> CreatePatternRecallSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance,
                                                                     VXDPatternRecallInfoReader* reader, VXDUIEventManager* eventManager)
{
    // A missing interface counts as model 0 and still gives the full-size section; an unknown
    // model gives null, which the caller must expect.
    const int model = gui != nullptr ? gui->GetControllerModel() : 0;
    if (model == 0)
        return std::make_unique<VXDVexelPatternRecallSection> (gui, blinkTimer, instance, reader, eventManager);
    if (model == 1)
        return std::make_unique<VXDPatternRecallSection> (gui, blinkTimer, instance, reader);
    return nullptr;
}

} // namespace NORVELL_VEXEL
