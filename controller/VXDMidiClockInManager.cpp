/*
 * Turns the MIDI clock bytes of one chosen input into tempo, position and beat events for the
 * audio thread. HandleInputMessage passes single bytes of that input to HandleRealtimeByte, which
 * measures clock intervals, counts ticks and pushes records into the queue. PopEvent takes them
 * out on the audio thread and keeps its own position and beat state, so apart from the queue the
 * two sides share no timing fields. InputSelected decides which input is listened to.
 */
#include "VXDMidiClockInManager.h"

#include "VXDMidiInputs.h"

#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/ParameterReaderInterface.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
// A double fills two 32-bit words; memcpy moves its bits without alignment or aliasing trouble.
void PutDouble (uint32_t* words, double value) noexcept { std::memcpy (words, &value, sizeof (value)); }
double GetDouble (const uint32_t* words) noexcept
{
    double value;
    std::memcpy (&value, words, sizeof (value));
    return value;
}
} // namespace

VXDMidiClockInManager::VXDMidiClockInManager (VXDMidiInputs* inputHub) : hub (inputHub) {}

VXDMidiClockInManager::~VXDMidiClockInManager()
{
    // Deregisters first, so the hub doesn't keep a pointer to a destroyed listener.
    if (hub != nullptr && inputId != 0)
        hub->RemoveListener (this, inputId);
}

void VXDMidiClockInManager::InputSelected (const juce::String& deviceName)
{
    if (deviceName == inputName)
        return;
    if (hub != nullptr && inputId != 0)
        hub->RemoveListener (this, inputId);
    inputId = 0;
    // The name is cleared before opening and set again only on success, so choosing the same
    // device after a failed open tries again.
    inputName.clear();
    if (deviceName == noClockName || hub == nullptr)
        return;
    const int id = hub->OpenForListener (this, deviceName);
    if (id >= 0)
    {
        inputName = deviceName;
        inputId = id;
    }
}

bool VXDMidiClockInManager::IsInputSelected (const juce::String& deviceName) const
{
    return deviceName == inputName && hub != nullptr && hub->IsOpen (deviceName);
}

//==============================================================================
bool VXDMidiClockInManager::SyncOnStart() const noexcept
{
    auto* source = parameters.load();
    // With no source the answer is true, the same as for any nonzero sync mode.
    return source == nullptr || source->GetParameter (ParameterIds::clockInSyncMode) != 0.0f;
}

void VXDMidiClockInManager::HandleInputMessage (int id, MidiInputPort*, const juce::MidiMessage& message)
{
    if (id != inputId || message.getRawDataSize() != 1)
        return;
    HandleRealtimeByte (message.getRawData()[0], message.getTimeStamp());
}

// Seeds slot 0 from the current tempo (120 gives 60 / (120 * 24) = 0.0208 s) and empties slot 1.
// The first clock afterwards has no predecessor and measures nothing, so the tempo holds; the
// second overwrites the seed, and from then on only measured intervals count.
void VXDMidiClockInManager::ResetTiming() noexcept
{
    lastClockTime = 0.0;
    intervals[0] = 60.0 / (tempo * clocksPerQuarter);
    intervals[1] = 0.0;
    intervalIndex = 1;
}

void VXDMidiClockInManager::QueueEvent (int kind) noexcept
{
    uint32_t record[recordWords] {};
    record[0] = (uint32_t) kind;
    queue.Push (record); // a full queue drops the event
}

// Word 1 holds the tick within the quarter, words 2-3 the interval, 4-5 the position and 6-7 the
// tempo; PopEvent reads the same layout. Tick 25 gives tick 1 and position 25 / 24 = 1.042.
void VXDMidiClockInManager::QueueClock() noexcept
{
    uint32_t record[recordWords] {};
    record[0] = clockEvent;
    record[1] = (uint32_t) (tickCounter % clocksPerQuarter);
    PutDouble (record + 2, lastInterval);
    PutDouble (record + 4, (double) tickCounter / clocksPerQuarter);
    PutDouble (record + 6, tempo);
    queue.Push (record);
}

void VXDMidiClockInManager::HandleRealtimeByte (uint8_t byte, double seconds)
{
    switch (byte)
    {
        case 0xF8:
        {
            auto* source = parameters.load();
            // In a nonzero sync mode, clocks that run on after a stop are neither measured nor
            // counted; in mode 0 they are.
            if ((source == nullptr || source->GetParameter (ParameterIds::clockInSyncMode) != 0.0f) && stopped)
                return;
            if (lastClockTime != 0.0)
                intervals[intervalIndex] = seconds - lastClockTime;
            std::printf ("VXDMidiClockInManager::MT_ProcessMidiClock delta time %fms\n", intervals[intervalIndex] * 1000.0);
            lastClockTime = seconds;
            lastInterval = intervals[intervalIndex];
            intervalIndex = (intervalIndex + 1) % 2;

            double sum = 0.0;
            int count = 0;
            for (double interval : intervals)
                if (interval > 0.0)
                {
                    sum += interval;
                    ++count;
                }
            // Averaging two intervals evens out jitter: 0.02 s and 0.03 s give a mean of 0.025 s,
            // so 60 / (0.025 * 24) = 100. Empty slots are left out of the mean.
            if (count > 0)
                tempo = 60.0 / ((sum / count) * clocksPerQuarter);

            // In mode 0 the first clock stands in for a start byte, once per instance. The nested
            // call zeroes tickCounter and queues the start ahead of this clock, which thus becomes
            // tick 0.
            if (source != nullptr && source->GetParameter (ParameterIds::clockInSyncMode) == 0.0f && startPending)
            {
                startPending = false;
                HandleRealtimeByte (0xFA, seconds);
            }
            // Queued before the counter moves, so the first clock after a start carries tick 0.
            QueueClock();
            ++tickCounter;
            tickTotal.fetch_add (1);
            break;
        }
        case 0xFA:
            tickCounter = 0;
            stopped = false;
            if (SyncOnStart())
                ResetTiming();
            QueueEvent (startEvent);
            break;
        case 0xFB:
            // tickCounter is left alone, so positions go on from where they were, unlike after a
            // start.
            stopped = false;
            if (SyncOnStart())
                ResetTiming();
            QueueEvent (continueEvent);
            break;
        case 0xFC:
            stopped = true;
            QueueEvent (stopEvent);
            break;
        default:
            break;
    }
}

//==============================================================================
bool VXDMidiClockInManager::PopEvent (int& kind, double& positionInQuarters, double& outTempo, bool& beat, bool& first) noexcept
{
    beat = false;
    first = false;
    uint32_t record[recordWords];
    if (! queue.Pop (record))
    {
        kind = noEvent;
        return false;
    }

    switch (record[0])
    {
        case clockEvent:
        {
            const int tick = (int) (record[1] % clocksPerQuarter);
            // A start sets lastTick to 0, so the tick 0 after it would not pass as a new quarter;
            // resyncPending forces that beat.
            const bool boundary = (tick == 0 && tick != lastTick) || resyncPending;
            outTempo = GetDouble (record + 6);
            audioLastInterval = GetDouble (record + 2);
            if (boundary)
            {
                if (firstAfterStart)
                {
                    position = 0.0;
                    first = true;
                    firstAfterStart = false;
                }
                else
                {
                    // Rounds the previous clock's position up to the quarter now reached: after
                    // tick 23, 23 / 24 = 0.958 becomes 1.0.
                    position = std::ceil (position);
                }
                beat = true;
                resyncPending = false;
            }
            else
            {
                // Taken from the sender's count rather than added up here, so a dropped record
                // causes no lasting drift.
                position = GetDouble (record + 4);
            }
            // Every clock moves the last tick on, so the next tick 0 is a new quarter.
            lastTick = tick;
            positionInQuarters = position;
            kind = clockEvent;
            return true;
        }
        case startEvent:
            lastTick = 0;
            position = 0.0;
            resyncPending = true;
            firstAfterStart = true;
            audioStopped = false;
            kind = startEvent;
            return true;
        case stopEvent:
            audioStopped = true;
            kind = stopEvent;
            return true;
        case continueEvent:
            audioStopped = false;
            kind = continueEvent;
            positionInQuarters = position;
            return true;
        default:
            kind = noEvent;
            // Still true, since a record was taken and more may follow.
            return true;
    }
}

// Empties the queue but leaves position, lastTick and the pending flags as they were.
void VXDMidiClockInManager::DiscardEvents() noexcept
{
    uint32_t record[recordWords];
    while (queue.Pop (record)) {}
}

} // namespace NORVELL_VEXEL
