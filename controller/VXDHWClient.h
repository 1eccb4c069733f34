#pragma once

#include "VXD/parameters/AudioProcessorInterface.h"

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class VXDPatternRecallInfoReader;

/** What the controller link asks of the plug-in instance it serves: the
    parameter interface plus the controller-event queue, the panel lights, the
    parameter texts for the controller's screen, the clock-out flag, and what
    the item mappings read of the engine. The audio processor implements it;
    tests use a fake.

    SetParameterWithFlags and HandleControlEvent belong to the audio thread:
    the link's own threads (MIDI input, feedback, message) never call them
    and reach the engine through the controller-event queue. */
class VXDHWClient : public AudioProcessorInterface
{
public:
    /** Queues one controller event for the audio thread; false while an audio
        export runs or when the queue is full. Any thread but the audio thread:
        the processor serialises the producers, so its ring keeps one. */
    virtual bool PostControllerEvent (int kind, int target, int value, int flags) = 0;
    /** Queues a light for the controller, optionally waking the feedback
        thread and mirroring it to the GUI. */
    virtual void SetControllerLed (int code, int state, bool mirrorToGui, bool wake) = 0;
    /** The parameter's name and the text of its current value; empty when none. */
    virtual juce::String GetParameterNameText (int id) = 0;
    virtual juce::String GetParameterValueText (int id) = 0;
    /** Set by the clock-out manager when an output becomes current; clock bytes
        are queued only while it is set. */
    virtual void SetClockOutputFlag (bool on) = 0;
    virtual bool GetClockOutputFlag() const = 0;

    // What the item mappings read (MIDI input thread); none of it blocks.
    /** True while an audio export runs: the full-size mapping does nothing then. */
    virtual bool IsExportRunning() const noexcept = 0;
    /** The current project's pattern store, which held-step editing reads and
        writes one byte or one value at a time; null when there is none. */
    virtual VXDPatternRecallInfoReader* GetPatternEditor() noexcept = 0;
    /** The step count of the pattern that parameters 3133 and 3134 name; 0 when none. */
    virtual int GetCurrentPatternLength() noexcept = 0;
    /** Whether `lane` (0..35) of `track` holds a value at the playing step. */
    virtual bool IsLaneAutomated (int track, int lane) noexcept = 0;
    /** The numbered knobs of an effect kind's main page, and whether knob
        `knob` of it may be given to a controller knob. */
    virtual int GetEffectKnobCount (int kind) noexcept = 0;
    virtual bool IsEffectKnobAssignable (int kind, int knob) noexcept = 0;
};

} // namespace NORVELL_VEXEL
