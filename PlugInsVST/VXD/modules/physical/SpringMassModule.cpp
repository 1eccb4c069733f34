/*
 * Simulates a chain of masses joined by springs between two fixed walls. The input pushes one
 * mass, and the displacement of another, times the output gain, is what is heard. For each block
 * Process turns parameters and modulation into masses, stiffnesses and one damping factor, then
 * steps velocities and positions sample by sample. Positions, velocities, smoothed masses and
 * output gain persist between blocks, so Init has to set the chain at rest first.
 */
#include "SpringMassModule.h"

#include "VXD/modules/SilenceScan.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/voice/VoiceDsp.h"
#include "VXD/modules/voice/VoiceModuleContext.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int frames = VoiceDsp::blockFrames;
constexpr float massSmoothing = 0.95f;
constexpr double pi = 3.14159265358979323846;

SpringMassState& StateOf (ModuleSlot& slot) noexcept { return static_cast<SpringMassState&> (slot); }

float RateOf (const ModuleSlot& slot) noexcept
{
    return slot.globals != nullptr && slot.globals->sampleRate > 0.0f ? slot.globals->sampleRate : 44100.0f;
}

/** How far an extension passes a limit, bent to at most 1. */
double Soft (double a) noexcept { return a > 1.0 ? 1.0 : (1.5 - 0.5 * a * a) * a; }

// The walls sit at 0 and springCount, so mass j rests at j + 1 and neighbours are one unit apart.
void Rest (SpringMassState& s) noexcept
{
    for (int j = 0; j < SpringMassState::massCount; ++j)
    {
        s.positions[j] = (double) (j + 1);
        s.velocities[j] = 0.0;
    }
}
} // namespace

ModuleKindFunctions SpringMassModule::GetFunctions() noexcept
{
    SpringMassState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.voice = &Process;
    functions.stateSize = (uint32_t) sizeof (SpringMassState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int SpringMassModule::Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    SpringMassState& s = StateOf (slot);
    s.Attach (record, voice, kind, &globals);
    // Done without looking at keepStateFlag, so the chain starts from rest whenever the slot is
    // initialised.
    Rest (s);
    std::fill (std::begin (s.smoothedMasses), std::end (s.smoothedMasses), 1.0f);
    // From zero, the first block ramps the gain up instead of starting with a step.
    s.outputGain = 0.0f;
    // The added 1 keeps a draw of zero from giving a zero seed.
    s.noise = ((uint32_t) globals.NextRandom15() + 1u) & 0xffffu;
    s.noiseFilters[0] = s.noiseFilters[1] = 0.0f;
    return 0;
}

float SpringMassModule::EffectiveStiffness (float stiffness, float lighterMass, float rate) noexcept
{
    // A spring too stiff for its mass and time step would make the stepwise solution grow without
    // bound. The limit follows the lighter neighbour, which reacts most strongly.
    const float limit = (float) (lighterMass * pi * pi * rate * rate * 0.1);
    // Written as negated comparisons so that a NaN also ends as 0, a spring without force.
    if (! (limit > 0.0f) || ! (stiffness > 0.0f))
        return 0.0f;
    const float y = std::min (stiffness, limit) / limit;
    // Approaches the limit with a flat end instead of a corner: half the limit gives 0.6875 of it,
    // the full limit gives 1.
    return (1.5f - 0.5f * y * y) * y * limit;
}

float SpringMassModule::DampingFactor (float seconds, float rate) noexcept
{
    // The exponential itself, not its series: a time of a few samples or less
    // (a damping modulation near -1) still damps instead of feeding the chain.
    const float time = std::clamp (seconds, shortestDampingTime, longestDampingTime);
    // Velocity falls to 1/e in the given time: unless clamped, 0.01 s at 44100 Hz gives exp
    // (-1/441), about 0.9977 per sample. A NaN passes the clamp, fails the self-comparison and
    // leaves the chain undamped.
    return time == time ? std::exp (-1.0f / (rate * time)) : 1.0f;
}

void SpringMassModule::Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                                const uint8_t* inputCounts) noexcept
{
    SpringMassState& s = StateOf (slot);
    PortBuffer* output = s.ports[0];
    if (! VoiceModuleContext::IsWritable (output))
        return;
    float* out = output->values;
    // Without an audio connection the chain is frozen, not played out, and goes on from the same
    // place later.
    if (inputCounts == nullptr || connections == nullptr || sources == nullptr || inputCounts[audioInput] == 0
        || sources[0] == nullptr)
    {
        std::fill (out, out + frames, 0.0f);
        return;
    }

    using namespace SpringMassWords;
    const ModuleStateWords values = VoiceModuleContext::GetBlock (s);
    const int first = inputCounts[audioInput];
    float sums[4][4];
    s.SumModulationInputs (connections + first, sources + first, inputCounts + gainInput, 4, sums);
    const float g = sums[0][0], m = sums[1][0], k = sums[2][0], d = sums[3][0];
    const float rate = RateOf (s);
    const double period = 1.0 / (double) rate;

    double inverseMass[massCount];
    for (int j = 0; j < massCount; ++j)
    {
        // A modulation of -1 or less would make the mass zero or negative; the floor keeps the
        // division below finite.
        const float mass = std::max (lightestMass, values.GetFloat (Mass (j)) * values.GetFloat (globalMass) * (m + 1.0f));
        s.smoothedMasses[j] = s.smoothedMasses[j] * massSmoothing + (mass == mass ? mass : 1.0f) * (1.0f - massSmoothing);
        // Inverted once per block, which saves a division per mass and sample.
        inverseMass[j] = 1.0 / (double) s.smoothedMasses[j];
    }
    const double damp = DampingFactor (values.GetFloat (globalDamping) * (d + 1.0f), rate);

    double stiffness[springCount];
    SpringLaw types[springCount];
    for (int spring = 0; spring < springCount; ++spring)
    {
        // The outer springs have a mass on one side only, so wallMass stands in for the wall in
        // the choice of the lighter neighbour.
        const float left = spring == 0 ? wallMass : s.smoothedMasses[spring - 1];
        const float right = spring == springCount - 1 ? wallMass : s.smoothedMasses[spring];
        const float raw = values.GetFloat (SpringStiffness (spring)) * values.GetFloat (globalStiffness) * (k + 1.0f);
        // Modulation below -1 would turn the stiffness negative and make the spring push away from
        // balance, so it stops at 0.
        stiffness[spring] = EffectiveStiffness (std::max (0.0f, raw), std::min (left, right), rate);
        types[spring] = springLaws[std::clamp (values.GetInt (SpringType (spring)), 0, 2)];
    }

    const float input = values.GetFloat (inputGain);
    // Both indices address the position and velocity arrays, so stored values outside the chain
    // are moved to its nearest end.
    const int pushed = std::clamp (values.GetInt (inputIndex), 0, massCount - 1);
    const int heard = std::clamp (values.GetInt (outputIndex), 0, massCount - 1);
    const float gain = values.GetFloat (outputGain) * (g + 1.0f);
    const float gainStep = (gain - s.outputGain) / (float) frames;
    const float* in = sources[0]->values;

    double* x = s.positions;
    double* v = s.velocities;
    auto netForces = [&] (double (&net)[massCount])
    {
        double force[springCount];
        for (int spring = 0; spring < springCount; ++spring)
        {
            const double low = spring == 0 ? 0.0 : x[spring - 1];
            const double high = spring == springCount - 1 ? (double) springCount : x[spring];
            // A stretched spring has a larger e. Beyond a limit the excess is bent: 0.5 past it
            // counts as 0.6875 and anything from 1 up counts as 1, so the force stops growing.
            double e = high - low + types[spring].restOffset;
            if (e < types[spring].lower)
                e = types[spring].lower + Soft (types[spring].lower - e);
            else if (e > types[spring].upper)
                e = types[spring].upper + Soft (e - types[spring].upper);
            force[spring] = stiffness[spring] * e;
        }
        // The right spring pulls towards higher positions, the left one back. With equal stiffness
        // inside the limits, moving mass 0 from 1 to 1.1 changes the springs to 1.1 and 0.9 long,
        // a net force of -0.2 times the stiffness.
        for (int j = 0; j < massCount; ++j)
            net[j] = force[j + 1] - force[j];
    };

    double net[massCount];
    if (SilenceScan::IsZero (in, frames))
    {
        // A chain still and in balance stays so: its output only follows the gain.
        netForces (net);
        bool still = true;
        for (int j = 0; j < massCount; ++j)
            still = still && v[j] == 0.0 && net[j] == 0.0;
        // With no velocity, no net force and no input, a step would change nothing, so skipping it
        // gives the same chain.
        if (still)
        {
            // Balance need not mean the rest positions, so a constant offset can remain and still
            // has to follow the gain ramp.
            const double offset = x[heard] - (double) (heard + 1);
            for (int j = 0; j < frames; ++j)
            {
                s.outputGain += gainStep;
                out[j] = (float) (offset * (double) s.outputGain);
            }
            s.outputGain = gain;
            return;
        }
    }

    for (int j = 0; j < frames; ++j)
    {
        // The forces come from the old positions before any mass moves, so the order of the masses
        // below has no effect.
        netForces (net);
        net[pushed] += (double) (in[j] * input);
        for (int mass = 0; mass < massCount; ++mass)
        {
            // Velocity is updated first and the position then uses the new value; with the old
            // velocity the oscillation would gain energy at each step.
            v[mass] = (net[mass] * period * inverseMass[mass] + v[mass]) * damp;
            x[mass] += v[mass] * period;
        }
        s.outputGain += gainStep;
        out[j] = (float) ((x[heard] - (double) (heard + 1)) * (double) s.outputGain);
    }
    // Sets the exact target, so rounding in the added steps does not build up over blocks.
    s.outputGain = gain;

    // A broken input would leave the chain broken for good: it starts again at rest.
    bool finite = true;
    for (int j = 0; j < massCount; ++j)
        finite = finite && std::isfinite (x[j]) && std::isfinite (v[j]);
    // The gain is tested too, because the next block's ramp starts from it and would pass a NaN
    // on.
    if (! finite || ! std::isfinite (s.outputGain))
    {
        Rest (s);
        s.outputGain = 0.0f;
        std::fill (out, out + frames, 0.0f);
    }
}

} // namespace NORVELL_VEXEL
