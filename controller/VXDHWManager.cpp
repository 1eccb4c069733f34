/*
 * Finds a controller by sending identity requests to the MIDI outputs in turn, pairs an output
 * with the input that answers it twice, and then turns that input's messages into numbered events.
 * StartSearch opens the inputs, SearchTick moves the probe on, ConnectLocked makes the probed
 * output the controller's, and Disconnect gives it up again. The link state is shared between
 * threads under stateLock, which is not recursive, so ports, inputs and listeners are used on
 * copies after it is released. SendFrame is the gate for outgoing messages; identity requests and
 * the leave frame go straight to the port, and a running updater is handed the output itself.
 */
#include "VXDHWManager.h"

#include "ControllerEvent.h"
#include "ToolkitHWLinkTimers.h"
#include "VXDHWClient.h"
#include "VXDHWUpdater.h"
#include "VXDMidiInputs.h"
#include "VexelFrame.h"
#include "VexelHWMessageSender.h"
#include "VexelMiniMessageSender.h"
#include "VexelMiniSysex.h"

#include "VXD/parameters/ParameterId.h"
#include "platform/dialogs/DialogService.h"
#include "platform/folders/RegularFileInputStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
// SearchTick reads this at the end of the ordinary pass, so a change made during a search still
// takes effect on it.
std::atomic<bool> internalPortFallback { true };
// Counts every message through any manager's gate, as one process-wide burst.
std::atomic<uint32_t> gateCounter { 0 };

/** Later than `then` by more than `ms`: signed, so a mark set in the future (the start delay) holds. */
bool MoreThanSince (uint32_t now, uint32_t then, int ms) noexcept
{
    // The unsigned subtraction also survives the counter wrapping: now 5 and then 4294967291 give
    // 10. A mark 500 ms ahead gives -500, which is not more than any of the waits used here.
    return (int32_t) (now - then) > ms;
}

// Byte 0 goes lowest, so { 1, 2, 3, 4 } gives 0x04030201. ConnectLocked unpacks a version in the
// same order.
uint32_t PackVersion (const std::array<uint8_t, 4>& bytes) noexcept
{
    return (uint32_t) bytes[0] | (uint32_t) bytes[1] << 8 | (uint32_t) bytes[2] << 16 | (uint32_t) bytes[3] << 24;
}
} // namespace

/** One input opened for the search; releases its hub id when deleted. */
struct VXDHWManager::InputHandle
{
    InputHandle (VXDMidiInputs& inputHub, VXDMidiInputListener* owner, int inputId, const juce::String& inputName)
        : hub (inputHub), listener (owner), id (inputId), name (inputName)
    {
    }
    // Must not run with stateLock held: the release waits for deliveries in progress, and a
    // delivery takes that lock in HandleInputMessage. Methods therefore move handles out of
    // openedInputs first and destroy them afterwards.
    ~InputHandle() { hub.RemoveListener (listener, id); }

    VXDMidiInputs& hub;
    VXDMidiInputListener* const listener;
    const int id;
    const juce::String name;
};

// ownTimers is filled only when no timers were passed in. It is declared before the timers
// reference, so it already exists when the reference binds to it; swapping the two members would
// break this.
VXDHWManager::VXDHWManager (VXDMidiInputs& inputHub, const VXDHWLinkProfile& linkProfile, VXDHWLinkTimers* linkTimers)
    : hub (inputHub),
      profile (linkProfile),
      ownTimers (linkTimers == nullptr ? std::make_unique<ToolkitHWLinkTimers>() : nullptr),
      timers (linkTimers != nullptr ? *linkTimers : *ownTimers)
{
    timers.SetTarget (this);
}

VXDHWManager::~VXDHWManager()
{
    // Comes first because the leave frame needs the controller output, which Disconnect gives up.
    // No new search is asked for.
    Disconnect (true, false);
    for (const int id : { searchTimer, bindTimer, leaveTimer, closeInputsTimer })
        timers.StopTimer (id);
    // Detaches the timers from this object, since timers passed in by the caller live on after it.
    timers.SetTarget (nullptr);
    std::shared_ptr<MidiOutputPort> probed;
    std::vector<std::unique_ptr<InputHandle>> inputs;
    {
        const std::lock_guard<std::mutex> guard (stateLock);
        probed = std::move (probeOutput);
        probe = Probe();
        // Swapped out under the lock and released after it, because the release waits for threads
        // that may want stateLock.
        inputs.swap (openedInputs);
    }
    // Releasing the inputs waits for deliveries to this manager in progress.
    inputs.clear();
}

//==============================================================================
void VXDHWManager::AddListener (VXDHWManagerListener* listener)
{
    // The exclusive lock waits for broadcasts in progress. A listener must therefore not add or
    // remove listeners from inside HandleHardwareEvent, where its own thread already holds the
    // lock shared. Null and duplicates are ignored.
    const std::unique_lock<std::shared_mutex> guard (listenerLock);
    if (listener != nullptr && std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void VXDHWManager::RemoveListener (VXDHWManagerListener* listener)
{
    // Taking the lock exclusively is what keeps the promise that a removed listener is called no
    // more: a broadcast still using it has to finish first.
    const std::unique_lock<std::shared_mutex> guard (listenerLock);
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

int VXDHWManager::GetListenerCount() const
{
    const std::shared_lock<std::shared_mutex> guard (listenerLock);
    return (int) listeners.size();
}

// The lock is shared, so broadcasts from several threads can overlap and a listener has to cope
// with that. The message belongs to the caller and is valid only during the call; it is null for
// events without one.
void VXDHWManager::Broadcast (int event, int a, int b, const VXDHWMidiMessage* message)
{
    const std::shared_lock<std::shared_mutex> guard (listenerLock);
    for (auto* listener : listeners)
        listener->HandleHardwareEvent (event, a, b, message);
}

//==============================================================================
void VXDHWManager::InternalPortFallback (bool on) noexcept
{
    internalPortFallback.store (on);
}

bool VXDHWManager::IsInternalPortFallbackOn() noexcept
{
    return internalPortFallback.load();
}

bool VXDHWManager::IsSearching() const
{
    // The running timer is itself the search flag, which is why ConnectLocked and SearchTick stop
    // it under stateLock together with the state it goes with.
    return timers.IsTimerRunning (searchTimer);
}

void VXDHWManager::StartBindTimer()
{
    timers.StartTimer (bindTimer, bindDelayMs);
}

void VXDHWManager::StartSearch (bool /*openInputs*/, bool /*endless*/)
{
    // A second call leaves the pass in progress alone, with its inputs and its probe position.
    // Both parameters are unused.
    if (timers.IsTimerRunning (searchTimer))
        return;
    // The inputs must listen before the first request leaves, or a quick answer would be lost.
    OpenInputs();

    const juce::StringArray outputs = hub.GetPorts().GetOutputNames();
    int first = 0;
    {
        const std::lock_guard<std::mutex> guard (stateLock);
        outputCount = outputs.size();
        // indexOf gives -1 when the port is absent; no output index equals that, so nothing is
        // skipped and there is no fallback probe.
        internalPortIndex = outputs.indexOf (internalPortName);
        fallbackProbed = false;
        connected = false;
        probeIndex = SkipInternalPortLocked (0);
        // Copied so that the probe can start after the lock is released; ProbeOutput takes the
        // lock itself.
        first = probeIndex;
        // Running before the first request leaves: a quick answer stops it again.
        lastProbeTime = timers.GetMillisecondCounter() + (uint32_t) startDelayMs;
        // With the mark 500 ms ahead and a window of 200 ms, the first probe gets more than 700 ms
        // before SearchTick moves on, and later ones more than 200 ms.
        timers.StartTimer (searchTimer, searchTickMs);
    }
    // Without an ordinary output to probe the timer runs all the same, and its first due tick goes
    // on to the internal port or ends the pass.
    if (first < outputs.size())
        ProbeOutput (first);
}

int VXDHWManager::SkipInternalPortLocked (int index) const
{
    // The caller holds stateLock. With the internal port at 2, index 2 becomes 3 and other indexes
    // stay as they are. The result can equal outputCount, so callers test it before use.
    return index == internalPortIndex ? index + 1 : index;
}

void VXDHWManager::ProbeOutput (int index)
{
    // The port is opened before the lock is taken, so the input threads do not wait for it.
    std::shared_ptr<MidiOutputPort> output (hub.GetPorts().OpenOutput (index));
    std::shared_ptr<MidiOutputPort> previous;
    {
        const std::lock_guard<std::mutex> guard (stateLock);
        // The former port is moved out here and let go below, after the lock is released.
        previous = std::move (probeOutput);
        probeOutput = output;
        probe = Probe();
        // An output that could not be opened still takes its turn: no request leaves, replies are
        // refused while open is false, and the next due tick moves on.
        probe.open = output != nullptr;
        probe.index = index;
        // Stamped before the request leaves, so the quickest answer finds it.
        probe.sentMs = timers.GetMillisecondCounter();
    }
    previous.reset();
    if (output != nullptr)
        output->SendMessageNow (VexelIdentity::BuildRequest()); // straight to the probe, not through the gate
}

void VXDHWManager::SearchTick()
{
    int next = -1;
    bool wasConnected = false;
    std::shared_ptr<MidiOutputPort> probed;
    {
        const std::lock_guard<std::mutex> guard (stateLock);
        const uint32_t now = timers.GetMillisecondCounter();
        // The timer fires more often than probes change. With ticks exactly 100 ms apart, the tick
        // at 200 ms is not yet past the window and the one at 300 ms moves on.
        if (! MoreThanSince (now, lastProbeTime, replyWindowMs))
            return;
        lastProbeTime = now;
        if (! connected)
        {
            // An input answered the first request, but the second answer that would have paired it
            // did not come in time.
            if (probe.confirmingInput != 0)
                std::printf ("VXDHWManager: the answer on output %d was not confirmed\n", probe.index);
            // The internal port, when it is probed, is the last of the pass.
            if (! fallbackProbed)
            {
                probeIndex = SkipInternalPortLocked (probeIndex + 1);
                if (probeIndex < outputCount)
                    next = probeIndex;
            }
            // Reached once the ordinary outputs are used up. The flag lets this happen once in a
            // pass, so the next due tick finds nothing left and ends the search.
            if (next < 0 && ! fallbackProbed && internalPortIndex >= 0 && internalPortFallback.load())
            {
                fallbackProbed = true;
                next = internalPortIndex;
            }
        }
        // Either the outputs are exhausted, or a connection was made while this tick was already
        // on its way.
        if (next < 0)
        {
            timers.StopTimer (searchTimer);
            probed = std::move (probeOutput);
            probe = Probe();
            wasConnected = connected;
            if (! connected)
                probeIndex = 0;
        }
    }
    if (next >= 0)
    {
        // Called without the lock, which ProbeOutput takes itself.
        ProbeOutput (next);
        return;
    }

    // The pass is over.
    probed.reset();
    // Without a connection this closes every input the search opened; with one, the controller's
    // input stays.
    CloseOtherInputs();
    if (! wasConnected)
    {
        Broadcast (VXDHWManagerListener::nothingFound, 0, 0, nullptr);
        // During a firmware update the pass is repeated until the loader answers or the update
        // ends. The timer was stopped above, so StartSearch does not take this for a search still
        // running.
        if (IsUpdateRunning())
            StartSearch (false); // the loader is still to be found
    }
}

void VXDHWManager::OpenInputs()
{
    std::vector<std::unique_ptr<InputHandle>> previous;
    {
        const std::lock_guard<std::mutex> guard (stateLock);
        previous.swap (openedInputs);
    }
    // The handles of an earlier search are released before the same ports are opened again, and
    // outside the lock because of the wait in their destructor.
    previous.clear();

    const juce::StringArray names = hub.GetPorts().GetInputNames();
    std::vector<std::unique_ptr<InputHandle>> opened;
    // Opens from the last port to the first, while inserting at the front keeps the handles in
    // port order.
    for (int i = names.size(); --i >= 0;)
    {
        const int id = hub.OpenForListener (this, names[i]);
        // Ids below 1 count as not opened. This also keeps 0 free to mean that no input is being
        // confirmed in Probe.
        if (id >= 1)
            opened.insert (opened.begin(), std::make_unique<InputHandle> (hub, this, id, names[i]));
    }
    const std::lock_guard<std::mutex> guard (stateLock);
    openedInputs = std::move (opened);
}

void VXDHWManager::CloseOtherInputs()
{
    std::vector<std::unique_ptr<InputHandle>> closing;
    {
        const std::lock_guard<std::mutex> guard (stateLock);
        // The controller's input is known by its hub id: two devices may share a name.
        auto keep = std::stable_partition (openedInputs.begin(), openedInputs.end(), [this] (const auto& input) {
            // Without a connection this is false for each input, so they all go.
            return connected && input->id == controllerInputId;
        });
        std::move (keep, openedInputs.end(), std::back_inserter (closing));
        openedInputs.erase (keep, openedInputs.end());
    }
    // Destroyed here, after the lock, since each release waits for deliveries that may need it.
    closing.clear();
}

//==============================================================================
void VXDHWManager::HandleInputMessage (int id, MidiInputPort*, const juce::MidiMessage& received)
{
    const VXDHWMidiMessage message (received);
    bool fromController = false;
    bool isConnected = false;
    {
        // Takes a snapshot so that the handlers run without the lock, as they take it themselves
        // and call listeners.
        const std::lock_guard<std::mutex> guard (stateLock);
        isConnected = connected;
        fromController = connected && id == controllerInputId;
    }
    if (isConnected)
    {
        // Once connected, messages from the other inputs are dropped, including late identity
        // replies from ports that are not closed yet.
        if (fromController)
            HandleControllerMessage (message);
        return;
    }
    if (message.isSysEx())
        HandleSearchReply (id, message);
}

void VXDHWManager::HandleSearchReply (int id, const VXDHWMidiMessage& message)
{
    const VexelIdentity::Member member = message.GetIdentityMember();
    if (member == VexelIdentity::Member::none)
        return;
    const bool update = member == VexelIdentity::Member::updateMode;
    // A controller in update mode is accepted whatever the profile says; other models count only
    // when the profile has an event for them.
    if (! update && profile.EventFor (member) == VXDHWLinkProfile::ignored)
        return;

    std::shared_ptr<MidiOutputPort> confirmOn;
    Connection connection;
    {
        const std::lock_guard<std::mutex> guard (stateLock);
        const uint32_t now = timers.GetMillisecondCounter();
        // A connection may have been made since HandleInputMessage looked, so the state is tested
        // again under the lock that also guards the change.
        if (connected || ! probe.open)
            return;
        if (MoreThanSince (now, probe.sentMs, replyWindowMs))
        {
            ++lateReplies;
            std::printf ("VXDHWManager: a reply %d ms after its request was refused\n", (int) (int32_t) (now - probe.sentMs));
            return;
        }
        if (probe.confirmingInput == 0)
        {
            // Ask the same output again; only the same input answering again pairs them.
            probe.confirmingInput = id;
            probe.member = member;
            // The confirmation gets a window of its own, and the tick is held back with it. A
            // request sent at 1000 and answered at 1150 leaves until 1350 for the second answer.
            probe.sentMs = now;
            lastProbeTime = now;
            confirmOn = probeOutput;
        }
        else if (probe.confirmingInput == id && probe.member == member)
        {
            // The version is taken from the second, confirming reply.
            connection = ConnectLocked (id, member, message.GetFirmwareVersion());
        }
        else
        {
            // Another input or another model answered. The reply is dropped and the probe goes on
            // waiting for the first one until its window ends.
            return;
        }
    }

    if (confirmOn != nullptr)
    {
        // Sent outside the lock on the shared copy, which keeps the port open even if a tick
        // replaces the probe meanwhile.
        confirmOn->SendMessageNow (VexelIdentity::BuildRequest());
        return;
    }
    if (update)
    {
        Broadcast (VXDHWManagerListener::updateModeAnswered, 0, 0, nullptr);
        std::shared_ptr<VXDHWUpdater> running;
        std::shared_ptr<MidiOutputPort> output;
        {
            const std::lock_guard<std::mutex> guard (stateLock);
            running = updater;
            output = controllerOutput;
        }
        // An update that was waiting for the controller to restart goes on over the newly paired
        // output. Without an update, the broadcast above is all that happens.
        if (running != nullptr && output != nullptr)
            running->Resume (output);
        return;
    }
    Broadcast (connection.event, 0, (int) connection.version, nullptr);
}

// The caller holds stateLock, so other threads see the whole change at once. The event is returned
// instead of broadcast here, because listeners are called without the lock.
VXDHWManager::Connection VXDHWManager::ConnectLocked (int inputId, VexelIdentity::Member member, uint32_t version)
{
    Connection connection;
    controllerInputId = inputId;
    // Stays empty if the input is no longer among the opened ones.
    controllerInputName.clear();
    for (const auto& input : openedInputs)
        if (input->id == inputId)
            controllerInputName = input->name;
    connected = true;
    // Stopped with the state changed, so no one sees a connection with a search still running.
    timers.StopTimer (searchTimer);
    // The probed output is the paired one: it becomes the controller's.
    controllerOutput = std::move (probeOutput);
    controllerOutputName = controllerOutput != nullptr ? controllerOutput->GetName() : juce::String();
    probe = Probe();

    if (member == VexelIdentity::Member::updateMode)
    {
        // The loader gets no new message sender, and firmwareVersion keeps its former value. The
        // event stays at ignored; the caller broadcasts updateModeAnswered instead.
        updateMode = true;
        return connection;
    }
    // Replacing the pointer does not disturb a thread still sending through the old sender, which
    // holds its own share.
    if (member == VexelIdentity::Member::small)
        sender = std::make_shared<VexelMiniMessageSender> (*this);
    else
        sender = std::make_shared<VexelHWMessageSender> (*this);
    // Takes the lowest byte first: 0x04030201 becomes { 1, 2, 3, 4 }, which PackVersion turns
    // back.
    for (int i = 0; i < 4; ++i)
        firmwareVersion[(size_t) i] = (uint8_t) (version >> (8 * i));
    updateMode = false;
    // The other inputs are closed later from the timer. This code runs inside an input's delivery
    // with stateLock held, and releasing an input waits for deliveries to end.
    timers.StartTimer (closeInputsTimer, closeInputsDelayMs);
    connection.event = profile.EventFor (member);
    connection.version = version;
    return connection;
}

void VXDHWManager::HandleControllerMessage (const VXDHWMidiMessage& message)
{
    if (message.isSysEx())
    {
        if (message.IsVexelFrame())
        {
            HandleControllerFrame (message);
            return;
        }
        int parameter = 0, index = 0, value = 0;
        if (profile.readsSettingsReplies && message.IsSetReply() && message.GetParameterReply (parameter, index, value))
        {
            // Of the setting replies only the knob curve is passed on to the processor; the others
            // end here without an event.
            if (parameter == VexelMiniSysex::globalParameter && index == VexelMiniSysex::knobCurveGlobal)
                PostHeldSetting (value);
            return;
        }
        // The small controller switching to its MIDI controller mode leaves the link.
        if (message.IsIdentityReplyA())
            MarkLeft();
        return;
    }
    // Listeners get number and value as plain integers and the message for the rest, such as
    // telling note-on from note-off. Channel pressure and other kinds match no branch and are
    // dropped.
    if (message.isController())
        Broadcast (VXDHWManagerListener::controlChange, message.getControllerNumber(), message.getControllerValue(), &message);
    else if (message.isNoteOnOrOff())
        Broadcast (VXDHWManagerListener::note, message.getNoteNumber(), message.getVelocity(), &message);
    else if (message.isAftertouch())
        Broadcast (VXDHWManagerListener::aftertouch, message.getNoteNumber(), message.getAfterTouchValue(), &message);
}

void VXDHWManager::HandleControllerFrame (const VXDHWMidiMessage& message)
{
    const int command = message.GetFrameCommand();
    if (command == leaveCommand)
    {
        MarkLeft();
    }
    else if (command == noticeCommand)
    {
        Broadcast (VXDHWManagerListener::controllerNotice, 0, 0, &message);
    }
    else if (message.IsCalibrationNotice())
    {
        Broadcast (VXDHWManagerListener::calibrationNotice, 0, 0, &message);
    }
    else if (command == heldSettingReadCommand)
    {
        uint8_t payload[VexelFrame::maxPayload];
        int length = 0;
        // The byte is read as signed, so 0xFF arrives as -1. A payload that fails to unpack or is
        // empty gives no event.
        if (message.UnpackFramePayload (payload, VexelFrame::maxPayload, length) == 0 && length >= 1)
            Broadcast (VXDHWManagerListener::commandReply, heldSettingReadCommand, (int) (int8_t) payload[0], nullptr);
    }
    else if (command == firmwareReplyCommand)
    {
        std::shared_ptr<VXDHWUpdater> running;
        {
            const std::lock_guard<std::mutex> guard (stateLock);
            // The copy keeps the updater alive through HandleReply, even if RunUpdate drops its
            // own reference at the same time.
            running = updater;
        }
        if (running != nullptr)
            running->HandleReply (message);
    }
    else if (command == templateReplyCommand)
    {
        // Only a running template transfer (the configuration program's) takes it.
        if (const auto running = GetRunningTemplateSender())
            running->HandleReply (message);
    }
    // Other commands mean nothing to the link.
}

void VXDHWManager::MarkLeft()
{
    const std::lock_guard<std::mutex> guard (stateLock);
    // Closes the gate at once and keeps Disconnect from sending a leave frame back. The output
    // itself is given up when leaveTimer expires, 1000 ms later.
    left = true;
    timers.StartTimer (leaveTimer, leaveDelayMs);
}

void VXDHWManager::PostHeldSetting (int value)
{
    // Under the lock, so SetProcessor never returns while the old one is in use.
    const std::lock_guard<std::mutex> guard (stateLock);
    // The processor is called with stateLock held, so it must not call back into a method of this
    // class that takes the lock.
    if (processor != nullptr)
        processor->PostControllerEvent (ControllerEvent::absoluteInteger, ParameterIds::controllerHeldSetting, value,
                                        ControllerEvent::flagGui);
}

//==============================================================================
void VXDHWManager::LinkTimerExpired (int id)
{
    // Timers repeat until stopped, which the search relies on. The others are meant to fire once,
    // so each is stopped before its work begins.
    switch (id)
    {
        case searchTimer:
            SearchTick();
            break;
        case leaveTimer:
            timers.StopTimer (leaveTimer);
            // Comes before the broadcast, so listeners told that the controller left find the link
            // already closed.
            Disconnect (false, false);
            Broadcast (VXDHWManagerListener::controllerLeft, 0, 0, nullptr);
            break;
        case bindTimer:
            timers.StopTimer (bindTimer);
            Disconnect (false, true);
            break;
        case closeInputsTimer:
            timers.StopTimer (closeInputsTimer);
            CloseOtherInputs();
            break;
        case updateSearchTimer:
            timers.StopTimer (updateSearchTimer);
            StartSearch (false);
            break;
        default:
            break;
    }
}

void VXDHWManager::Disconnect (bool sendLeave, bool searchAgain)
{
    std::shared_ptr<MidiOutputPort> output;
    bool tellController = false;
    {
        const std::lock_guard<std::mutex> guard (stateLock);
        output = std::move (controllerOutput);
        // Worked out before left is cleared below. A controller that announced its own leaving is
        // not told again.
        tellController = sendLeave && output != nullptr && ! left;
        controllerInputName.clear();
        // The output name, the sender and the firmware version keep their last values, so they do
        // not tell whether a controller is connected.
        controllerInputId = -1;
        left = false;
        connected = false;
    }
    if (tellController)
    {
        VexelFrame::Buffer frame;
        // Goes straight to the port: controllerOutput is already empty, so SendFrame would refuse
        // it.
        if (VexelFrame::Build (leaveCommand, nullptr, 0, true, frame))
            output->SendMessageNow (frame.ToMessage());
    }
    // A send in progress on the feedback thread still holds the output; it goes with that send.
    output.reset();
    CloseOtherInputs();
    if (searchAgain)
    {
        // A controller restarting into its loader needs a moment before it answers.
        if (IsUpdateRunning())
            timers.StartTimer (updateSearchTimer, updateSearchDelayMs);
        else
            StartSearch (false);
    }
}

//==============================================================================
bool VXDHWManager::SendFrame (const juce::MidiMessage& message)
{
    // fetch_add returns the old count, so the 16th, 32nd and 48th messages wait; refused messages
    // count too. The pause comes before the lock, so no other thread is held up and the state is
    // tested after the wait.
    if ((gateCounter.fetch_add (1) + 1) % (uint32_t) gateBurst == 0)
        timers.Pause (gatePauseMs);
    std::shared_ptr<MidiOutputPort> output;
    {
        const std::lock_guard<std::mutex> guard (stateLock);
        // A running update closes the gate too, so lights and screen text cannot mix with the
        // transfer.
        if (left || controllerOutput == nullptr || updater != nullptr)
            return false;
        output = controllerOutput;
    }
    // True means the message was handed to the port, not that the controller received it.
    output->SendMessageNow (message);
    return true;
}

std::shared_ptr<VXDHWManager::VXDHWMessageSender> VXDHWManager::GetMessageSender() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return sender;
}

bool VXDHWManager::SetScreenText (const juce::String& text, bool secondLine)
{
    auto lineSender = GetMessageSender();
    // A sender outlives its connection, so having one is not enough and the output is tested as
    // well.
    if (lineSender == nullptr || ! IsControllerOutputOpen())
        return false;
    return lineSender->SetScreenText (text, secondLine ? VXDHWMessageSender::secondLineCommand : VXDHWMessageSender::firstLineCommand);
}

bool VXDHWManager::SetScreenLines (const juce::String& first, const juce::String& second)
{
    auto lineSender = GetMessageSender();
    if (lineSender == nullptr || ! IsControllerOutputOpen())
        return false;
    const bool firstSent = lineSender->SetScreenText (first, VXDHWMessageSender::firstLineCommand);
    // The second line is sent even when the first failed; the result is true only if both went
    // out.
    const bool secondSent = lineSender->SetScreenText (second, VXDHWMessageSender::secondLineCommand);
    return firstSent && secondSent;
}

bool VXDHWManager::SetLed (int code, bool on)
{
    auto lightSender = GetMessageSender();
    return lightSender != nullptr && lightSender->SetLed (code, on);
}

bool VXDHWManager::SendCommand (int command, const uint8_t* payload, int length)
{
    auto commandSender = GetMessageSender();
    return commandSender != nullptr && commandSender->SendCommand (command, payload, length);
}

//==============================================================================
void VXDHWManager::SetProcessor (VXDHWClient* newProcessor)
{
    const std::lock_guard<std::mutex> guard (stateLock);
    processor = newProcessor;
}

void VXDHWManager::ForgetProcessor (VXDHWClient* gone)
{
    const std::lock_guard<std::mutex> guard (stateLock);
    // An instance that goes away after another was bound must not clear the newer binding.
    if (processor == gone)
        processor = nullptr;
}

float VXDHWManager::ReadProcessorParameter (int id, float fallback) const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    // Read under the lock, so SetProcessor and ForgetProcessor cannot return while the old
    // instance is in use. GetParameter must not call back into methods that take stateLock.
    return processor != nullptr ? processor->GetParameter (id) : fallback;
}

bool VXDHWManager::IsConnected() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return connected;
}

bool VXDHWManager::IsControllerOutputOpen() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return controllerOutput != nullptr;
}

bool VXDHWManager::HasControllerLeft() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return left;
}

bool VXDHWManager::IsUpdateMode() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return updateMode;
}

uint32_t VXDHWManager::GetFirmwareVersion() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return PackVersion (firmwareVersion);
}

int VXDHWManager::GetControllerInputId() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return controllerInputId;
}

juce::String VXDHWManager::GetControllerInputName() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return controllerInputName;
}

juce::String VXDHWManager::GetControllerOutputName() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return controllerOutputName;
}

void VXDHWManager::SetNothingFound (bool value)
{
    const std::lock_guard<std::mutex> guard (stateLock);
    nothingFound = value;
}

bool VXDHWManager::GetNothingFound() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return nothingFound;
}

int VXDHWManager::GetLateReplyCount() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return lateReplies;
}

} // namespace NORVELL_VEXEL

namespace NORVELL_VEXEL
{
//==============================================================================
// Firmware update.

bool VXDHWManager::IsUpdateRunning() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    // Set from the start of RunUpdate until the transfer returns, also while the controller
    // restarts and the link is down.
    return updater != nullptr;
}

std::shared_ptr<VXDHWUpdater> VXDHWManager::GetRunningUpdater() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return updater;
}

bool VXDHWManager::ConfirmUpdate (const juce::File& file, bool window)
{
    juce::String text ("Current version: ");
    {
        const std::lock_guard<std::mutex> guard (stateLock);
        for (size_t i = 0; i < firmwareVersion.size(); ++i)
            text << (i > 0 ? "." : "") << (int) firmwareVersion[i];
    }
    text << "\nUpdate version: " << file.getFileNameWithoutExtension().substring (7);

    platform::MessageBoxRequest ask;
    ask.icon = juce::MessageBoxIconType::QuestionIcon;
    ask.title = "Update Vexel Controller";
    ask.message = text;
    ask.buttons = { { "OK", 1 }, { "Cancel", 0 } };
    // Any answer but OK ends here, before the file is read.
    if (platform::DialogService::Get().ShowMessageBox (ask) != 1)
        return false;

    // The whole file is checked before a byte goes out: a header line that
    // ends, then a firmware part that is neither empty nor oversized.
    juce::MemoryBlock content;
    const bool readable = platform::RegularFileInputStream::ReadWhole (file, (size_t) maxUpdateFileBytes, content) && content.getSize() > 0;
    const auto* bytes = static_cast<const char*> (content.getData());
    const size_t headerLength = strlen (updateHeader);
    size_t lineEnd = 0;
    // The order matters: the size is tested before memcmp, so a short or unread file is never
    // compared past its end.
    bool good = readable && content.getSize() > headerLength && memcmp (bytes, updateHeader, headerLength) == 0;
    if (good)
    {
        while (lineEnd < content.getSize() && bytes[lineEnd] != '\n')
            ++lineEnd;
        // With ten header characters, a line feed and five firmware bytes, the size is 16 and
        // lineEnd is 10, so 11 < 16 holds. Without a line feed lineEnd equals the size and the
        // test fails.
        good = lineEnd + 1 < content.getSize(); // a line feed, then at least one firmware byte
    }
    if (! good)
    {
        platform::MessageBoxRequest error;
        error.icon = juce::MessageBoxIconType::WarningIcon;
        error.title = "Error";
        error.message = "The update file is corrupted, please reinstall Vexel then retry the update";
        error.buttons = { { "OK", 1 } };
        platform::DialogService::Get().ShowMessageBox (error);
        return false;
    }
    // The stream reads content in place without copying, so the block must live until RunUpdate
    // returns.
    juce::MemoryInputStream firmware (bytes + lineEnd + 1, content.getSize() - lineEnd - 1, false);
    return RunUpdate (firmware, window);
}

juce::File VXDHWManager::FindUpdateFile (const juce::File& folder)
{
    static constexpr const char* prefix = "Vexel_V1.1.2.";
    juce::File best;
    int bestBuild = -1;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.vxu"))
    {
        const juce::String name = file.getFileNameWithoutExtension();
        if (! name.startsWith (prefix))
            continue;
        const juce::String rest = name.substring ((int) strlen (prefix));
        // At most nine digits, so the largest build, 999999999, still fits an int.
        if (rest.isEmpty() || ! rest.containsOnly ("0123456789") || rest.length() > 9)
            continue;
        const int build = rest.getIntValue();
        // Compared as numbers, so build 10 beats build 9. Of two names with the same number, such
        // as 7 and 07, the first one found stays.
        if (build > bestBuild)
        {
            bestBuild = build;
            best = file;
        }
    }
    return best;
}

bool VXDHWManager::SendFirmwareUpdateFromFolder (const juce::File& folder, bool window)
{
    juce::File file = FindUpdateFile (folder);
    // FindUpdateFile returns an empty File when nothing matches, which leads to the chooser. A
    // chosen file need not follow the naming pattern, but its content is checked in the same way.
    if (! file.existsAsFile())
    {
        platform::FileChooserRequest choose;
        choose.title = "Select a file";
        choose.patterns = "*.vxu";
        choose.initialLocation = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
        const auto chosen = platform::DialogService::Get().ChooseFile (choose);
        if (! chosen.has_value())
            return false;
        file = *chosen;
    }
    return ConfirmUpdate (file, window);
}

bool VXDHWManager::RunUpdate (juce::InputStream& firmware, bool window)
{
    std::shared_ptr<VXDHWUpdater> running;
    std::shared_ptr<MidiOutputPort> output;
    bool resume = false;
    {
        const std::lock_guard<std::mutex> guard (stateLock);
        // Tested and set under one hold of the lock, so two callers cannot both start a transfer.
        if (controllerOutput == nullptr || updater != nullptr)
            return false;
        running = std::make_shared<VXDHWUpdater> (*this);
        updater = running;
        output = controllerOutput;
        // Tells the updater whether the controller is already in its loader and need not be sent
        // there first.
        resume = updateMode;
    }
    // Runs without the lock, because replies, the search and Resume need it to reach the updater
    // during the transfer.
    const bool done = running->Start (output, firmware, resume, window);
    {
        const std::lock_guard<std::mutex> guard (stateLock);
        // Opens the gate again. The local pointer keeps the updater alive for HasFailed below.
        updater.reset();
    }

    platform::MessageBoxRequest report;
    report.buttons = { { "OK", 1 } };
    if (done)
    {
        report.icon = juce::MessageBoxIconType::InfoIcon;
        report.title = "Update success!!";
        report.message = "Please reboot Vexel Controller then press Ok";
        platform::DialogService::Get().ShowMessageBox (report);
    }
    else if (running->HasFailed())
    {
        // Never reported as done: the controller refused the firmware.
        report.icon = juce::MessageBoxIconType::WarningIcon;
        report.title = "Error";
        report.message = "The controller refused the update. Please reboot Vexel Controller then retry the update";
        platform::DialogService::Get().ShowMessageBox (report);
    }
    // A transfer that stopped without a refusal shows no box; the caller learns of it from the
    // false result.
    return done;
}

} // namespace NORVELL_VEXEL
