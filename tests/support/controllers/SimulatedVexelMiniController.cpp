/*
 * Simulates a controller driven by notes and short settings messages: notes are logged as lights,
 * settings messages are acted on, and what fits neither is kept in others. HandleModelMessage
 * checks the size before it reads each byte, then reads or writes the settings map, keyed by
 * parameter and index, and answers with the stored value. Tests reach the same map through
 * SetSetting, which sends nothing, or ReportSetting, which also tells the program.
 */
#include "SimulatedVexelMiniController.h"

#include "controller/VXDHWMidiMessage.h"
#include "controller/VexelMiniSysex.h"

using namespace NORVELL_VEXEL;

namespace vexel_test
{
SimulatedVexelMiniController::SimulatedVexelMiniController (LoopbackMidiBus& bus, const juce::String& name, Member member,
                                                            Version version)
    : SimulatedController (bus, name, member, version)
{
}

SimulatedVexelMiniController::~SimulatedVexelMiniController()
{
    Unplug();
}

void SimulatedVexelMiniController::HandleModelMessage (const juce::MidiMessage& message)
{
    if (message.isNoteOnOrOff())
    {
        // A note-on with velocity 0 is logged as off, because isNoteOn() returns false for it.
        lightLog.push_back ({ message.getNoteNumber(), message.isNoteOn(), (int) message.getVelocity(), message.getChannel() });
        return;
    }
    const VXDHWMidiMessage sysex (message);
    if (! sysex.IsSettingsMessage())
    {
        others.push_back (message);
        return;
    }
    const auto* body = sysex.GetBody();
    const int size = sysex.GetBodySize();
    // A body too short to hold an operation gives -1, which matches no operation, so the message
    // ends up in others.
    const int operation = size > VexelMiniSysex::operationIndex ? body[VexelMiniSysex::operationIndex] : -1;
    if (operation == VexelMiniSysex::reset)
    {
        ++resets;
        return;
    }
    if (operation == VexelMiniSysex::store)
    {
        ++stores;
        return;
    }
    // Reset and store are counted before this test because they need no parameter or item; a
    // request or a set must carry both.
    if (size <= VexelMiniSysex::itemIndex || (operation != VexelMiniSysex::request && operation != VexelMiniSysex::set))
    {
        others.push_back (message);
        return;
    }
    const int parameter = body[VexelMiniSysex::parameterIndex];
    const int index = body[VexelMiniSysex::itemIndex];
    if (operation == VexelMiniSysex::set)
    {
        if (size <= VexelMiniSysex::valueIndex)
        {
            others.push_back (message);
            return;
        }
        settings[{ parameter, index }] = body[VexelMiniSysex::valueIndex];
    }
    else
    {
        ++requests;
    }
    // Requests and sets share this answer. The map's operator[] creates a missing entry as 0, so a
    // request for a setting not yet stored is answered with 0, just as GetSetting reports it.
    ReplyLocked (VexelMiniSysex::BuildSet (parameter, index, settings[{ parameter, index }]));
}

void SimulatedVexelMiniController::ReportSetting (int parameter, int index, int value)
{
    {
        // Stored before it is sent, so a request that follows the report reads the new value. The
        // block ends first because Send takes the same lock.
        const std::lock_guard<std::mutex> guard (lock);
        settings[{ parameter, index }] = value;
    }
    Send (VexelMiniSysex::BuildSet (parameter, index, value));
}

std::vector<SimulatedVexelMiniController::Light> SimulatedVexelMiniController::GetLightLog() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return lightLog;
}

int SimulatedVexelMiniController::GetSetting (int parameter, int index) const
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto found = settings.find ({ parameter, index });
    return found != settings.end() ? found->second : 0;
}

void SimulatedVexelMiniController::SetSetting (int parameter, int index, int value)
{
    const std::lock_guard<std::mutex> guard (lock);
    settings[{ parameter, index }] = value;
}

int SimulatedVexelMiniController::GetRequestCount() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return requests;
}

int SimulatedVexelMiniController::GetResetCount() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return resets;
}

int SimulatedVexelMiniController::GetStoreCount() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return stores;
}

std::vector<juce::MidiMessage> SimulatedVexelMiniController::GetOtherMessages() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return others;
}

} // namespace vexel_test
