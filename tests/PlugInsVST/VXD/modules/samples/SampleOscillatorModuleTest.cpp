/*
 * Plays samples through the oscillator module and checks the rendered frames, the layers the bank
 * selects and the bank's bookkeeping of cells. A test loads samples into cells addressed by
 * instrument, layer, column and row, starts an oscillator and processes it in blocks of 32 frames.
 * Init settles the layer selection and the registry entry, which the tests read right after Start.
 * The oscillator reaches the bank through globals->sampleBank, so that pointer must be set before
 * one starts. The registry has sixteen entries, so a test that starts many notes has to release
 * them as it goes.
 */
#include "SampleTestRig.h"

#include "../voice/VoiceModuleFixture.h"

#include "VXD/modules/samples/SampleInstrumentBank.h"
#include "VXD/modules/samples/SampleOscillatorModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace NORVELL_VEXEL;
using vexel_test::MemorySlotStore;
using vexel_test::NoteKernel;
using vexel_test::TestModule;
using vexel_test::VoiceModuleFixture;

namespace
{
constexpr int oscillatorKind = 75;
constexpr int oscillatorInstance = 41;

std::vector<float> Constant (int frames, float value) { return std::vector<float> ((size_t) frames, value); }

/** A layer record over the whole sample, sounding at unity gain. */
SampleLayerRecord WholeSample (bool reverse = false)
{
    // Positions are fractions of the sample's length, from 0 at its first frame to 1 at its end.
    // With fadeInEnd on start and fadeOutStart on end, no frame is faded.
    SampleLayerRecord record;
    record.direction = reverse ? 1 : 0;
    record.start = 0.0f;
    record.fadeInEnd = 0.0f;
    record.fadeOutStart = 1.0f;
    record.end = 1.0f;
    // A stored 0.5 plays the samples unchanged: a constant 0.125 comes out as 0.125.
    record.gain = 0.5f;
    return record;
}

// Holds what an oscillator needs to run: globals, notes, sample store, bank and a raised gate. The
// member order matters: the bank is declared after the fixture and the store it is built on, so it
// is destroyed before them. Oscillators from Start are built on the rig's globals and gate and
// must not outlive the rig.
struct OscillatorRig
{
    OscillatorRig()
    {
        kernel.Attach (*fixture.globals);
        bank = std::make_unique<SampleInstrumentBank> (store, *fixture.globals);
        fixture.globals->sampleBank = bank.get();
        gate.values[0] = 1.0f;
    }

    /** A sample in cell (instrument, layer, column, row), loaded at `rate`. */
    void Load (int instrument, int layer, std::vector<float> left, SampleLayerRecord record = WholeSample(),
               int column = 0, int row = 0, float rate = 44100.0f, std::vector<float> right = {})
    {
        // Each request has its own ticket, and the layer record is staged under it before
        // RequestSample runs.
        const int ticket = nextTicket++;
        store.staged[ticket].record = record;
        ASSERT_EQ (bank->RequestSample (instrument, layer, column, row, ticket), 0);
        // Fills the slot directly, doing the loader's part; the cell index ties the data to the
        // record the bank holds for that cell.
        store.slots[SampleInstrumentBank::CellIndex (instrument, layer, column, row)] =
            MemorySlotStore::Slot { std::move (left), std::move (right), rate };
    }

    /** An oscillator of track 1 started with the velocity; the gate rises in its first block. */
    std::unique_ptr<TestModule> Start (int velocity, int mode = 0, int semitones = 0, int column = 0, int row = 0,
                                       int voice = 0, bool pitchInput = false)
    {
        std::vector<int16_t> record = VoiceModuleFixture::Record (oscillatorKind);
        // Maps -24 to 24 semitones onto 0 to 16256: 0 gives 24 * 16256 / 48 = 8128 and 12 gives
        // 12192. The multiplication comes first, because 16256 / 48 as an integer would lose its
        // fraction.
        record[7] = (int16_t) ((semitones + 24) * 16256 / 48);
        record[10] = (int16_t) mode;
        record[13] = (int16_t) column;
        record[14] = (int16_t) row;
        auto oscillator = std::make_unique<TestModule> (*fixture.globals, oscillatorKind, oscillatorInstance, record);
        oscillator->Connect (SampleOscillatorModule::gateInput, &gate);
        if (pitchInput)
            oscillator->Connect (SampleOscillatorModule::pitchInput, &pitch, 16256, 1);
        // Note and velocity have to be in place before Init, which chooses the layers from the
        // velocity.
        kernel.notes[voice] = 60;
        kernel.velocities[voice] = velocity;
        oscillator->Init (voice);
        return oscillator;
    }

    static std::vector<float> Block (TestModule& oscillator, int port = 0)
    {
        // Renders one block; the values are copied out because the next Process call writes to the
        // same buffer.
        oscillator.Process();
        return std::vector<float> (std::begin (oscillator.outputs[port].values), std::end (oscillator.outputs[port].values));
    }

    VoiceModuleFixture fixture;
    NoteKernel kernel;
    MemorySlotStore store;
    std::unique_ptr<SampleInstrumentBank> bank;
    PortBuffer gate { PortBuffer::layoutFourValues };
    PortBuffer pitch { PortBuffer::layoutFourValues };
    int nextTicket = 0;
};

void ExpectAll (const std::vector<float>& values, float expected, const std::string& what)
{
    for (size_t i = 0; i < values.size(); ++i)
        ASSERT_NEAR (values[i], expected, 1e-6f) << what << " frame " << i;
}
} // namespace

TEST (SampleOscillatorModule, VelocityCrossfadesTwoLayersByWeight)
{
    struct Case { int velocity; int layerA, layerB; float crossfade, level; };
    // The crossfade is velocity / 128 + 0.25, less 1 once it passes 1: 0.25 at 0, 0.75 at 64 and
    // about 0.242 at 127. At 64 the level is 0.25 * 1.0 + 0.75 * 0.5 = 0.625. When layerB is
    // noLayer the crossfade does not touch the level, and layerA sounds in full.
    const Case cases[] = {
        { 0, 0, SampleInstrumentBank::noLayer, 0.25f, 1.0f },     // layer 0 alone
        { 64, 0, 1, 0.75f, 0.25f * 1.0f + 0.75f * 0.5f },        // 0.75 on layer 1
        { 127, 1, SampleInstrumentBank::noLayer, 127.0f / 128.0f + 0.25f - 1.0f, 0.5f }, // layer 1 alone
    };
    for (const Case& c : cases)
    {
        OscillatorRig rig;
        rig.Load (0, 0, Constant (4000, 1.0f));
        rig.Load (0, 1, Constant (4000, 0.5f));
        auto oscillator = rig.Start (c.velocity, SampleInstrumentBank::velocityCrossfade);
        const auto& selection = rig.bank->GetSelection (0);
        EXPECT_EQ (selection.layerA, c.layerA) << c.velocity;
        EXPECT_EQ (selection.layerB, c.layerB) << c.velocity;
        EXPECT_NEAR (selection.crossfade, c.crossfade, 1e-6f) << c.velocity;
        ExpectAll (OscillatorRig::Block (*oscillator), c.level, "velocity " + std::to_string (c.velocity));
    }
}

TEST (SampleOscillatorModule, ThresholdModeNeverCrossfades)
{
    OscillatorRig rig;
    // Floats hold these powers of two exactly, so a frame can be compared with ==. A blend of two
    // neighbouring layers would match none of them.
    const float levels[] = { 0.125f, 0.25f, 0.5f };
    for (int layer = 0; layer < 3; ++layer)
        rig.Load (0, layer, Constant (4000, levels[layer]));
    std::set<float> heard;
    // 128 notes share a registry of sixteen entries: without the Release at the end of each pass
    // the seventeenth note would be silent.
    for (int velocity = 0; velocity <= 127; ++velocity)
    {
        auto oscillator = rig.Start (velocity, SampleInstrumentBank::velocityThreshold);
        ASSERT_EQ (rig.bank->GetSelection (0).layerB, SampleInstrumentBank::noLayer) << velocity;
        const std::vector<float> block = OscillatorRig::Block (*oscillator);
        ASSERT_TRUE (block[5] == levels[0] || block[5] == levels[1] || block[5] == levels[2]) << velocity;
        heard.insert (block[5]);
        // As a voice ends: the next note's oscillator takes its place in the registry.
        ModuleDispatch::Release (*oscillator->slot);
    }
    EXPECT_EQ (heard.size(), 3u) << "every layer gets its velocities";
}

TEST (SampleOscillatorModule, OtherLayerModesStackPickAtRandomOrTakeTheLowest)
{
    OscillatorRig rig;
    rig.Load (0, 2, Constant (4000, 0.125f));
    rig.Load (0, 4, Constant (4000, 0.25f));
    rig.Load (0, 5, Constant (4000, 0.5f));

    auto stacked = rig.Start (100, SampleInstrumentBank::stacked);
    EXPECT_EQ (rig.bank->GetSelection (0).layerA, SampleInstrumentBank::allLayers);
    // Stacked layers are summed without scaling: 0.125 + 0.25 + 0.5 = 0.875.
    ExpectAll (OscillatorRig::Block (*stacked), 0.875f, "stacked");
    ModuleDispatch::Release (*stacked->slot);

    auto lowest = rig.Start (100, SampleInstrumentBank::firstAvailable);
    EXPECT_EQ (rig.bank->GetSelection (0).layerA, 2);
    ModuleDispatch::Release (*lowest->slot);

    std::set<int> picked;
    for (int note = 0; note < 30; ++note)
    {
        auto random = rig.Start (100, SampleInstrumentBank::randomLayer);
        picked.insert (rig.bank->GetSelection (0).layerA);
        ModuleDispatch::Release (*random->slot);
    }
    // The exact set shows two things: layers 2, 4 and 5 each get a turn within thirty notes, and
    // the empty layers 0, 1 and 3 are not picked.
    EXPECT_EQ (picked, (std::set<int> { 2, 4, 5 }));

    // A cell of another matrix position holds nothing: silence.
    auto elsewhere = rig.Start (100, SampleInstrumentBank::velocityCrossfade, 0, 3, 3);
    EXPECT_EQ (rig.bank->GetSelection (0).layerA, SampleInstrumentBank::noLayer);
    ExpectAll (OscillatorRig::Block (*elsewhere), 0.0f, "empty cell");
}

TEST (SampleOscillatorModule, AReverseLayerStartsAtItsEndAndStopsAtItsStart)
{
    OscillatorRig rig;
    // Each value names its frame, so the output tells which frame was read and in what order.
    std::vector<float> ramp (1000);
    for (int i = 0; i < 1000; ++i)
        ramp[(size_t) i] = (float) (i + 1); // frame i sounds i + 1
    rig.Load (0, 0, ramp, WholeSample (true));
    auto oscillator = rig.Start (100);

    std::vector<float> heard;
    // 1000 frames fill 31.25 blocks, so playback ends inside the 32nd block, and the rest of the
    // 1280 rendered frames must be silent.
    for (int block = 0; block < 40; ++block)
    {
        const std::vector<float> values = OscillatorRig::Block (*oscillator);
        heard.insert (heard.end(), values.begin(), values.end());
    }
    EXPECT_EQ (heard[0], 1000.0f) << "the last frame first";
    EXPECT_EQ (heard[1], 999.0f);
    EXPECT_EQ (heard[999], 1.0f) << "the start frame last";
    for (size_t i = 1000; i < heard.size(); ++i)
        ASSERT_EQ (heard[i], 0.0f) << i;
    for (size_t i = 0; i < 1000; ++i)
        ASSERT_EQ (heard[i], (float) (1000 - i)) << i;
}

TEST (SampleOscillatorModule, TheRatioStaysWithinAQuarterAndFour)
{
    struct Case { float semitones, ratio; };
    // The ratio is 2^(-semitones / 12), so an octave up gives 0.5. Beyond 24 semitones either way
    // it is held at 0.25 or 4, and NaN gives 1.
    for (const Case& c : { Case { 0.0f, 1.0f }, Case { 12.0f, 0.5f }, Case { -12.0f, 2.0f }, Case { 24.0f, 0.25f },
                           Case { -24.0f, 4.0f }, Case { 40.0f, 0.25f }, Case { -60.0f, 4.0f }, Case { NAN, 1.0f } })
        EXPECT_NEAR (SampleOscillatorModule::GetRatio (c.semitones), c.ratio, c.ratio * 2e-3f) << c.semitones;

    // Pitch modulation beyond +-24 semitones in all: the rendered block keeps to 8 .. 128 frames.
    struct Modulated { int semitones; float modulation, framesPerBlock; };
    // A unit of modulation adds 24 semitones to the record's pitch, and a block reads 32 / ratio
    // sample frames. For 12 and 0.5 the sum is 12 + 12 = 24, the ratio 0.25 and the block 128
    // frames. For 24 and 1.0 the sum of 48 is held at 24, which gives 128 again.
    for (const Modulated& m : { Modulated { 24, 1.0f, 128.0f }, Modulated { -24, -1.0f, 8.0f }, Modulated { 12, 0.5f, 128.0f }, Modulated { 0, -0.5f, 16.0f } })
    {
        OscillatorRig rig;
        rig.Load (0, 0, Constant (20000, 0.5f));
        // Connected without the source's base: the values are the modulation.
        rig.pitch.values[0] = rig.pitch.values[1] = rig.pitch.values[2] = rig.pitch.values[3] = m.modulation;
        auto oscillator = rig.Start (100, 0, m.semitones, 0, 0, 0, true);
        const std::vector<float> block = OscillatorRig::Block (*oscillator);
        const auto& state = oscillator->As<SampleOscillatorState>();
        EXPECT_NEAR (state.framesPerBlock, m.framesPerBlock, 0.5f) << m.semitones;
        EXPECT_GE (state.ratio, 0.25f);
        EXPECT_LE (state.ratio, 4.0f);
        EXPECT_NEAR (block[10], 0.5f, 1e-5f);
    }
}

TEST (SampleOscillatorModule, FadesShapeTheRegion)
{
    OscillatorRig rig;
    SampleLayerRecord record = WholeSample();
    record.fadeInEnd = 0.25f;     // frames 0 .. 31 rise
    record.fadeOutStart = 0.75f;  // frames 97 .. 127 fall
    rig.Load (0, 0, Constant (128, 1.0f), record);
    auto oscillator = rig.Start (100);
    std::vector<float> heard;
    for (int block = 0; block < 5; ++block)
    {
        const std::vector<float> values = OscillatorRig::Block (*oscillator);
        heard.insert (heard.end(), values.begin(), values.end());
    }
    // A quarter of 128 frames is 32, so the rise starts from exact silence at frame 0 and stands
    // at 31 / 32 on frame 31.
    for (int i = 0; i < 32; ++i)
        EXPECT_FLOAT_EQ (heard[(size_t) i], (float) i / 32.0f) << i;
    EXPECT_FLOAT_EQ (heard[64], 1.0f);
    // The fall leaves full level at 0.75 * 128 = 96: frame 97 is 31 / 32 and frame 127 is 1 / 32.
    // The region fills four blocks, so the fifth must be silent.
    for (int i = 97; i < 128; ++i)
        EXPECT_FLOAT_EQ (heard[(size_t) i], (float) (128 - i) / 32.0f) << i;
    for (size_t i = 128; i < heard.size(); ++i)
        EXPECT_EQ (heard[i], 0.0f) << i;
}

TEST (SampleOscillatorModule, SilentWhileItsInstrumentLoadsOrItsSampleHasAnotherRate)
{
    OscillatorRig rig;
    rig.Load (0, 0, Constant (4000, 0.5f));
    rig.Load (1, 0, Constant (4000, 0.5f), WholeSample(), 0, 0, 48000.0f);

    rig.store.busyTag = 0;
    auto busy = rig.Start (100);
    // The gate rises during this silent block, yet the note is not lost: the same oscillator
    // sounds in the next block, once the tag is idle.
    ExpectAll (OscillatorRig::Block (*busy), 0.0f, "busy");
    EXPECT_EQ (rig.store.reading, 0) << "every read bracket is closed";
    rig.store.busyTag = MemorySlotStore::idleTag;
    ExpectAll (OscillatorRig::Block (*busy), 0.5f, "the note starts once the loader is done");

    // Track 2's sample was loaded for 48 kHz: at 44.1 kHz it is not played.
    std::vector<int16_t> record = VoiceModuleFixture::Record (oscillatorKind);
    // 8128 is 0 semitones on the record's pitch scale.
    record[7] = 8128;
    TestModule other (*rig.fixture.globals, oscillatorKind, oscillatorInstance, record);
    // Tracks count from 1 and instruments from 0, so track 2 plays instrument 1. The row has to be
    // set before Init.
    other.engineRecord.header.trackRow = 2;
    other.Connect (0, &rig.gate);
    other.Init (1);
    other.Process();
    for (float v : other.outputs[0].values)
        EXPECT_EQ (v, 0.0f);
}

TEST (SampleOscillatorModule, SixteenRegisterAndTheSeventeenthIsSilent)
{
    OscillatorRig rig;
    rig.Load (0, 0, Constant (4000, 0.5f));
    std::vector<std::unique_ptr<TestModule>> oscillators;
    // Voice numbers wrap after sixteen, so the last start reuses voice 0; what it runs out of is
    // registry entries.
    for (int i = 0; i < 17; ++i)
        oscillators.push_back (rig.Start (100, 0, 0, 0, 0, i % 16));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (oscillators[(size_t) i]->As<SampleOscillatorState>().registryIndex, i);
    // A full registry does not stop the oscillator from running: with index -1 it still processes,
    // but puts out silence.
    EXPECT_EQ (oscillators[16]->As<SampleOscillatorState>().registryIndex, -1);
    ExpectAll (OscillatorRig::Block (*oscillators[16]), 0.0f, "17th");

    // Frees one entry in the middle. The other fifteen are still held, so the next start can only
    // get index 3.
    ModuleDispatch::Release (*oscillators[3]->slot);
    EXPECT_EQ (rig.bank->GetRegistered (3), nullptr);
    auto again = rig.Start (100);
    EXPECT_EQ (again->As<SampleOscillatorState>().registryIndex, 3) << "a released entry is taken again";
}

TEST (SampleInstrumentBank, RequestsServeCellsAndClearingEmptiesThem)
{
    OscillatorRig rig;
    rig.Load (0, 0, Constant (100, 0.5f), WholeSample(), 2, 3);
    const int cell = SampleInstrumentBank::CellIndex (0, 0, 2, 3);
    EXPECT_EQ (cell, 15);
    // A filled cell gives the number of its layer record, which may be 0; an empty cell gives -1.
    EXPECT_GE (rig.bank->GetCellRecord (cell), 0);
    EXPECT_EQ (rig.store.posted.back(), (std::vector<int> { 0, 0, 0, 2, 3 }));

    // A request without a file empties the cell; so does one the loader refuses.
    EXPECT_EQ (rig.bank->RequestSample (0, 0, 2, 3, SampleSlotStore::noFile), 0);
    EXPECT_EQ (rig.bank->GetCellRecord (cell), -1);
    // Fills the cell again first, so that the refused request has something to clear.
    rig.Load (0, 0, Constant (100, 0.5f), WholeSample(), 2, 3);
    rig.store.refuse = true;
    EXPECT_EQ (rig.bank->RequestSample (0, 0, 2, 3, 0), -1);
    EXPECT_EQ (rig.bank->GetCellRecord (cell), -1) << "a lost request leaves no stale sample behind";
    rig.store.refuse = false;
    // Instruments run from 0 to 15 and layers from 0 to 5. The store accepts requests again by
    // now, so -1 comes from the range check.
    EXPECT_EQ (rig.bank->RequestSample (16, 0, 0, 0, 0), -1);
    EXPECT_EQ (rig.bank->RequestSample (0, 6, 0, 0, 0), -1);

    // Clearing one instrument leaves the others and unregisters its oscillators.
    rig.Load (0, 1, Constant (100, 0.5f));
    rig.Load (3, 1, Constant (100, 0.5f));
    auto oscillator = rig.Start (100);
    // ClearInstrument counts from 1, unlike RequestSample and CellIndex: 1 clears instrument 0 and
    // leaves instrument 3 alone. The call with 0 further down reaches instrument 3 as well.
    rig.bank->ClearInstrument (1);
    EXPECT_EQ (rig.bank->GetCellRecord (SampleInstrumentBank::CellIndex (0, 1, 0, 0)), -1);
    EXPECT_GE (rig.bank->GetCellRecord (SampleInstrumentBank::CellIndex (3, 1, 0, 0)), 0);
    EXPECT_EQ (oscillator->As<SampleOscillatorState>().registryIndex, -1);
    // An emptied layer reports a gain of 1, not 0, so the silence checked next comes from the lost
    // registration and the empty cell.
    EXPECT_EQ (rig.bank->GetLayerGain (0, 1), 1.0f);
    ExpectAll (OscillatorRig::Block (*oscillator), 0.0f, "cleared");
    rig.bank->ClearInstrument (0);
    EXPECT_EQ (rig.bank->GetCellRecord (SampleInstrumentBank::CellIndex (3, 1, 0, 0)), -1);

    rig.bank->StopLoading();
    EXPECT_EQ (rig.store.stops, 1);
}
