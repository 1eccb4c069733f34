#pragma once

#include "VXDUpdater.h"
#include "VexelFrame.h"

namespace NORVELL_VEXEL
{
class VXDHWMidiMessage;

/** The full-size controller's firmware transfer: the update-start frame
    (command 0) restarts the controller into its loader; once the link finds
    it there it resumes this transfer, which sends the transfer start
    (command 1), the firmware in packed data frames of 28 bytes (command 3),
    each sent after the acknowledgement of the one before, and the end frame
    (command 2). Every acknowledgement (command 4) must carry the sequence
    number of the frame it answers; a status of -1 or -2 asks for the same
    frame again, a status below -2 ends the transfer as failed. */
class VXDHWUpdater final : public VXDUpdater
{
public:
    static constexpr int updateStartCommand = 0;
    static constexpr int transferStartCommand = 1;
    static constexpr int endCommand = 2;
    static constexpr int dataCommand = 3;
    static constexpr int replyCommand = 4;
    static constexpr int packetBytes = VexelFrame::maxPayload;

    using VXDUpdater::VXDUpdater;
    ~VXDHWUpdater() override;

    /** The controller answered in its loader: the transfer goes on on `output`. Any thread. */
    void Resume (std::shared_ptr<MidiOutputPort> output);
    /** Sends the firmware from the stream's position to its end; `resume`
        when the controller already runs its loader. Blocks until the
        transfer ends; `window` shows the modal progress window (message
        thread). True when the transfer ran to its end. */
    bool Start (std::shared_ptr<MidiOutputPort> output, juce::InputStream& stream, bool resume, bool window = true);
    /** A frame of command 4 from the controller (MIDI input thread). */
    void HandleReply (const VXDHWMidiMessage& message);

private:
    void HandleReceivedReply() override;
    void Step();
    void Send (const VexelFrame::Buffer& frame);

    VexelFrame::Buffer lastDataFrame;
    bool hasDataFrame = false;
    std::mutex outputLock;
};

} // namespace NORVELL_VEXEL
