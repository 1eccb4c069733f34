#pragma once

namespace NORVELL_VEXEL
{
struct KernelMessage;

/** The processor and kernel services the controller edit state uses besides
    the parameter interface: the controller's lights and screen, the current
    preset's texts, parameter names, the current pattern's length and the
    kernel's staging of messages for the GUI side. The processor implements it;
    tests use a fake. Everything is called on the audio thread. */
class VXDControllerEditHost
{
public:
    virtual ~VXDControllerEditHost() = default;

    virtual void SetControllerLed (int item, int state, bool mirrorToGui, bool wake) = 0;
    virtual void SendControllerText (const char* bytes, int length, bool mirrorToGui, bool touchEditState, bool force,
                                     bool requestLedRefresh, int a, int b) = 0;

    /** The current preset's screen text (its name, and its kit when that
        differs) into `buffer`; `*length` holds the buffer's capacity on entry
        (the text and its terminator must fit it) and the text's length on
        return, 0 when there is no current preset. */
    virtual void GetPresetDisplayText (char* buffer, int* length) = 0;
    /** The same with the preset's name alone. */
    virtual void GetPresetName (char* buffer, int* length) = 0;
    /** The host name of a parameter into a buffer of 256 characters; `*length`
        is set to its length, left alone when it has no name. */
    virtual void GetParameterNameChars (int id, char* buffer, int* length) = 0;

    /** Step count 1..64 of a pattern (bank 0..3, pattern 0..15) of the project. */
    virtual int GetPatternLength (int bank, int pattern) = 0;
    virtual void SetPatternLength (int bank, int pattern, int length) = 0;

    /** A zeroed staging slot for a message of `bytes` bytes to the GUI side,
        or null when the block's staging area is full. */
    virtual KernelMessage* AllocOutgoing (int bytes) = 0;
};

} // namespace NORVELL_VEXEL
