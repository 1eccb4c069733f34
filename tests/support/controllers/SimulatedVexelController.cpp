/*
 * Simulates a controller that speaks in frames and logs what it receives. HandleModelMessage sorts
 * messages into light notes, frames and the rest; HandleFrame unpacks and logs a frame, then acts
 * on its command. The built-in answers reuse the sequence number of the frame they answer and
 * leave through ReplyLocked, so HoldReplies delays them, while SendFrame numbers its frames from
 * ownSequence. Calibration joins both directions, as a step frame may wait until Send reports the
 * matching pad hit. The handlers run with the base class's lock already held.
 */
#include "SimulatedVexelController.h"

#include "controller/VXDHWMidiMessage.h"
#include "controller/VexelFrame.h"

using namespace NORVELL_VEXEL;

namespace vexel_test
{
namespace
{
constexpr int lightNote = 0x10;
constexpr int firstLineCommand = 5;
constexpr int secondLineCommand = 6;
constexpr int leaveCommand = 11;
constexpr int readSettingCommand = 26;
constexpr int writeSettingCommand = 27;
constexpr int updateStartCommand = 0;
constexpr int transferStartCommand = 1;
constexpr int endCommand = 2;
constexpr int dataCommand = 3;
constexpr int loaderReplyCommand = 4;
// Start, data and end are matched as the range 7 to 9, and the hit steps below as 18 to 20, which
// takes in 19 without a constant of its own.
constexpr int templateStartCommand = 7;
constexpr int templateDataCommand = 8;
constexpr int templateEndCommand = 9;
constexpr int templateReplyCommand = 10;
constexpr int calibrationStartCommand = 23;
constexpr int firstHitCommand = 18;
constexpr int thirdHitCommand = 20;
constexpr int padCount = 8;
} // namespace

SimulatedVexelController::SimulatedVexelController (LoopbackMidiBus& bus, const juce::String& name, Member member, Version version)
    : SimulatedController (bus, name, member, version)
{
}

SimulatedVexelController::~SimulatedVexelController()
{
    // The base destructor unplugs too, but by then this class's logs and reply maker are gone and
    // HandleModelMessage is pure virtual again.
    Unplug();
}

void SimulatedVexelController::HandleModelMessage (const juce::MidiMessage& message)
{
    const auto* raw = message.getRawData();
    // The third byte is the light's code, not a velocity, so on and off come from the status byte
    // alone. isNoteOn (true) lets 90 10 00 through as light 0 switched on; with the default
    // argument it would be rejected.
    if (message.getRawDataSize() == 3 && (message.isNoteOn (true) || message.isNoteOff (false)) && raw[1] == lightNote)
    {
        const bool on = (raw[0] & 0xF0) == 0x90;
        const int code = raw[2];
        lightLog.push_back ({ code, on });
        lights[code] = on;
        return;
    }
    if (VXDHWMidiMessage (message).IsVexelFrame())
    {
        HandleFrame (message);
        return;
    }
    others.push_back (message);
}

void SimulatedVexelController::HandleFrame (const juce::MidiMessage& message)
{
    const VXDHWMidiMessage frameMessage (message);
    const auto* body = frameMessage.GetBody();
    Frame frame;
    frame.sequence = body[VexelFrame::sequenceIndex];
    frame.command = frameMessage.GetFrameCommand();
    const int length = body[VexelFrame::lengthIndex];
    // A frame this short with length 0 has nothing to unpack and counts as good; a longer one goes
    // to the unpacker even if its length says 0.
    if (frameMessage.GetBodySize() <= VexelFrame::minimumDataSize && length == 0)
    {
        frame.unpackResult = 0; // a raw frame without payload
    }
    else
    {
        uint8_t payload[VexelFrame::maxPayload];
        int unpacked = 0;
        frame.unpackResult = frameMessage.UnpackFramePayload (payload, VexelFrame::maxPayload, unpacked);
        frame.payload.assign (payload, payload + unpacked);
    }
    // Logged before the check, so a frame that fails to unpack still shows in GetFrames with its
    // result, but it changes nothing else and gets no answer.
    frames.push_back (frame);
    if (frame.unpackResult != 0)
        return;

    if (frame.command == firstLineCommand || frame.command == secondLineCommand)
    {
        juce::String text;
        for (const uint8_t character : frame.payload)
            text += juce::String::charToString ((juce::juce_wchar) character);
        screen[frame.command - firstLineCommand] = text;
        screenLog.push_back ({ frame.command, text });
    }
    else if (frame.command == readSettingCommand)
    {
        // The setting travels as one byte: after SetHeldSetting (300) the reply carries 44, while
        // GetHeldSetting still returns 300.
        const uint8_t value = (uint8_t) heldSetting;
        VexelFrame::Buffer reply;
        if (VexelFrame::BuildReply (frame.sequence, readSettingCommand, &value, 1, true, reply))
            ReplyLocked (reply.ToMessage());
    }
    else if (frame.command == writeSettingCommand && ! frame.payload.empty())
    {
        heldSetting = frame.payload[0];
    }
    else if (frame.command == updateStartCommand)
    {
        AcknowledgeLocked (frame.sequence, 0);
        // SetMember would deadlock here, as the lock is held. The next identity reply shows the
        // new code even if the acknowledgement above is still held back.
        SetMemberLocked (Member::updateMode); // restarts into its loader
    }
    else if (frame.command == transferStartCommand || frame.command == endCommand)
    {
        // Once true this stays true: a later transfer start clears neither the flag nor the
        // firmware bytes collected so far.
        loaderFinished = loaderFinished || frame.command == endCommand;
        AcknowledgeLocked (frame.sequence, 0);
    }
    else if (frame.command >= templateStartCommand && frame.command <= templateEndCommand)
    {
        HandleTemplateFrameLocked (frame);
    }
    else if (frame.command == calibrationStartCommand || (frame.command >= firstHitCommand && frame.command <= thirdHitCommand))
    {
        HandleCalibrationFrameLocked (frame);
    }
    else if (frame.command == dataCommand)
    {
        // With { -1, 0 } scripted, the first data frame is refused and its bytes dropped, and the
        // second is stored, so a block sent again after a refusal appears once in loadedFirmware.
        int status = 0;
        if (! loaderStatuses.empty())
        {
            status = loaderStatuses.front();
            loaderStatuses.erase (loaderStatuses.begin());
        }
        if (status == 0)
            loadedFirmware.insert (loadedFirmware.end(), frame.payload.begin(), frame.payload.end());
        AcknowledgeLocked (frame.sequence, status);
    }
}

juce::MidiMessage SimulatedVexelController::MakeTemplateReply (int sequence, int status)
{
    const uint8_t value = (uint8_t) status;
    VexelFrame::Buffer reply;
    VexelFrame::BuildReply (sequence, templateReplyCommand, &value, 1, true, reply);
    return reply.ToMessage();
}

// Updates the template state first and answers second, so the bytes are kept whatever the reply
// maker returns.
void SimulatedVexelController::HandleTemplateFrameLocked (const Frame& frame)
{
    if (frame.command == templateStartCommand)
    {
        receivedTemplate.clear();
        templateEnded = false;
    }
    else if (frame.command == templateDataCommand)
    {
        receivedTemplate.insert (receivedTemplate.end(), frame.payload.begin(), frame.payload.end());
    }
    else
    {
        templateEnded = true;
    }
    if (templateReplies != nullptr)
    {
        // The maker runs with the lock held, so it must not call a locking method such as
        // GetReceivedTemplate; the static MakeTemplateReply takes no lock. An empty list leaves
        // the frame unanswered.
        for (const auto& reply : templateReplies (frame))
            ReplyLocked (reply);
        return;
    }
    ReplyLocked (MakeTemplateReply (frame.sequence));
}

void SimulatedVexelController::HandleCalibrationFrameLocked (const Frame& frame)
{
    if (frame.command == calibrationStartCommand || autoCalibrationAcks)
    {
        AcknowledgeCalibrationLocked (frame);
        return;
    }
    // Only one step is remembered: a new one replaces a step still waiting, which then gets no
    // acknowledgement. Turning automatic acknowledgements on later does not release it either.
    pendingStep = frame;
    hasPendingStep = true;
}

void SimulatedVexelController::AcknowledgeCalibrationLocked (const Frame& frame)
{
    VexelFrame::Buffer reply;
    if (VexelFrame::BuildReply (frame.sequence, frame.command, frame.payload.data(), (int) frame.payload.size(), true, reply))
        ReplyLocked (reply.ToMessage());
}

// Runs after everything the controller sends through Send, and reacts only to the awaited pad.
// With step 19 for pad 3 waiting, HitPad (3, 100) brings back command 19 with the step's payload;
// note 4, a release or a velocity of 0 leaves it waiting. The channel is not compared.
void SimulatedVexelController::HandleHitLocked (const juce::MidiMessage& message)
{
    if (! hasPendingStep || ! message.isNoteOn() || pendingStep.payload.empty())
        return;
    if (message.getNoteNumber() < padCount && message.getNoteNumber() == pendingStep.payload[0])
    {
        hasPendingStep = false;
        AcknowledgeCalibrationLocked (pendingStep);
    }
}

void SimulatedVexelController::SetTemplateReplyMaker (TemplateReplyMaker maker)
{
    const std::lock_guard<std::mutex> guard (lock);
    templateReplies = std::move (maker);
}

std::vector<uint8_t> SimulatedVexelController::GetReceivedTemplate() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return receivedTemplate;
}

bool SimulatedVexelController::HasTemplateEnded() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return templateEnded;
}

void SimulatedVexelController::SetAutoCalibrationAcks (bool automatic)
{
    const std::lock_guard<std::mutex> guard (lock);
    autoCalibrationAcks = automatic;
}

std::pair<int, int> SimulatedVexelController::GetPendingCalibrationStep() const
{
    const std::lock_guard<std::mutex> guard (lock);
    // A waiting step without payload names no pad, so it reads as none, and no hit can complete
    // it.
    if (! hasPendingStep || pendingStep.payload.empty())
        return { 0, -1 };
    return { pendingStep.command, pendingStep.payload[0] };
}

void SimulatedVexelController::AcknowledgeLocked (int sequence, int status)
{
    // A negative status travels as a two's complement byte: -1 becomes 255 and -3 becomes 253.
    const uint8_t value = (uint8_t) (int8_t) status;
    VexelFrame::Buffer reply;
    if (VexelFrame::BuildReply (sequence, loaderReplyCommand, &value, 1, true, reply))
        ReplyLocked (reply.ToMessage());
}

void SimulatedVexelController::ScriptLoaderStatuses (std::vector<int> statuses)
{
    const std::lock_guard<std::mutex> guard (lock);
    loaderStatuses = std::move (statuses);
}

std::vector<uint8_t> SimulatedVexelController::GetLoadedFirmware() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return loadedFirmware;
}

bool SimulatedVexelController::HasLoaderFinished() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return loaderFinished;
}

void SimulatedVexelController::SendFrame (int command, std::vector<uint8_t> payload, bool packed)
{
    VexelFrame::Buffer frame;
    int sequence = 0;
    {
        // The lock covers only the taking of a number, because Send locks the same mutex. The
        // number is used up even if the frame cannot be built.
        const std::lock_guard<std::mutex> guard (lock);
        sequence = ownSequence;
        ownSequence = (ownSequence + 1) % VexelFrame::sequenceModulo;
    }
    if (VexelFrame::BuildReply (sequence, command, payload.data(), (int) payload.size(), packed, frame))
        Send (frame.ToMessage());
}

void SimulatedVexelController::SendLeave()
{
    SendFrame (leaveCommand);
}

std::vector<SimulatedVexelController::Frame> SimulatedVexelController::GetFrames() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return frames;
}

std::vector<SimulatedVexelController::Light> SimulatedVexelController::GetLightLog() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return lightLog;
}

bool SimulatedVexelController::IsLightOn (int code) const
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto found = lights.find (code);
    return found != lights.end() && found->second;
}

std::vector<SimulatedVexelController::ScreenLine> SimulatedVexelController::GetScreenLog() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return screenLog;
}

juce::String SimulatedVexelController::GetScreenLine (int line) const
{
    const std::lock_guard<std::mutex> guard (lock);
    // A line number other than 0 or 1 gives an empty string instead of reading past the array.
    return line == 0 || line == 1 ? screen[line] : juce::String();
}

int SimulatedVexelController::GetHeldSetting() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return heldSetting;
}

void SimulatedVexelController::SetHeldSetting (int value)
{
    const std::lock_guard<std::mutex> guard (lock);
    heldSetting = value;
}

std::vector<juce::MidiMessage> SimulatedVexelController::GetOtherMessages() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return others;
}

} // namespace vexel_test
