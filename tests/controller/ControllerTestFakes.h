/*
 * Stands in for a plug-in instance in controller tests, with no audio engine behind it. Calls
 * coming from the controller side are appended to lists in the order they arrive, and a test reads
 * those lists afterwards. Queries are answered from public maps and flags that the test fills in
 * beforehand. Nothing is locked, so calls and checks belong on one thread.
 */
#pragma once

#include "controller/ControllerEvent.h"
#include "controller/VXDHWClient.h"
#include "VXD/parameters/ParameterReaderInterface.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace vexel_test
{
/** A plug-in instance as the controller link sees it: parameter values, the
    controller events it was given, the lights and the texts it shows. */
class FakeLinkClient : public NORVELL_VEXEL::VXDHWClient, public NORVELL_VEXEL::ParameterReaderInterface
{
public:
    // Stores the value as well as the call, so a later GetParameter returns what was set.
    void SetParameterWithFlags (int id, float value, const NORVELL_VEXEL::ParameterSetFlags& flags) override
    {
        values[id] = value;
        setCalls.push_back ({ id, value, flags });
    }
    void HandleControlEvent (int id, int status, int data1, int data2, int32_t time, int32_t offset, int source) override
    {
        controlEvents.push_back ({ id, status, data1, data2, time, offset, source });
    }
    // An id that was never set reads as 0. Checking count first keeps the lookup from adding an
    // entry to the map.
    float GetParameter (int id) override { return values.count (id) != 0 ? values[id] : 0.0f; }
    juce::String GetParameterName (int id) override { return GetParameterNameText (id); }

    // Accepts every event, so a full event queue can't be simulated here.
    bool PostControllerEvent (int kind, int target, int value, int flags) override
    {
        events.push_back ({ kind, target, value, flags });
        return true;
    }
    // The last flag is not recorded, so tests can't check it.
    void SetControllerLed (int code, int state, bool mirror, bool) override { lights.push_back ({ code, state, mirror }); }
    juce::String GetParameterNameText (int id) override { return names.count (id) != 0 ? names[id] : juce::String(); }
    // Gives two decimals: 0.5 becomes "0.50".
    juce::String GetParameterValueText (int id) override { return juce::String (GetParameter (id), 2); }
    void SetClockOutputFlag (bool on) override { clockFlag = on; }
    bool GetClockOutputFlag() const override { return clockFlag; }
    bool IsExportRunning() const noexcept override { return exportRunning; }
    NORVELL_VEXEL::VXDPatternRecallInfoReader* GetPatternEditor() noexcept override { return patternEditor; }
    int GetCurrentPatternLength() noexcept override { return patternLength; }
    bool IsLaneAutomated (int track, int lane) noexcept override { return automatedLanes.count ({ track, lane }) != 0; }
    int GetEffectKnobCount (int kind) noexcept override { return effectKnobs.count (kind) != 0 ? (int) effectKnobs[kind].size() : 0; }
    bool IsEffectKnobAssignable (int kind, int knob) noexcept override
    {
        // An unknown kind or a knob outside the list is not assignable; the range test must come
        // before the indexing.
        return effectKnobs.count (kind) != 0 && knob >= 0 && knob < (int) effectKnobs[kind].size() && effectKnobs[kind][(size_t) knob];
    }

    struct SetCall { int id; float value; NORVELL_VEXEL::ParameterSetFlags flags; };
    struct Control { int id, status, data1, data2; int32_t time, offset; int source; };
    struct Light { int code, state; bool mirror; };

    std::map<int, float> values;
    std::map<int, juce::String> names;
    std::vector<SetCall> setCalls;
    std::vector<Control> controlEvents;
    std::vector<NORVELL_VEXEL::ControllerEvent> events;
    std::vector<Light> lights;
    bool clockFlag = false;
    bool exportRunning = false;
    NORVELL_VEXEL::VXDPatternRecallInfoReader* patternEditor = nullptr;
    int patternLength = 16;
    std::set<std::pair<int, int>> automatedLanes;
    std::map<int, std::vector<bool>> effectKnobs; // per effect kind: whether each main-page knob may be assigned
};

} // namespace vexel_test
