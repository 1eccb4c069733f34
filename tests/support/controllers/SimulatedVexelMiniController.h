#pragma once

#include "SimulatedController.h"

#include <map>
#include <utility>

namespace vexel_test
{
/** The small controller on the loopback bus: lights are notes on channel 1
    (velocity 64), settings are read and written with the short settings
    messages. A request is answered, and a set is confirmed, with a set
    message carrying the stored value; reset and store are counted. */
class SimulatedVexelMiniController final : public SimulatedController
{
public:
    struct Light
    {
        int note = 0;
        bool on = false;
        int velocity = 0;
        int channel = 0;
    };

    SimulatedVexelMiniController (NORVELL_VEXEL::LoopbackMidiBus& bus, const juce::String& portName,
                                  Member member = Member::small, Version version = { 2, 0, 1, 0 });
    ~SimulatedVexelMiniController() override;

    std::vector<Light> GetLightLog() const;
    int GetSetting (int parameter, int index) const;
    void SetSetting (int parameter, int index, int value);
    int GetRequestCount() const;
    int GetResetCount() const;
    int GetStoreCount() const;
    std::vector<juce::MidiMessage> GetOtherMessages() const;

    /** A setting changed on the controller itself, reported as it reports one. */
    void ReportSetting (int parameter, int index, int value);

private:
    void HandleModelMessage (const juce::MidiMessage& message) override;

    std::vector<Light> lightLog;
    std::map<std::pair<int, int>, int> settings;
    std::vector<juce::MidiMessage> others;
    int requests = 0, resets = 0, stores = 0;
};

} // namespace vexel_test
