/*
 * Looks up port names in one constexpr table that has a row for each named module kind. An index
 * from kind to row is built at compile time, so a lookup reads the index and then the row without
 * searching. The four public methods share that path: Find gives the row or null, then NameIn or
 * CountOf reads its input or output list. The names are string literals and nothing here changes
 * at run time, so returned pointers stay valid as long as the program runs.
 */
#include "ModulePortNames.h"

#include "VXD/modules/ModuleKind.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace NORVELL_VEXEL
{
namespace
{
namespace K = ModuleKinds;

/** A kind's inputs, then its outputs; each list ends at its first null. */
using PortList = std::array<const char*, ModulePortNames::maxPorts>;

struct KindPorts
{
    int kind;
    PortList inputs;
    PortList outputs;
};

/** The ports of the effects and of every other stereo pair. */
constexpr PortList stereo { "Audio L", "Audio R" };

// The order of the rows is free because BuildRows indexes them by kind. Places a list leaves out
// are null, which is what ends it for CountOf.
constexpr KindPorts table[] {
    { K::keyTrigg, {}, { "TRIG" } },
    { K::keyboard, {}, { "TRIG", "KF 1", "KF 2", "KF 3", "KF 4", "VELOCITY", "TRIG 1", "TRIG 2", "TRIG 3", "TRIG 4" } },
    { K::oscillator, { "FM", "AM", "PWM", "SYNC" }, { "AUDIO", "SYNC" } },
    { K::filter, { "AUDIO", "FM", "RM", "AM" }, { "AUDIO" } },
    { K::dualStereoFilter, { "Audio L1", "Audio R1", "Audio L2", "Audio R2" }, { "Audio L1", "Audio R1", "Audio L2", "Audio R2" } },
    { K::envelope, { "TRIG", "ATT", "DEC", "REL", "SUS", "AM" }, { "OUTPUT", "END" } },
    { K::vca, { "AUDIO", "ENV", "AM", "PAN" }, stereo },
    { K::lfo, { "TRIG", "RATE", "AM", "WIDTH" }, { "OUTPUT" } },
    { K::miniMixer, { "IN 1", "IN 2", "IN 3", "IN 4", "IN 5", "AM" }, { "AUDIO" } },
    { K::reverb2, stereo, stereo },
    { K::ringMod, { "AUDIO", "MOD", "HFO", "DEPTH", "RATE", "AM" }, { "AUDIO" } },
    { K::bodShift, { "AUDIO", "FREQ", "MIX" }, { "UP", "DOWN", "MIX" } },
    { K::bypass, stereo, stereo },
    { K::bitCrusher, stereo, stereo },
    { K::chorus, stereo, stereo },
    { K::delay, stereo, stereo },
    { K::reverb, stereo, stereo },
    { K::plateReverb, stereo, { "Audio" } },
    { K::distortion, stereo, stereo },
    { K::mixer20, stereo, stereo },
    { K::paramEq, stereo, stereo },
    { K::analogDualPhaser, stereo, stereo },
    { K::progInputs, {}, { "AFTERTOUCH", "BEND", "MOD WHEEL", "EXPRESSION" } },
    { K::effect, { "Audio L", "Audio R", "KNOB 1", "KNOB 2", "KNOB 3", "KNOB 4", "KNOB 5", "KNOB 6", "KNOB 7", "KNOB 8" },
      stereo },
    { K::multiModeFilter, stereo, stereo },
    { K::fakeSource, {}, { "Audio 1", "Audio 2", "Audio 3", "Audio 4", "Audio 5", "Audio 6", "Audio 7", "Audio 8" } },
    { K::fakeDestination, { "AUDIO" }, {} },
    { K::compressor, stereo, stereo },
    { K::cvModulator, { "CV", "AM" }, { "OUTPUT" } },
    { K::stereoFilter, { "Audio L", "Audio R", "FM", "RM", "AM" }, stereo },
    { K::sampleOscillator, { "TRIG", "PITCH", "AM", "START" }, stereo },
    { K::karplusStrong, { "TRIG", "PITCH", "DAMP" }, { "AUDIO" } },
    { K::springMass, { "TRIG", "PITCH", "DAMP", "TENSION", "AM" }, { "AUDIO" } },
    { K::beatRepeater, stereo, stereo },
    { K::mdaDegrade, stereo, stereo },
    { K::mdaFlanger, stereo, stereo },
    { K::mdaRoundPanner, stereo, stereo },
    { K::mdaSubBass, stereo, stereo },
    { K::mdaLimiter, stereo, stereo },
    { K::kestrelModularChorus, stereo, stereo },
    { K::mdaDubDelay, stereo, stereo },
    { K::mdaDetune, stereo, stereo },
    { K::mdaLeslie, stereo, stereo },
    { K::vocalFilter, stereo, stereo },
    { K::paramEq10, stereo, stereo },
    { K::samplePlayer, { "TRIG", "PITCH", "AM" }, stereo },
};

// Turns the table into a kind-to-row index. A kind outside 0 to K::count - 1 would make the
// constant evaluation fail, so such a row does not compile. If a kind had two rows, the later one
// would win. A row number must fit int8_t, so the table can have at most 128 rows.
constexpr std::array<int8_t, K::count> BuildRows()
{
    std::array<int8_t, K::count> rows {};
    // Without this fill, kinds that have no row would hold 0 and take the names of the first row.
    rows.fill (-1);
    for (int i = 0; i < (int) std::size (table); ++i)
        rows[(size_t) table[i].kind] = (int8_t) i;
    return rows;
}

constexpr auto rows = BuildRows();

const KindPorts* Find (int kind) noexcept
{
    // IsKnown has to come first, since the kind is used as an array index right after it.
    if (! K::IsKnown (kind) || rows[(size_t) kind] < 0)
        return nullptr;
    return &table[rows[(size_t) kind]];
}

int CountOf (const PortList& list) noexcept
{
    int count = 0;
    // The bound matters for full lists: the inputs of K::effect are ten names, so no null follows
    // them.
    while (count < ModulePortNames::maxPorts && list[count] != nullptr)
        ++count;
    return count;
}

const char* NameIn (const PortList& list, int port) noexcept
{
    // With the stereo list, port 1 gives "Audio R", while port 2 and port -1 give null.
    return port >= 0 && port < CountOf (list) ? list[port] : nullptr;
}
} // namespace

const char* ModulePortNames::GetInput (int kind, int port) noexcept
{
    const KindPorts* ports = Find (kind);
    return ports != nullptr ? NameIn (ports->inputs, port) : nullptr;
}

const char* ModulePortNames::GetOutput (int kind, int port) noexcept
{
    const KindPorts* ports = Find (kind);
    return ports != nullptr ? NameIn (ports->outputs, port) : nullptr;
}

int ModulePortNames::GetInputCount (int kind) noexcept
{
    const KindPorts* ports = Find (kind);
    return ports != nullptr ? CountOf (ports->inputs) : 0;
}

int ModulePortNames::GetOutputCount (int kind) noexcept
{
    const KindPorts* ports = Find (kind);
    return ports != nullptr ? CountOf (ports->outputs) : 0;
}

} // namespace NORVELL_VEXEL
