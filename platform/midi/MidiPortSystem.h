#pragma once

#include "MidiInputPort.h"
#include "MidiInputReceiver.h"
#include "MidiOutputPort.h"

#include <memory>

namespace NORVELL_VEXEL
{
/** The MIDI ports of the machine as the program sees them: the names of the
    inputs and outputs, in the system's order, and opening them. The
    toolkit's devices are one implementation (ToolkitMidiPortSystem), the
    in-process LoopbackMidiBus the other; every user of MIDI ports takes one
    of these, by default the process's (GetDefault). */
class MidiPortSystem
{
public:
    virtual ~MidiPortSystem() = default;

    virtual juce::StringArray GetInputNames() = 0;
    virtual juce::StringArray GetOutputNames() = 0;

    /** The first input of that name, delivering to `receiver` once started;
        null when there is none or it does not open. */
    virtual std::unique_ptr<MidiInputPort> OpenInput (const juce::String& name, MidiInputReceiver& receiver) = 0;
    /** The output at `index` of GetOutputNames(); null when out of range or it does not open. */
    virtual std::unique_ptr<MidiOutputPort> OpenOutput (int index) = 0;
    /** The first output of that name (exact comparison); null when none opens. */
    std::unique_ptr<MidiOutputPort> OpenOutput (const juce::String& name);

    /** The ports of the process: the ones set last, or the toolkit's devices. */
    static MidiPortSystem& GetDefault();
    /** Puts `ports` in use for the process (not owned); null puts the toolkit's back. */
    static void SetDefault (MidiPortSystem* ports) noexcept;
};

/** Puts a port system in use for its lifetime and the previous one back after. */
class ScopedMidiPortSystem
{
public:
    explicit ScopedMidiPortSystem (MidiPortSystem& ports);
    ~ScopedMidiPortSystem();

    ScopedMidiPortSystem (const ScopedMidiPortSystem&) = delete;
    ScopedMidiPortSystem& operator= (const ScopedMidiPortSystem&) = delete;

private:
    MidiPortSystem* previous;
};

} // namespace NORVELL_VEXEL
