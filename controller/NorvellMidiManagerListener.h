#pragma once

namespace NORVELL_VEXEL
{
/** Receiver of the MIDI learn mapping's notices; every operation has an
    empty default. */
class NorvellMidiManagerListener
{
public:
    virtual ~NorvellMidiManagerListener() = default;

    virtual void HandleActivity() {}
    virtual void HandleControllerLearned (int parameterId, int controller) {}
    virtual void HandleNoteLearned (int targetId, int note) {}
    virtual void HandleNote (int note, bool on) {}
    virtual void HandleControllerParameter (int parameterId, float value) {}
    virtual void HandlePitchWheel (float value) {}
};

} // namespace NORVELL_VEXEL
