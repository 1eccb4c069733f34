/*
 * Plays the shared half of a MIDI controller on a loopback bus: it records what the program sends,
 * answers identity requests itself and passes the rest to the model's HandleModelMessage. Answers
 * go out through ReplyLocked, which can hold them back, while played input goes straight out
 * through Send. One non-recursive mutex guards the state and stays held while the model hooks run,
 * so a hook must use the Locked helpers; calling Send or a locking setter from it would deadlock.
 */
#include "SimulatedController.h"

using namespace NORVELL_VEXEL;

namespace vexel_test
{
SimulatedController::SimulatedController (LoopbackMidiBus& midiBus, const juce::String& name, Member identity, Version firmware)
    : bus (midiBus), portName (name), version (firmware)
{
    // The member code is filled in before attaching, since the bus can reach this object from then
    // on.
    VexelIdentity::MemberCode (identity, memberHigh, memberLow);
    bus.AttachDevice (portName, *this);
}

SimulatedController::~SimulatedController()
{
    Unplug();
}

void SimulatedController::Unplug()
{
    bus.RemovePort (portName);
}

void SimulatedController::SetMember (Member newMember)
{
    const std::lock_guard<std::mutex> guard (lock);
    VexelIdentity::MemberCode (newMember, memberHigh, memberLow);
}

void SimulatedController::SetMemberLocked (Member newMember)
{
    VexelIdentity::MemberCode (newMember, memberHigh, memberLow);
}

void SimulatedController::SetMemberCode (uint8_t high, uint8_t low)
{
    const std::lock_guard<std::mutex> guard (lock);
    memberHigh = high;
    memberLow = low;
}

void SimulatedController::SetVersion (Version newVersion)
{
    const std::lock_guard<std::mutex> guard (lock);
    version = newVersion;
}

void SimulatedController::SetAnswersIdentity (bool answers)
{
    const std::lock_guard<std::mutex> guard (lock);
    answersIdentity = answers;
}

void SimulatedController::HoldReplies (bool hold)
{
    const std::lock_guard<std::mutex> guard (lock);
    holding = hold;
}

// Leaves holding as it is, so answers made later are still kept while it is on. HoldReplies
// (false) sends nothing by itself: until this is called, a new answer overtakes the held ones.
void SimulatedController::ReleaseHeldReplies()
{
    std::vector<juce::MidiMessage> replies;
    {
        const std::lock_guard<std::mutex> guard (lock);
        replies.swap (held);
    }
    for (const auto& reply : replies)
        bus.SendFromDevice (portName, reply);
}

int SimulatedController::GetIdentityRequestCount() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return identityRequests;
}

std::vector<juce::MidiMessage> SimulatedController::GetReceived() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return received;
}

void SimulatedController::ReplyLocked (const juce::MidiMessage& message)
{
    if (holding)
        held.push_back (message);
    else
        bus.SendFromDevice (portName, message);
}

void SimulatedController::HandleMessageFromProgram (const juce::MidiMessage& message)
{
    const std::lock_guard<std::mutex> guard (lock);
    received.push_back (message);
    const bool sysex = message.isSysEx();
    if (sysex && VexelIdentity::IsRequest (message.getSysExData(), message.getSysExDataSize()))
    {
        ++identityRequests;
        if (answersIdentity)
        {
            const uint8_t bytes[4] = { version[0], version[1], version[2], version[3] };
            ReplyLocked (VexelIdentity::BuildReply (0, memberHigh, memberLow, bytes));
        }
        // Ends here even when no answer was given, so a model never sees an identity request.
        return;
    }
    HandleModelMessage (message);
}

void SimulatedController::SendIdentityReply()
{
    // The inner block gives up the lock before Send takes it again. Using Send also means the
    // reply leaves while answers are held or identity answers are off.
    juce::MidiMessage reply;
    {
        const std::lock_guard<std::mutex> guard (lock);
        const uint8_t bytes[4] = { version[0], version[1], version[2], version[3] };
        reply = VexelIdentity::BuildReply (0, memberHigh, memberLow, bytes);
    }
    Send (reply);
}

void SimulatedController::Send (const juce::MidiMessage& message)
{
    const std::lock_guard<std::mutex> guard (lock);
    // The bus gets the message first, so whatever the model answers to it, such as a calibration
    // acknowledgement, follows the note that caused it.
    bus.SendFromDevice (portName, message);
    HandlePlayedLocked (message);
}

void SimulatedController::HitPad (int note, int velocity, int channel)
{
    Send (juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity));
}

void SimulatedController::ReleasePad (int note, int channel)
{
    Send (juce::MidiMessage::noteOff (channel, note));
}

void SimulatedController::TurnKnob (int controller, int value, int channel)
{
    Send (juce::MidiMessage::controllerEvent (channel, controller, value));
}

void SimulatedController::PressButton (int note, int channel)
{
    Send (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 127));
    Send (juce::MidiMessage::noteOff (channel, note));
}

void SimulatedController::Press (int note, int pressure, int channel)
{
    Send (juce::MidiMessage::aftertouchChange (channel, note, pressure));
}

} // namespace vexel_test
