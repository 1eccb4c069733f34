/*
 * Runs the studio page: sixteen drum strips in four columns, the instrument edit view, the fold
 * keys and the painted background with its flashing pads. StudioLayout answers the geometry
 * questions from a snapshot of layout, size, half and fold keys, so a change of state is followed
 * by LayoutStrips and UpdateStripVisibility, as SetLayoutMode does. Strips report selections
 * through InstrumentSelected, which writes the selected-drum parameter and picks a layout;
 * parameterChanged carries parameter changes back to the strips and the edit view. Timers drive
 * the folding, the cross-fade and the flashes.
 */
#include "VXDStudioView.h"

#include "StudioColours.h"
#include "StudioGuiMessages.h"

#include "controller/NorvellMidiManager.h"
#include "platform/dialogs/DialogService.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/gui/shell/InstrumentWindowFactory.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPresetFilterManager.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
using vexel_resources::LoosePicture;
using State = SwitchButtonPictures::State;
using L = StudioLayout;

constexpr int noteCount = L::drumCount;
constexpr int setParameter = 2;
// Background pictures are numbered in two runs of three: 11 to 13 for layout 0 and, offset by 3,
// 14 to 16 for layout 1.
constexpr int firstBackgroundPicture = 11;
constexpr int layoutOnePictureOffset = 3;
// A flash loses this much at each paint, so a full one lasts about ten paints.
constexpr float flashStep = 0.1f;
constexpr float crossFadeStep = 0.1f;
constexpr float padFlash = 1.0f;
constexpr float noteFlash = 0.9f;

/** The drum a normalised selected-drum value names. */
int DrumOf (float value) { return std::isfinite (value) ? juce::jlimit (0, 15, (int) (value * 15.0f + 0.5f)) : 0; }

// Each fold key owns two neighbouring pictures, off then on: key 2 uses studioFoldFirst + 4 and +
// 5. Hover and press look the same as rest, so only open or folded changes the picture.
SwitchButtonPictures FoldPictures (int key)
{
    const juce::Image normal = EmbeddedPictures::Load ((LoosePicture) ((int) LoosePicture::studioFoldFirst + 2 * key));
    const juce::Image on = EmbeddedPictures::Load ((LoosePicture) ((int) LoosePicture::studioFoldFirst + 2 * key + 1));
    return SwitchButtonPictures::Of ({ { State::normal, normal }, { State::hover, normal }, { State::pressed, normal },
                                       { State::onNormal, on }, { State::onHover, on }, { State::onPressed, on } });
}
} // namespace

// Builds the page in an order that matters: columns before the strips they hold, strips and edit
// view before any layout work, stored state before the first UpdateStripVisibility. The services'
// GUI, MIDI manager and project may each be absent.
VXDStudioView::VXDStudioView (const ContentServices& contentServices)
    : UIEventSender (contentServices.gui), services (contentServices), gui (contentServices.gui)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (services.currentProject != nullptr)
        kitPreset = services.currentProject->GetCurrentPreset();
    if (gui != nullptr)
        if (NorvellMidiManager* midi = gui->GetMidiManager())
            for (int note = firstNote; note < firstNote + noteCount; ++note)
                midi->AddNoteListener (this, note);
    for (auto& column : columns)
    {
        // Clicks between strips fall through to the page.
        column.setInterceptsMouseClicks (false, true);
        addAndMakeVisible (column);
    }
    // Each registration lasts as long as its entry in this list, which the destructor empties.
    registrations.push_back (NJListenerRegistration::GuiMessage (gui, NJGuiMessageType::playPad, this));
    for (int drum = 0; drum < L::drumCount; ++drum)
        registrations.push_back (NJListenerRegistration::Parameter (gui, ParameterIds::drumIcon + drum, this));
    for (int id : { ParameterIds::shownInstrumentHalf, ParameterIds::selectedDrum, ParameterIds::selectedDrumVolume,
                    ParameterIds::selectedDrumPan })
        registrations.push_back (NJListenerRegistration::Parameter (gui, id, this));
    // With true the relay also hears the mouse over nested children, so moving across a strip
    // still updates the highlight.
    addMouseListener (&mouseRelay, true);

    for (int drum = 0; drum < L::drumCount; ++drum)
    {
        strips[(size_t) drum] = std::make_unique<VXDMiniDrumView> (gui, drum, services.currentProject,
                                                              static_cast<VXDMiniDrumViewListener*> (this));
        // Four drums to a column: 0 to 3 in the first, 12 to 15 in the last.
        columns[(size_t) (drum / 4)].addAndMakeVisible (*strips[(size_t) drum]);
    }
    editView = InstrumentWindowFactory::Get().CreateInstrumentEditView (services);
    if (kitPreset != nullptr)
        editView->SetKitPreset (kitPreset);
    // Added hidden; SetLayoutMode shows it in layouts 2 and 4.
    addChildComponent (*editView);
    // Until this is set LayoutStrips does nothing.
    stripsMade = true;

    LoadPictures();
    const int stored = (int) Read (ParameterIds::studioBackground);
    // A stored choice outside the five backgrounds, such as the 0 read without a GUI, becomes the
    // classic drums.
    background = stored >= noBackground && stored <= technoBox ? stored : classicDrums;
    for (int key = 0; key < L::foldKeyCount; ++key)
    {
        auto button = std::make_unique<NJSwitchButton> (gui, NJSwitchButton::noParameter, FoldPictures (key));
        button->setSize (L::stripWidth, 17);
        button->setClickingTogglesState (true);
        // All keys start open. The state is set silently and before the listener is added, so no
        // fold animation runs at start.
        button->setToggleState (true, juce::dontSendNotification);
        button->addListener (this);
        addAndMakeVisible (*button);
        foldKeys[(size_t) key] = std::move (button);
    }
    upperHalf = (int) Read (ParameterIds::shownInstrumentHalf) == 1;
    allInstruments = Read (ParameterIds::studioAllInstruments) > 0.0f;
    selectedDrum = SelectedDrumParameter();
    fifthSkinShown = gui != nullptr && gui->GetSkin() == fifthSkin;
    // The skin was read just above; from here on parameterChanged keeps it up to date.
    registrations.push_back (NJListenerRegistration::Parameter (gui, ParameterIds::skin, this));
    UpdateStripVisibility();
}

VXDStudioView::~VXDStudioView()
{
    // Everything that can call back into the page is detached here, while the strips, keys and
    // edit view that those callbacks use still exist.
    if (gui != nullptr)
        if (NorvellMidiManager* midi = gui->GetMidiManager())
            for (int note = firstNote; note < firstNote + noteCount; ++note)
                midi->RemoveNoteListener (this, note);
    // False leaves the columns where they are instead of jumping them to their end positions.
    animator.cancelAllAnimations (false);
    removeMouseListener (&mouseRelay);
    registrations.clear();
}

float VXDStudioView::Read (int id) const { return gui != nullptr ? gui->GetParameter (id) : 0.0f; }
// The parameter holds drum / 15. Drum 9 is stored as 0.6, and 0.6 * 15 + 0.5 = 9.5 truncates to 9;
// a value that is not finite gives drum 0.
int VXDStudioView::SelectedDrumParameter() const { return DrumOf (Read (ParameterIds::selectedDrum)); }

void VXDStudioView::LoadPictures()
{
    for (int i = 0; i < 3; ++i)
    {
        layout0Pictures[(size_t) i] = ImageRegistry::GetImage (ImageKey::Of (firstBackgroundPicture + i, 0, 0));
        layout1Pictures[(size_t) i] = ImageRegistry::GetImage (ImageKey::Of (firstBackgroundPicture + layoutOnePictureOffset + i, 0, 0));
    }
    technoPads = EmbeddedPictures::Load (LoosePicture::studioTechnoPads);
    fifthSkinPicture = EmbeddedPictures::Load (LoosePicture::studioSkin4);
}

// A snapshot: take a new one after changing the layout, the half or the size.
StudioLayout::Page VXDStudioView::GetPage() const noexcept { return { layout, getWidth(), getHeight(), upperHalf, allInstruments }; }

StudioLayout::FoldKeys VXDStudioView::GetFoldKeys() const noexcept
{
    StudioLayout::FoldKeys keys {};
    // A key that does not exist yet counts as folded.
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = foldKeys[i] != nullptr && foldKeys[i]->getToggleState();
    return keys;
}

void VXDStudioView::SetKitPreset (NorvellPreset* preset)
{
    JUCE_ASSERT_MESSAGE_THREAD
    kitPreset = preset;
    // A null kit is remembered but not passed on; strips and edit view are left as they are.
    if (preset != nullptr)
    {
        for (auto& strip : strips)
            strip->SetKitPreset (preset);
        editView->SetKitPreset (preset);
        // The edit view is told the drum again after the kit, read from the parameter rather than
        // from the member.
        editView->SetCurrentInstrument (SelectedDrumParameter());
    }
    repaint();
}

// Switches the page to another layout and brings keys, strips and edit view into line with it. A
// drum of -1 means the selected one is marked. Calling it with the present layout is allowed and
// refreshes the marks, which parameterChanged relies on.
void VXDStudioView::SetLayoutMode (int newLayout, int drum)
{
    JUCE_ASSERT_MESSAGE_THREAD
    newLayout = juce::jlimit (0, L::layoutCount - 1, newLayout);
    const bool picture = background >= classicDrums && background <= physicalDrums;
    // Only a step between layouts 0 and 1 fades, and only with one of the three pictures, since
    // the other layouts paint none.
    if (picture && ((layout == 0 && newLayout == 1) || (layout == 1 && newLayout == 0)))
    {
        // The old layout must be kept before it is overwritten below; paint needs it to find the
        // outgoing picture. A crossFade of 0 starts the fade, a negative one means none is
        // running.
        fadeFromLayout = layout;
        crossFade = 0.0f;
        startTimer (crossFadeTimer, crossFadeTimerMs);
    }
    layout = newLayout;
    if (L::HasEditView (layout))
    {
        const int marked = drum >= 0 ? drum : selectedDrum;
        for (auto& strip : strips)
        {
            // Set silently: a notification would come back through the strip as InstrumentSelected
            // and change the layout again.
            strip->GetSelectButton().setToggleState (strip->GetDrum() == marked, juce::dontSendNotification);
            strip->SetHighlighted (strip->GetDrum() == marked);
        }
    }
    editView->setVisible (L::HasEditView (layout));
    // Geometry and visibility both read the new layout, so they follow its assignment.
    LayoutStrips();
    UpdateStripVisibility();
    repaint();
}

void VXDStudioView::SetUpperHalf (bool upper)
{
    if (upper == upperHalf)
        return;
    upperHalf = upper;
    // Leads to a layout that shows one half: from 2 or 4 to the eight strips with the edit view,
    // from 0, 1 or 3 to the eight strips alone.
    SetLayoutMode (L::HasEditView (layout) ? 2 : 1, -1);
}

void VXDStudioView::SetAllInstruments (bool all)
{
    if (all == allInstruments)
        return;
    // Beyond the layout set here, the flag decides what InstrumentSelected chooses next: 4 or 3
    // when set, 2 or 1 when not.
    allInstruments = all;
    SetLayoutMode (L::HasEditView (layout) ? 2 : 1, -1);
}

// Derives each strip's active and visible state afresh from layout, half and fold keys, so it can
// be called after any change to them and repeated without harm.
void VXDStudioView::UpdateStripVisibility()
{
    const StudioLayout::Page page = GetPage();
    const StudioLayout::FoldKeys keys = GetFoldKeys();
    for (auto& strip : strips)
    {
        strip->SetActive (L::StripActive (layout, strip->GetDrum(), selectedDrum));
        strip->setVisible (L::StripVisible (page, strip->GetDrum(), keys));
    }
}

void VXDStudioView::LayoutStrips()
{
    if (! stripsMade)
        return;
    const StudioLayout::Page page = GetPage();
    for (int key = 0; key < L::foldKeyCount; ++key)
    {
        NJSwitchButton& button = *foldKeys[(size_t) key];
        // Keys 0 to 3 belong to single columns; 4 and 5 fold a half and show in layout 4 alone.
        button.setVisible (key < L::columnCount ? L::ColumnKeyShown (page, key) : L::HalfKeyShown (page));
        button.setTopLeftPosition (L::FoldKeyPosition (page, key));
    }
    // Layout 0 shows no strips, so its columns are left where they are.
    if (layout != 0)
        for (int column = 0; column < L::columnCount; ++column)
        {
            juce::Component& c = columns[(size_t) column];
            // A column in the middle of folding is left to the animator; setting its bounds here
            // would make it jump.
            if (! animator.isAnimating (&c))
                c.setBounds (L::ColumnX (page, column), 0, L::columnWidth, L::ColumnHeight (page, column));
        }
    for (auto& strip : strips)
    {
        strip->SetCompact (L::IsCompact (layout));
        strip->setBounds (L::StripBounds (layout, strip->GetDrum()));
    }
}

// Gives columns and keys plain starting places, which LayoutStrips then replaces with those of the
// current layout. Keys and edit view are used without a check, so the page must not be sized
// before its constructor has finished.
void VXDStudioView::resized()
{
    for (int column = 0; column < L::columnCount; ++column)
        columns[(size_t) column].setBounds (0, 0, L::columnWidth, getHeight());
    for (int key = 0; key < L::foldKeyCount; ++key)
        foldKeys[(size_t) key]->setTopLeftPosition (L::leftMargin + key * L::columnStep, L::foldKeyTop);
    LayoutStrips();
    // The edit view fills the space between the outer columns: on a page 1000 wide it starts at
    // 191 and is 1000 - 382 - 1 = 617 wide.
    editView->setBounds (L::columnWidth, 4, getWidth() - 2 * L::columnWidth - 1, getHeight() - 8);
}

// Slides one column, or both columns of a half, up out of the page or back down. Strips are shown
// before an opening starts, but hidden only when the timer ends a closing, so they stay in sight
// while they move.
void VXDStudioView::Fold (int key, bool open)
{
    const int h = getHeight();
    const StudioLayout::Page page = GetPage();
    const bool half = key >= L::columnCount;
    // Key 4 folds columns 0 and 1, key 5 columns 2 and 3.
    const int first = half ? (key - L::columnCount) * 2 : key;
    const int last = half ? first + 1 : first;
    for (int column = first; column <= last; ++column)
    {
        juce::Component& c = columns[(size_t) column];
        const int x = L::ColumnX (page, column);
        // The first column of a half ends at mid-page plus the strip top: a page 400 high gives
        // 200 + 26 = 226. The second keeps the whole height.
        const int fullHeight = half && column == first ? h / 2 + L::firstStripTop : h;
        const juce::Rectangle<int> shown (x, 0, L::columnWidth, fullHeight), hidden (x, -fullHeight, L::columnWidth, 0);
        // The column is first put at the opposite end, so the slide runs its full way even if an
        // earlier one was interrupted.
        c.setBounds (open ? hidden : shown);
        animator.animateComponent (&c, open ? shown : hidden, 1.0f, foldAnimationMs, false, 15.0, 0.0);
    }
    if (open)
        UpdateStripVisibility();
    // The key's number is the timer's id, so several folds can run side by side.
    startTimer (key, foldTimerMs);
}

// The key has already flipped when this is called, so its state is the wanted one: on is open.
void VXDStudioView::buttonClicked (juce::Button* button)
{
    for (int key = 0; key < L::foldKeyCount; ++key)
        if (button == foldKeys[(size_t) key].get())
            Fold (key, button->getToggleState());
}

void VXDStudioView::TimerTick (int timerId)
{
    switch (timerId)
    {
        // The tick only asks for a repaint; PaintFlashes lowers the levels and stops this timer.
        case flashTimer: repaint(); break;
        case crossFadeTimer:
            // The fade is painted once at 1.0 and ends on the next tick, when it turns to -1 and
            // the timer stops.
            if (crossFade >= 1.0f)
            {
                crossFade = -1.0f;
                stopTimer (crossFadeTimer);
            }
            else
                crossFade = juce::jmin (1.0f, crossFade + crossFadeStep);
            repaint();
            break;
        default:
            // Fold timers fire once. Their ids are the key numbers 0 to 5, so the flash and
            // cross-fade timers need ids outside that range.
            if (timerId >= 0 && timerId < L::foldKeyCount)
            {
                UpdateStripVisibility();
                stopTimer (timerId);
            }
            break;
    }
}

void VXDStudioView::ChooseBackground (int choice)
{
    // A menu closed without a choice returns 0 and ends here, leaving the background alone.
    if (choice < noBackground || choice > technoBox)
        return;
    if (gui != nullptr)
        gui->SetParameter (setParameter, ParameterIds::studioBackground, (float) choice, false, 0, 0);
    background = choice;
    repaint();
}

void VXDStudioView::PageMouseDown (const juce::MouseEvent& event)
{
    // The menu and the pads work only while no edit view shows, in layouts 0 and 1.
    if (layout >= 2 || (layout == 1 && editView->isVisible()))
        return;
    // Presses on strips, keys and other children also arrive through the relay and must not play a
    // pad beneath them.
    const bool onPage = event.eventComponent == this
                        || std::any_of (columns.begin(), columns.end(), [&] (const juce::Component& c) { return event.eventComponent == &c; });
    if (! onPage)
        return;
    // The event may be in a child's coordinates; the pad lookup needs the page's.
    const juce::MouseEvent local = event.getEventRelativeTo (this);
    if (event.mods.isPopupMenu())
    {
        juce::PopupMenu menu;
        // The names are indexed by item - 1, so their order must follow the background constants.
        const char* names[] = { "No Background", "Classic Drums", "Electronic Drums", "Physical Drums", "Techno Box" };
        for (int item = noBackground; item <= technoBox; ++item)
            menu.addItem (item, names[item - 1], true, item == background);
        ChooseBackground (platform::DialogService::Get().ShowPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (this)));
        return;
    }
    if (background != technoBox || fifthSkinShown)
        return;
    const int pad = L::TechnoPad (layout, local.x, local.y);
    if (pad < 0)
        return;
    // Remembered so that PageMouseUp releases this same pad, wherever the mouse is by then.
    pressedPad = pad;
    SendStudioGuiMessage (gui, NJGuiMessageType::playPad, { pad, 127 }, true);
}

// Called for releases all over the page, those on strips included; without a held pad it does
// nothing.
void VXDStudioView::PageMouseUp()
{
    if (pressedPad < 0)
        return;
    const int pad = pressedPad;
    // Cleared before the message goes out, so a pad is released once.
    pressedPad = -1;
    SendStudioGuiMessage (gui, NJGuiMessageType::releasePad, { pad }, true);
}

void VXDStudioView::PageMouseMove (const juce::MouseEvent& event)
{
    const juce::MouseEvent local = event.getEventRelativeTo (this);
    // Off the strips HoverStrip gives -1, which matches no drum and so clears the highlight.
    HighlightStrip (L::HoverStrip (GetPage(), local.x, local.y), true);
}

void VXDStudioView::mouseDown (const juce::MouseEvent& event) { PageMouseDown (event); }
void VXDStudioView::mouseUp (const juce::MouseEvent&) { PageMouseUp(); }
void VXDStudioView::mouseMove (const juce::MouseEvent& event) { PageMouseMove (event); }

void VXDStudioView::MouseRelay::mouseDown (const juce::MouseEvent& event)
{
    // The page handles its own events in mouseDown, yet the relay hears them too. Without this
    // test one click would play the pad twice; the other two relays follow the same rule.
    if (event.eventComponent != &page)
        page.PageMouseDown (event);
}

void VXDStudioView::MouseRelay::mouseUp (const juce::MouseEvent& event)
{
    if (event.eventComponent != &page)
        page.PageMouseUp();
}

void VXDStudioView::MouseRelay::mouseMove (const juce::MouseEvent& event)
{
    if (event.eventComponent != &page)
        page.PageMouseMove (event);
}

void VXDStudioView::StartFlash (int pad, float level)
{
    // Also drops the -1 that stands for a message without a pad number.
    if (pad < 0 || pad >= L::drumCount)
        return;
    // A new hit replaces what is left of the old flash; levels do not add up.
    flash[(size_t) pad] = level;
    if (! isTimerRunning (flashTimer))
        startTimer (flashTimer, flashTimerMs);
}

void VXDStudioView::guiMessageReceived (int type, NJGuiMessage* message)
{
    if (type != NJGuiMessageType::playPad || message == nullptr)
        return;
    StartFlash (message->GetIntOr (0, -1), padFlash);
}

void VXDStudioView::HandleNote (int note, bool)
{
    // Notes flash pads only with the Techno Box as background. The first listened note is pad 0,
    // so firstNote + 5 flashes pad 5.
    if (note < firstNote || note >= firstNote + noteCount || ! isVisible() || background != technoBox)
        return;
    if (L::CoversPads (GetPage(), GetFoldKeys()))
        return;
    StartFlash (note - firstNote, noteFlash);
}

void VXDStudioView::parameterChanged (int id, float value)
{
    if (id == ParameterIds::skin)
    {
        // The finite test comes first because converting NaN or infinity to int is undefined.
        fifthSkinShown = std::isfinite (value) && (int) value == fifthSkin;
        repaint();
    }
    else if (id >= ParameterIds::drumIcon && id < ParameterIds::drumIcon + L::drumCount)
    {
        const int drum = id - ParameterIds::drumIcon;
        strips[(size_t) drum]->SetDrumIndex (drum);
        editView->SetCurrentInstrument (drum);
    }
    else if (id == ParameterIds::selectedDrum)
    {
        selectedDrum = DrumOf (value);
        editView->SetCurrentInstrument (selectedDrum);
        // Same layout, new drum: this moves the select mark, highlight and active strip along.
        SetLayoutMode (layout, selectedDrum);
    }
    else if (id == ParameterIds::selectedDrumVolume || id == ParameterIds::selectedDrumPan)
    {
        // These two parameters always mean the selected drum, so its number is read afresh; the
        // edit view follows only if it shows that drum.
        const int drum = SelectedDrumParameter();
        if (id == ParameterIds::selectedDrumVolume)
            strips[(size_t) drum]->SetVolume (value);
        else
            strips[(size_t) drum]->SetPan (value);
        if (editView->GetCurrentInstrument() == drum)
        {
            if (id == ParameterIds::selectedDrumVolume)
                editView->ShowSelectedVolume (value);
            else
                editView->ShowSelectedPan (value);
        }
    }
    else if (id == ParameterIds::shownInstrumentHalf)
        UpdateStripVisibility();
}

// Answers a strip's selection: on opens the edit view for the drum, off returns to strips alone,
// in either case with eight or sixteen strips as allInstruments says.
void VXDStudioView::InstrumentSelected (int drum, bool on)
{
    if (on)
    {
        // drum / 15 reads back as the same drum and stays inside the parameter's range.
        if (gui != nullptr)
            gui->SetParameter (setParameter, ParameterIds::selectedDrum, (float) drum / 15.0f, true, 0, 0);
        SendStudioGuiMessage (gui, NJGuiMessageType::openInstrumentEdit, { drum }, false);
        SetLayoutMode (allInstruments ? 4 : 2, drum);
    }
    else
        SetLayoutMode (allInstruments ? 3 : 1, -1);
}

void VXDStudioView::HighlightStrip (int drum, bool on)
{
    // Every other strip is cleared in the same pass, so one strip at most stays highlighted.
    for (auto& strip : strips)
        strip->SetHighlighted (on && strip->GetDrum() == drum);
}

void VXDStudioView::PresetDataChanged (int drum)
{
    // All strips report the same project event. The first call that finds another kit hands it
    // round; the later ones find the pointers equal and skip that work.
    if (services.currentProject != nullptr)
        if (NorvellPreset* current = services.currentProject->GetCurrentPreset(); current != kitPreset)
            SetKitPreset (current);
    if (layout == 2 && drum == selectedDrum)
    {
        editView->SetKitPreset (kitPreset);
        editView->SetCurrentInstrument (selectedDrum);
    }
}

const juce::Image* VXDStudioView::LayoutPicture (int forLayout) const
{
    if (background < classicDrums || background > physicalDrums)
        return nullptr;
    // Which picture is missing depends on the background alone, so if one layout has a picture the
    // other has an entry too. Electronic drums use index 1.
    const auto& pictures = forLayout == 0 ? layout0Pictures : layout1Pictures;
    return &pictures[(size_t) (background - classicDrums)];
}

void VXDStudioView::PaintBackgroundPicture (juce::Graphics& g, const juce::Image& picture, float opacity) const
{
    // An outgoing picture that has faded to nothing is not drawn at all.
    if (! picture.isValid() || opacity <= 0.0f)
        return;
    g.setOpacity (opacity);
    // The picture shows shifted 5 pixels left and 6 up.
    g.drawImage (picture, 0, 0, getWidth(), getHeight(), L::leftMargin, 6, getWidth(), getHeight());
}

void VXDStudioView::PaintTechnoBox (juce::Graphics& g) const
{
    if (technoPads.isValid())
    {
        // Each pad's face where that pad plays and flashes: a picture merely
        // centred (and halved in layout 1) put the faces between the places a
        // click plays, over grey where the pads are.
        const StudioLayout::Page page = GetPage();
        const StudioLayout::FoldKeys keys = GetFoldKeys();
        g.setOpacity (0.3f);
        for (int pad = 0; pad < L::drumCount; ++pad)
            if (const auto bounds = L::FlashBounds (page, pad, keys))
            {
                // Pad 6 is column 1, row 2, so its face is cut from (187, 198) in the picture and
                // scaled to wherever that pad lies now.
                const juce::Rectangle<int> face = L::PadInPicture (pad);
                g.drawImage (technoPads, bounds->getX(), bounds->getY(), bounds->getWidth(), bounds->getHeight(), face.getX(), face.getY(),
                             face.getWidth(), face.getHeight());
            }
    }
    g.setOpacity (1.0f);
    g.setColour (StudioColours::padBar);
    const float w = (float) getWidth();
    if (layout == 0)
    {
        // Layout 0 gets a bar across the page, 4 pixels from each edge, beneath the middle bar
        // drawn in both layouts. The thin rectangle fills out the rounded lower corners.
        g.fillRoundedRectangle (4.0f, 3.0f, w - 8.0f, 17.0f, 5.0f);
        g.fillRect (4.0f, 18.0f, w - 8.0f, 2.0f);
    }
    g.fillRoundedRectangle (190.0f, 3.0f, w - 380.0f, 17.0f, 5.0f);
    g.fillRect (190.0f, 18.0f, w - 380.0f, 2.0f);
}

// Draws the flashes and also ages them, so how fast they fade depends on how often the page is
// painted.
void VXDStudioView::PaintFlashes (juce::Graphics& g)
{
    const StudioLayout::Page page = GetPage();
    const StudioLayout::FoldKeys keys = GetFoldKeys();
    bool any = false;
    for (int pad = 0; pad < L::drumCount; ++pad)
    {
        float& level = flash[(size_t) pad];
        if (level <= 0.0f)
            continue;
        any = true;
        if (const auto bounds = L::FlashBounds (page, pad, keys))
        {
            g.setColour (StudioColours::highlight.withAlpha (level));
            g.fillRect (*bounds);
        }
        // Lowered even when the pad has no place in this layout, so hidden flashes run out too and
        // the timer can stop.
        level = juce::jmax (0.0f, level - flashStep);
    }
    if (! any)
        stopTimer (flashTimer);
}

void VXDStudioView::paint (juce::Graphics& g)
{
    // With the fifth skin its picture replaces background, pads and flashes, except in layout 3.
    if (fifthSkinShown && layout != 3)
    {
        g.drawImageAt (fifthSkinPicture, 188, 0);
        return;
    }
    if (background == noBackground)
        return;
    if (background <= physicalDrums)
    {
        if (layout >= 2)
            return;
        if (const juce::Image* steady = LayoutPicture (layout))
        {
            if (crossFade >= 0.0f && crossFade < 1.0f)
            {
                PaintBackgroundPicture (g, *steady, crossFade);
                // The old picture goes faster than the new one comes: at 0.4 both stand at 0.4,
                // and from 0.7 on the old one is gone. LayoutPicture is not null here, because the
                // steady picture passed the same background test.
                PaintBackgroundPicture (g, *LayoutPicture (fadeFromLayout), juce::jmax (0.0f, 1.0f - 1.5f * crossFade));
            }
            else
                PaintBackgroundPicture (g, *steady, 1.0f);
        }
        return;
    }
    if (background == technoBox && layout <= 1)
        PaintTechnoBox (g);
    // Last, so the flashes lie over the pad faces.
    PaintFlashes (g);
}

// Draws the dotted separators above the strips and columns, which would cover them if paint drew
// them. In layout 0 they appear only with the Techno Box.
void VXDStudioView::paintOverChildren (juce::Graphics& g)
{
    const bool techno = background == technoBox && ! fifthSkinShown;
    if (layout == 0 && ! techno)
        return;
    const int w = getWidth(), h = getHeight();
    g.setColour (StudioColours::separator);
    const auto dottedColumn = [&] (int x) {
        for (int y = 0; y < h; y += 2)
            g.fillRect (x, y, 1, 1);
    };
    dottedColumn (187);
    dottedColumn (w - 189);
    if (layout == 0 || layout == 3)
        dottedColumn (373);
    // Wide rows run to 6 pixels before the right edge; the others stop at the left column's line
    // and are mirrored onto the right column.
    const bool wide = layout == 0 || layout == 3 || (layout == 1 && techno);
    if (layout == 1 && techno)
        for (int x : { 280, 373, 466 })
            dottedColumn (x);
    const int end = wide ? w - 6 : 187;
    const auto dottedRow = [&] (int y, bool mirror, int mirrorOffset) {
        for (int x = 5; x < end; x += 2)
        {
            g.fillRect (x, y, 1, 1);
            // The mirrored dot is counted from the right edge: the first, at x = 5, gets its twin
            // at w - 7 with offset 2 and at w - 5 with offset 0.
            if (mirror)
                g.fillRect (w - x - mirrorOffset, y, 1, 1);
        }
    };
    for (int y : { 110, 200, 290 })
        dottedRow (y, layout != 3, 2);
    // Compact strips need twice as many rows, so these lie 45 pixels from the lines above, such as
    // 155 between 110 and 200.
    if (layout == 4)
        for (int y : { 65, 155, 245, 335 })
            dottedRow (y, true, 0);
}

} // namespace NORVELL_VEXEL
