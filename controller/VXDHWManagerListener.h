#pragma once

namespace NORVELL_VEXEL
{
class VXDHWMidiMessage;

/** A receiver of the controller link's events; called on the MIDI input
    thread or on the message thread, whichever raised the event. */
class VXDHWManagerListener
{
public:
    /** The events, with their integers a and b and the message they came with. */
    enum Event
    {
        connectedFullSize = 0,         // identity reply: a 0, b the firmware version (byte 0 lowest)
        connectedDrumMachineMode = 1,  // the studio's profile only, as event 0
        connectedFullSizeMidiMode = 2, // as event 0
        controllerLeft = 3,            // 1000 ms after the controller's leave command
        updateModeAnswered = 4,        // a controller answered from its firmware loader
        controlChange = 5,             // a controller number, b value, the message
        note = 6,                      // a note number, b velocity, the message
        aftertouch = 7,                // a note number, b pressure, the message
        nothingFound = 8,              // a search pass ended without a controller
        controllerNotice = 9,          // frame of command 13, the message
        templateTransferEnded = 10,    // the studio only
        calibrationNotice = 11,        // frame of command 18, 19, 20 or 23, the message
        commandReply = 12,             // a the command (26), b the first payload byte as a signed byte
        connectedSmall = 13,           // as event 0
        connectedSmallMidiMode = 15    // as event 0
    };

    virtual ~VXDHWManagerListener() = default;
    virtual void HandleHardwareEvent (int event, int a, int b, const VXDHWMidiMessage* message) = 0;
};

} // namespace NORVELL_VEXEL
