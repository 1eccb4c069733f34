// VXDHWManager's part that only the full-size controller's configuration
// program uses: its bare commands and the template transfer.

#include "VXDHWManager.h"

#include "VexelFrame.h"

namespace NORVELL_VEXEL
{
//==============================================================================
// The configuration program's commands and template transfer.

bool VXDHWManager::SendBareCommand (int command)
{
    // A closed output or a frame that cannot be built returns before the pause below, so a refused
    // command costs the caller no wait.
    if (! IsControllerOutputOpen())
        return false;
    VexelFrame::Buffer frame;
    if (! VexelFrame::Build (command, nullptr, 0, true, frame))
        return false;
    timers.Pause (commandPauseMs);
    return SendFrame (frame.ToMessage());
}

bool VXDHWManager::SendCommandWithByte (int command, uint8_t byte)
{
    if (! IsControllerOutputOpen())
        return false;
    VexelFrame::Buffer frame;
    if (! VexelFrame::Build (command, &byte, 1, true, frame))
        return false;
    timers.Pause (commandPauseMs);
    return SendFrame (frame.ToMessage());
}

// Hands out a shared copy, so the caller's sender stays alive even when SendTemplate drops the
// member at the end of the transfer.
std::shared_ptr<VXDTemplateSender> VXDHWManager::GetRunningTemplateSender() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return templateSender;
}

VXDTemplateSender::Outcome VXDHWManager::SendTemplate (const juce::MemoryBlock& templateBytes, bool window)
{
    std::shared_ptr<VXDTemplateSender> running;
    std::shared_ptr<MidiOutputPort> output;
    {
        // The test and the claim share one lock. Split in two, a second caller could also find
        // templateSender null and start its own transfer.
        const std::lock_guard<std::mutex> guard (stateLock);
        if (controllerOutput == nullptr || updater != nullptr || templateSender != nullptr || left)
            return VXDTemplateSender::Outcome::refused;
        running = std::make_shared<VXDTemplateSender> (*this);
        templateSender = running;
        output = controllerOutput;
    }
    // Runs without stateLock, so GetRunningTemplateSender can reach the sender during the
    // transfer. The local pointers keep sender and output alive whatever happens to the members.
    const auto outcome = running->SendTemplate (output, templateBytes, [this] { return timers.GetMillisecondCounter(); }, window);
    {
        const std::lock_guard<std::mutex> guard (stateLock);
        templateSender.reset();
    }
    // Sent after the claim is dropped and the lock released, so a listener may take stateLock or
    // find templateSender free. A refused call returns earlier and raises no event.
    Broadcast (VXDHWManagerListener::templateTransferEnded, 0, 0, nullptr);
    return outcome;
}

} // namespace NORVELL_VEXEL
