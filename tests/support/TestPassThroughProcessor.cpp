/*
 * Implements a small processor whose output can be worked out by hand, and records what the host
 * does to it. processBlock first notes the block and the play position, then reads the incoming
 * MIDI, then settles the outgoing MIDI, and last writes the audio. Parameters, counters and the
 * queued output count are atomics shared between the audio thread and the tests, the play position
 * sits behind a spin lock, and note-ons leave through a message queue that PopTestEvent drains.
 */
#include "TestPassThroughProcessor.h"

#include <cstring>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace vexel_test
{
namespace
{
int liveInstances = 0;
constexpr uint32_t stateMagic = 0x50545856; // "VXTP"
constexpr const char* parameterNames[] = { "Gain", "Aux Level", "Echo MIDI" };
constexpr float defaultValues[] = { 1.0f, 0.0f, 0.0f };

class TestEditor : public juce::AudioProcessorEditor
{
public:
    explicit TestEditor (juce::AudioProcessor& owner) : juce::AudioProcessorEditor (owner)
    {
        setSize (320, 200);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
};
} // namespace

TestPassThroughProcessor::TestPassThroughProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::discreteChannels (34), true))
{
    for (int i = 0; i < parameterCount; ++i)
        values[i] = defaultValues[i];
    // The number is the count of live instances, so it can repeat: with 1 and 2 alive, destroying
    // 1 makes the next instance 2 again.
    instanceNumber = ++liveInstances;
    audioPathEnabled = instanceNumber <= maxInstancesWithAudio;
}

TestPassThroughProcessor::~TestPassThroughProcessor()
{
    --liveInstances;
}

int TestPassThroughProcessor::GetLiveInstances() noexcept
{
    return liveInstances;
}

void TestPassThroughProcessor::prepareToPlay (double sampleRate, int blockSize)
{
    preparedRate = sampleRate;
    preparedBlockSize = blockSize;
    ++prepareCount;
}

void TestPassThroughProcessor::releaseResources()
{
    ++releaseCount;
}

void TestPassThroughProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto frames = buffer.getNumSamples();
    processCount.fetch_add (1);
    lastBlockFrames = frames;

    if (auto* head = getPlayHead())
        if (auto position = head->getPosition())
        {
            // GetLastPosition copies under the same lock, so a test never reads a half-written
            // position.
            const juce::SpinLock::ScopedLockType lock (positionLock);
            lastPosition = *position;
        }

    int midiCount = 0;
    for (const auto metadata : midi)
    {
        ++midiCount;
        const auto* data = metadata.data;
        const auto status = data[0] & 0xF0;
        // A note-on with velocity 0 means note-off in MIDI, so it makes no event.
        if (status == 0x90 && metadata.numBytes >= 3 && data[2] > 0)
        {
            // Velocity takes the low byte of the last word: velocity 100 at sample 5 gives 100 + 5
            // * 256 = 1380.
            const uint32_t record[4] = { noteOnEvent, data[0], data[1], uint32_t (data[2]) | uint32_t (metadata.samplePosition) << 8 };
            events.Push (record);
        }
        else if (status == 0xB0 && metadata.numBytes >= 3 && data[1] == allocateController)
        {
            // A deliberate fault, so tests can see the allocation counter catch one.
            static char* volatile sink = nullptr;
            // The volatile pointer keeps the compiler from dropping the new and delete pair.
            sink = new char[64];
            delete[] sink;
        }
        else if (status == 0xB0 && metadata.numBytes >= 3 && data[1] == 7)
        {
            // The gain is read once after this loop, so a change applies to the whole block
            // whatever its sample position, and the last one in the block wins.
            const auto gain = float (data[2]) / 127.0f;
            values[gainParameter] = gain;
            sendParamChangeMessageToListeners (gainParameter, gain);
        }
    }
    lastMidiEvents = midiCount;

    // Clearing must come after the loop has read the input and before the queued event is added,
    // so that event goes out even with echo off.
    if (values[echoMidiParameter].load() < 0.5f)
        midi.clear();

    // The exchange takes the count and resets it in one step, so a queued event is sent in one
    // block only.
    if (const auto pending = pendingOutputBytes.exchange (0); pending > 0)
        midi.addEvent (pendingOutput, pending, pendingOutputPosition);

    // Instances past maxInstancesWithAudio leave the buffer as it came, though their MIDI has been
    // handled by now.
    if (! audioPathEnabled)
        return;

    const auto gain = values[gainParameter].load();
    const auto auxLevel = values[auxLevelParameter].load();
    const auto channels = buffer.getNumChannels();
    // Input and output share the buffer, with the inputs in channels 0 and 1. Going downwards
    // overwrites those two last, so every other channel still reads the untouched input. Channel
    // 5, for example, takes input 1 as pair 2, at aux level * 2 / 16.
    for (int c = channels - 1; c >= 0; --c)
    {
        const auto source = c & 1;
        const auto pair = c / 2;
        const auto factor = pair == 0 ? gain : auxLevel * float (pair) / 16.0f;
        auto* out = buffer.getWritePointer (c);
        const auto* in = buffer.getReadPointer (source);
        for (int i = 0; i < frames; ++i)
            out[i] = in[i] * factor;
    }
}

juce::AudioProcessorEditor* TestPassThroughProcessor::createEditor()
{
    return new TestEditor (*this);
}

void TestPassThroughProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    // With false the stream replaces what the block held instead of appending to it.
    juce::MemoryOutputStream stream (destination, false);
    stream.writeInt ((int) stateMagic);
    for (int i = 0; i < parameterCount; ++i)
        stream.writeFloat (values[i].load());
    stream.writeFloat (synchronisationMode.load());
}

void TestPassThroughProcessor::setStateInformation (const void* data, int size)
{
    // The magic, three parameters and the synchronisation mode make 4 + 4 * 4 = 20 bytes. Any
    // other size is ignored and the current values stay.
    constexpr int expected = 4 + 4 * (parameterCount + 1);
    if (data == nullptr || size != expected)
        return;
    juce::MemoryInputStream stream (data, (size_t) size, false);
    if ((uint32_t) stream.readInt() != stateMagic)
        return;
    for (int i = 0; i < parameterCount; ++i)
        values[i] = stream.readFloat();
    synchronisationMode = stream.readFloat();
    // As a plug-in does after loading a state: the host's controls follow.
    for (int i = 0; i < parameterCount; ++i)
        sendParamChangeMessageToListeners (i, values[i].load());
}

const juce::String TestPassThroughProcessor::getParameterName (int index)
{
    return index >= 0 && index < parameterCount ? juce::String (parameterNames[index]) : juce::String();
}

float TestPassThroughProcessor::getParameter (int index)
{
    return index >= 0 && index < parameterCount ? values[index].load() : 0.0f;
}

const juce::String TestPassThroughProcessor::getParameterText (int index)
{
    return juce::String (getParameter (index), 2);
}

void TestPassThroughProcessor::setParameter (int index, float value)
{
    // Stores the value without telling the host; NotifyHost does that separately.
    if (index >= 0 && index < parameterCount)
        values[index] = value;
    else if (index == NORVELL_VEXEL::ParameterIds::syncMode)
        synchronisationMode = value;
}

int TestPassThroughProcessor::PopTestEvent (uint32_t* words, int capacity)
{
    uint32_t record[4];
    // Capacity is tested first, so a call without room doesn't take an event off the queue. With
    // room for one to three words the rest of the record is dropped.
    if (capacity <= 0 || ! events.Pop (record))
        return 0;
    const auto count = capacity < 4 ? capacity : 4;
    std::memcpy (words, record, sizeof (uint32_t) * (size_t) count);
    return count;
}

juce::AudioPlayHead::PositionInfo TestPassThroughProcessor::GetLastPosition() const
{
    const juce::SpinLock::ScopedLockType lock (positionLock);
    return lastPosition;
}

void TestPassThroughProcessor::QueueOutputEvent (const uint8_t* bytes, int count, int position)
{
    const auto n = count < 8 ? count : 8;
    std::memcpy (pendingOutput, bytes, (size_t) n);
    pendingOutputPosition = position;
    // Stored last because processBlock looks at the bytes and position only once it sees a count
    // above zero.
    pendingOutputBytes = n;
}

} // namespace vexel_test
