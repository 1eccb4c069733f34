/*
 * Carries MIDI messages between outputs, attached devices and inputs by port name, passing each
 * delivery to a worker thread. A program's message goes through RouteFromProgram, which records it
 * and queues it for the inputs of that name or for the device; a device's answer returns through
 * SendFromDevice to the same inputs. The bus lock guards the ports and the opened inputs and
 * outputs, while a separate idle lock guards the count of unfinished tasks that WaitUntilIdle
 * watches. Workers are joined without the bus lock held, because a running delivery may need it.
 */
#include "LoopbackMidiBus.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <thread>

namespace NORVELL_VEXEL
{
/** One delivery thread: runs its tasks in order, one at a time. */
class LoopbackMidiBus::Worker
{
public:
    explicit Worker (LoopbackMidiBus& owner) : bus (owner), thread ([this] { Run(); }) {}

    ~Worker()
    {
        jassert (! OnThread()); // a delivery never closes its own port
        int discarded = 0;
        {
            const std::lock_guard<std::mutex> guard (lock);
            // Set under the lock so the worker cannot miss it between testing its wait condition
            // and going to sleep.
            stopping = true;
            // These tasks were counted when queued. With two left over, TaskEnded (2) settles
            // them; otherwise WaitUntilIdle would never return.
            discarded = (int) tasks.size();
            tasks.clear();
        }
        wake.notify_one();
        thread.join();
        if (discarded > 0)
            bus.TaskEnded (discarded);
    }

    void Push (std::function<void()> task)
    {
        // Counted before the worker can take the task, so its TaskEnded cannot come first and push
        // the count below zero.
        bus.TaskQueued();
        {
            const std::lock_guard<std::mutex> guard (lock);
            tasks.push_back (std::move (task));
        }
        wake.notify_one();
    }

    bool OnThread() const noexcept { return std::this_thread::get_id() == thread.get_id(); }

    /** Returns when the task that is running, if any, has ended. */
    void WaitForRunningTask()
    {
        // The worker holds `running` during a task, so taking it here waits for that task. On the
        // worker's own thread it would be locking a mutex it already holds.
        if (! OnThread())
        {
            const std::lock_guard<std::mutex> waitForTask (running);
        }
    }

private:
    void Run()
    {
        for (;;)
        {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> guard (lock);
                wake.wait (guard, [this] { return stopping || ! tasks.empty(); });
                if (stopping)
                    return;
                task = std::move (tasks.front());
                tasks.pop_front();
            }
            {
                // The queue lock is free by now, so the task itself and other threads can go on
                // pushing.
                const std::lock_guard<std::mutex> guard (running);
                task();
            }
            // Comes after the task, so whatever it sent is already counted. A device message
            // answered to one input takes the count through 1, 2, 1, 0, reaching zero only at the
            // end.
            bus.TaskEnded();
        }
    }

    LoopbackMidiBus& bus;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool stopping = false;
    std::mutex running;
    // Declared last: Run starts at once and uses the members above.
    std::thread thread;
};

struct LoopbackMidiBus::Port
{
    juce::String name;
    LoopbackMidiDevice* device = nullptr;
    std::unique_ptr<Worker> deviceWorker;
    std::vector<juce::MidiMessage> sent;
};

class LoopbackMidiBus::InputPort final : public MidiInputPort
{
public:
    InputPort (LoopbackMidiBus& owner, const juce::String& portName, MidiInputReceiver& target)
        : bus (owner), name (portName), receiver (target), worker (owner)
    {
    }

    ~InputPort() override
    {
        // Once Forget returns, the bus queues nothing more here. Stop then waits for a running
        // delivery, and destroying the worker discards what is left.
        bus.Forget (this);
        Stop();
    }

    juce::String GetName() const override { return name; }
    void Start() override { started.store (true); }
    void Stop() override
    {
        started.store (false);
        worker.WaitForRunningTask();
    }

    void Queue (const juce::MidiMessage& message)
    {
        // The flag is read when the task runs, not when it is queued: a message queued before
        // Start is still delivered if Start comes before its turn.
        worker.Push ([this, message] {
            if (started.load())
                receiver.HandleIncomingMidi (this, message);
        });
    }

    void QueuePartial (std::vector<juce::uint8> bytes)
    {
        // The task owns the bytes, so the sender's buffer need not outlive the call.
        worker.Push ([this, bytes = std::move (bytes)] {
            if (started.load())
                receiver.HandlePartialSysex (this, bytes.data(), (int) bytes.size());
        });
    }

private:
    LoopbackMidiBus& bus;
    const juce::String name;
    MidiInputReceiver& receiver;
    std::atomic<bool> started { false };
    // Declared last so that it is destroyed, and its thread joined, before the members its tasks
    // use.
    Worker worker;
};

class LoopbackMidiBus::OutputPort final : public MidiOutputPort
{
public:
    OutputPort (LoopbackMidiBus& owner, const juce::String& portName) : bus (owner), name (portName)
    {
        const std::lock_guard<std::mutex> guard (bus.lock);
        ++bus.openOutputs;
    }

    ~OutputPort() override
    {
        const std::lock_guard<std::mutex> guard (bus.lock);
        --bus.openOutputs;
    }

    juce::String GetName() const override { return name; }
    void SendMessageNow (const juce::MidiMessage& message) override { bus.RouteFromProgram (name, message); }

private:
    LoopbackMidiBus& bus;
    const juce::String name;
};

//==============================================================================
LoopbackMidiBus::LoopbackMidiBus() = default;

LoopbackMidiBus::~LoopbackMidiBus()
{
    // Emptied here rather than by member destruction, which would destroy the idle lock and
    // counter before the ports, whose workers still report to them. The swap lets the workers be
    // joined without the bus lock.
    std::vector<std::unique_ptr<Port>> unplugged;
    {
        const std::lock_guard<std::mutex> guard (lock);
        jassert (openInputs.empty() && openOutputs == 0); // ports must not outlive their bus
        unplugged.swap (ports);
    }
    unplugged.clear();
}

void LoopbackMidiBus::AddLoopbackPort (const juce::String& name)
{
    auto port = std::make_unique<Port>();
    port->name = name;
    const std::lock_guard<std::mutex> guard (lock);
    ports.push_back (std::move (port));
}

void LoopbackMidiBus::AttachDevice (const juce::String& name, LoopbackMidiDevice& device)
{
    auto port = std::make_unique<Port>();
    port->name = name;
    port->device = &device;
    port->deviceWorker = std::make_unique<Worker> (*this);
    const std::lock_guard<std::mutex> guard (lock);
    ports.push_back (std::move (port));
}

void LoopbackMidiBus::RemovePort (const juce::String& name)
{
    std::unique_ptr<Port> unplugged;
    {
        const std::lock_guard<std::mutex> guard (lock);
        // Only the first port of that name goes; a later one of the same name is then the one
        // FindLocked returns.
        for (auto it = ports.begin(); it != ports.end(); ++it)
            if ((*it)->name == name)
            {
                unplugged = std::move (*it);
                ports.erase (it);
                break;
            }
    }
    // Outside the lock: the device's running delivery may be sending.
    unplugged.reset();
}

// The caller holds the bus lock, and the pointer is good only while it does, since RemovePort may
// destroy the port afterwards. Null when no port has the name.
LoopbackMidiBus::Port* LoopbackMidiBus::FindLocked (const juce::String& name) const
{
    for (const auto& port : ports)
        if (port->name == name)
            return port.get();
    return nullptr;
}

void LoopbackMidiBus::RouteFromProgram (const juce::String& name, const juce::MidiMessage& message)
{
    const std::lock_guard<std::mutex> guard (lock);
    Port* port = FindLocked (name);
    if (port == nullptr)
        return; // unplugged: the message goes nowhere
    port->sent.push_back (message);
    if (port->device == nullptr)
    {
        DeliverLocked (name, message);
        return;
    }
    LoopbackMidiDevice* device = port->device;
    // Pushed under the bus lock, so RemovePort cannot destroy the worker between lookup and push.
    // The device handles the message later on its own thread, where it may call back into the bus.
    port->deviceWorker->Push ([device, message] { device->HandleMessageFromProgram (message); });
}

// Needs the bus lock, which holds an input's destructor back in Forget while its pointer is in use
// here.
void LoopbackMidiBus::DeliverLocked (const juce::String& name, const juce::MidiMessage& message)
{
    for (auto* input : openInputs)
        if (input->GetName() == name)
            input->Queue (message);
}

void LoopbackMidiBus::SendFromDevice (const juce::String& name, const juce::MidiMessage& message)
{
    const std::lock_guard<std::mutex> guard (lock);
    if (FindLocked (name) != nullptr)
        DeliverLocked (name, message);
}

void LoopbackMidiBus::SendPartialSysexFromDevice (const juce::String& name, const juce::uint8* data, int size)
{
    if (data == nullptr || size <= 0)
        return;
    const std::lock_guard<std::mutex> guard (lock);
    if (FindLocked (name) == nullptr)
        return;
    for (auto* input : openInputs)
        if (input->GetName() == name)
            input->QueuePartial (std::vector<juce::uint8> (data, data + size));
}

void LoopbackMidiBus::WaitUntilIdle()
{
    // A delivery calling this would wait for itself, as its own task is still counted.
    std::unique_lock<std::mutex> guard (idleLock);
    idle.wait (guard, [this] { return pendingTasks == 0; });
}

void LoopbackMidiBus::TaskQueued()
{
    const std::lock_guard<std::mutex> guard (idleLock);
    ++pendingTasks;
}

void LoopbackMidiBus::TaskEnded (int count)
{
    bool nowIdle = false;
    {
        const std::lock_guard<std::mutex> guard (idleLock);
        pendingTasks -= count;
        nowIdle = pendingTasks == 0;
    }
    if (nowIdle)
        idle.notify_all();
}

std::vector<juce::MidiMessage> LoopbackMidiBus::GetSentMessages (const juce::String& name) const
{
    const std::lock_guard<std::mutex> guard (lock);
    const Port* port = FindLocked (name);
    return port != nullptr ? port->sent : std::vector<juce::MidiMessage>();
}

int LoopbackMidiBus::GetOpenInputCount() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return (int) openInputs.size();
}

int LoopbackMidiBus::GetOpenOutputCount() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return openOutputs;
}

juce::StringArray LoopbackMidiBus::GetInputNames()
{
    return GetOutputNames(); // every port is a pair
}

juce::StringArray LoopbackMidiBus::GetOutputNames()
{
    const std::lock_guard<std::mutex> guard (lock);
    juce::StringArray names;
    for (const auto& port : ports)
        names.add (port->name);
    return names;
}

std::unique_ptr<MidiInputPort> LoopbackMidiBus::OpenInput (const juce::String& name, MidiInputReceiver& receiver)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (FindLocked (name) == nullptr)
            return nullptr;
    }
    auto input = std::make_unique<InputPort> (*this, name, receiver);
    // Registered only when fully built, since another thread may queue to it as soon as the lock
    // is released.
    const std::lock_guard<std::mutex> guard (lock);
    openInputs.push_back (input.get());
    return input;
}

std::unique_ptr<MidiOutputPort> LoopbackMidiBus::OpenOutput (int index)
{
    // The name is copied out and the lock released first, because OutputPort's constructor takes
    // the same non-recursive lock.
    juce::String name;
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (index < 0 || index >= (int) ports.size())
            return nullptr;
        name = ports[(size_t) index]->name;
    }
    return std::make_unique<OutputPort> (*this, name);
}

void LoopbackMidiBus::Forget (InputPort* input)
{
    const std::lock_guard<std::mutex> guard (lock);
    openInputs.erase (std::remove (openInputs.begin(), openInputs.end(), input), openInputs.end());
}

} // namespace NORVELL_VEXEL
