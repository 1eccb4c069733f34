/*
 * Finds the controller among the MIDI ports, keeps the link to it and carries settings both ways.
 * A search opens the inputs, sends an identity request to one output after another on a timer, and
 * accepts an output when the input of the same name answers. Once connected, set replies update
 * the settings model and go out as events, while outgoing messages use the connected output.
 * portLock guards the outputs and port names, and listenersLock guards the listener list. Neither
 * mutex is recursive, so a method that locks must not be called with that lock held.
 */
#include "VexelMiniLnkManager.h"

#include "VexelMiniItems.h"
#include "VexelMiniSettingsFile.h"

#include "controller/VXDHWMidiMessage.h"
#include "controller/VexelIdentity.h"
#include "controller/VexelMiniSysex.h"

namespace NORVELL_MINI
{
using NORVELL_VEXEL::VexelMiniSysex;
using NORVELL_VEXEL::VXDHWMidiMessage;

namespace
{
/** The event a set reply of `parameter` raises, -1 for none. */
int EventOfParameter (int parameter)
{
    // A parameter that yields -1 may still have been stored in the model; only the notice is left
    // out.
    switch (parameter)
    {
        case VexelMiniSettings::mode: return LnkManagerListener::modeArrived;
        case VexelMiniSettings::chan: return LnkManagerListener::channelArrived;
        case VexelMiniSettings::num: return LnkManagerListener::numberArrived;
        case 16: return LnkManagerListener::parameter16;
        case VexelMiniSysex::globalParameter: return LnkManagerListener::globalArrived;
        default: return -1;
    }
}
} // namespace

VexelMiniLnkManager::VexelMiniLnkManager (NORVELL_VEXEL::MidiPortSystem& portSystem, Clock clockToUse)
    : ports (portSystem), clock (std::move (clockToUse))
{
}

VexelMiniLnkManager::~VexelMiniLnkManager()
{
    // The timer goes first, since a tick could still open or replace ports during the teardown.
    stopTimer();
    // Inputs first: once they are gone no delivery can reach the outputs or the wrappers.
    inputs.clear();
    // Locked only after the inputs are gone, because a callback still under way may need this lock
    // to finish.
    const std::lock_guard<std::mutex> guard (portLock);
    probeOutput.reset();
    connectedOutput.reset();
}

// Starts a fresh search, or does nothing while one is running. With no outputs it returns before
// the timer starts, so no event follows.
void VexelMiniLnkManager::StartSearch()
{
    if (isTimerRunning())
        return;
    // The inputs must be listening before the first request goes out, or the answer could be
    // missed.
    OpenAllInputs();
    outputCount = ports.GetOutputNames().size();
    connected = false;
    probeIndex = 0;
    passesLeft = searchPasses;
    if (outputCount == 0)
        return;
    ProbeOutput (0);
    // Puts the mark ahead of the clock, so the second probe waits for firstProbeDelayMs plus
    // probeSpacingMs rather than the spacing alone.
    lastMark = Now() + firstProbeDelayMs;
    startTimer (tickPeriodMs);
}

void VexelMiniLnkManager::Connect()
{
    if (! connected)
        StartSearch();
}

// Takes one search step each time the spacing has passed. With three outputs, StartSearch() probes
// 0 and the next steps probe 1 and 2; the step after that ends the pass and begins again at 0 if
// passes are left. A connection made in between is noticed at the next step, which then does the
// closing work here instead of inside the MIDI callback.
void VexelMiniLnkManager::TickSearch()
{
    // The unsigned difference survives a wrap of the clock: a mark of 0xfffffff0 and a time of
    // 0x10 are 32 ms apart.
    const juce::uint32 now = Now();
    // Signed, so a mark set ahead of the clock (the first one) counts as not yet passed.
    if ((int32_t) (now - lastMark) <= (int32_t) probeSpacingMs)
        return;
    lastMark = now;
    if (! connected)
    {
        const int next = probeIndex + 1;
        probeIndex = next;
        if (next < outputCount)
        {
            ProbeOutput (next);
            return;
        }
    }
    --passesLeft;
    if (! connected && passesLeft > 0)
    {
        probeIndex = 0;
        ProbeOutput (0);
        return;
    }
    stopTimer();
    {
        // The probe output is dropped whether or not the search succeeded; a connection has its
        // own output.
        const std::lock_guard<std::mutex> guard (portLock);
        probeOutput.reset();
        probedName = {};
    }
    CloseOtherInputs();
    if (! connected)
        Broadcast (LnkManagerListener::nothingFound, 0, 0, 0);
}

void VexelMiniLnkManager::OpenAllInputs()
{
    for (const auto& name : ports.GetInputNames())
    {
        // Lets a repeated search keep the inputs it already has. The comparison is by name, so of
        // two inputs with equal names one is opened.
        const bool alreadyOpen = std::any_of (inputs.begin(), inputs.end(), [&name] (const auto& input) { return input->GetName() == name; });
        if (alreadyOpen)
            continue;
        if (auto input = ports.OpenInput (name, *this))
        {
            input->Start();
            inputs.push_back (std::move (input));
        }
    }
}

// Replaces the previous probe output and remembers its name, which HandleIncomingMidi() compares
// with the source of a reply. The index has to mean the same port in the name list and in
// OpenOutput().
void VexelMiniLnkManager::ProbeOutput (int index)
{
    const juce::StringArray names = ports.GetOutputNames();
    // Opened before the lock is taken, so a slow port does not hold up callbacks waiting for it.
    auto output = ports.OpenOutput (index);
    const std::lock_guard<std::mutex> guard (portLock);
    probeOutput = std::move (output);
    // A port that fails to open leaves the name empty, and an empty name matches no reply.
    probedName = probeOutput != nullptr ? names[index] : juce::String();
    if (probeOutput != nullptr && probedName != silentPortName)
        probeOutput->SendMessageNow (NORVELL_VEXEL::VexelIdentity::BuildRequest());
}

void VexelMiniLnkManager::ConnectToPorts (const juce::String& newInputName, const juce::String& newOutputName)
{
    {
        const std::lock_guard<std::mutex> guard (portLock);
        inputName = newInputName;
        outputName = newOutputName;
        // Releases the old output before opening the new one, so a reconnect to the same port does
        // not hold two connected outputs on it.
        connectedOutput.reset();
        connectedOutput = ports.OpenOutput (newOutputName);
    }
    connected = true;
    // Sent after portLock is released, so this path does not hold both locks at once.
    Broadcast (LnkManagerListener::connected, 0, 0, 0);
}

void VexelMiniLnkManager::CloseOtherInputs()
{
    // The name is empty if no connection was ever made, and then the inputs with a name are all
    // closed. After an earlier connection it still holds that input's name.
    const juce::String keep = GetInputName();
    inputs.erase (std::remove_if (inputs.begin(), inputs.end(), [&keep] (const auto& input) { return input->GetName() != keep; }),
                  inputs.end());
}

// Has two phases: before a connection only an identity reply counts, and afterwards only messages
// from the connected input are passed on.
void VexelMiniLnkManager::HandleIncomingMidi (NORVELL_VEXEL::MidiInputPort* source, const juce::MidiMessage& message)
{
    const juce::String sourceName = source != nullptr ? source->GetName() : juce::String (unknownSource);
    if (! connected)
    {
        if (! message.isSysEx() || ! VXDHWMidiMessage (message).IsIdentityReplyA())
            return;
        // Copied out in its own block because ConnectToPorts() locks portLock again, which would
        // deadlock if it were still held here.
        juce::String probed;
        {
            const std::lock_guard<std::mutex> guard (portLock);
            probed = probedName;
        }
        // Only the probed output's own input answers for it.
        if (probed.isNotEmpty() && sourceName == probed)
            ConnectToPorts (sourceName, probed);
        return;
    }
    if (sourceName != GetInputName())
        return;
    HandleIncomingMessage (message);
}

void VexelMiniLnkManager::HandleIncomingMessage (const juce::MidiMessage& message)
{
    if (! message.isSysEx())
        return;
    const VXDHWMidiMessage sysex (message);
    if (sysex.IsSettingsMessage())
    {
        int parameter = 0, index = 0, value = 0;
        if (! sysex.IsSetReply() || ! sysex.GetParameterReply (parameter, index, value))
            return;
        // Stored before the broadcast, so a listener that reads the model on the event finds the
        // new value.
        if (VexelMiniSettings::IsItemParameter (parameter))
            settings.SetItemValue (parameter, index, value);
        else if (parameter == VexelMiniSysex::globalParameter)
            settings.SetGlobal (index, value);
        const int event = EventOfParameter (parameter);
        if (event >= 0)
            Broadcast (event, index, value, 0);
        return;
    }
    // The controller announcing itself again (a mode change): the pair stays the same.
    if (sysex.IsIdentityReplyA())
        ConnectToPorts (GetInputName(), GetInputName());
}

// Hands the event to the wrappers under the lock; what they keep waiting is passed on by
// DeliverEvents().
void VexelMiniLnkManager::Broadcast (int event, int a, int b, int c)
{
    const std::lock_guard<std::mutex> guard (listenersLock);
    for (const auto& listener : listeners)
        listener->OnLnkManagerEvent (event, a, b, c);
}

void VexelMiniLnkManager::AddListener (LnkManagerListener* listener)
{
    if (listener == nullptr)
        return;
    // There is no check for duplicates: a listener added twice gets two wrappers and so hears each
    // event twice.
    auto wrapper = std::make_unique<AsyncLnkListener> (*listener);
    const std::lock_guard<std::mutex> guard (listenersLock);
    listeners.push_back (std::move (wrapper));
}

void VexelMiniLnkManager::DeliverEvents()
{
    // Delivery runs on a copy of the pointers, outside the lock, so a listener may call
    // AddListener() or cause a broadcast without a deadlock. The pointers stay valid if the list
    // grows, since that moves the owning pointers and not the wrappers.
    std::vector<AsyncLnkListener*> wrappers;
    {
        const std::lock_guard<std::mutex> guard (listenersLock);
        for (const auto& listener : listeners)
            wrappers.push_back (listener.get());
    }
    for (auto* wrapper : wrappers)
        wrapper->DeliverWaiting();
}

// False means there is no connected output. True means the message was handed to the port, not
// that the controller accepted it.
bool VexelMiniLnkManager::Send (const juce::MidiMessage& message)
{
    const std::lock_guard<std::mutex> guard (portLock);
    if (connectedOutput == nullptr)
        return false;
    connectedOutput->SendMessageNow (message);
    return true;
}

// Sends without changing the model; the value is stored when a set reply for it arrives.
bool VexelMiniLnkManager::SetParameter (int parameter, int index, int value)
{
    return Send (VexelMiniSysex::BuildSet (parameter, index, value));
}

bool VexelMiniLnkManager::RequestParameter (int parameter, int index)
{
    return Send (VexelMiniSysex::BuildRequest (parameter, index));
}

bool VexelMiniLnkManager::SetItemParameters (int item, int mode, int chan, int num, int minLsb, int maxMsb, int modeOption)
{
    SetParameter (VexelMiniSettings::mode, item, mode);
    SetParameter (VexelMiniSettings::chan, item, chan);
    SetParameter (VexelMiniSettings::num, item, num);
    SetParameter (VexelMiniSettings::minLsb, item, minLsb);
    SetParameter (VexelMiniSettings::maxMsb, item, maxMsb);
    // The result covers this last send alone.
    return SetParameter (VexelMiniSettings::modeOption, item, modeOption);
}

bool VexelMiniLnkManager::RequestItem (int item)
{
    // Asks for the six parameters one by one and gives up at the first send that fails.
    static constexpr int order[] = { VexelMiniSettings::num,    VexelMiniSettings::chan,   VexelMiniSettings::mode,
                                     VexelMiniSettings::minLsb, VexelMiniSettings::maxMsb, VexelMiniSettings::modeOption };
    for (const int parameter : order)
        if (! RequestParameter (parameter, item))
            return false;
    return true;
}

bool VexelMiniLnkManager::SendAllSettings()
{
    SetParameter (VexelMiniSysex::globalParameter, VexelMiniSettings::padVelocityCurve, settings.TakeGlobal (VexelMiniSettings::padVelocityCurve));
    SetParameter (VexelMiniSysex::globalParameter, VexelMiniSettings::knobAccelerationCurve,
                  settings.TakeGlobal (VexelMiniSettings::knobAccelerationCurve));
    // Both globals and six messages for each of the 62 configurable items make 2 + 62 * 6 = 374
    // messages.
    for (int item = 0; item < VexelMiniItems::itemCount; ++item)
    {
        if (! VexelMiniItems::IsConfigurableItem (item))
            continue;
        const auto take = [this, item] (int parameter) { return settings.TakeItemValue (parameter, item); };
        SetItemParameters (item, take (VexelMiniSettings::mode), take (VexelMiniSettings::chan), take (VexelMiniSettings::num),
                           take (VexelMiniSettings::minLsb), take (VexelMiniSettings::maxMsb), take (VexelMiniSettings::modeOption));
    }
    return true;
}

bool VexelMiniLnkManager::RequestAllSettings()
{
    RequestParameter (VexelMiniSysex::globalParameter, VexelMiniSettings::padVelocityCurve);
    RequestParameter (VexelMiniSysex::globalParameter, VexelMiniSettings::knobAccelerationCurve);
    // The answers arrive later through HandleIncomingMessage(), so a true result does not mean the
    // model is already up to date.
    for (int item = 0; item < VexelMiniItems::itemCount; ++item)
        if (VexelMiniItems::IsConfigurableItem (item) && ! RequestItem (item))
            return false;
    return true;
}

bool VexelMiniLnkManager::Reset()
{
    return Send (VexelMiniSysex::BuildReset());
}

bool VexelMiniLnkManager::Store()
{
    return Send (VexelMiniSysex::BuildStore());
}

juce::Result VexelMiniLnkManager::WriteSettingsFile (const juce::File& file)
{
    // Both results are ignored, so these calls can matter only through what they leave in the
    // model; they have to stay ahead of GetContents().
    settings.TakeGlobal (VexelMiniSettings::padVelocityCurve);
    settings.TakeGlobal (VexelMiniSettings::knobAccelerationCurve);
    return VexelMiniSettingsFile::Write (settings.GetContents(), file);
}

juce::Result VexelMiniLnkManager::ReadSettingsFile (const juce::File& file)
{
    // Read into a separate object, so a failed read leaves the model as it was. A good one is
    // merged into the model, but sending it to the controller takes a separate SendAllSettings().
    VexelMiniSettings::Contents contents;
    const juce::Result read = VexelMiniSettingsFile::Read (file, contents);
    if (read.wasOk())
        settings.Merge (contents);
    return read;
}

juce::String VexelMiniLnkManager::GetInputName() const
{
    // Locks portLock itself, so callers inside this class must have released it first.
    const std::lock_guard<std::mutex> guard (portLock);
    return inputName;
}

juce::String VexelMiniLnkManager::GetOutputName() const
{
    const std::lock_guard<std::mutex> guard (portLock);
    return outputName;
}

} // namespace NORVELL_MINI
