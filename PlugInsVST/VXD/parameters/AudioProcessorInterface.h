#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The nine flags of one parameter change, in their fixed order, and whether
    the change writes the store (only a rewrite of the stored value does not). */
struct ParameterSetFlags
{
    bool gui = false;            // post a GUI echo
    bool kernel = false;         // apply in the kernel
    bool controller = false;     // show on the controller
    bool host = false;           // notify the host (ids below 769 only)
    bool record = false;         // record into the pattern while recording
    bool force = false;          // ignore the echo rate limit
    bool assign = false;         // allow capture by the controller's assign mode
    bool kernelArgument = false; // handed to the kernel's apply operation
    bool undo = false;           // announce the change for an undo step
    bool store = true;           // write the value into the parameter store
};

/** How the kernel, the controller link and the MIDI learn mapping change the
    parameters of one instance. Everything here runs on the audio thread. */
class AudioProcessorInterface
{
public:
    virtual ~AudioProcessorInterface() = default;

    virtual void SetParameterWithFlags (int id, float value, const ParameterSetFlags& flags) = 0;
    /** A button, pad or step press given as a three-byte MIDI message.
        `source`: 2 GUI, 3 MIDI learn mapping, 4 controller. */
    virtual void HandleControlEvent (int id, int status, int data1, int data2, int32_t time, int32_t offset, int source) = 0;
    virtual float GetParameter (int id) = 0;
};

} // namespace NORVELL_VEXEL
