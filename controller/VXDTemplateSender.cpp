/*
 * Sends a template as a chain of frames in which each acknowledgement releases the next frame.
 * SendTemplate sends the start frame and then blocks in RunTransfer, while HandleReply, on the
 * MIDI input thread, checks each answer and raises a flag. The transfer's loop sees the flag and
 * calls HandleReceivedReply, which sends the next frame. The two threads meet in the atomic
 * expected sequence, status and reply flag.
 */
#include "VXDTemplateSender.h"

#include "VXDHWMidiMessage.h"

namespace NORVELL_VEXEL
{
VXDTemplateSender::VXDTemplateSender (VXDConnector& connector) : VXDUpdater (connector, progressTitle)
{
}

VXDTemplateSender::~VXDTemplateSender() = default;

VXDTemplateSender::Outcome VXDTemplateSender::SendTemplate (std::shared_ptr<MidiOutputPort> port, const juce::MemoryBlock& templateBytes,
                                                            std::function<uint32_t()> clock, bool window)
{
    // The exchange is tested last, so a call without a port or bytes does not mark the sender as
    // running.
    if (port == nullptr || templateBytes.isEmpty() || running.exchange (true))
        return Outcome::refused;
    output = std::move (port);
    bytes = templateBytes;
    position = 0;
    // Rounded up to whole chunks: 40 bytes give 55 / 16 = 3 frames, of 16, 16 and 8 bytes.
    total = (int64_t) ((bytes.getSize() + chunkBytes - 1) / chunkBytes);
    remaining.store (total);
    SetReplyTimeout (replyTimeoutMs, std::move (clock));

    // Every transfer numbers its frames from 0.
    VexelFrame::ResetSequence();
    // Stored before the frame leaves, because HandleReply compares the answer with it on another
    // thread.
    expectedSequence.store (VexelFrame::GetNextSequence());
    VexelFrame::Buffer frame;
    state.store (startSent);
    if (VexelFrame::Build (startCommand, nullptr, 0, false, frame))
        output->SendMessageNow (frame.ToMessage());
    started.store (true);

    const bool done = RunTransfer (window);
    running.store (false);
    if (done)
        return Outcome::sent;
    return HasTimedOut() ? Outcome::timedOut : Outcome::cancelled;
}

void VXDTemplateSender::HandleReply (const VXDHWMidiMessage& message)
{
    const uint8_t* body = message.GetBody();
    const int size = message.GetBodySize();
    if (body == nullptr || size < VexelFrame::minimumDataSize || ! message.IsFrameCommand (replyCommand))
        return;
    if ((int) body[VexelFrame::sequenceIndex] != expectedSequence.load())
        return; // an answer to another frame
    if (body[VexelFrame::lengthIndex] != 0)
    {
        // A reply is only as good as its bytes: the packed payload it claims must be there and unpack.
        uint8_t payload[VexelFrame::maxPayload];
        int length = 0;
        if (message.UnpackFramePayload (payload, VexelFrame::maxPayload, length) != 0 || length < 1)
            return;
        status.store ((int) payload[0]);
    }
    // Set before the signal, since the woken loop tests this flag and would otherwise go back to
    // waiting.
    replyReceived.store (true);
    SignalReply();
}

// For 40 bytes, the start's answer and the next two send the three chunks, taking remaining from 3
// to 0. The fourth answer sends the end frame, and the fifth sets remaining to -1.
void VXDTemplateSender::HandleReceivedReply()
{
    switch (state.load())
    {
        case startSent:
            state.store (sendingData);
            SendChunk (dataCommand);
            break;
        case sendingData:
            if (remaining.load() == 0)
            {
                state.store (endSent);
                SendChunk (endCommand);
            }
            else
            {
                SendChunk (dataCommand);
            }
            break;
        case endSent:
            state.store (idle);
            remaining.store (-1); // the end is acknowledged: the loop ends
            break;
        default:
            break;
    }
}

void VXDTemplateSender::SendChunk (int command)
{
    // The last chunk takes what is left, such as 40 - 32 = 8 bytes; the end frame takes none and
    // leaves position alone.
    const size_t count = command == dataCommand ? juce::jmin ((size_t) chunkBytes, bytes.getSize() - position) : 0;
    const auto* data = static_cast<const uint8_t*> (bytes.getData()) + position;
    position += count;
    expectedSequence.store (VexelFrame::GetNextSequence());
    VexelFrame::Buffer frame;
    const bool built = VexelFrame::Build (command, count > 0 ? data : nullptr, (int) count, true, frame);
    // Counted before it leaves: the answer may come back before this thread goes on.
    if (command == dataCommand)
        remaining.fetch_sub (1);
    if (built && output != nullptr)
        output->SendMessageNow (frame.ToMessage());
}

juce::String VXDTemplateSender::Describe (Outcome outcome)
{
    switch (outcome)
    {
        case Outcome::sent: return "The template was sent to the Vexel Controller.";
        case Outcome::refused: return "The template could not be sent: no Vexel Controller is connected, or a transfer is already running.";
        case Outcome::timedOut: return "The Vexel Controller stopped answering, so the template was not sent completely. Check the connection and send it again.";
        case Outcome::cancelled: return "Sending the template was cancelled; the controller did not receive all of it.";
    }
    // Reached only by a value outside the enumeration.
    return {};
}

} // namespace NORVELL_VEXEL
