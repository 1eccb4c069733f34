/*
 * Builds one row of the sequencer page and keeps its widgets in step with the parameters behind
 * them. Clicks go out through buttonClicked as parameter writes, and changes made elsewhere come
 * back through parameterChanged, which updates the widgets without notifications so that nothing
 * echoes. The row takes its size from its background picture, so opening and closing run through
 * SetExpanded, which picks the new picture, resizes and tells the list. Emptying or dropping a
 * track only sends a message and leaves the row's own state alone.
 */
#include "VXDSequencerTrack.h"

#include "LaneMenu.h"
#include "LaneToolNames.h"
#include "TrackRowLayout.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/views/common/LaneNames.h"
#include "VXD/gui/views/common/ViewColours.h"
#include "VXD/gui/views/common/ViewMessages.h"
#include "VXD/gui/views/common/ViewPictures.h"
#include "VXD/gui/widgets/DragKinds.h"
#include "VXD/gui/widgets/WidgetFonts.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/VXDAutomationLanes.h"

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

namespace
{
// Added to the two insert effect parameters before the lane menu sees them: a parameter of 0
// becomes kind 22.
constexpr int emptyEffectKind = 22;
} // namespace

//==============================================================================
VXDSequencerTrack::TrackLabel::TrackLabel (const juce::String& name, const juce::String& text) : juce::Label (name, text)
{
    setJustificationType (juce::Justification::centredRight);
    setFont (WidgetFonts::Plain (11.0f));
    setColour (juce::Label::textColourId, ViewColours::ForSkin (0, ViewColours::highlightColourId));
    setBorderSize ({});
}

// JUCE sends drags and releases to the component that took the press, so all three handlers must
// pass their event on for a drag begun on a label to move the row. getEventRelativeTo converts the
// position to the row's coordinates.
void VXDSequencerTrack::TrackLabel::mouseDown (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseDown (e.getEventRelativeTo (parent));
}

void VXDSequencerTrack::TrackLabel::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseDrag (e.getEventRelativeTo (parent));
}

void VXDSequencerTrack::TrackLabel::mouseUp (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseUp (e.getEventRelativeTo (parent));
}

//==============================================================================
VXDSequencerTrack::VXDSequencerTrack (NJGuiInterface* g, int t, VXDSequencerTrackListener* l, VXDTimer* timer, int value,
                                      VXDPatternRecallInfoReader* r, VXDPresetFilterManager* filters, VXDUIEventManager* manager)
    : VXDMuteSoloButtonHandler (g, t, value), gui (g), track (t), list (l), reader (r)
{
    stepRow = std::make_unique<VXDTrackStepComp> (gui, track, timer, value, reader, manager);
    addAndMakeVisible (*stepRow);
    expandButton = std::make_unique<VXDPlusMinusButton> (gui);
    addAndMakeVisible (*expandButton);
    allButton = std::make_unique<VXDEnableMotionButton> (gui);
    allButton->setToggleState (true, juce::dontSendNotification);
    addAndMakeVisible (*allButton);
    allLabel = std::make_unique<juce::Label> ("All", "All");
    allLabel->setFont (WidgetFonts::Plain (16.0f));
    allLabel->setColour (juce::Label::textColourId, ViewColours::ForSkin (0, ViewColours::darkLabelColourId));
    allLabel->setBorderSize ({});
    allLabel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*allLabel);
    nameLabel = std::make_unique<TrackLabel> ("name", juce::String());
    addAndMakeVisible (*nameLabel);
    numberLabel = std::make_unique<TrackLabel> ("number", juce::String (track + 1) + ": ");
    addAndMakeVisible (*numberLabel);
    laneEditor = std::make_unique<VXDSequencerGraphComponent> (gui, track, timer, value, reader, manager, filters);
    // addChildComponent adds a part hidden; the parts added this way appear once SetExpanded shows
    // them.
    addChildComponent (*laneEditor);
    laneEnableButton = std::make_unique<VXDEnableMotionButton> (gui);
    laneEnableButton->setToggleState (true, juce::dontSendNotification);
    addChildComponent (*laneEnableButton);
    laneMenuButton = std::make_unique<VXDTransparentButton> (juce::String());
    addChildComponent (*laneMenuButton);
    for (int i = 0; i < TrackRowLayout::toolCount; ++i)
    {
        toolButtons[(size_t) i] = std::make_unique<NJSwitchButton> (gui, NJSwitchButton::noParameter, ViewPictures::LaneTool (i));
        toolButtons[(size_t) i]->setTooltip (GetLaneToolName (i));
        addChildComponent (*toolButtons[(size_t) i]);
    }
    toolButtons[0]->setToggleState (true, juce::dontSendNotification);
    for (juce::Button* button : { (juce::Button*) expandButton.get(), (juce::Button*) allButton.get(), (juce::Button*) laneEnableButton.get(),
                                  (juce::Button*) laneMenuButton.get() })
        button->addListener (this);
    for (auto& tool : toolButtons)
        tool->addListener (this);

    // This l is a lane and hides the constructor's l, the list. Each lane is watched, not just the
    // shown one, because any of them can light the All switch.
    for (int l = 0; l < P::laneCount; ++l)
        registrations.Parameter (gui, LaneEnableId (l), this);
    for (const int id : { P::lanePreview + track, P::laneTool, P::selectedDrum })
        registrations.Parameter (gui, id, this);
    laneEditor->SetLane (lane);
    // Comes last because setSize leads to resized(), which dereferences the children, and because
    // the picture depends on the lane just set.
    setSize (GetBackgroundImage().getWidth(), GetBackgroundImage().getHeight());
}

VXDSequencerTrack::~VXDSequencerTrack()
{
    // Registrations go first, since parameterChanged uses the buttons that are destroyed after
    // this body.
    registrations.Clear();
    for (juce::Button* button : { (juce::Button*) expandButton.get(), (juce::Button*) allButton.get(), (juce::Button*) laneEnableButton.get(),
                                  (juce::Button*) laneMenuButton.get() })
        button->removeListener (this);
    for (auto& tool : toolButtons)
        tool->removeListener (this);
}

// parameterChanged subtracts LaneEnableId (0) to get the lane back, so a track's ids must be
// consecutive and rise with the lane.
int VXDSequencerTrack::LaneEnableId (int l) const noexcept { return VXDAutomationLanes::GetLaneEnableId (track, l); }
bool VXDSequencerTrack::IsLaneEnabled (int l) const { return gui != nullptr && gui->GetParameter (LaneEnableId (l)) != 0.0f; }

bool VXDSequencerTrack::AnyLaneEnabled() const
{
    for (int l = 0; l < P::laneCount; ++l)
        if (IsLaneEnabled (l))
            return true;
    return false;
}

int VXDSequencerTrack::SelectedDrum() const
{
    // Without an interface the result is -1, which equals no track.
    return gui != nullptr ? VXDAutomationLanes::SelectedDrumFromValue (gui->GetParameter (P::selectedDrum)) : -1;
}

void VXDSequencerTrack::SetKitPreset (NorvellPreset* preset)
{
    // Kept for later lane name lookups. The row does not own the preset, so it must stay valid
    // until the next call replaces it.
    kitPreset = preset;
    laneEditor->SetKitPreset (preset);
    nameLabel->setText (LaneNames::DrumText (track, preset), juce::dontSendNotification);
    laneMenuButton->setButtonText (LaneNames::Get (lane, track, preset, gui));
    const bool laneOn = IsLaneEnabled (lane);
    laneEnableButton->setToggleState (laneOn, juce::dontSendNotification);
    allButton->setToggleState (laneOn || AnyLaneEnabled(), juce::dontSendNotification);
}

void VXDSequencerTrack::SetSelected (bool on)
{
    if (selected == on)
        return;
    selected = on;
    repaint();
}

void VXDSequencerTrack::SelectLane (int l)
{
    // Changes only what is shown and writes no parameter; l is not range checked. The editor gets
    // the lane before the repaint because the background depends on its display kind.
    lane = l;
    laneMenuButton->setButtonText (LaneNames::Get (lane, track, kitPreset, gui));
    laneEditor->SetLane (lane);
    laneEnableButton->setToggleState (IsLaneEnabled (lane), juce::dontSendNotification);
    repaint();
}

// notify concerns the expand button, not the list, which is told either way. Pass true when the
// change comes from elsewhere, so that the button's state and text follow; buttonClicked passes
// false because the button itself asked for the change.
void VXDSequencerTrack::SetExpanded (bool on, bool notify)
{
    JUCE_ASSERT_MESSAGE_THREAD
    expanded = on;
    for (juce::Component* c : { (juce::Component*) laneEnableButton.get(), (juce::Component*) laneMenuButton.get(),
                                (juce::Component*) laneEditor.get() })
        c->setVisible (on);
    for (auto& tool : toolButtons)
        tool->setVisible (on);
    // Must follow the change of expanded, which selects the picture and with it the row's height.
    const juce::Image background = GetBackgroundImage();
    setSize (background.getWidth(), background.getHeight());
    if (notify)
    {
        expandButton->setToggleState (on, juce::dontSendNotification);
        expandButton->setButtonText (on ? "-" : "+");
    }
    if (list != nullptr)
        list->TrackSizeChanged();
    // The drum is written as a fraction of the last track number: track 3 gives 3 / 15 = 0.2.
    // Other open rows close when the new value reaches their parameterChanged.
    if (on && gui != nullptr && SelectedDrum() != track)
        gui->SetParameter (NJGuiInterface::set, P::selectedDrum, (float) track / 15.0f, true, 0, 0);
}

// Lights the one button whose index equals tool, so a number out of range leaves none lit.
// parameterChanged passes notify as false so that it does not write back the value it has just
// received. Unlike the drum, the tool is stored as its plain index.
void VXDSequencerTrack::SelectTool (int tool, bool notify)
{
    for (int i = 0; i < TrackRowLayout::toolCount; ++i)
        toolButtons[(size_t) i]->setToggleState (i == tool, juce::dontSendNotification);
    if (notify && gui != nullptr)
        gui->SetParameter (NJGuiInterface::set, P::laneTool, (float) tool, true, 0, 0);
}

void VXDSequencerTrack::ShowLaneEnabled (int l, bool on)
{
    // A lane that is not shown needs nothing here, as SelectLane reads its parameter when it is
    // opened.
    if (l == lane)
        laneEnableButton->setToggleState (on, juce::dontSendNotification);
}

void VXDSequencerTrack::ShowLaneMenu()
{
    if (gui == nullptr)
        return;
    const int bank = (int) gui->GetParameter (P::currentBank), pattern = (int) gui->GetParameter (P::currentPattern);
    // Checked before the casts to uint8_t below, which would turn a bank of -1 into 255. Outside 4
    // banks of 16 patterns no lane is marked as holding data.
    const bool inStore = reader != nullptr && bank >= 0 && bank < 4 && pattern >= 0 && pattern < 16;
    LaneMenu::Source source;
    source.name = [this] (int l) { return LaneNames::Get (l, track, kitPreset, gui); };
    source.enabled = [this] (int l) { return IsLaneEnabled (l); };
    // Refers to this call's locals, so source must not be used after ShowLaneMenu returns.
    source.hasData = [&] (int l) {
        return inStore && reader->LaneHasData ((uint8_t) bank, (uint8_t) pattern, (uint8_t) track, (uint8_t) l);
    };
    source.insert1Kind = (int) gui->GetParameter (P::insertEffect1Kind + track) + emptyEffectKind;
    source.insert2Kind = (int) gui->GetParameter (P::insertEffect2Kind + track) + emptyEffectKind;
    const int chosen = LaneMenu::Build (source).Show (laneMenuButton.get());
    if (chosen > 0)
        SelectLane (LaneMenu::LaneOf (chosen));
}

void VXDSequencerTrack::buttonClicked (juce::Button* button)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (button == laneMenuButton.get())
    {
        ShowLaneMenu();
        return;
    }
    if (button == expandButton.get())
    {
        const bool on = expandButton->getToggleState();
        expandButton->setButtonText (on ? "-" : "+");
        SetExpanded (on, false);
        return;
    }
    if (gui == nullptr)
        return;
    if (button == laneEnableButton.get())
    {
        const bool on = laneEnableButton->getToggleState();
        // Written before AnyLaneEnabled runs, since that reads the parameters and not the buttons.
        // One enabled lane lights All; it goes dark only when none is left.
        gui->SetParameter (NJGuiInterface::set, LaneEnableId (laneEditor->GetLane()), on ? 1.0f : 0.0f, true, 0, 0);
        if (on)
            allButton->setToggleState (true, juce::dontSendNotification);
        else if (! AnyLaneEnabled())
            allButton->setToggleState (false, juce::dontSendNotification);
        return;
    }
    if (button == allButton.get())
    {
        const bool on = allButton->getToggleState();
        // Overwrites each lane's state, so switching All off and on again enables all lanes and
        // does not bring back the earlier mix.
        for (int l = 0; l < P::laneCount; ++l)
            gui->SetParameter (NJGuiInterface::set, LaneEnableId (l), on ? 1.0f : 0.0f, true, 0, 0);
        laneEnableButton->setToggleState (on, juce::dontSendNotification);
        return;
    }
    for (int i = 0; i < TrackRowLayout::toolCount; ++i)
        if (button == toolButtons[(size_t) i].get())
            SelectTool (i, true);
}

void VXDSequencerTrack::parameterChanged (int id, float value)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (id >= LaneEnableId (0) && id <= LaneEnableId (P::laneCount - 1))
    {
        const int l = id - LaneEnableId (0);
        if (l == lane)
        {
            laneMenuButton->setButtonText (LaneNames::Get (lane, track, kitPreset, gui));
            laneEnableButton->setToggleState (value != 0.0f, juce::dontSendNotification);
        }
        if (value != 0.0f)
            allButton->setToggleState (true, juce::dontSendNotification);
        return;
    }
    if (id == P::laneTool)
    {
        SelectTool ((int) value, false);
        return;
    }
    if (id == P::lanePreview + track)
    {
        // Only the selected drum's row answers a preview, and a negative value opens no lane.
        if (SelectedDrum() != track || value < 0.0f)
            return;
        if (! expanded)
            SetExpanded (true, true);
        SelectLane ((int) value);
        return;
    }
    if (id == P::selectedDrum)
    {
        // Closing never writes selectedDrum, so this cannot loop between rows. Selecting a row's
        // own drum does not open it here.
        const int drum = VXDAutomationLanes::SelectedDrumFromValue (value);
        if (drum != track && expanded)
            SetExpanded (false, true);
    }
}

juce::Image VXDSequencerTrack::GetBackgroundImage() const
{
    // Display kind 4 stands in while there is no lane editor.
    return ViewPictures::Get (TrackRowLayout::Background (expanded, laneEditor != nullptr ? laneEditor->GetDisplayKind() : 4,
                                                          selected, mouseOver));
}

void VXDSequencerTrack::mouseEnter (const juce::MouseEvent&)
{
    mouseOver = true;
    repaint();
}

void VXDSequencerTrack::mouseExit (const juce::MouseEvent&)
{
    mouseOver = false;
    repaint();
}

void VXDSequencerTrack::ShowPopupMenu()
{
    MenuItems menu;
    menu.Add (emptyTrack, "Empty track");
    menu.Add (emptyAllAutomations, "Empty all automations");
    menu.Add (emptyCurrentAutomation, "Empty current automation");
    const int chosen = menu.Show (this);
    // Anything outside 2 to 4 counts as no choice, so the three items must stay consecutive.
    if (chosen < emptyTrack || chosen > emptyCurrentAutomation || gui == nullptr)
        return;
    // The item number is itself the message's first value, so renumbering the enum changes the
    // message. Bank and pattern are read after the menu returns, not when it opens.
    ViewMessages::Send (gui, NJGuiMessageType::resetRequest,
                        { chosen, track, (int) gui->GetParameter (P::currentBank), (int) gui->GetParameter (P::currentPattern),
                          laneEditor->GetLane() },
                        true);
}

void VXDSequencerTrack::mouseDown (const juce::MouseEvent& event)
{
    dragStarted = false;
    dragMode = copyMode;
    if (event.mods.isPopupMenu())
        ShowPopupMenu();
}

void VXDSequencerTrack::mouseDrag (const juce::MouseEvent& event)
{
    if (! isEnabled() || ! event.mouseWasDraggedSinceMouseDown() || event.mods.isPopupMenu())
        return;
    // Updated on each drag event, ahead of the dragStarted test, so Ctrl can still be pressed or
    // released during the drag. The target row reads the final mode from this one in itemDropped.
    dragMode = event.mods.isCtrlDown() ? swapMode : copyMode;
    if (dragStarted)
        return;
    dragStarted = true;
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        container->startDragging (dragDescription, this, juce::ScaledImage (createComponentSnapshot (getLocalBounds())), true);
}

const VXDSequencerTrack* VXDSequencerTrack::SourceOf (const SourceDetails& details)
{
    // The text filters out other kinds of drag before the cast. The source is held weakly and may
    // be gone; the result is then null.
    if (details.description.toString() != dragDescription)
        return nullptr;
    return dynamic_cast<const VXDSequencerTrack*> (details.sourceComponent.get());
}

bool VXDSequencerTrack::isInterestedInDragSource (const SourceDetails& details)
{
    const VXDSequencerTrack* source = SourceOf (details);
    return source != nullptr && source != this;
}

void VXDSequencerTrack::itemDragEnter (const SourceDetails&)
{
    dragOver = true;
    repaint();
}

void VXDSequencerTrack::itemDragExit (const SourceDetails&)
{
    dragOver = false;
    repaint();
}

void VXDSequencerTrack::itemDropped (const SourceDetails& details)
{
    // JUCE does not call itemDragExit after a drop, so the highlight is cleared here, before the
    // early return.
    dragOver = false;
    repaint();
    const VXDSequencerTrack* source = SourceOf (details);
    if (source == nullptr || source == this)
        return;
    // The order is mode, kind, source, target: track 2 dropped on track 5 with Ctrl sends 3,
    // trackPosition, 2, 5.
    ViewMessages::Send (gui, NJGuiMessageType::copyMoveSwap, { source->GetDragMode(), DragKinds::trackPosition, source->GetTrack(), track },
                        false);
}

void VXDSequencerTrack::paint (juce::Graphics& g)
{
    const juce::Image background = GetBackgroundImage();
    g.drawImageAt (background, TrackRowLayout::backgroundX, 0);
    if (dragOver)
    {
        // With true as its last argument, drawImageAt uses the picture only as a mask, so its
        // shape is filled with white beneath the children.
        g.setColour (juce::Colours::white);
        g.drawImageAt (background, TrackRowLayout::backgroundX, 0, true);
    }
}

void VXDSequencerTrack::paintOverChildren (juce::Graphics& g)
{
    g.setColour (ViewColours::Find (*this, ViewColours::beatLineColourId));
    const juce::Rectangle<int> row = stepRow->getBounds();
    const bool lanes = laneEditor->isVisible();
    const juce::Rectangle<int> editor = laneEditor->getBounds();
    // A line is drawn before each button with a beat marker, at the edge of the one to its left. i
    // stops at 14 to keep i + 1 within the 16 buttons, so the first button's marker is not looked
    // at.
    for (int i = 0; i < 15; ++i)
    {
        if (! stepRow->GetButton (i + 1).HasBeatMarker())
            continue;
        const juce::Rectangle<int> button = stepRow->GetButton (i).getBounds();
        // Button bounds are relative to the step row. With the row at 100 and a right edge of 40,
        // the line stands at 139, the button's last pixel column.
        const int x = row.getX() + button.getRight() - 1;
        g.fillRect (x, row.getY() + 1, 1, 26);
        if (lanes)
            for (int y = editor.getY() + 3; y < editor.getBottom() - 3; y += 2)
                g.fillRect (x, y, 1, 1);
    }
}

void VXDSequencerTrack::resized()
{
    using L = TrackRowLayout;
    // Placed before the lane editor, whose bounds depend on this height. Hidden parts are laid out
    // too, so showing them needs no extra step.
    stepRow->setBounds (L::stepRow);
    GetSoloButton().setTopLeftPosition (L::soloButton);
    GetMuteButton().setTopLeftPosition (L::muteButton);
    expandButton->setTopLeftPosition (L::expandButton);
    numberLabel->setBounds (L::numberLabel);
    nameLabel->setBounds (L::nameLabel);
    laneEditor->setBounds (L::LaneEditor (stepRow->getHeight()));
    for (int i = 0; i < L::toolCount; ++i)
        toolButtons[(size_t) i]->setTopLeftPosition (
            L::ToolPosition (i, toolButtons[(size_t) i]->getWidth(), toolButtons[(size_t) i]->getHeight()));
    allButton->setTopLeftPosition (L::allButton);
    allLabel->setBounds (L::allLabel);
    laneEnableButton->setTopLeftPosition (L::laneEnableButton);
    laneMenuButton->setBounds (L::laneMenuButton);
}

} // namespace NORVELL_VEXEL
