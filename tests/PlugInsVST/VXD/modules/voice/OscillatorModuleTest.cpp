/*
 * Renders the oscillator in blocks of 32 samples and judges the sound by measurement: frequency,
 * harmonic levels, aliasing and noise statistics. Pitch comes either from a real keyboard module
 * or from a constant control buffer, and a source must be processed before the oscillator that
 * reads it. The first blocks are usually cut off, so that delays and smoothing have passed before
 * anything is measured. Models 0 and 5 are often run side by side, because they generate their
 * waveforms in different ways. Internal state is read directly where the output alone would not
 * show a limit or a phase.
 */
#include "SignalAnalysis.h"
#include "VoiceModuleFixture.h"

#include "VXD/modules/voice/BandLimitedStepTable.h"
#include "VXD/modules/voice/KeyboardModule.h"
#include "VXD/modules/voice/OscillatorModule.h"
#include "VXD/modules/voice/OscillatorWords.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NORVELL_VEXEL;
using vexel_test::TestModule;
using vexel_test::VoiceModuleFixture;

namespace
{
constexpr int keyboardKind = 2;
constexpr int oscillatorKind = 3;

std::vector<int16_t> OscillatorRecord (int model, int wave, int range = 0)
{
    std::vector<int16_t> record = VoiceModuleFixture::Record (oscillatorKind);
    record[5] = (int16_t) model;
    record[7] = (int16_t) range;
    record[8] = 8128;   // width
    record[9] = 8128;   // fine tune centre
    record[10] = 8128;  // coarse tune centre
    record[12] = (int16_t) wave;
    record[13] = record[14] = record[15] = 11;
    record[16] = 1;
    return record;
}

/** A keyboard whose first range maps notes 0 to 127 one to one around 60. */
std::vector<int16_t> KeyboardRecord()
{
    std::vector<int16_t> record = VoiceModuleFixture::Record (keyboardKind);
    record[8] = 0;
    record[9] = 127;
    record[10] = 60;
    record[11] = 16256;  // slope 1
    return record;
}

/** A keyboard playing `note` into an oscillator, rendered for `blocks` blocks. */
struct NoteChain
{
    // Init clears the keyboard's pitch, so the note is set after it. The oscillator then refers to
    // the keyboard's pitch output at full amount, which means a chain must not be moved once
    // built.
    NoteChain (VoiceModuleFixture& fixture, int note, std::vector<int16_t> oscillatorRecord)
        : keyboard (*fixture.globals, keyboardKind, 0, KeyboardRecord()),
          oscillator (*fixture.globals, oscillatorKind, 1, std::move (oscillatorRecord))
    {
        keyboard.Init();
        KeyboardModule::SetNoteAndVelocity (*keyboard.slot, note, 100);
        oscillator.Connect (OscillatorModule::pitchInput, &keyboard.outputs[1], 16256, ModuleConnectionEntry::modeWithoutBase);
        oscillator.Init();
    }

    std::vector<float> Render (int blocks)
    {
        std::vector<float> out;
        for (int b = 0; b < blocks; ++b)
        {
            // The keyboard goes first so that the oscillator reads the pitch of the current block,
            // not of the previous one.
            keyboard.Process();
            oscillator.Process();
            out.insert (out.end(), oscillator.outputs[0].values, oscillator.outputs[0].values + 32);
        }
        return out;
    }

    // Declared before the oscillator, which refers to its output, so that it is destroyed after
    // it.
    TestModule keyboard;
    TestModule oscillator;
};

std::vector<float> Tail (const std::vector<float>& signal, size_t skip) { return { signal.begin() + (long) skip, signal.end() }; }
} // namespace

TEST (OscillatorModule, Note69PlaysAt440Hz)
{
    for (int model : { 0, 5 })  // the per-sample and the block families
    {
        for (double rate : { 44100.0, 96000.0 })
        {
            SCOPED_TRACE (testing::Message() << "model " << model << " rate " << rate);
            VoiceModuleFixture fixture (rate);
            NoteChain chain (fixture, 69, OscillatorRecord (model, OscillatorWords::saw));
            // Two seconds of sound at either rate, less the first 100 blocks.
            const std::vector<float> signal = Tail (chain.Render ((int) (2.0 * rate / 32)), 3200);
            // Note 69 is 9 semitones above the pivot. Note 60 plays at 440 x 0.5946 = 261.6 Hz,
            // and nine semitones multiply that by 1.6818, which gives 440 Hz.
            EXPECT_NEAR (vexel_test::MeasureFrequency (signal, rate), 440.0, 0.1);
        }
    }
}

TEST (OscillatorModule, RingWaveformsLagTheGeneratorBy32Samples)
{
    VoiceModuleFixture fixture;
    NoteChain saw (fixture, 69, OscillatorRecord (0, OscillatorWords::saw));
    const std::vector<float> first = saw.Render (2);
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ (first[(size_t) i], 0.0f) << "the first block reads the cleared ring";
    float energy = 0.0f;
    for (int i = 32; i < 64; ++i)
        energy += first[(size_t) i] * first[(size_t) i];
    EXPECT_GT (energy, 0.1f);

    // What the generator wrote in block 1 comes out in block 2.
    auto& state = saw.oscillator.As<OscillatorState>();
    float written[32];
    saw.keyboard.Process();
    saw.oscillator.Process();
    // The write index already points past the block just written, so its start lies 32 back. The
    // mask wraps a negative result into the 64-sample ring: with write at 0 the block starts at
    // 32.
    const int writtenStart = (state.ring.write - 32) & 63;
    // Copied now because the next Process moves the write index on.
    for (int j = 0; j < 32; ++j)
        written[j] = state.ring.samples[(writtenStart + j) & 63];
    saw.keyboard.Process();
    saw.oscillator.Process();
    // The output is the ring sample times a fixed gain of 1.333333.
    for (int j = 0; j < 32; ++j)
        EXPECT_FLOAT_EQ (saw.oscillator.outputs[0].values[j], written[j] * 1.333333f) << j;

    // The sine is not delayed.
    NoteChain sine (fixture, 69, OscillatorRecord (0, OscillatorWords::sine));
    const std::vector<float> sineBlock = sine.Render (1);
    float sineEnergy = 0.0f;
    for (float x : sineBlock)
        sineEnergy += x * x;
    // A delayed waveform would give silence here, since only one block has been rendered.
    EXPECT_GT (sineEnergy, 0.1f);
}

TEST (OscillatorModule, SawHarmonicsFollowTheIdealSaw)
{
    for (int model : { 0, 5 })
    {
        SCOPED_TRACE (model);
        VoiceModuleFixture fixture;
        NoteChain chain (fixture, 69, OscillatorRecord (model, OscillatorWords::saw));
        const std::vector<float> signal = Tail (chain.Render (1500), 4000);
        // Magnitudes are taken at multiples of the measured frequency, as a small error in the
        // fundamental grows n-fold at harmonic n.
        const double f = vexel_test::MeasureFrequency (signal, 44100.0);
        const double fundamental = vexel_test::Magnitude (signal, f, 44100.0);
        for (int n = 2; n <= 12; ++n)
        {
            const double ratio = vexel_test::Magnitude (signal, n * f, 44100.0) / fundamental;
            // In an ideal saw harmonic n has 1 / n of the fundamental's level, so the product is
            // 1. Harmonic 4, for example, must have a ratio between 0.2375 and 0.2625.
            EXPECT_NEAR (ratio * n, 1.0, 0.05) << "harmonic " << n;
        }
    }
}

namespace
{
// A phase ramp from -0.5 to 0.5 that simply jumps at the wrap. With no correction at the jump its
// harmonics above Nyquist fold back, which makes it the yardstick for aliasing.
std::vector<float> NaiveSaw (double f0, double rate, int count)
{
    std::vector<float> naive;
    double phase = 0.0;
    for (int i = 0; i < count; ++i)
    {
        naive.push_back ((float) (phase - 0.5));
        phase += f0 / rate;
        phase -= std::floor (phase);
    }
    return naive;
}
} // namespace

TEST (OscillatorModule, SawAliasingStaysFarBelowANaiveSaw)
{
    // Notes where a naive saw folds harmonics back below Nyquist. Aliases that
    // land far below Nyquist (under a quarter of the rate) are the audible ones.
    // The step corrections keep the whole band clean; the differentiated
    // parabola lowers an alias by its distance from Nyquist, so it gains most
    // far below it (the limits follow from that law at these notes).
    const double rate = 44100.0;
    struct Case { int model; int note; double quarterBandLimit; double fullBandLimit; };
    // At note 105 the fundamental is 3520 Hz, so harmonic 12 at 42240 Hz folds to 1860 Hz, inside
    // the quarter band. The limits for model 5 are stricter than those for model 0.
    for (const Case& c : { Case { 5, 69 + 36, -60.0, -45.0 }, Case { 5, 69 + 12, -70.0, -50.0 },
                           Case { 0, 69 + 24, -33.0, -25.0 }, Case { 0, 69, -45.0, -36.0 } })
    {
        SCOPED_TRACE (testing::Message() << "model " << c.model << " note " << c.note);
        const double f0 = 440.0 * 0.5946 * std::pow (2.0, (c.note - 60) / 12.0);
        // The same number of samples as the rendered tail below, 400 x 32 - 4608 = 8192, so both
        // spectra are measured over equal lengths.
        const std::vector<float> naive = NaiveSaw (f0, rate, 8192);
        const double naiveQuarter = vexel_test::WorstInharmonicDb (naive, f0, rate, 40.0, rate / 4);
        const double naiveFull = vexel_test::WorstInharmonicDb (naive, f0, rate, 40.0);
        // Guards the measurement itself: if it found nothing in the naive saw, the limits below
        // would pass without proving anything.
        EXPECT_GT (naiveQuarter, -45.0) << "the measure sees a naive saw's aliasing";

        VoiceModuleFixture fixture;
        NoteChain chain (fixture, c.note, OscillatorRecord (c.model, OscillatorWords::saw));
        const std::vector<float> signal = Tail (chain.Render (400), 4608);
        const double f = vexel_test::MeasureFrequency (signal, rate);
        EXPECT_NEAR (f, f0, 0.5);
        // Uses the measured frequency, so that a slight pitch deviation is not counted as
        // inharmonic content.
        const double quarter = vexel_test::WorstInharmonicDb (signal, f, rate, 40.0, rate / 4);
        const double full = vexel_test::WorstInharmonicDb (signal, f, rate, 40.0);
        EXPECT_LT (quarter, c.quarterBandLimit) << "naive " << naiveQuarter << " dB";
        EXPECT_LT (full, c.fullBandLimit) << "naive " << naiveFull << " dB";
        EXPECT_LT (quarter, naiveQuarter - 10.0);
        EXPECT_LT (full, naiveFull - 3.0);
    }
}

namespace
{
/** An oscillator driven by a constant control value on its pitch input (mode 1, full amount). */
struct DrivenOscillator
{
    // Init is left to the caller, because further inputs can still be connected or words changed
    // before it.
    DrivenOscillator (VoiceModuleFixture& fixture, std::vector<int16_t> record, float pitchValue)
        : pitch (PortBuffer::layoutFourValues), oscillator (*fixture.globals, oscillatorKind, 1, std::move (record))
    {
        // A value of 0 corresponds to note 60. One semitone is 1 / 48, so 1.0 spans four octaves.
        for (float& v : pitch.values)
            v = pitchValue;
        oscillator.Connect (OscillatorModule::pitchInput, &pitch, 16256, ModuleConnectionEntry::modeWithoutBase);
    }

    std::vector<float> Render (int blocks, int port = 0)
    {
        std::vector<float> out;
        for (int b = 0; b < blocks; ++b)
        {
            oscillator.Process();
            out.insert (out.end(), oscillator.outputs[port].values, oscillator.outputs[port].values + 32);
        }
        return out;
    }

    PortBuffer pitch;
    TestModule oscillator;
};
} // namespace

TEST (OscillatorModule, FrequencyAndWidthStayInTheirRanges)
{
    VoiceModuleFixture fixture;
    struct Case { float pitch; int wave; float expected; };
    // A pitch value of 10 asks for 40 octaves up or down, far beyond both limits, so the clamped
    // frequency must come out exactly.
    for (const Case& c : { Case { 10.0f, OscillatorWords::saw, 18000.0f }, Case { -10.0f, OscillatorWords::saw, 0.5f },
                           Case { 10.0f, OscillatorWords::pulse, 18000.0f } })
    {
        DrivenOscillator osc (fixture, OscillatorRecord (5, c.wave), c.pitch);
        osc.oscillator.Init();
        osc.Render (20);
        EXPECT_FLOAT_EQ (osc.oscillator.As<OscillatorState>().currentFrequency, c.expected);
    }

    // Width: 1 - width + modulation, clamped before smoothing; the triangles run at 0.5.
    for (auto [modulation, expected] : { std::pair { 5.0f, 0.95f }, std::pair { -5.0f, 0.01f } })
    {
        DrivenOscillator osc (fixture, OscillatorRecord (5, OscillatorWords::pulse), 0.0f);
        PortBuffer widthSource (PortBuffer::layoutFourValues);
        for (float& v : widthSource.values)
            v = modulation;
        // The amplitude input is passed over and stays unconnected, so the width is the only thing
        // being modulated.
        osc.oscillator.Skip (OscillatorModule::amplitudeInput);
        osc.oscillator.Connect (OscillatorModule::widthInput, &widthSource, 16256, ModuleConnectionEntry::modeWithoutBase);
        osc.oscillator.Init();
        // Only the target is clamped; the smoothed width approaches it block by block and needs
        // this time to come within 1e-5. From a stored width of 0.5 the sums are 5.5 and -4.5, cut
        // to 0.95 and 0.01.
        osc.Render (60);
        EXPECT_NEAR (osc.oscillator.As<OscillatorState>().smoothedWidth, expected, 1e-5f);
    }
    DrivenOscillator triangle (fixture, OscillatorRecord (5, OscillatorWords::triangle), 0.0f);
    triangle.oscillator.Init();
    triangle.Render (3);
    // Exact after only three blocks, although the record asks for no particular width for this
    // wave.
    EXPECT_EQ (triangle.oscillator.As<OscillatorState>().smoothedWidth, 0.5f);
}

TEST (OscillatorModule, AmplitudeInput)
{
    VoiceModuleFixture fixture;
    auto peakOf = [] (const std::vector<float>& out)
    {
        float peak = 0.0f;
        for (float x : out)
            peak = std::max (peak, std::fabs (x));
        return peak;
    };
    DrivenOscillator free (fixture, OscillatorRecord (5, OscillatorWords::saw), 0.0f);
    free.oscillator.Init();
    // The second half of the 40 blocks is 640 samples, nearly four cycles at 261.6 Hz, so a full
    // peak is included.
    const float fullPeak = peakOf (Tail (free.Render (40), 32 * 20));
    EXPECT_FLOAT_EQ (free.oscillator.As<OscillatorState>().gain, 1.0f) << "without an amplitude connection the gain is 1";

    for (auto [amplitude, expected] : { std::pair { -0.3f, 0.0f }, std::pair { 0.5f, 0.5f } })
    {
        DrivenOscillator osc (fixture, OscillatorRecord (5, OscillatorWords::saw), 0.0f);
        PortBuffer level (PortBuffer::layoutFourValues);
        for (float& v : level.values)
            v = amplitude;
        osc.oscillator.Connect (OscillatorModule::amplitudeInput, &level, 16256, ModuleConnectionEntry::modeWithoutBase);
        osc.oscillator.Init();
        // Set after Init, so that both amplitude cases start from the same phase and differ only
        // in level. The exact peak depends on where samples fall in the cycle, which the 2%
        // tolerance absorbs.
        osc.oscillator.As<OscillatorState>().sawPhase = free.oscillator.As<OscillatorState>().sawPhase;
        const float peak = peakOf (Tail (osc.Render (40), 32 * 20));
        EXPECT_NEAR (peak, expected * fullPeak, 0.02f * fullPeak) << amplitude;
        // The base value follows the gain as well: half of the amplitude, and 0 for a negative
        // one.
        EXPECT_FLOAT_EQ (osc.oscillator.outputs[0].baseValue, std::max (0.0f, amplitude) * 0.5f);
    }
}

TEST (OscillatorModule, TrianglesOfTheCleanModelAreIdenticalAndTheLowRangeIsAPlainTriangle)
{
    VoiceModuleFixture fixture;
    DrivenOscillator triangle (fixture, OscillatorRecord (0, OscillatorWords::triangle), 0.0f);
    DrivenOscillator triSaw (fixture, OscillatorRecord (0, OscillatorWords::triSaw), 0.0f);
    triangle.oscillator.Init();
    triSaw.oscillator.Init();
    // The same clock seed for both, so both start from the same phase.
    triSaw.oscillator.As<OscillatorState>().sawPhase = triangle.oscillator.As<OscillatorState>().sawPhase;
    EXPECT_EQ (triangle.Render (50), triSaw.Render (50));

    // Range -36 multiplies the frequency by 0.06 and steps by 2 f / rate each sample.
    DrivenOscillator low (fixture, OscillatorRecord (0, OscillatorWords::triangle, -3), 0.0f);
    low.oscillator.Init();
    const std::vector<float> out = Tail (low.Render (30), 64);
    // The three octaves down are the factor 2^-3, giving 1.96 Hz and a step of about 8.9e-5 per
    // sample.
    const double f = 440.0 * 0.06 * 0.5946 * std::pow (2.0, -3.0);
    for (size_t i = 1; i < out.size(); ++i)
    {
        const double step = std::fabs ((double) out[i] - out[i - 1]);
        // Near the peaks the triangle turns round within a sample, so the step there is shorter
        // than the law says.
        if (std::fabs (out[i]) < 0.49)
        {
            ASSERT_NEAR (step, 2.0 * f / 44100.0, 1e-6) << i;
        }
    }
}

TEST (OscillatorModule, HardSyncLocksTheSlaveToTheMaster)
{
    const double rate = 44100.0;
    for (int model : { 5, 0 })
    {
        SCOPED_TRACE (model);
        VoiceModuleFixture fixture;
        NoteChain master (fixture, 69, OscillatorRecord (model, OscillatorWords::saw));
        TestModule slave (*fixture.globals, oscillatorKind, 2, OscillatorRecord (model, OscillatorWords::saw));
        // The slave takes its pitch from the same keyboard output as the master, so only the
        // changed ratio separates the two.
        slave.Connect (OscillatorModule::pitchInput, &master.keyboard.outputs[1], 16256, ModuleConnectionEntry::modeWithoutBase);
        slave.Skip (OscillatorModule::amplitudeInput);
        slave.Skip (OscillatorModule::widthInput);
        // Output 1 of the master carries the sync signal to the slave. The inputs before this one
        // are passed over first.
        slave.Connect (OscillatorModule::syncInput, &master.oscillator.outputs[1]);
        // The slave a fifth above the master.
        slave.Words().SetFloat (OscillatorWords::pitchRatio, slave.Words().GetFloat (OscillatorWords::pitchRatio) * 1.5f);
        slave.Init();
        std::vector<float> masterOut, slaveOut;
        for (int b = 0; b < 400; ++b)
        {
            master.keyboard.Process();
            master.oscillator.Process();
            // Last in the block, because it reads both the keyboard's pitch and the master's sync
            // output.
            slave.Process();
            masterOut.insert (masterOut.end(), master.oscillator.outputs[0].values, master.oscillator.outputs[0].values + 32);
            slaveOut.insert (slaveOut.end(), slave.outputs[0].values, slave.outputs[0].values + 32);
        }
        const double f = vexel_test::MeasureFrequency (Tail (masterOut, 4608), rate);
        // Inharmonic is judged against the master's frequency, not the slave's own.
        const double db = vexel_test::WorstInharmonicDb (Tail (slaveOut, 4608), f, rate, 30.0, rate / 4);
        EXPECT_LT (db, -30.0) << "everything the slave plays is a harmonic of the master";
    }
}

TEST (OscillatorModule, NoiseIsNotDelayedAndDriftStaysSmall)
{
    VoiceModuleFixture fixture;
    DrivenOscillator noise (fixture, OscillatorRecord (0, OscillatorWords::whiteNoise), 0.0f);
    noise.oscillator.Init();
    const std::vector<float> out = noise.Render (200);
    double sum = 0.0, squares = 0.0;
    for (float x : out)
    {
        sum += x;
        squares += (double) x * x;
    }
    // A waveform read through the ring would start with zeros.
    EXPECT_NE (out[0], 0.0f);
    // Over 6400 samples the mean of such noise scatters by about 0.002, so the tolerance leaves
    // ample room.
    EXPECT_NEAR (sum / (double) out.size(), 0.0, 0.01);
    // Noise spread evenly between -0.3 and 0.3 has an RMS of 0.3 / sqrt (3) = 0.173.
    EXPECT_NEAR (std::sqrt (squares / (double) out.size()), 0.3 / std::sqrt (3.0), 0.01);

    // A drifting model wanders around its pitch, the clean one does not.
    for (auto [model, tolerance] : { std::pair { 0, 0.02 }, std::pair { 2, 3.0 } })
    {
        NoteChain chain (fixture, 69, OscillatorRecord (model, OscillatorWords::saw));
        const double f = vexel_test::MeasureFrequency (Tail (chain.Render (1400), 3200), 44100.0);
        // The allowance for the drifting model, 3 Hz at 440 Hz, is about 12 cents.
        EXPECT_NEAR (f, 440.0, tolerance) << model;
    }
}

TEST (OscillatorModule, EveryNoteOfTheSlotStartsItsNoiseFromTheEnginesSeed)
{
    // Two notes after the engine's generator started over play the same noise,
    // wherever the slot's last note left it; the note after them other noise.
    VoiceModuleFixture fixture;
    DrivenOscillator noise (fixture, OscillatorRecord (0, OscillatorWords::whiteNoise), 0.0f);
    // Init draws a new seed for the note, so each call is a fresh note on the same slot.
    auto note = [&]
    {
        noise.oscillator.Init();
        return noise.Render (8);
    };
    fixture.globals->RestartRandom();
    const std::vector<float> first = note();
    fixture.globals->RestartRandom();
    EXPECT_EQ (note(), first);
    // No restart precedes this note, so Init gets the generator's next value.
    EXPECT_NE (note(), first);
}

TEST (BandLimitedStepTable, IsAStepPinnedAtTheTunedWholeSampleValues)
{
    const float* table = BandLimitedStepTable::Get();
    const std::pair<int, float> pins[] = { { 0, 0.00002f }, { 1, 0.06666f }, { 2, 0.55463f }, { 3, 1.1699f }, { 4, 1.00547f },
                                           { 5, 0.92931f }, { 6, 1.0801f }, { 20, 1.00196f } };
    for (auto [sample, value] : pins)
        EXPECT_NEAR (table[sample * 64], value, 2e-6f) << sample;
    for (int i = 0; i < 64; ++i)
        EXPECT_NEAR (table[i], 0.0f, 0.07f) << "it starts at rest, " << i;
    // Covers entries 64 to 191, stopping just before sample 3 at entry 192.
    for (int i = 65; i < 3 * 64; ++i)
        EXPECT_GT (table[i], table[i - 1]) << "it rises from the first sample to its first peak, " << i;
    EXPECT_NEAR (table[BandLimitedStepTable::size - 1], 1.0f, 0.003f);
    // One extra entry repeats the last value, so interpolation may read the entry after the final
    // position without leaving the table.
    EXPECT_EQ (table[BandLimitedStepTable::size], table[BandLimitedStepTable::size - 1]);
    // Positions are counted in table entries, not samples, and are held to the ends of the table
    // on both sides.
    EXPECT_EQ (BandLimitedStepTable::Interpolate (table, -5.0f), table[0]);
    EXPECT_EQ (BandLimitedStepTable::Interpolate (table, 5000.0f), table[BandLimitedStepTable::size - 1]);
    EXPECT_FLOAT_EQ (BandLimitedStepTable::Interpolate (table, 64.5f), (table[64] + table[65]) / 2);
}

TEST (OscillatorModule, SquareOfHalfWidthHasOnlyOddHarmonics)
{
    for (int model : { 5, 0 })
    {
        SCOPED_TRACE (model);
        VoiceModuleFixture fixture;
        NoteChain chain (fixture, 69, OscillatorRecord (model, OscillatorWords::pulse));
        const std::vector<float> signal = Tail (chain.Render (1500), 4000);
        const double f = vexel_test::MeasureFrequency (signal, 44100.0);
        const double fundamental = vexel_test::Magnitude (signal, f, 44100.0);
        for (int n = 2; n <= 9; ++n)
        {
            const double ratio = vexel_test::Magnitude (signal, n * f, 44100.0) / fundamental;
            // A symmetric square has no even harmonics, and -40 dB allows them 1% of the
            // fundamental. The odd ones follow 1 / n, so harmonic 3 is expected near 0.333.
            if (n % 2 == 0)
                EXPECT_LT (20.0 * std::log10 (ratio), -40.0) << "harmonic " << n;
            else
                EXPECT_NEAR (ratio * n, 1.0, 0.05) << "harmonic " << n;
        }
    }
}

TEST (OscillatorModule, InternalPwmSweepsTheWidthAtItsRate)
{
    VoiceModuleFixture fixture;
    std::vector<int16_t> record = OscillatorRecord (5, OscillatorWords::pulse);
    record[20] = 1;          // internal PWM on
    record[21] = 16256 * 8 / 12; // 4.83559 Hz
    record[22] = 16256;      // full amount
    DrivenOscillator osc (fixture, record, 0.0f);
    osc.oscillator.Init();
    // Started at the opposite extremes, so the first width read replaces both.
    float low = 1.0f, high = 0.0f;
    int lastRise = -1, rises = 0;
    float previous = 0.5f;
    // Two seconds, or 2756 blocks, hold about 9.7 sweeps at this rate.
    const int blocks = (int) (2.0 * 44100 / 32);
    for (int b = 0; b < blocks; ++b)
    {
        osc.oscillator.Process();
        const float width = osc.oscillator.As<OscillatorState>().smoothedWidth;
        low = std::min (low, width);
        high = std::max (high, width);
        // An upward pass through the middle happens once per sweep, so counting these passes gives
        // the rate. Starting previous at 0.5 keeps the first block from counting as one.
        if (previous < 0.5f && width >= 0.5f)
        {
            ++rises;
            lastRise = b;
        }
        previous = width;
    }
    // The full swing is 0.49 to either side of the middle; the tolerance leaves room for clamping
    // and smoothing at the extremes.
    EXPECT_NEAR (high - low, 2 * 0.49f, 0.05f) << "the sweep spans the amount";
    // The tolerance covers the incomplete sweep at each end of the run.
    EXPECT_NEAR (rises, 2.0 * 4.83559, 1.5);
    EXPECT_GT (lastRise, 0);
}
