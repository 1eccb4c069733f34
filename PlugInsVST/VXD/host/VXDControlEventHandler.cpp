/*
 * Turns key-style control messages into parameter writes, messages for the GUI side, and notes for
 * the kernel or the MIDI output. HandleControlEvent reduces a message to a press or a release and
 * routes it by parameter id; in tune mode the step buttons re-enter it as pad events. Modes such
 * as shift, erase, tune and song live in the parameters and are read again on every event, so the
 * order of reads and writes inside a handler matters. The class's own state is one pending message
 * per pad, filled by HandlePad; releases held there stay undelivered until FlushPendingNoteOffs
 * runs.
 */
#include "VXDControlEventHandler.h"

#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/VXDAutomationLanes.h"
#include "VXDControlEventHost.h"

#include "VXD/kernel/KernelCommands.h"
#include "VXD/formats/KernelMessage.h"
#include "VXD/formats/PatternInfoReader.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

constexpr uint8_t noteOffStatus = 0x80;
constexpr uint8_t noteOnStatus = 0x90;
// Marks a pending slot with nothing to deliver. Masked with 0xF0 it differs from a note off, so
// FlushPendingNoteOffs skips the slot.
constexpr uint8_t emptyStatus = 0xF0;

// Shift (pad function) values chosen by the shift press's data 1.
constexpr int shiftBankPattern = 1;
constexpr int shiftMute = 2;
constexpr int shiftSolo = 3;
// The data 1 values that HandleShift maps to the three functions above. The numbers do not run in
// the same order: 39 selects solo (3) and 40 selects mute (2).
constexpr int shiftKeyBankPattern = 38;
constexpr int shiftKeySolo = 39;
constexpr int shiftKeyMute = 40;

// Step buttons with shift held.
constexpr int screenRequestButtons = 8;
// Buttons 0 to 7 are screen requests, so the single functions start at 8. Buttons 11 and 14 have
// no function with shift held.
constexpr int saveButton = 8;
constexpr int redoButton = 9;
constexpr int undoButton = 10;
constexpr int tuneModeButton = 12;
constexpr int metronomeButton = 13;
constexpr int fullVelocityButton = 15;

// The first two values are compared with controllerModel, the next two with controllerState. The
// two scales are unrelated: 1 is the small model in one and the full-size controller in the other.
constexpr int fullSizeModel = 0;
constexpr int smallModel = 1;
constexpr int connectedSmallController = 3;
constexpr int connectedFullSizeController = 1;

// The step-key mode chosen by the small controller's keys 16 and 17.
constexpr int stepKeyModeKeyFirst = 16;

// Pad lights: pads 0..7 of the shown half are items 53..60.
constexpr int firstHalfPadItem = 53;
// Tracks 8..15 are added to this base without subtracting 8 first, so track 8 gives 45 + 8 = 53,
// the same item as track 0 in the first half.
constexpr int secondHalfPadItem = 45;

// Live effects 0..2: filter, slicer, roller.
constexpr int liveEffectsWithType = 3;
// Indexed by effect number, as is the table below, so both must keep the same order. Writing 1
// switches the effect off and 0 lets it sound.
constexpr ParameterId liveEffectBypass[liveEffectsWithType] = { P::masterFilterBypass, P::slicerBypass, P::rollerOff };
constexpr ParameterId liveEffectRewrittenType[liveEffectsWithType] = { P::masterFilterType, P::slicerEffect, P::rollerRate };
constexpr int filterTypeSteps = 7;              // type 5 holds k / 7
constexpr int slicerEffectScale = 32;           // 111 holds bits / 32
// Must stay in ascending order: AdvanceLiveEffectType takes the first entry greater than the
// current bits.
constexpr int slicerEffectSequence[] = { 0, 1, 2, 4, 8, 16, 32 };

// Tune mode: the pitch of key k is (offset + k + 16) / 48.
constexpr float tuneKeyOffset = 16.0f;
constexpr float tuneRange = 48.0f;

// Bank and pattern selection OR their numbers into this word from bit 16 upward. The other events
// carry their data, if they have any, in further message words.
constexpr uint32_t bankSelectionEvent = KernelEvent::ControllerEventId (KernelEvent::bankSelection);
constexpr uint32_t patternSelectionEvent = KernelEvent::ControllerEventId (KernelEvent::patternSelection);
constexpr uint32_t undoRedoEvent = KernelEvent::ControllerEventId (KernelEvent::undoRedo);
constexpr uint32_t stepToggleEvent = KernelEvent::ControllerEventId (KernelEvent::stepToggle);
constexpr uint32_t saveProjectEvent = KernelEvent::ControllerEventId (KernelEvent::saveProject);
constexpr uint32_t songActionEvent = KernelEvent::ControllerEventId (KernelEvent::songAction);

// The fifth flag of ParameterSetFlags is fixed to false here. The last three default to true,
// unlike the brace-initialised constants below, which leave them at the struct's own defaults.
constexpr ParameterSetFlags MakeFlags (bool gui, bool kernel, bool controller, bool host = false, bool force = false,
                                       bool assign = true, bool kernelArgument = true, bool undo = true) noexcept
{
    return ParameterSetFlags { gui, kernel, controller, host, false, force, assign, kernelArgument, undo };
}

// The writes of this class: a toggle's set (gui, kernel, controller with the
// assign, kernel-argument and undo flags), a store without anything else, and
// the kernel alone.
constexpr ParameterSetFlags toggleFlags = MakeFlags (true, true, true);
constexpr ParameterSetFlags storedOnly {};
constexpr ParameterSetFlags kernelOnly { false, true };
constexpr ParameterSetFlags guiOnly { true };
// Live effects: the letters say which of gui, kernel, controller and host are set.
constexpr ParameterSetFlags liveG = MakeFlags (true, false, false);
constexpr ParameterSetFlags liveC = MakeFlags (false, false, true);
constexpr ParameterSetFlags liveGC = MakeFlags (true, false, true);
constexpr ParameterSetFlags liveGKC = MakeFlags (true, true, true);
constexpr ParameterSetFlags liveGKH = MakeFlags (true, true, false, true);
constexpr ParameterSetFlags liveGKCH = MakeFlags (true, true, true, true);

// The low four bits are the MIDI channel, so masking them accepts a message on any channel.
bool IsNoteOn (int status) noexcept { return (status & 0xF0) == noteOnStatus; }
bool IsNoteOff (int status) noexcept { return (status & 0xF0) == noteOffStatus; }
bool InRange (int value, int count) noexcept { return value >= 0 && value < count; }
} // namespace

// Both references are kept for the handler's lifetime, so the two objects must outlive it.
VXDControlEventHandler::VXDControlEventHandler (AudioProcessorInterface& processorParameters, VXDControlEventHost& eventHost) noexcept
    : parameters (processorParameters), host (eventHost)
{
}

int VXDControlEventHandler::IntOf (float value, int fallback) noexcept
{
    // Stored values are small integers or fractions; anything else is no index.
    if (! std::isfinite (value) || std::abs (value) > 1.0e6f)
        return fallback;
    // The cast truncates toward zero, so 2.9 becomes 2. Converting a float that does not fit an
    // int is undefined in C++, which is why the range test comes first. Callers that need rounding
    // add 0.5 themselves.
    return (int) value;
}

void VXDControlEventHandler::Toggle (int id, const ParameterSetFlags& flags) noexcept
{
    // The stored value goes through GetInt, so a value that is no number counts as 0 and the
    // toggle gives 1.
    Set (id, 1.0f - (float) GetInt (id), flags);
}

void VXDControlEventHandler::PostEvent (uint32_t word) noexcept
{
    // AllocOutgoing can return null; the event is then dropped without a retry, as waiting is not
    // allowed on this thread.
    if (KernelMessage* message = host.AllocOutgoing (selectionMessageBytes))
    {
        message->words[0] = selectionMessageBytes;
        message->words[1] = word;
    }
}

//==============================================================================
void VXDControlEventHandler::HandleControlEvent (int id, int status, int data1, int data2, int32_t time, int32_t offset,
                                                 int source) noexcept
{
    // Every control is a key: a press is a note on with a velocity, a release a
    // note off or a note on without one. Other messages have no meaning here.
    if (! IsNoteOn (status) && ! IsNoteOff (status))
        return;
    // A note on with velocity 0 counts as a release, as is usual in MIDI. The step and live-effect
    // buttons do not use this result and test the status themselves.
    const bool press = IsNoteOn (status) && data2 != 0;
    const bool release = ! press;

    if (id >= P::pad && id < P::pad + padCount)
    {
        HandlePad (id, id - P::pad, press, data2, time, offset, source);
        return;
    }
    if (id >= P::bankButton && id < P::bankButton + bankCount)
    {
        HandleBank (id, id - P::bankButton, press, release, source);
        return;
    }
    if (id >= P::patternButton && id < P::patternButton + patternCount)
    {
        HandlePattern (id, id - P::patternButton, press, release, source);
        return;
    }
    // One range covers everything from the first mute to the last solo, so a parameter id placed
    // between the two groups would be toggled here as well.
    if (id >= P::trackMute && id < P::trackSolo + P::trackCount)
    {
        if (press)
            Toggle (id, MakeFlags (true, true, true, true));
        return;
    }

    switch (id)
    {
        case P::loopMode:
        case P::loopMoveMode:
            if (press)
                Toggle (id, MakeFlags (true, true, true, true));
            return;

        case P::selectedDrum:
            // The drum number is stored as a fraction, so drum 3 becomes 3 / 15 = 0.2.
            // SelectedDrumFromValue turns it back into an index wherever the drum is needed.
            if (press && InRange (data1, P::trackCount))
                Set (id, (float) data1 / 15.0f, toggleFlags);
            return;

        case P::shownInstrumentHalf:
        case P::accentMode:
        case P::stepEdit:
        case P::songMode:
        case P::record:
            if (press)
                Toggle (id, toggleFlags);
            return;

        case P::shift:
            HandleShift (data1, press);
            return;

        case P::playPauseButton:
        case P::stopButton:
            if (press)
                Set (id, 1.0f, kernelOnly);
            return;

        case P::heldSteps:
            // The status is passed on instead of the press flag, because a step press counts even
            // when its velocity is 0.
            HandleStepButton (status, data1);
            return;

        case P::erase:
            // The value is the copy or erase mode itself: choosing the active one again returns to
            // 0, and a different one replaces it directly.
            if (press)
                Set (id, GetInt (id) == data1 ? 0.0f : (float) data1, toggleFlags);
            return;

        case P::jogWheelPush:
        case P::pageLeft:
        case P::pageRight:
            // These act as momentary keys: 1 while held, 0 after the release. The force flag is
            // set for the jog wheel push alone.
            Set (id, press ? 1.0f : 0.0f, MakeFlags (true, true, true, false, id == P::jogWheelPush));
            return;

        case P::tapTempo:
            Set (id, 1.0f, MakeFlags (true, true, true, false, true));
            return;

        case P::jogWheelMode:
            // The mode is taken when the key is let go, and data 1 holds the mode number.
            if (release)
                Set (id, (float) data1, toggleFlags);
            return;

        case P::panelHelp:
            if (press)
                Toggle (id, MakeFlags (true, false, false));
            return;

        case P::stepKeyMode:
            // Key 16 gives mode 1, key 17 gives mode 2, and any other key returns to mode 0.
            if (press)
                Set (id, data1 == stepKeyModeKeyFirst ? 1.0f : data1 == stepKeyModeKeyFirst + 1 ? 2.0f : 0.0f, toggleFlags);
            return;

        case P::selectedLiveEffect:
            // Data 2 is the button number here, so button 0 would look like a release if the press
            // flag were used.
            HandleLiveEffect (status, data2);
            return;

        default:
            return; // ids without a control do nothing
    }
}

//==============================================================================
// Banks and patterns.

void VXDControlEventHandler::SendControlToMidiOutput (int id, bool press, bool release, int source) noexcept
{
    // Notes go out for events from the GUI or the controller, with the pad output switched on and
    // the sequencer output switched off. The velocity is the same fixed 64 for note on and note
    // off.
    if ((source == sourceGui || source == sourceController) && Get (P::sendMidiFromPads) != 0.0f
        && Get (P::sendMidiFromSequencer) == 0.0f && (press || release))
        host.SendControlToMidiOutput (id, press ? noteOnStatus : noteOffStatus, controlOutputVelocity);
}

void VXDControlEventHandler::HandleBank (int id, int bank, bool press, bool release, int source) noexcept
{
    // In erase and copy mode a bank button names an entry for the assign slots. The queued bank is
    // reset to -1 so that no bank change is left waiting.
    if (press && GetInt (P::erase) != 0)
    {
        host.OfferAssignEntry (assignBank, bank);
        Set (P::nextBankSelection, -1.0f, storedOnly);
        return;
    }
    SendControlToMidiOutput (id, press, release, source);
    if (! press)
        return;
    // The bank number occupies the bits from 16 up: bank 2 adds 0x00020000 to the event word.
    PostEvent (bankSelectionEvent | (uint32_t) bank << 16);
    Set (P::nextBankSelection, (float) bank, toggleFlags);
}

void VXDControlEventHandler::HandlePattern (int id, int pattern, bool press, bool release, int source) noexcept
{
    if (press && GetInt (P::erase) != 0)
    {
        host.OfferAssignEntry (assignPattern, pattern);
        Set (P::nextPatternSelection, -1.0f, storedOnly);
        return;
    }

    // This branch needs song mode, record on and the transport not playing. In any other case the
    // press queues a pattern in the usual way.
    if (Get (P::songMode) != 0.0f && Get (P::record) > 0.0f && GetInt (P::play) != 1)
    {
        // Editing the song: the pattern goes into the chain as an undoable
        // action of the GUI side, once per press.
        if (! press)
            return;
        const PatternInfoReader* store = host.GetPatternStore();
        const int position = GetInt (P::songPosition, -1);
        // With selectionSwitchMode set, the bank queued by an earlier bank press is preferred;
        // otherwise the current bank counts.
        int bank = Get (P::selectionSwitchMode) != 0.0f ? GetInt (P::nextBankSelection, -1) : GetInt (P::currentBank, -1);
        if (! InRange (bank, bankCount))
            bank = GetInt (P::currentBank, -1); // no bank queued: the pattern of the current bank
        // All three checks are needed before the chain is read: the position is narrowed to a byte
        // below, and the bank goes into the packed entry.
        if (store == nullptr || ! InRange (position, songChainLength) || ! InRange (bank, bankCount))
            return;
        if (KernelMessage* message = host.AllocOutgoing (songActionMessageBytes))
        {
            message->words[0] = songActionMessageBytes;
            message->words[1] = songActionEvent;
            message->words[2] = (uint32_t) position;
            // Bank and pattern share one entry number: bank 2 and pattern 5 give 2 * 16 + 5 = 37.
            // HandleSongStepRelease splits it again in the same way.
            message->words[3] = (uint32_t) (bank * patternCount + pattern);
            // The entry being replaced travels along, so that the action can be undone.
            message->words[4] = store->GetSongChainEntry ((uint8_t) position);
            message->words[5] = projectPatternStore;
        }
        return;
    }

    SendControlToMidiOutput (id, press, release, source);
    if (! press)
        return;
    // The queued bank rides in the top byte; none (-1) is 0xFF.
    const int queuedBank = GetInt (P::nextBankSelection, -1);
    // Without the substitution, -1 shifted into the word would lose its meaning as "none". Pattern
    // 5 with bank 2 queued adds 0x02050000; with no bank queued it adds 0xFF050000.
    const uint32_t bankByte = InRange (queuedBank, bankCount) ? (uint32_t) queuedBank : 0xFFu;
    PostEvent (patternSelectionEvent | (uint32_t) pattern << 16 | bankByte << 24);
    Set (P::nextPatternSelection, (float) pattern, toggleFlags);
}

//==============================================================================
// Shift and steps.

void VXDControlEventHandler::HandleShift (int data1, bool press) noexcept
{
    // Read before anything is written, because the press compares it with the new choice and the
    // release depends on which function is active.
    const int current = GetInt (P::shift);
    if (press)
    {
        // Data 1 that matches none of the three keys chooses 0, so such a press switches off
        // whatever function was active.
        const int chosen = data1 == shiftKeyBankPattern ? shiftBankPattern
                           : data1 == shiftKeySolo      ? shiftSolo
                           : data1 == shiftKeyMute      ? shiftMute
                                                        : 0;
        Set (P::shift, current == chosen ? 0.0f : (float) chosen, toggleFlags);
    }
    else if (current == shiftBankPattern)
    {
        // The bank and pattern function lasts while the key is held. Mute and solo survive the
        // release and end with a second press of their key, or when another shift key is pressed.
        Set (P::shift, 0.0f, toggleFlags);
    }
}

int VXDControlEventHandler::SelectedPitchedDrum() noexcept
{
    const int drum = VXDAutomationLanes::SelectedDrumFromValue (Get (P::selectedDrum));
    if (drum < 0)
        return -1;
    // The mode parameters lie in one block in drum order, so the drum number is the offset. Modes
    // 1 and 2 are the ones whose first knob is a pitch.
    const int mode = GetInt (P::assignableKnob1Mode + drum);
    return mode == 1 || mode == 2 ? drum : -1;
}

void VXDControlEventHandler::TuneDrum (int drum, int key) noexcept
{
    // With an offset of 0, key 8 gives (0 + 8 + 16) / 48 = 0.5. The clamp keeps extreme offsets
    // inside the parameter's range.
    const float pitch = std::clamp ((Get (P::tuneOffset) + (float) key + tuneKeyOffset) / tuneRange, 0.0f, 1.0f);
    // A NaN passes through the clamp, since every comparison with it is false, so it has to be
    // caught here.
    if (std::isfinite (pitch))
        Set (P::assignableKnob1 + drum, pitch, ParameterSetFlags { true, true });
}

void VXDControlEventHandler::HandleStepButton (int status, int button) noexcept
{
    // For the step buttons every note on is a press, whatever its velocity.
    const bool press = IsNoteOn (status);
    const bool isButton = InRange (button, stepButtonCount);

    // Shift function 1 takes precedence over the keyboard. Without this exception, shift with
    // button 12 could not reach HandleShiftedStepRelease to switch tune mode off again.
    if (Get (P::tuneMode) != 0.0f && GetInt (P::shift) != shiftBankPattern)
    {
        // Tune mode: the buttons are a keyboard.
        if (! isButton)
            return;
        int pad = button;
        // With the keys on the step buttons, the button is a pitch and the pad is the selected
        // drum. With the keys on the pads, the button stands for a pad and HandlePad does the
        // tuning.
        if (Get (P::tuneKeysOnPads) == 0.0f)
        {
            pad = VXDAutomationLanes::SelectedDrumFromValue (Get (P::selectedDrum));
            if (pad < 0)
                return;
            // The pitch is written before the pad event is raised, so it precedes the note that
            // should use it. A drum without a pitch mode still plays, untuned.
            if (press && SelectedPitchedDrum() == pad)
                TuneDrum (pad, button);
        }
        const int velocity = Get (P::fullVelocity) != 0.0f ? 127 : std::clamp (IntOf (Get (P::customVelocity) * 127.0f), 0, 127);
        // Going back through HandleControlEvent gives the button the full pad treatment, including
        // assigning, the held-back release and the light.
        HandleControlEvent (P::pad + pad, press ? noteOnStatus : noteOffStatus, 0, velocity, 0, 0, sourceController);
        return;
    }

    // The held buttons are a 16-bit mask kept as a float.
    const auto held = (uint32_t) std::clamp (GetInt (P::heldSteps), 0, 0xFFFF);
    // A press just records the button in the mask; the step itself changes on the release. A
    // 16-bit mask fits a float exactly, so buttons 0 and 3 held together are stored as 9.
    if (press)
    {
        if (! isButton)
            return;
        const bool stepEdit = Get (P::stepEdit) != 0.0f;
        // The kernel and the controller are told about the mask in step edit mode alone; otherwise
        // the value is just stored.
        Set (P::heldSteps, (float) (held | 1u << button), MakeFlags (false, stepEdit, stepEdit));
        return;
    }

    if (isButton)
        Set (P::heldSteps, (float) (held & ~(1u << button)), storedOnly);

    // A release ends every lane preview; when one was running the button only sets its step.
    bool previewEnded = false;
    for (int t = 0; t < P::trackCount; ++t)
        if (Get (P::lanePreview + t) >= 0.0f)
        {
            // A value of -1 means that no preview runs on the track. This loop also runs for a
            // button number out of range, so such a release still ends the previews.
            Set (P::lanePreview + t, -1.0f, kernelOnly);
            previewEnded = true;
        }
    if (! isButton)
        return;
    if (previewEnded)
    {
        // Toggling here would clear a step that already has a velocity merely because the user
        // listened to it, hence the onlySet argument.
        ToggleStep (button, true);
        return;
    }

    // Shift is examined before song mode, so the shifted functions work in both pattern and song
    // mode.
    if (GetInt (P::shift) == shiftBankPattern)
        HandleShiftedStepRelease (button);
    else if (Get (P::songMode) == 0.0f)
        ToggleStep (button, false);
    else
        HandleSongStepRelease (button);
}

void VXDControlEventHandler::HandleShiftedStepRelease (int button) noexcept
{
    const int model = GetInt (P::controllerModel);
    const ParameterSetFlags shownOnly = MakeFlags (true, false, true);

    if (button < screenRequestButtons)
    {
        Set (P::screenRequest, (float) button, guiOnly);
    }
    else if (button == saveButton)
    {
        if (KernelMessage* message = host.AllocOutgoing (saveMessageBytes))
        {
            message->words[0] = saveMessageBytes;
            message->words[1] = saveProjectEvent;
        }
        // Shown here directly: the text the GUI side would send back through the kernel.
        host.SendControllerText (savingText, (int) std::strlen (savingText), true, false, false, false, 0, 0);
    }
    else if (button == redoButton || button == undoButton)
    {
        if (KernelMessage* message = host.AllocOutgoing (undoMessageBytes))
        {
            message->words[0] = undoMessageBytes;
            message->words[1] = undoRedoEvent;
            // The same event serves both directions: 1 stands for undo and 0 for redo.
            message->words[2] = button == undoButton ? 1u : 0u;
        }
    }
    else if (button == tuneModeButton && model == fullSizeModel)
    {
        // Tune mode is offered on the full-size model, the metronome on the small one. On the
        // other model the button falls through and does nothing.
        Toggle (P::tuneMode, shownOnly);
    }
    else if (button == metronomeButton && model == smallModel)
    {
        Toggle (P::metronome, shownOnly);
    }
    else if (button == fullVelocityButton)
    {
        Toggle (P::fullVelocity, shownOnly);
    }
}

void VXDControlEventHandler::HandleSongStepRelease (int button) noexcept
{
    // Each page covers 16 positions: page value 2 and button 5 give 2 * 16 + 5 = 37.
    const int position = IntOf (Get (P::shownStepPage) * 16.0f, -1) + button;
    if (! InRange (position, songChainLength))
        return;
    const ParameterSetFlags shown = MakeFlags (true, false, true);
    Set (P::songPosition, (float) position, shown);

    const PatternInfoReader* store = host.GetPatternStore();
    if (store == nullptr)
        return;
    const int entry = store->GetSongChainEntry ((uint8_t) position);
    if (! InRange (entry, bankCount * patternCount))
        return; // empty (0xFF), or no pattern of this project
    // The reverse of the packing in HandlePattern: entry 37 is bank 2, pattern 5.
    const int bank = entry / patternCount;
    const int pattern = entry % patternCount;

    // While a stopped song is being edited, the pattern of the chosen position is shown at once.
    // The queued selections are cleared first, so no older choice is left waiting behind it.
    if (Get (P::record) > 0.0f && GetInt (P::play) != 1)
    {
        Set (P::nextBankSelection, -1.0f, storedOnly);
        Set (P::nextPatternSelection, -1.0f, storedOnly);
        Set (P::currentBank, (float) bank, shown);
        Set (P::currentPattern, (float) pattern, shown);
    }
    else
    {
        // Outside editing the pattern is queued. The bank is stored first, because the pattern
        // write that follows is the one that carries the kernel flag.
        Set (P::nextBankSelection, (float) bank, shown);
        Set (P::nextPatternSelection, (float) pattern, MakeFlags (true, true, true));
    }
}

void VXDControlEventHandler::ToggleStep (int button, bool onlySet) noexcept
{
    const PatternInfoReader* store = host.GetPatternStore();
    const int bank = GetInt (P::currentBank, -1);
    const int pattern = GetInt (P::currentPattern, -1);
    const int drum = VXDAutomationLanes::SelectedDrumFromValue (Get (P::selectedDrum));
    const int page = IntOf (Get (P::shownStepPage) * 16.0f, -1);
    // Everything that becomes an index is checked before the store is read, as the four numbers
    // are narrowed to bytes below.
    if (store == nullptr || ! InRange (button, stepButtonCount) || ! InRange (bank, bankCount) || ! InRange (pattern, patternCount)
        || drum < 0 || page < 0)
        return;
    // Page value 1 and button 4 give step 20. The modulo wraps pages past the end back into the 64
    // steps.
    const int step = (page + button) % stepCount;

    const int velocity = Get (P::customVelocityOn) != 0.0f ? std::clamp (IntOf (Get (P::customVelocity) * 127.0f), 0, 127)
                                                           : defaultStepVelocity;
    const bool accent = Get (P::accentMode) != 0.0f;
    const auto b = (uint8_t) bank, p = (uint8_t) pattern, s = (uint8_t) step, t = (uint8_t) drum;
    const int current = accent ? store->GetStepAccent (b, p, s, t) : store->GetStepVelocity (b, p, s, t);
    // This guard concerns velocities; an accent is toggled even when onlySet is given.
    if (! accent && onlySet && current != 0)
        return;
    // A non-zero value is cleared, while an empty one receives the chosen velocity. In accent mode
    // the accent takes that same number.
    const int next = current != 0 ? 0 : velocity;

    if (KernelMessage* message = host.AllocOutgoing (stepToggleMessageBytes))
    {
        message->words[0] = stepToggleMessageBytes;
        message->words[1] = stepToggleEvent;
        message->words[2] = (uint32_t) (accent ? stepToggleAccent : stepToggleVelocity);
        // One byte each, lowest first: bank 1, pattern 2, step 20 and drum 3 pack to 0x03140201.
        message->words[3] = (uint32_t) bank | (uint32_t) pattern << 8 | (uint32_t) step << 16 | (uint32_t) drum << 24;
        // The old value sits above the new one, so the edit can be reversed: setting an empty step
        // to 64 gives 0x0040, clearing a step of 100 gives 0x6400. The store is not changed here.
        message->words[4] = (uint32_t) current << 8 | (uint32_t) next;
        message->words[5] = projectPatternStore;
    }
}

int VXDControlEventHandler::GetCurrentPatternLength() noexcept
{
    const PatternInfoReader* store = host.GetPatternStore();
    const int bank = GetInt (P::currentBank, -1);
    const int pattern = GetInt (P::currentPattern, -1);
    if (store == nullptr || ! InRange (bank, bankCount) || ! InRange (pattern, patternCount))
        return 0;
    return store->GetPatternLength ((uint8_t) bank, (uint8_t) pattern);
}

int VXDControlEventHandler::GetRollerEffectChoiceCount() noexcept
{
    const int state = GetInt (P::controllerState);
    // The connection state outranks the model: state 3 gives 1 and state 1 gives 3, whatever the
    // model says. In other states the small model gives 1.
    if (state == connectedSmallController || (GetInt (P::controllerModel) == smallModel && state != connectedFullSizeController))
        return 1;
    return 3;
}

//==============================================================================
// Live effects.

void VXDControlEventHandler::HandleLiveEffect (int status, int button) noexcept
{
    // The button rides in data 2, so a press is any note on.
    if (! InRange (button, liveEffectButtonCount))
        return;
    const int n = button;
    if (IsNoteOn (status))
    {
        Set (P::heldLiveEffect, (float) n, liveG);
        // Cleared at the start of each hold, so that on release the flag tells whether the XY pad
        // was used during this hold.
        Set (P::xyPadUsed, 0.0f, liveG);
        return;
    }

    // The action is the release's; a hold that played the XY pad has none.
    Set (P::heldLiveEffect, -1.0f, liveG);
    const bool shifted = GetInt (P::shift) == shiftBankPattern;
    if (Get (P::xyPadUsed) != 0.0f && ! shifted)
        return;

    const ParameterId latch = P::touchLatchMode + n;
    // Read before any write below, since the later branches depend on the latch as it was when the
    // button was released.
    const bool latched = Get (latch) != 0.0f;
    // Shift with an unlatched button latches it. With an already latched button the code continues
    // below, as for a plain release.
    if (shifted && ! latched)
    {
        if (n < liveEffectsWithType)
        {
            Set (latch, 1.0f, liveGKC);
        }
        else
        {
            // Buttons 3 to 5 form a group with at most one latch, so the others are cleared as
            // this one is set. Effects 0 to 2 can be latched independently of each other.
            for (int m = liveEffectsWithType; m < liveEffectButtonCount; ++m)
                Set (P::touchLatchMode + m, m == n ? 1.0f : 0.0f, liveGKC);
            Set (P::selectedLiveEffect, (float) n, liveGKC);
        }
        return;
    }

    // Switches off the effects among 0 to 2 that are not latched. Passing -1 spares none of them,
    // as no effect has that number.
    auto bypassTouchEffects = [this] (int except) {
        for (int e = 0; e < liveEffectsWithType; ++e)
            if (e != except && Get (P::touchLatchMode + e) == 0.0f)
                Set (liveEffectBypass[e], 1.0f, liveGKH);
    };
    if (n >= liveEffectsWithType)
        bypassTouchEffects (-1);

    // Must be read before the final write of selectedLiveEffect, which would make it true for
    // every button.
    const bool selected = GetInt (P::selectedLiveEffect, -1) == n;
    if (selected && latched)
    {
        // Releasing the selected, latched button removes its latch and keeps it selected; for
        // effects 0 to 2 the effect is switched off as well.
        Set (latch, 0.0f, liveGKC);
        if (n < liveEffectsWithType)
            Set (liveEffectBypass[n], 1.0f, liveGKH);
        return;
    }

    if (selected)
    {
        if (n < liveEffectsWithType)
            AdvanceLiveEffectType (n);
    }
    else if (n < liveEffectsWithType)
    {
        bypassTouchEffects (n);
        const ParameterId type = liveEffectRewrittenType[n];
        // The unchanged value is written back with the controller as the sole target, so the
        // controller gets the type of the newly selected effect.
        Set (type, Get (type), liveC);
        // With a finger already on the XY pad, the new effect starts at once.
        if (Get (P::xyPadTouched) != 0.0f)
            Set (liveEffectBypass[n], 0.0f, liveGKH);
    }

    for (int m = liveEffectsWithType; m < liveEffectButtonCount; ++m)
        if (m != n && Get (P::touchLatchMode + m) != 0.0f)
            Set (P::touchLatchMode + m, 0.0f, liveGKC);
    // The kernel is included when the selection really changes; selecting the same button again
    // goes to the GUI and the controller alone.
    Set (P::selectedLiveEffect, (float) n, selected ? liveGC : liveGKC);
}

void VXDControlEventHandler::AdvanceLiveEffectType (int effect) noexcept
{
    switch (effect)
    {
        case 0:
        {
            // Adding 0.5 rounds away float error: 3 / 7 read back and scaled gives 3, and the next
            // setting is 4 / 7. After 7 the cycle restarts at 0.
            int k = IntOf (Get (P::masterFilterType) * (float) filterTypeSteps + 0.5f) + 1;
            if (k > filterTypeSteps || k < 0)
                k = 0;
            Set (P::masterFilterType, (float) k / (float) filterTypeSteps, liveGKCH);
            break;
        }
        case 1:
        {
            // The next effect bit after the current one, after the last none.
            const int bits = IntOf (Get (P::slicerEffect) * (float) slicerEffectScale + 0.5f);
            // Stays 0 when no candidate is larger, so 32 is followed by none. From 4 / 32 the loop
            // finds 8 and stores 0.25.
            int next = 0;
            for (const int candidate : slicerEffectSequence)
                if (candidate > bits)
                {
                    next = candidate;
                    break;
                }
            Set (P::slicerEffect, (float) next / (float) slicerEffectScale, liveGKCH);
            break;
        }
        default:
        {
            const int count = GetRollerEffectChoiceCount();
            // With three choices the value runs through 0, 1/3, 2/3 and 1, then back to 0. With a
            // single choice it always becomes 0.
            int k = count == 1 ? 0 : IntOf (Get (P::rollerEffect) * (float) count + 0.5f) + 1;
            if (k > count || k < 0)
                k = 0;
            Set (P::rollerEffect, (float) k / (float) count, liveGKCH);
            break;
        }
    }
}

//==============================================================================
// Pads.

void VXDControlEventHandler::HandlePad (int id, int track, bool press, int velocity, int32_t time, int32_t offset,
                                        int source) noexcept
{
    // Accepts the sources 0 to 4 of the Source enum and drops anything else.
    if (! InRange (source, sourceController + 1))
        return;

    const bool assigning = GetInt (P::erase) != 0;
    if (assigning)
    {
        // In erase and copy mode a pad names a track, unless it plays a recording.
        const bool recordingAndPlaying = Get (P::record) != 0.0f && GetInt (P::play) == 1;
        // Sequencer and MIDI-mapping notes pass even while assigning, so playback is not turned
        // into track choices.
        if (! recordingAndPlaying && source != sourceSequencer && source != sourceMidiMapping)
        {
            if (press)
                host.OfferAssignEntry (assignPad, track);
            return;
        }
    }
    else if (source != sourceSequencer && source != sourceSequencerOn && Get (P::tuneMode) != 0.0f
             && Get (P::tuneKeysOnPads) != 0.0f && GetInt (P::shift) != shiftBankPattern)
    {
        // Tune mode's keyboard on the pads: every pad plays the selected drum at its pitch.
        const int drum = SelectedPitchedDrum();
        if (drum >= 0)
        {
            if (press)
                TuneDrum (drum, track);
            // From here on the event belongs to the selected drum, including its pending slot and
            // its light. The release is redirected in the same way, so it ends the note its press
            // began.
            track = drum;
        }
    }

    PendingPad message;
    message.status = press ? noteOnStatus : noteOffStatus; // MIDI channel 1
    message.note = (uint8_t) (padNoteBase + track);
    message.velocity = (uint8_t) (velocity & 0x7F);
    message.time = time;
    message.source = source;
    // The id remains that of the pad actually touched, even if tune mode changed the track and
    // with it the note.
    message.id = id;

    PendingPad& pending = pendingPads[(size_t) track];
    if (! press)
    {
        // A release within a sub-block of the last message of the pad waits, so the press is heard.
        const int64_t stored = pending.time;
        // Holds a release that comes 1 to 32 units after the stored time: for a press at 100, a
        // release at 132 waits and one at 133 goes out at once. The 64-bit arithmetic keeps the
        // subtraction from overflowing.
        if ((int64_t) time - noteOffHoldTime <= stored && stored < (int64_t) time)
        {
            pending = message;
            return;
        }
    }
    else
    {
        // The stored press supplies the time for the release test above. Its note-on status makes
        // FlushPendingNoteOffs pass over it, so it is not sent twice.
        pending = message;
    }

    DeliverPad (message, (int) ((int64_t) time - offset));
    // While assigning, the pad lights are left alone, even for notes that are played.
    if (! assigning)
        LightPad (track, press);
}

void VXDControlEventHandler::DeliverPad (const PendingPad& message, int midiOffset) noexcept
{
    const int velocity = message.velocity;
    // Mapped notes enter as MIDI input, while sequencer and played notes go straight to the kernel
    // under different opcodes. Sources 1, 2 and 4 share the default branch, where a copy may go to
    // the MIDI output.
    switch (message.source)
    {
        case sourceMidiMapping:
            host.HandleMidiEvent (juce::MidiMessage (message.status, message.note, message.velocity), midiOffset);
            break;
        case sourceSequencer:
            host.SendKernelNote (sequencerNoteOpcode, message.status, message.note, velocity);
            break;
        default:
            if (Get (P::sendMidiFromPads) != 0.0f)
                host.SendControlToMidiOutput (message.id, message.status, velocity);
            host.SendKernelNote (playedNoteOpcode, message.status, message.note, velocity);
            break;
    }
    host.ShowMidiEventInGui (juce::MidiMessage (message.status, message.note, message.velocity));
}

void VXDControlEventHandler::LightPad (int track, bool lit) noexcept
{
    const int shift = GetInt (P::shift);
    // With the solo or mute function active, the light of a soloed or muted track is inverted, so
    // a hit on it shows as a brief dark phase.
    if ((shift == shiftSolo && Get (P::trackSolo + track) != 0.0f) || (shift == shiftMute && Get (P::trackMute + track) != 0.0f))
        lit = ! lit;
    const bool secondHalf = Get (P::shownInstrumentHalf) != 0.0f;
    // The controller has eight pad lights, so a track outside the shown half must not touch them.
    if (secondHalf ? track >= 8 : track < 8)
        host.SetControllerLed (track + (secondHalf ? secondHalfPadItem : firstHalfPadItem), lit ? 1 : 0, false, true);
}

void VXDControlEventHandler::FlushPendingNoteOffs (int32_t time) noexcept
{
    for (int track = 0; track < padCount; ++track)
    {
        PendingPad& pending = pendingPads[(size_t) track];
        if ((pending.status & 0xF0) != noteOffStatus)
            continue;
        // The release now takes the road it would have taken at once, light included.
        const PendingPad release = pending;
        // The slot is emptied after the copy and before delivery, so a release goes out once. The
        // new time becomes the reference for the next release test of this pad.
        pending = PendingPad {};
        pending.status = emptyStatus;
        pending.time = time;
        DeliverPad (release, time);
        if (GetInt (P::erase) == 0)
            LightPad (track, false);
    }
}

} // namespace NORVELL_VEXEL
