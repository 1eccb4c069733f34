// The sequencer playing a pattern whose header, steps and song chain are raw
// input bytes, as a direct write into the store could leave them, with loop,
// swing, roller and recording settings taken from the input too.

#include "FuzzSeeds.h"

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/kernel/SequencerEngine.h"
#include "VXD/kernel/SequencerFeedback.h"
#include "VXD/kernel/SequencerKernel.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"

#include <array>
#include <cstring>
#include <memory>

using namespace NORVELL_VEXEL;

namespace
{
// Keeps parameters in a plain array, so whatever the engine or the feedback writes is what later
// reads return, with no other kernel behind it.
class FuzzKernel : public SequencerKernel
{
public:
    void PostInternalEvent (uint32_t word, float value) noexcept override
    {
        // The low byte of the word is the event and the next 16 bits are the parameter id, so id
        // 300 arrives as 300 << 8 plus the event. The range test protects the array; other events
        // are dropped.
        if ((word & 0xFF) == setParameterEvent && ((word >> 8) & 0xFFFF) < (uint32_t) ParameterIds::count)
            parameters[(word >> 8) & 0xFFFF] = value;
    }
    void SetParameter (ParameterId id, float value) noexcept override
    {
        if (id >= 0 && id < ParameterIds::count)
            parameters[(size_t) id] = value;
    }
    float GetParameter (ParameterId id) const noexcept override
    {
        // Ids outside the array read as 0, just as writes to them are ignored.
        return id >= 0 && id < ParameterIds::count ? parameters[(size_t) id] : 0.0f;
    }
    float GetMidiClockTempo() const noexcept override { return clockTempo; }
    float GetShuffleAmount() const noexcept override { return shuffle; }
    bool SendClockByte (uint8_t) noexcept override { return true; }

    std::array<float, ParameterIds::count> parameters {};
    float clockTempo = 120.0f;
    float shuffle = 0.0f;
};

// The parameters the input sets, one float each, in this order.
constexpr ParameterId inputParameters[] = {
    ParameterIds::loopMode, ParameterIds::loopDivide, ParameterIds::loopMoveMode, ParameterIds::loopPosition,
    ParameterIds::loopDivisions, ParameterIds::swingRange, ParameterIds::rollerOff, ParameterIds::rollerRate,
    ParameterIds::rollerFeel, ParameterIds::rollerTriplets, ParameterIds::clockMode, ParameterIds::clockOutputOffset,
    ParameterIds::tempoNudge, ParameterIds::record, ParameterIds::currentBank, ParameterIds::currentPattern,
};
// Sixteen floats, 64 bytes. An input holds these first, then the pattern header, the song chain
// and the steps; the seed writer must keep to the same order.
constexpr size_t parameterBytes = sizeof (inputParameters) / sizeof (inputParameters[0]) * sizeof (float);
constexpr size_t headerBytes = sizeof (PatternHeader) + sizeof (SongChain);

// Built once and kept for the whole process, so each run has to reset the pattern and overwrite
// the song chain it plays.
VXDPatternRecallInfoReader& Store()
{
    static auto reader = std::make_unique<VXDPatternRecallInfoReader>();
    return *reader;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // This also guarantees the bytes data[0] to data[9] that are used directly further down.
    if (size < parameterBytes + headerBytes)
        return 0;
    auto& reader = Store();
    auto& store = reader.GetPatternStore();
    store.InitPattern (store.GetPattern (0, 0));

    FuzzKernel kernel;
    // The array starts at zero and the input has no lane switches, so every lane of every track is
    // enabled here.
    for (int t = 0; t < ParameterIds::trackCount * ParameterIds::laneCount; ++t)
        kernel.parameters[(size_t) (ParameterIds::laneEnable + t)] = 1.0f;
    size_t at = 0;
    for (ParameterId id : inputParameters)
    {
        // The raw bits are copied unfiltered, so a parameter may be negative, huge, infinite or
        // not a number.
        std::memcpy (&kernel.parameters[(size_t) id], data + at, sizeof (float));
        at += sizeof (float);
    }
    std::memcpy (&store.GetPattern (0, 0).header, data + at, sizeof (PatternHeader));
    at += sizeof (PatternHeader);
    std::memcpy (&store.GetSongChain(), data + at, sizeof (SongChain));
    at += sizeof (SongChain);
    // The rest fills step records of pattern 0, track after track.
    auto* steps = reinterpret_cast<uint8_t*> (&store.GetPattern (0, 0).steps[0][0]);
    // Input past the step array is ignored, and a short input leaves the remaining steps as
    // InitPattern set them.
    std::memcpy (steps, data + at, std::min (size - at, sizeof (Pattern::steps)));

    auto globals = std::make_unique<KernelGlobals>();
    SetSampleRateConstants (*globals, 44100.0);
    globals->tempo = 200.0f;
    // Gives 0 to 1: a byte of 0xC0 is masked to 64 and gives about 0.504. The bytes used from here
    // on also belong to the first three loop parameters, so one mutation changes both.
    kernel.shuffle = (float) (data[0] & 0x7F) / 127.0f;
    SequencerEngine engine (*globals, kernel);
    // Both readers are bound before the first note and before Play, so the engine has its pattern
    // and parameters when it starts.
    engine.BindPatternReader (&reader);
    engine.BindParameterReader();
    engine.RollerNote (0x90, (uint8_t) (60 + (data[1] & 15)), data[2]);
    engine.Play();
    kernel.parameters[ParameterIds::play] = 1.0f;
    for (int block = 0; block < 400; ++block)
    {
        // The first flag is set every 32nd block, the second only on block 0.
        engine.TransportStep ((block & 31) == 0, block == 0);
        SequencerFeedback::Report (engine, kernel);
        // Runs on blocks 0, 37, 74 and so on up to 370. As 37 and 32 share no factor, these edits
        // meet the 32-block flag only at block 0 and otherwise fall at shifting distances from it.
        if (block % 37 == 0)
        {
            // The remainder keeps the id within 192 of the first knob: a byte of 200 gives offset
            // 8.
            engine.RecordAutomation (ParameterIds::insertEffect1Knob + data[3] % 192, 0.5f);
            engine.RecordNote (0x90, (uint8_t) (60 + (data[4] & 15)), 100);
            engine.SelectPattern (data[5] & 15, data[6]);
            SequencerFeedback::ApplySongPosition (engine.GetPatternView(), kernel, data[7]);
        }
        // Jumps once, halfway through playback, to a position between 0 and about 36.4, often a
        // fractional one: 70 gives 10.0, 71 about 10.14.
        if (block == 200)
            engine.SetPosition ((double) data[8] / 7.0, (data[9] & 1) != 0);
    }
    return 0;
}

void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    // A playing 16-step pattern with a trig on every step, loop and roller on.
    const float values[] = { 1.0f, 0.5f, 0.0f, 0.25f, 3.0f, 1.0f, 0.0f, 4.0f, 1.0f, 0.0f, 2.0f, 0.0f, 1.2f, 1.0f, 0.0f, 0.0f };
    // Holds just the first 16 steps of the first track; the other steps are left to InitPattern
    // when the seed is read.
    std::vector<uint8_t> seed (parameterBytes + headerBytes + 16 * sizeof (PatternStep));
    std::memcpy (seed.data(), values, sizeof (values));
    PatternHeader header {};
    header.SetDefaults();
    std::memcpy (seed.data() + parameterBytes, &header, sizeof (header));
    SongChain chain {};
    chain.Reset();
    std::memcpy (seed.data() + parameterBytes + sizeof (header), &chain, sizeof (chain));
    for (int s = 0; s < 16; ++s)
    {
        // Reset comes first so that it can't undo the velocity and repeat set after it. The
        // repeats run 0, 1, 2, 0 and so on, so one seed covers three values.
        PatternStep step {};
        step.Reset();
        step.velocity = 100;
        step.repeat = (uint8_t) (s % 3);
        std::memcpy (seed.data() + parameterBytes + headerBytes + s * sizeof (PatternStep), &step, sizeof (step));
    }
    seeds.push_back (seed);
}
