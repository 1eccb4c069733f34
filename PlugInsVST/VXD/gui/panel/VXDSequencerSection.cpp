/*
 * Turns clicks and engine changes into one consistent picture of the loop, page, accent and erase
 * controls. Parameter changes and kernel light messages come in through the registrations and are
 * shown without notification, so showing a state does not count as a click. User choices go out
 * through Write, and the loop knobs are worked out again from engine values by UpdateLoopKnobs
 * rather than from stored copies. The step strip is optional and is checked before each use. The
 * constructor, Refresh, mouseDown and parameterChanged expect the message thread.
 */
#include "VXDSequencerSection.h"

#include "LoopKnobRanges.h"
#include "PanelLightTable.h"
#include "PanelPictures.h"
#include "SequencerSectionLayout.h"
#include "VXDEraseButton.h"
#include "VXDPressShiftButton.h"
#include "VXDSeqSectionStepComp.h"
#include "VXDVexelMiniSequencerSection.h"
#include "VXDVexelSequencerSection.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/views/common/ViewMessages.h"
#include "VXD/parameters/ParameterId.h"

#include "platform/dialogs/DialogService.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
using Layout = SequencerSectionLayout;

// normal, over, down, on, on-down
constexpr PanelPictures::ButtonIds loopPictures { 223, 222, 221, 220, 224 };
// Each set covers five consecutive ids that begin with the "on" picture: here 240 is on, 241 down,
// 242 over, 243 normal and 244 on-down.
constexpr PanelPictures::ButtonIds pageBackPictures { 243, 242, 241, 240, 244 };
constexpr PanelPictures::ButtonIds pageForwardPictures { 203, 202, 201, 200, 204 };
constexpr PanelPictures::ButtonIds accentPictures { 193, 192, 191, 190, 194 };
constexpr PanelPictures::ButtonIds erasePictures { 198, 197, 196, 195, 199 };

// Reads the live keyboard state, because parameterChanged brings no mouse event whose modifiers
// could be asked.
bool ShiftHeld() { return juce::ModifierKeys::currentModifiers.isShiftDown(); }
} // namespace

// The timer and the instance number are not used here. The reader may be null, in which case the
// loop knobs are computed for a pattern length of 0.
VXDSequencerSection::VXDSequencerSection (NJGuiInterface* g, VXDTimer*, int, VXDPatternRecallInfoReader* r)
    : UIEventSender (g), VXDSection ("Sequencer"), gui (g), reader (r), loopSize (g, P::loopDivide, false, -1),
      loopSwitch (g, P::loopMode, PanelPictures::Button (g, loopPictures)), loopPosition (g, P::loopPosition, false, -1),
      accent (g, P::accentMode, PanelPictures::Button (g, accentPictures))
{
    JUCE_ASSERT_MESSAGE_THREAD
    pageBack = std::make_unique<VXDPressShiftButton> (gui, P::pageLeft, PanelPictures::Button (gui, pageBackPictures));
    pageForward = std::make_unique<VXDPressShiftButton> (gui, P::pageRight, PanelPictures::Button (gui, pageForwardPictures));
    // The erase key can be null, so its uses in this class are guarded, while the two page keys
    // are used without a check.
    erase = CreateEraseButton (gui, P::erase);
    addAndMakeVisible (loopSize);
    addAndMakeVisible (loopSwitch);
    addAndMakeVisible (loopPosition);
    // Listening to the knob and its children brings their right clicks to this section's
    // mouseDown.
    loopPosition.addMouseListener (this, true);
    addAndMakeVisible (*pageBack);
    addAndMakeVisible (*pageForward);
    addAndMakeVisible (accent);
    if (erase != nullptr)
        addAndMakeVisible (*erase);
    UpdateLoopKnobs();
    // Registration comes last because parameterChanged and kernelMessageReceived use the page keys
    // without a null check.
    registrations.Kernel (gui, PanelLightTable::kernelKind, this);
    for (const int id : { P::loopMoveMode, P::loopDivide, P::loopPosition, P::loopDivisions, P::accentMode, P::stepEdit,
                          P::nextPatternSelection, P::nextBankSelection, P::songMode, P::erase, P::loopMode, P::followMode, P::pageLeft,
                          P::pageRight, P::skin })
        registrations.Parameter (gui, id, this);
}

VXDSequencerSection::~VXDSequencerSection()
{
    // Cleared first, so that no callback reaches the section while its controls are being
    // destroyed.
    registrations.Clear();
    loopPosition.removeMouseListener (this);
}

// Moves only the top left corners and leaves the controls' sizes as they are.
void VXDSequencerSection::Place (int model)
{
    const auto put = [model] (juce::Component& c, Layout::Control control) { c.setTopLeftPosition (Layout::At (model, control)); };
    put (*pageBack, Layout::pageBack);
    put (*pageForward, Layout::pageForward);
    put (accent, Layout::accent);
    if (erase != nullptr)
        put (*erase, Layout::erase);
    put (loopSize, Layout::loopSize);
    put (loopSwitch, Layout::loopSwitch);
    put (loopPosition, Layout::loopPosition);
}

// Runs when the skin parameter changes. The picture ids stay the same for each skin; fetching them
// again through the gui is what brings in the new pictures.
void VXDSequencerSection::LoadPictures()
{
    if (erase != nullptr)
        erase->SetPictures (PanelPictures::Button (gui, erasePictures));
    accent.SetPictures (PanelPictures::Button (gui, accentPictures));
    pageBack->SetPictures (PanelPictures::Button (gui, pageBackPictures));
    pageForward->SetPictures (PanelPictures::Button (gui, pageForwardPictures));
    loopSwitch.SetPictures (PanelPictures::Button (gui, loopPictures));
}

// The section's own parameter writes pass through here, and without a gui they do nothing.
void VXDSequencerSection::Write (int id, float value)
{
    if (gui != nullptr)
        gui->SetParameter (NJGuiInterface::set, id, value, true, 0, 0);
}

void VXDSequencerSection::Refresh()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (gui != nullptr)
        loopSwitch.setToggleState (gui->GetParameter (P::loopMode) != 0.0f, juce::dontSendNotification);
    UpdateLoopKnobs();
    if (steps != nullptr)
        steps->RefreshSteps();
    ViewMessages::Send (gui, NJGuiMessageType::refresh, { NJGuiMessageType::allTracks }, false);
    if (steps != nullptr)
        steps->RefreshSteps();
}

// Fits both loop knobs to the current pattern's length, the loop division and the move mode. It
// has to run again when one of these changes, which is why several parameters and the menu choice
// lead here.
void VXDSequencerSection::UpdateLoopKnobs()
{
    if (gui == nullptr)
        return;
    const int bank = (int) gui->GetParameter (P::currentBank), pattern = (int) gui->GetParameter (P::currentPattern);
    // Checked before the casts below: a bank of -1 would turn into 255 as a uint8_t. Banks run
    // from 0 to 3 and patterns from 0 to 15; outside these, or without a reader, the length counts
    // as 0.
    const bool inside = reader != nullptr && bank >= 0 && bank < 4 && pattern >= 0 && pattern < 16;
    const int length = inside ? reader->GetPatternLength ((uint8_t) bank, (uint8_t) pattern) : 0;
    const auto ranges = LoopKnobRanges::Compute (length, (int) gui->GetParameter (P::loopDivisions), gui->GetParameter (P::loopDivide),
                                                 gui->GetParameter (P::loopMoveMode));
    if (ranges.sizeFixed)
    {
        // A fixed size pins the knob at 0 with an empty range. Otherwise only the range is set and
        // no value is written.
        loopSize.setValue (0.0, juce::dontSendNotification);
        loopSize.setRange (0.0, 0.0, 0.0);
    }
    else
        loopSize.setRange (0.0, 1.0, ranges.sizeInterval);
    // With no known position the position knob keeps the range and value it had.
    if (! ranges.positionKnown)
        return;
    // The range goes in before the value, so the engine's position is shown against the new
    // interval.
    loopPosition.setRange (0.0, 1.0, ranges.PositionInterval());
    loopPosition.SetNormalisedValue (gui->GetParameter (P::loopPosition));
}

void VXDSequencerSection::mouseDown (const juce::MouseEvent& event)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (gui == nullptr || ! event.mods.isRightButtonDown())
        return;
    // The event may come from the knob, one of its children or the section itself, so its point is
    // converted to the knob's coordinates before the knob's hit test is asked.
    const juce::MouseEvent onKnob = event.getEventRelativeTo (&loopPosition);
    if (! loopPosition.hitTest (onKnob.x, onKnob.y))
        return;
    // Exactly one of the two items is ticked: a nonzero move mode ticks the step item, zero the
    // loop size item.
    const bool byStep = gui->GetParameter (P::loopMoveMode) != 0.0f;
    juce::PopupMenu menu;
    menu.addItem (shiftByStepItem, "Shift by one step", true, byStep);
    menu.addItem (shiftByLoopSizeItem, "Shift by one loop size", true, ! byStep);
    // The section may be gone when the menu returns (a model change rebuilds the panel).
    juce::Component::SafePointer<VXDSequencerSection> safe (this);
    const int item = platform::DialogService::Get().ShowPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (&loopPosition));
    if (safe != nullptr)
        LoopMoveChosen (item);
}

// Ignores a value that is neither of the two items, such as the result of a menu closed without a
// choice. Shifting by step writes 1, by loop size 0, and the knobs are then updated because the
// move mode feeds their ranges.
void VXDSequencerSection::LoopMoveChosen (int item)
{
    if (item != shiftByStepItem && item != shiftByLoopSizeItem)
        return;
    Write (P::loopMoveMode, item == shiftByStepItem ? 1.0f : 0.0f);
    UpdateLoopKnobs();
}

// Remembers the step even when the answer is false. The answer is true only while the last
// stepEdit change was nonzero.
bool VXDSequencerSection::StepPressed (int step)
{
    lastStep = step;
    return stepListening;
}

// Writes only if the switch or the engine says accent is on, so calling it with accent already off
// sends nothing.
void VXDSequencerSection::AccentOff()
{
    if (accent.getToggleState() || (gui != nullptr && gui->GetParameter (P::accentMode) != 0.0f))
        Write (P::accentMode, 0.0f);
}

// Looks at both sources because a kernel light can set the key's toggle state without a change of
// the parameter.
void VXDSequencerSection::EraseOff()
{
    if ((erase != nullptr && erase->getToggleState()) || (gui != nullptr && gui->GetParameter (P::erase) != 0.0f))
        Write (P::erase, 0.0f);
}

void VXDSequencerSection::AccentChanged()
{
    // With Shift held the switch keeps showing the state from before the click.
    if (ShiftHeld())
    {
        accent.setToggleState (! accent.getToggleState(), juce::dontSendNotification);
        return;
    }
    // Accent going on also clears the step key mode; going off leaves that mode alone.
    if (accent.getToggleState())
        Write (P::stepKeyMode, 0.0f);
    ViewMessages::Send (gui, NJGuiMessageType::refresh, { NJGuiMessageType::allTracks }, false);
}

void VXDSequencerSection::parameterChanged (int id, float value)
{
    JUCE_ASSERT_MESSAGE_THREAD
    switch (id)
    {
        // A change made with Shift held does not refresh the strip.
        case P::loopMode:
            if (! ShiftHeld() && steps != nullptr)
                steps->RefreshSteps();
            return;
        case P::loopDivide:
        case P::loopMoveMode:
        case P::loopPosition:
        case P::loopDivisions: UpdateLoopKnobs(); return;
        // The value is not passed on: AccentChanged goes by the switch's own toggle state.
        case P::accentMode: AccentChanged(); return;
        case P::followMode:
            pageBack->setToggleState (value != 0.0f, juce::dontSendNotification);
            pageForward->setToggleState (value != 0.0f, juce::dontSendNotification);
            return;
        case P::pageLeft:
        case P::pageRight:
        {
            // Following the play position both keys are lit, and dark while held.
            const bool follow = gui != nullptr && gui->GetParameter (P::followMode) != 0.0f;
            (id == P::pageLeft ? pageBack : pageForward)->setToggleState ((value != 0.0f) != follow, juce::dontSendNotification);
            return;
        }
        case P::nextBankSelection:
        case P::nextPatternSelection: AccentOff(); return;
        // Both modes end on a change of song mode in either direction, since the value is not
        // looked at.
        case P::songMode:
            AccentOff();
            EraseOff();
            return;
        case P::stepEdit: stepListening = value != 0.0f; return;
        case P::skin: LoadPictures(); return;
        default: return;
    }
}

void VXDSequencerSection::kernelMessageReceived (int kind, const int32_t* words, int wordCount)
{
    if (kind != PanelLightTable::kernelKind)
        return;
    // Decode yields nothing for words it cannot read, and such a message is dropped. Lights of
    // other controls fall through without effect.
    const auto light = PanelLightTable::Decode (words, wordCount);
    if (! light)
        return;
    if (light->id == PanelLightTable::pageForward)
        pageForward->setToggleState (light->on, juce::dontSendNotification);
    else if (light->id == PanelLightTable::pageBack)
        pageBack->setToggleState (light->on, juce::dontSendNotification);
    else if (light->id == PanelLightTable::eraseButton && erase != nullptr)
        erase->setToggleState (light->on, juce::dontSendNotification);
}

// Null for a model other than 0 and 1, and also without a gui, because the model then counts as
// -1. Callers must expect null.
std::unique_ptr<VXDSequencerSection> CreateSequencerSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance,
                                                             VXDPatternRecallInfoReader* reader)
{
    const int model = gui != nullptr ? gui->GetControllerModel() : -1;
    if (model == 0)
        return std::make_unique<VXDVexelSequencerSection> (gui, blinkTimer, instance, reader);
    if (model == 1)
        return std::make_unique<VXDVexelMiniSequencerSection> (gui, blinkTimer, instance, reader);
    return nullptr;
}

} // namespace NORVELL_VEXEL
