/*
 * Answers from one constant table, with a row per module kind, how many pins a kind has and what
 * each of them carries. The count and kind lookups go through Find, and a kind without a row gets
 * zero pins and noInput or noOutput. Pin and port conversion and the matching of output kinds to
 * input kinds are worked out apart from the table. There is no mutable state, so the calls may
 * come in any order.
 */
#include "GraphPortModel.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"

#include <array>
#include <initializer_list>

namespace NORVELL_VEXEL
{
namespace
{
namespace K = ModuleKinds;
using M = GraphPortModel;

struct KindPorts
{
    int kind;
    // Places past inputCount are filled with zero, which equals inEnvModulation, so the count must
    // be checked before an entry is taken. The same holds for outputs, where zero equals
    // outEnvModulation.
    std::array<int, 8> inputs;
    int inputCount;
    std::array<int, 4> outputs; // by pin
    int outputCount;
};

constexpr int A = M::inAudio, T = M::inTrig, F = M::inFastModulation, Me = M::inMediumModulation, S = M::inSlowModulation,
              Sy = M::inSync, E = M::inEnvModulation;
constexpr int oE = M::outEnvModulation, oA = M::outAudio, oS = M::outSlowModulation, oT = M::outTrig, oSy = M::outSync;

constexpr KindPorts table[] = {
    { K::keyboard, {}, 0, { oT, oS, oS }, 3 },
    { K::oscillator, { F, S, S, Sy }, 4, { oA, oSy }, 2 },
    { K::filter, { A, Me, S, S }, 4, { oA }, 1 },
    { K::envelope, { T, S, S, S, S, S }, 6, { oE, oT }, 2 },
    { K::vca, { A, E, S, S }, 4, {}, 0 },
    { K::lfo, { T, S, S, S }, 4, { oS }, 1 },
    { K::miniMixer, { A, A, A, A, A, S }, 6, { oA }, 1 },
    { K::ringMod, { T, A, A }, 3, { oA }, 1 },
    { K::bodShift, { A, S, S }, 3, { oA, oA, oA }, 3 },
    { K::cvModulator, { S, S }, 2, { oS }, 1 },
    { K::stereoFilter, { A, A, Me, S, S }, 5, { oA, oA }, 2 },
    { K::sampleOscillator, { T, F, S, S }, 4, { oA, oA }, 2 },
    { K::karplusStrong, { A, Me, S }, 3, { oA }, 1 },
    { K::springMass, { A, S, S, S, S }, 5, { oA }, 1 },
    { K::samplePlayer, { T, F, S }, 3, { oA, oA }, 2 },
};

// Returns null for a kind without a row; each caller tests for that before it reads the row.
const KindPorts* Find (int kind) noexcept
{
    for (const auto& k : table)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

constexpr int keyboardThirdPin = 2, keyboardThirdPort = 5;
} // namespace

int GraphPortModel::GetInputCount (int kind) noexcept
{
    const auto* k = Find (kind);
    return k != nullptr ? k->inputCount : 0;
}

int GraphPortModel::GetOutputCount (int kind) noexcept
{
    const auto* k = Find (kind);
    return k != nullptr ? k->outputCount : 0;
}

int GraphPortModel::GetInputPortKind (int kind, int port) noexcept
{
    const auto* k = Find (kind);
    return k != nullptr && port >= 0 && port < k->inputCount ? k->inputs[(size_t) port] : noInput;
}

int GraphPortModel::GetOutputPinKind (int kind, int pin) noexcept
{
    const auto* k = Find (kind);
    return k != nullptr && pin >= 0 && pin < k->outputCount ? k->outputs[(size_t) pin] : noOutput;
}

// Keyboard pins 0 and 1 keep their number and pin 2 gives 5; PortToPinIndex turns 5 back into 2.
// Other values pass through with no range check.
int GraphPortModel::PinToPortIndex (int kind, int pin) noexcept
{
    return kind == K::keyboard && pin == keyboardThirdPin ? keyboardThirdPort : pin;
}

int GraphPortModel::PortToPinIndex (int kind, int port) noexcept
{
    return kind == K::keyboard && port == keyboardThirdPort ? keyboardThirdPin : port;
}

// An oscillator's first output (audio) may feed a filter's inputs 0 (audio) and 1 (medium
// modulation) but not 2 and 3 (slow modulation). An envelope modulation input accepts only an
// envelope modulation output, and noOutput matches nothing.
bool GraphPortModel::IsPortKindCompatible (int outputKind, int inputKind) noexcept
{
    const auto in = [inputKind] (std::initializer_list<int> kinds) {
        for (int k : kinds)
            if (k == inputKind)
                return true;
        return false;
    };
    switch (outputKind)
    {
        case outEnvModulation: return in ({ inEnvModulation, inFastModulation, inMediumModulation, inSlowModulation });
        case outAudio: return in ({ inAudio, inFastModulation, inMediumModulation });
        case outMediumModulation:
        case outSlowModulation: return in ({ inFastModulation, inMediumModulation, inSlowModulation });
        case outTrig: return inputKind == inTrig;
        case outSync: return inputKind == inSync;
        default: return false;
    }
}

bool GraphPortModel::IsModulationInput (int inputKind) noexcept
{
    return inputKind == inEnvModulation || inputKind == inFastModulation || inputKind == inMediumModulation
           || inputKind == inSlowModulation;
}

bool GraphPortModel::IsModulationOutput (int outputKind) noexcept
{
    return outputKind == outEnvModulation || outputKind == outMediumModulation || outputKind == outSlowModulation;
}

bool GraphPortModel::IsModuleEditable (int kind) noexcept { return kind != K::keyboard && kind != K::sampleOscillator; }

bool GraphPortModel::IsGraphModule (int instance) noexcept
{
    // The range test comes first, so GetKind is asked only about instances 0 to 45.
    return instance >= 0 && instance < graphInstanceCount && ModuleInstanceTable::GetKind (instance) != K::sampleServerSettings;
}

} // namespace NORVELL_VEXEL
