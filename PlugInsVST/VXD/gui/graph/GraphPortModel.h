#pragma once

#include <span>

namespace NORVELL_VEXEL
{
/** Which pins a module box of each kind has, what each carries and which
    outputs may feed which inputs. Input pin n is input port n; output pin n
    is output port n except on the Keyboard, whose third pin is its port 5:
    every conversion between a pin and a stored port goes through
    PinToPortIndex and PortToPinIndex. */
struct GraphPortModel
{
    /** Kinds of input pins. */
    enum InputPortKind
    {
        inEnvModulation = 0,
        inTrig = 1,
        inAudio = 2,
        inFastModulation = 3,
        inMediumModulation = 4,
        inSlowModulation = 5,
        inSync = 6,
        noInput = 7
    };
    /** Kinds of output pins, numbered as the connection word's signal class. */
    enum PortKind
    {
        outEnvModulation = 0,
        outAudio = 1,
        outMediumModulation = 2,
        outSlowModulation = 3,
        outTrig = 4,
        outSync = 5,
        noOutput = 6
    };

    static int GetInputCount (int moduleKind) noexcept;
    static int GetOutputCount (int moduleKind) noexcept;
    /** The kind of input port `port`; noInput when the kind has no such port. */
    static int GetInputPortKind (int moduleKind, int port) noexcept;
    /** The kind of output pin `pin`; noOutput when there is no such pin. */
    static int GetOutputPinKind (int moduleKind, int pin) noexcept;
    static int PinToPortIndex (int moduleKind, int pin) noexcept;
    static int PortToPinIndex (int moduleKind, int port) noexcept;
    static bool IsPortKindCompatible (int outputKind, int inputKind) noexcept;

    /** Env, fast, medium and slow modulation inputs: what a connection amount means something for. */
    static bool IsModulationInput (int inputKind) noexcept;
    static bool IsModulationOutput (int outputKind) noexcept;
    /** Whether a module window opens for the kind (not the Keyboard nor the SampleOscillator). */
    static bool IsModuleEditable (int moduleKind) noexcept;
    /** The modules the graph shows: instances 0 to 45, never the sample-server settings. */
    static bool IsGraphModule (int instance) noexcept;
    static constexpr int graphInstanceCount = 46;

    GraphPortModel() = delete;
};

} // namespace NORVELL_VEXEL
