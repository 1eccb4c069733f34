#pragma once

#include "vexelmini-studio/LnkManagerListener.h"
#include "vexelmini-studio/VexelMiniLnkManager.h"

#include "controller/VXDHWMidiMessage.h"
#include "controller/VexelMiniSysex.h"
#include "platform/midi/LoopbackMidiBus.h"
#include "tests/support/controllers/SimulatedVexelMiniController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <vector>

namespace mini_test
{
using Record = std::array<int, 4>;

/** Every event the link hands to the message thread, in order. */
struct EventLog final : NORVELL_MINI::LnkManagerListener
{
    void OnLnkManagerEvent (int event, int a, int b, int c) override { events.push_back ({ event, a, b, c }); }
    std::vector<Record> events;
};

/** A settings message's (operation, parameter, index, value), -1 where it has none. */
inline std::array<int, 4> Decode (const juce::MidiMessage& message)
{
    const NORVELL_VEXEL::VXDHWMidiMessage sysex (message);
    std::array<int, 4> fields { -1, -1, -1, -1 };
    if (! sysex.IsSettingsMessage())
        return fields;
    const auto* body = sysex.GetBody();
    const int size = sysex.GetBodySize();
    const int at[] = { NORVELL_VEXEL::VexelMiniSysex::operationIndex, NORVELL_VEXEL::VexelMiniSysex::parameterIndex,
                       NORVELL_VEXEL::VexelMiniSysex::itemIndex, NORVELL_VEXEL::VexelMiniSysex::valueIndex };
    for (int i = 0; i < 4; ++i)
        fields[(size_t) i] = size > at[i] ? body[at[i]] : -1;
    return fields;
}

/** Delivers every message posted to the message thread so far. */
inline void PumpMessages()
{
    auto arrived = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([arrived] { arrived->store (true); });
    for (int i = 0; i < 2000 && ! arrived->load(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

/** The small controller in its MIDI mode on a loopback bus, after other
    ports, with the link's clock in the test's hands. */
struct MiniRig
{
    explicit MiniRig (juce::StringArray portsBefore = {}, bool plugController = true)
    {
        for (const auto& name : portsBefore)
            bus.AddLoopbackPort (name);
        if (plugController)
            controller = std::make_unique<vexel_test::SimulatedVexelMiniController> (bus, controllerPort,
                                                                                       vexel_test::SimulatedController::Member::smallMidiMode);
    }

    /** Advances the clock one tick and lets every answer arrive. */
    void Tick()
    {
        now += NORVELL_MINI::VexelMiniLnkManager::tickPeriodMs;
        link.TickSearch();
        bus.WaitUntilIdle();
    }

    /** Runs a search to its end, then delivers the events. */
    void Search()
    {
        link.StartSearch();
        bus.WaitUntilIdle();
        for (int step = 0; step < 400 && link.IsSearching(); ++step)
            Tick();
        link.DeliverEvents();
    }

    std::vector<std::array<int, 4>> SentSettings() const
    {
        std::vector<std::array<int, 4>> sent;
        for (const auto& message : controller->GetReceived())
            if (Decode (message)[0] >= 0)
                sent.push_back (Decode (message));
        return sent;
    }

    static constexpr const char* controllerPort = "VexelMini";
    juce::uint32 now = 10000;
    NORVELL_VEXEL::LoopbackMidiBus bus;
    std::unique_ptr<vexel_test::SimulatedVexelMiniController> controller;
    NORVELL_MINI::VexelMiniLnkManager link { bus, [this] { return now; } };
};

} // namespace mini_test
