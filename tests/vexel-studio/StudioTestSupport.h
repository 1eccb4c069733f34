#pragma once

#include "controller/VXDHWManager.h"
#include "controller/VXDMidiInputs.h"
#include "platform/midi/LoopbackMidiBus.h"
#include "tests/support/controllers/ManualHWLinkTimers.h"
#include "tests/support/controllers/SimulatedVexelController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace studio_test
{
/** Delivers every message posted to the message thread so far: a marker is
    posted after them and the loop runs until it arrives. */
inline void PumpMessages()
{
    auto arrived = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([arrived] { arrived->store (true); });
    for (int i = 0; i < 2000 && ! arrived->load(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

/** The simulated full-size controller in MIDI controller mode on a loopback
    bus, with the link's time in the test's hands. */
struct SimulatedRig
{
    SimulatedRig() { timers.SetSettle ([this] { bus.WaitUntilIdle(); }); }

    /** Runs the search until it ends (found or not). */
    void Search (NORVELL_VEXEL::VXDHWManager& manager)
    {
        bus.WaitUntilIdle();
        for (int step = 0; step < 100 && manager.IsSearching(); ++step)
            timers.Advance (NORVELL_VEXEL::VXDHWManager::searchTickMs);
        bus.WaitUntilIdle();
    }

    NORVELL_VEXEL::LoopbackMidiBus bus;
    NORVELL_VEXEL::VXDMidiInputs hub { bus };
    vexel_test::ManualHWLinkTimers timers;
    std::unique_ptr<vexel_test::SimulatedVexelController> controller = std::make_unique<vexel_test::SimulatedVexelController> (
        bus, "Vexel", NORVELL_VEXEL::VexelIdentity::Member::fullSizeMidiMode, vexel_test::SimulatedController::Version { 1, 1, 2, 0 });
};

} // namespace studio_test
