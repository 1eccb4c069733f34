/*
 * Carries out the firmware transfer as a chain of acknowledged frames. Start counts the packets,
 * sends the first frame or calls Resume, then hands control to RunTransfer. HandleReply checks
 * each answer against expectedSequence, keeps its status and signals; HandleReceivedReply then
 * either drops the link or lets Step send the next frame. Resume can replace the output port while
 * a transfer waits, so the pointer is read and replaced under outputLock.
 */
#include "VXDHWUpdater.h"

#include "VXDConnector.h"
#include "VXDHWMidiMessage.h"

namespace NORVELL_VEXEL
{
VXDHWUpdater::~VXDHWUpdater() = default;

void VXDHWUpdater::Resume (std::shared_ptr<MidiOutputPort> newOutput)
{
    {
        const std::lock_guard<std::mutex> guard (outputLock);
        output = std::move (newOutput);
    }
    // This marker makes the next Step send the transfer start instead of data; status 0 lets Step
    // get that far.
    expectedSequence.store (waitingForLoader);
    status.store (0);
    started.store (true);
    replyReceived.store (true); // acts at once
    SignalReply();
}

bool VXDHWUpdater::Start (std::shared_ptr<MidiOutputPort> firstOutput, juce::InputStream& source, bool resume, bool window)
{
    if (started.load() || firstOutput == nullptr)
        return false;
    stream = &source;
    const int64_t length = source.getTotalLength() - source.getPosition();
    if (length <= 0)
        return false;
    // Rounds up so that a short last packet counts: 57 bytes at 28 a packet give (57 + 27) / 28 =
    // 3.
    total = (length + packetBytes - 1) / packetBytes;
    remaining.store (total);

    if (resume)
    {
        Resume (std::move (firstOutput));
    }
    else
    {
        {
            const std::lock_guard<std::mutex> guard (outputLock);
            output = std::move (firstOutput);
        }
        expectedSequence.store (0);
        VexelFrame::ResetSequence();
        VexelFrame::Buffer frame;
        if (VexelFrame::Build (updateStartCommand, nullptr, 0, false, frame))
            Send (frame);
    }
    return RunTransfer (window);
}

void VXDHWUpdater::HandleReply (const VXDHWMidiMessage& message)
{
    const uint8_t* body = message.GetBody();
    if (body == nullptr || message.GetBodySize() <= VexelFrame::commandIndex)
        return;
    // Compared before status is touched, so a late answer to an earlier frame can't advance the
    // transfer.
    if ((int) body[VexelFrame::sequenceIndex] != expectedSequence.load())
        return; // a reply to another frame
    if (body[VexelFrame::lengthIndex] != 0)
    {
        uint8_t payload[VexelFrame::maxPayload];
        int length = 0;
        if (message.UnpackFramePayload (payload, VexelFrame::maxPayload, length) != 0 || length < 1)
            return; // a damaged reply is no acknowledgement
        // The byte is read as signed: 0xFF is -1 (send again), 0xFD is -3 (failed).
        status.store ((int) (int8_t) payload[0]);
    }
    replyReceived.store (true);
    SignalReply();
}

void VXDHWUpdater::HandleReceivedReply()
{
    if (! started.load())
    {
        // The controller restarts into its loader; the link finds it there and resumes us.
        owner.Disconnect (false, true);
        return;
    }
    Step();
}

void VXDHWUpdater::Send (const VexelFrame::Buffer& frame)
{
    // The copy keeps the port alive if Resume replaces it meanwhile, and the lock isn't held
    // during the send.
    std::shared_ptr<MidiOutputPort> port;
    {
        const std::lock_guard<std::mutex> guard (outputLock);
        port = output;
    }
    if (port != nullptr)
        port->SendMessageNow (frame.ToMessage());
}

void VXDHWUpdater::Step()
{
    const int current = status.load();
    if (current < -2)
    {
        failed.store (true);
        return;
    }
    if (current == -1 || current == -2)
    {
        // Neither remaining nor the stream moves on here, so the packet isn't counted twice.
        if (hasDataFrame)
            Send (lastDataFrame); // the same bytes, under the same sequence number
        return;
    }
    // A positive status sends nothing; the transfer stays where it is until another reply comes.
    if (current > 0)
        return;

    VexelFrame::Buffer frame;
    if (expectedSequence.load() == waitingForLoader)
    {
        expectedSequence.store (0);
        VexelFrame::ResetSequence();
        if (VexelFrame::Build (transferStartCommand, nullptr, 0, false, frame))
            Send (frame);
        return;
    }
    if (remaining.load() > 0)
    {
        uint8_t bytes[packetBytes];
        const int read = stream != nullptr ? stream->read (bytes, packetBytes) : 0;
        if (read <= 0)
        {
            failed.store (true); // the file ended before its packets did
            return;
        }
        // Stored before Send, because the reply arrives on another thread and may be there before
        // Send returns.
        expectedSequence.store (VexelFrame::GetNextSequence());
        if (! VexelFrame::Build (dataCommand, bytes, read, true, frame))
        {
            failed.store (true);
            return;
        }
        lastDataFrame = frame;
        hasDataFrame = true;
        Send (frame);
        remaining.fetch_sub (1);
        return;
    }
    expectedSequence.store (VexelFrame::GetNextSequence());
    if (VexelFrame::Build (endCommand, nullptr, 0, false, frame))
        Send (frame);
    // Goes from 0 to -1, which tells a sent end frame from data that has just run out.
    remaining.fetch_sub (1);
}

} // namespace NORVELL_VEXEL
