#pragma once

#include "LoopbackMidiDevice.h"
#include "MidiPortSystem.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace NORVELL_VEXEL
{
/** MIDI ports inside the process, for a machine without MIDI devices and for
    tests. Each port is a pair: an output and an input of one name, listed in
    the order they were added. A loopback pair gives back on its input what is
    sent to its output; a device pair hands what is sent to its output to an
    attached LoopbackMidiDevice and delivers what the device sends on its
    input. As with real devices, every opened input delivers on a thread of
    its own and every device receives on a thread of its own; WaitUntilIdle
    lets a test wait until everything sent has arrived, answers included.

    The bus must outlive the ports opened on it. */
class LoopbackMidiBus final : public MidiPortSystem
{
public:
    LoopbackMidiBus();
    ~LoopbackMidiBus() override;

    LoopbackMidiBus (const LoopbackMidiBus&) = delete;
    LoopbackMidiBus& operator= (const LoopbackMidiBus&) = delete;

    void AddLoopbackPort (const juce::String& name);
    /** `device` (not owned) stays attached until RemovePort. */
    void AttachDevice (const juce::String& name, LoopbackMidiDevice& device);
    /** Unplugs the pair: opened ports of that name carry nothing more. Returns
        when the device's delivery in progress, if any, has ended. */
    void RemovePort (const juce::String& name);

    /** What a device sends: delivered to every started input of that name. */
    void SendFromDevice (const juce::String& name, const juce::MidiMessage& message);
    void SendPartialSysexFromDevice (const juce::String& name, const juce::uint8* data, int size);

    /** Returns when every message sent so far has been delivered, and the
        messages those deliveries sent too. Not from a delivery thread. */
    void WaitUntilIdle();

    /** Every message programs sent to that output, in order. */
    std::vector<juce::MidiMessage> GetSentMessages (const juce::String& name) const;
    int GetOpenInputCount() const;
    int GetOpenOutputCount() const;

    juce::StringArray GetInputNames() override;
    juce::StringArray GetOutputNames() override;
    std::unique_ptr<MidiInputPort> OpenInput (const juce::String& name, MidiInputReceiver& receiver) override;
    std::unique_ptr<MidiOutputPort> OpenOutput (int index) override;
    using MidiPortSystem::OpenOutput;

private:
    class Worker;
    class InputPort;
    class OutputPort;
    struct Port;

    void RouteFromProgram (const juce::String& name, const juce::MidiMessage& message);
    void DeliverLocked (const juce::String& name, const juce::MidiMessage& message);
    Port* FindLocked (const juce::String& name) const;
    void Forget (InputPort* input);
    void TaskQueued();
    void TaskEnded (int count = 1);

    mutable std::mutex lock;
    std::vector<std::unique_ptr<Port>> ports;
    std::vector<InputPort*> openInputs;
    int openOutputs = 0;

    std::mutex idleLock;
    std::condition_variable idle;
    int pendingTasks = 0;
};

} // namespace NORVELL_VEXEL
