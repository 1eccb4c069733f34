#pragma once

#include "GUIControlListener.h"

#include "controller/VXDHWInterface.h"
#include "controller/VXDHWManager.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace NORVELL_STUDIO
{
/** The program's end of the controller link: it owns the one link manager,
    starts the search for the controller, and turns what the controller
    reports (a knob turned, a pad hit, a key pressed on the unit) into control
    selections. The link calls on the MIDI input thread, where the mapper
    only notes a number and posts the selection; the listener hears it on the
    message thread. */
class MidiControlHWMapper : public NORVELL_VEXEL::VXDHWManagerListener,
                            public NORVELL_VEXEL::VXDHWInterface,
                            private juce::MessageListener
{
public:
    // The controller's notes and controllers the mapping reads.
    static constexpr int touchStripFirst = 64;
    static constexpr int touchStripSecond = 65;
    static constexpr int padNotes = 8;
    static constexpr int noKnob = -1;

    /** Makes the manager on `hub` (timers as the manager takes them), turns
        the internal port fallback off for the process, registers `alsoListening`
        (when given) and then starts a search, so no one who needs the
        connection's event can miss it. */
    MidiControlHWMapper (GUIControlListener& listener, NORVELL_VEXEL::VXDMidiInputs& hub,
                         NORVELL_VEXEL::VXDHWLinkTimers* timers = nullptr,
                         NORVELL_VEXEL::VXDHWManagerListener* alsoListening = nullptr);
    ~MidiControlHWMapper() override;

    NORVELL_VEXEL::VXDHWManager& GetManager() noexcept { return *manager; }
    bool IsConnected() const noexcept { return connected.load(); }

    void HandleHardwareEvent (int event, int a, int b, const NORVELL_VEXEL::VXDHWMidiMessage* message) override;

    void SetLed (int code, bool on) override;
    void ShowText (const juce::String& line1, const juce::String& line2);

private:
    struct Selection;
    void Post (int kind, int index);
    void handleMessage (const juce::Message& message) override;

    GUIControlListener& listener;
    std::unique_ptr<NORVELL_VEXEL::VXDHWManager> manager;
    std::atomic<int> lastKnob { 0 };
    std::atomic<bool> connected { false };
};

} // namespace NORVELL_STUDIO
