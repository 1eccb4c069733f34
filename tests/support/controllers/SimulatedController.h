#pragma once

#include "controller/VexelIdentity.h"
#include "platform/midi/LoopbackMidiBus.h"

#include <array>
#include <mutex>
#include <vector>

namespace vexel_test
{
/** A controller plugged into a port pair of the loopback bus, as firmware
    would behave: it answers the Universal Identity Request with its member
    code and firmware version, keeps what it is sent, and sends pads, knobs,
    buttons and pressure when the test plays them. The models add what they
    make of their own messages. Answers can be held back and let go later,
    to play a slow controller. */
class SimulatedController : public NORVELL_VEXEL::LoopbackMidiDevice
{
public:
    using Member = NORVELL_VEXEL::VexelIdentity::Member;
    using Version = std::array<uint8_t, NORVELL_VEXEL::VexelIdentity::versionBytes>;

    /** Plugs itself into `bus` as the pair `portName`. */
    SimulatedController (NORVELL_VEXEL::LoopbackMidiBus& bus, const juce::String& portName, Member member, Version version);
    /** Unplugs itself. */
    ~SimulatedController() override;

    /** Unplugs from the bus; a model calls it first in its destructor, so no
        delivery reaches a half-destroyed model. */
    void Unplug();

    const juce::String& GetPortName() const noexcept { return portName; }

    void SetMember (Member newMember);
    /** Any member code, also one of no model. */
    void SetMemberCode (uint8_t high, uint8_t low);
    void SetVersion (Version newVersion);
    /** A controller that never answers identity requests. */
    void SetAnswersIdentity (bool answers);
    /** Held answers wait until ReleaseHeldReplies sends them, in order. */
    void HoldReplies (bool hold);
    void ReleaseHeldReplies();
    int GetIdentityRequestCount() const;

    /** Every message the controller was sent, in order. */
    std::vector<juce::MidiMessage> GetReceived() const;

    // Played on the controller.
    void Send (const juce::MidiMessage& message);
    void HitPad (int note, int velocity, int channel = 1);
    void ReleasePad (int note, int channel = 1);
    void TurnKnob (int controller, int value, int channel = 1);
    void PressButton (int note, int channel = 1);
    void Press (int note, int pressure, int channel = 1);
    /** An identity reply sent unasked, as a controller does when it changes mode. */
    void SendIdentityReply();

    void HandleMessageFromProgram (const juce::MidiMessage& message) final;

protected:
    /** A message other than an identity request; the model's lock is held. */
    virtual void HandleModelMessage (const juce::MidiMessage& message) = 0;
    /** Something was played on the controller and has been sent; the lock is held. */
    virtual void HandlePlayedLocked (const juce::MidiMessage&) {}
    /** Sends an answer, or keeps it while answers are held; the lock is held. */
    void ReplyLocked (const juce::MidiMessage& message);
    /** SetMember with the lock held. */
    void SetMemberLocked (Member newMember);

    mutable std::mutex lock;

private:
    NORVELL_VEXEL::LoopbackMidiBus& bus;
    const juce::String portName;
    uint8_t memberHigh = 0, memberLow = 0;
    Version version;
    bool answersIdentity = true;
    bool holding = false;
    int identityRequests = 0;
    std::vector<juce::MidiMessage> held;
    std::vector<juce::MidiMessage> received;
};

} // namespace vexel_test
