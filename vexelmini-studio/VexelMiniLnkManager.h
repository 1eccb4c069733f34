#pragma once

#include "AsyncLnkListener.h"
#include "VexelMiniSettings.h"

#include "platform/midi/MidiPortSystem.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace NORVELL_MINI
{
/** The program's own link to the small controller: it finds the controller
    with the Universal Identity Request (three passes over the outputs, one
    probe at least 200 ms after the other), keeps its input and output open,
    sends the short settings messages (request, set, reset, store), keeps
    the settings model up to date from the replies, and hands its events to
    the message thread through its AsyncLnkListener wrappers.

    Threads: the message thread searches, sends and reads; the MIDI input
    thread connects and writes the replies into the model. The model has its
    own lock, the ports theirs. A reply is taken only from the input of the
    probed output's pair: another device's identity reply, or a late answer
    from a port already passed, connects nothing. */
class VexelMiniLnkManager : public NORVELL_VEXEL::MidiInputReceiver, private juce::Timer
{
public:
    using Clock = std::function<juce::uint32()>;

    static constexpr int searchPasses = 3;
    static constexpr int tickPeriodMs = 100;
    static constexpr juce::uint32 probeSpacingMs = 200;
    static constexpr juce::uint32 firstProbeDelayMs = 500;
    /** A port of this exact name is opened but never probed. */
    static constexpr const char* silentPortName = "LoopBe Internal MIDI";
    static constexpr const char* unknownSource = "unknown";

    /** `clock` gives the millisecond counter (the toolkit's by default). */
    explicit VexelMiniLnkManager (NORVELL_VEXEL::MidiPortSystem& ports = NORVELL_VEXEL::MidiPortSystem::GetDefault(),
                                  Clock clock = {});
    ~VexelMiniLnkManager() override;

    void StartSearch();
    /** Searches again unless connected. */
    void Connect();
    bool IsConnected() const noexcept { return connected.load(); }
    bool IsSearching() const { return isTimerRunning(); }
    /** One tick of the search (the timer's every 100 ms). */
    void TickSearch();

    bool SetParameter (int parameter, int index, int value);
    bool RequestParameter (int parameter, int index);
    bool SetItemParameters (int item, int mode, int chan, int num, int minLsb, int maxMsb, int modeOption);
    bool RequestItem (int item);
    /** Both globals, then every configurable item's six values: 374 sets. */
    bool SendAllSettings();
    bool RequestAllSettings();
    bool Reset();
    bool Store();

    void AddListener (LnkManagerListener* listener);
    /** Every wrapper delivers what waits (their timers do it every 200 ms). */
    void DeliverEvents();

    // The settings model.
    void SetDefaults() { settings.SetDefaults(); }
    int GetItemValue (int parameter, int item) const { return settings.GetItemValue (parameter, item); }
    int GetGlobal (int number) const { return settings.GetGlobal (number); }
    VexelMiniSettings& GetSettings() noexcept { return settings; }
    juce::Result WriteSettingsFile (const juce::File& file);
    /** A damaged file is refused whole and the model kept as it was. */
    juce::Result ReadSettingsFile (const juce::File& file);

    juce::String GetInputName() const;
    juce::String GetOutputName() const;

    void HandleIncomingMidi (NORVELL_VEXEL::MidiInputPort* source, const juce::MidiMessage& message) override;

private:
    void timerCallback() override { TickSearch(); }

    void OpenAllInputs();
    void ProbeOutput (int index);
    void ConnectToPorts (const juce::String& inputName, const juce::String& outputName);
    void CloseOtherInputs();
    void HandleIncomingMessage (const juce::MidiMessage& message);
    void Broadcast (int event, int a, int b, int c);
    bool Send (const juce::MidiMessage& message);
    juce::uint32 Now() const { return clock ? clock() : juce::Time::getMillisecondCounter(); }

    NORVELL_VEXEL::MidiPortSystem& ports;
    const Clock clock;

    std::vector<std::unique_ptr<NORVELL_VEXEL::MidiInputPort>> inputs; // message thread only
    int passesLeft = 0;
    mutable std::mutex listenersLock;
    std::vector<std::unique_ptr<AsyncLnkListener>> listeners;
    std::atomic<int> probeIndex { 0 };
    int outputCount = 0;
    std::atomic<bool> connected { false };
    juce::uint32 lastMark = 0;

    // The ports the two threads share: the probe and the connected output and the names.
    mutable std::mutex portLock;
    std::unique_ptr<NORVELL_VEXEL::MidiOutputPort> probeOutput;
    juce::String probedName;
    std::unique_ptr<NORVELL_VEXEL::MidiOutputPort> connectedOutput;
    juce::String inputName, outputName;

    VexelMiniSettings settings;
};

} // namespace NORVELL_MINI
