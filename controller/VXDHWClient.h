#pragma once

#include "VXD/parameters/AudioProcessorInterface.h"

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** What the controller link asks of the plug-in instance it serves: the
    parameter interface plus the controller-event queue, the panel lights, the
    parameter texts for the controller's screen and the clock-out flag. The
    audio processor implements it; tests use a fake. */
class VXDHWClient : public AudioProcessorInterface
{
public:
    /** Queues one controller event for the audio thread; false while an audio
        export runs or when the queue is full. One producer at a time. */
    virtual bool PostControllerEvent (int kind, int target, int value, int flags) = 0;
    /** Queues a light for the controller, optionally waking the feedback
        thread and mirroring it to the GUI. Audio thread or feedback thread. */
    virtual void SetControllerLed (int code, int state, bool mirrorToGui, bool wake) = 0;
    /** The parameter's name and the text of its current value; empty when none. */
    virtual juce::String GetParameterNameText (int id) = 0;
    virtual juce::String GetParameterValueText (int id) = 0;
    /** Set by the clock-out manager when an output becomes current; clock bytes
        are queued only while it is set. */
    virtual void SetClockOutputFlag (bool on) = 0;
    virtual bool GetClockOutputFlag() const = 0;
};

} // namespace NORVELL_VEXEL
