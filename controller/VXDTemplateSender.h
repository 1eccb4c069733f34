#pragma once

#include "VXDUpdater.h"
#include "VexelFrame.h"

namespace NORVELL_VEXEL
{
class VXDHWMidiMessage;

/** Sends a MIDI control template to the full-size controller: the start
    frame (command 7, raw, no payload), the template's bytes in packed data
    frames of up to 16 bytes (command 8), each sent after the controller's
    acknowledgement of the one before, and the end frame (command 9, packed,
    empty), whose acknowledgement ends the transfer. Acknowledgements are
    command-10 frames that carry the sequence number of the frame they
    answer; a reply with another number, or one too short for what it
    claims, or whose payload does not unpack, acknowledges nothing.

    The transfer has a "Cancel" button, ends with a time-out when the
    controller stops answering, and says how it ended. An empty template is
    refused: it would have no data frame to wait for. */
class VXDTemplateSender final : public VXDUpdater
{
public:
    static constexpr const char* progressTitle = "Send Template to HW";
    static constexpr int startCommand = 7;
    static constexpr int dataCommand = 8;
    static constexpr int endCommand = 9;
    static constexpr int replyCommand = 10;
    static constexpr int chunkBytes = 16;
    /** A controller that has not answered for this long is given up. */
    static constexpr int replyTimeoutMs = 3000;

    enum class Outcome
    {
        sent,      // every frame acknowledged
        refused,   // not started: no output, another transfer, nothing to send
        timedOut,  // the controller stopped answering
        cancelled, // the user (or Cancel) ended it
    };

    /** The transfer's steps: 1 start sent, 2 sending data, 3 end sent, 0 done. */
    enum State
    {
        idle = 0,
        startSent = 1,
        sendingData = 2,
        endSent = 3,
    };

    explicit VXDTemplateSender (VXDConnector& owner);
    ~VXDTemplateSender() override;

    /** Runs one transfer of `bytes` on `output`, timed by `clock`; blocks
        until it ends. `window` shows the modal progress window (message
        thread). */
    Outcome SendTemplate (std::shared_ptr<MidiOutputPort> output, const juce::MemoryBlock& bytes,
                          std::function<uint32_t()> clock, bool window = true);

    /** A command-10 frame from the controller (MIDI input thread). */
    void HandleReply (const VXDHWMidiMessage& message);

    int GetState() const noexcept { return state.load(); }
    /** The first payload byte of the last reply that carried one. */
    int GetLastStatus() const noexcept { return status.load(); }

    static juce::String Describe (Outcome outcome);

private:
    void HandleReceivedReply() override;
    void SendChunk (int command);

    juce::MemoryBlock bytes;
    size_t position = 0;
    std::atomic<int> state { idle };
    std::atomic<bool> running { false };
};

} // namespace NORVELL_VEXEL
