// The voice filter (kind 4) against a double-precision computation of the
// same equations written here from the laws: its light ladder, oversampled
// ladder and type-7 sections, then what the equations mean (levels, self-
// oscillation, the resonance clamp, a missing output).

#include "LadderFilterRig.h"
#include "VXD/modules/runtime/EngineBlock.h"
#include "../voice/SignalAnalysis.h"
#include "../voice/VoiceModuleFixture.h"
#include "../handlers/HandlerTestSupport.h"

#include "VXD/modules/filters/FilterModule.h"
#include "VXD/modules/filters/FilterWords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;
using vexel_test::TestModule;
using vexel_test::VoiceModuleFixture;

namespace
{
constexpr int filterKind = 4;
constexpr int filterInstance = 10;
constexpr int frames = EngineBlock::frames;
constexpr double rate = 44100.0;
constexpr double pi = 3.14159265358979323846;

// Raw panel values as the record stores them, divided by 16256 to get 0..1. The default 8128 is
// the middle: fine tuning then multiplies by 1.0 and the notch sits on the cutoff.
struct Settings
{
    const char* what;
    int model;
    int type;
    int subtype;
    int frequency;  // raw 0..16256
    int resonance;
    int fine = 8128;
    int notch = 8128;
};

// ---------------------------------------------------------------------------
// The laws, from their tables.

using vexel_test::laws::Lerp;

const std::vector<double> cutoffA { 8.3, 8.8, 15.5, 38.1, 76.4, 227.1, 470.1, 1278, 3040, 10017, 17070 };
// Tables B and C differ in their last point alone, 16050 against 23050.
const std::vector<double> cutoffB { 13.9, 39.02, 62.2, 125, 235, 451, 814, 1800, 3259.559, 6456, 12186.85, 16050, 16050 };
const std::vector<double> cutoffC { 13.9, 39.02, 62.2, 125, 235, 451, 814, 1800, 3259.559, 6456, 12186.85, 16050, 23050 };
const std::vector<double> cutoffD { 3, 229.192, 696.2393, 1263, 1701, 2529, 2914 };
const std::vector<double> stereoCutoff { 20, 50, 91, 181, 413, 917, 2000, 4000, 7800, 15000, 30000 };

// Each row mixes the ladder's input and its four stage outputs. With P as the response of one
// stage, row 4 is 1 - 2P + P^2 = (1 - P)^2, a two-pole high-pass, and row 5 is (1 - P)^4. Rows 0
// and 1 take the second and fourth stage as they are, giving low-passes.
const double weightSets[8][5] { { 0, 0, 1, 0, 0 }, { 0, 0, 0, 0, 1 },  { 0, 2, -3, 0, 0 },  { 0, 0, 4, -8, 4 },
                                { 1, -2, 1, 0, 0 }, { 1, -4, 6, -4, 1 }, { 1, -1, 0, 0, 0 }, { 0, 1, -1, 0, 0 } };

double Cutoff (int model, int type, double x)
{
    switch (model)
    {
        case 2: return Lerp (cutoffB, x);
        case 3: return Lerp (stereoCutoff, x);
        case 7:
            if (type == 0 || type == 1)
                return Lerp (cutoffC, x);
            if (type == 4)
                return 5.0 * std::pow (1.059, 82.0 * x);
            // The types of model 7 without a law of their own get 0 Hz, so later steps have to
            // bound the cutoff before they divide by it.
            return type == 6 ? Lerp (cutoffD, x) : 0.0;
        default: return Lerp (cutoffA, x);
    }
}

/** The effective resonance and the input gain of a model. */
void Gains (int model, int type, int subtype, double x, double& resonance, double& gain)
{
    // The resonance leaves here without limits; Block clamps it between 0.001 and the model's
    // ceiling. Model 2 with a non-zero type and subtype gets 0 and so runs on that floor.
    switch (model)
    {
        case 0: gain = 0.5; resonance = (type == 0 ? 2.9 : type == 1 ? 3.3 : 3.2) * x; return;
        case 1: gain = 1.7; resonance = (type == 0 ? 1.3 : 2.2) * x; return;
        case 2: gain = 1.6; resonance = type == 0 ? 1.8 * x : subtype == 0 ? x : 0.0; return;
        case 3: gain = 0.8; resonance = 2.9 * x; return;
        case 7: gain = 0.5; resonance = type == 0 || type == 1 ? 2.0 * x : 0.01; return;
        default: gain = 1.0; resonance = 0.0; return;
    }
}

int WeightSet (int model, int type, int subtype)
{
    // Model 2 reads type 0 as low-pass and all others as high-pass, and the subtype picks two or
    // four poles.
    if (model == 2)
        return type == 0 ? (subtype == 0 ? 0 : 1) : (subtype == 0 ? 4 : 5);
    // Type 7 runs through Biquads, which reads no weights, so its row has no effect on the output.
    return type == 7 ? 0 : type;
}

// The rows in ConstantsOf fill these by position, so the order must not change. The letters a, w,
// g, h and l are the polynomial coefficients from the constant term up to the fourth power, and
// lowest and highest bound the cutoff in Hz in Oversampled.
struct Constants
{
    double drift, ceiling, outputGain, a, w, g, h, l, lowest, highest;
};

Constants ConstantsOf (int model, int type)
{
    switch (model)
    {
        case 1:
            if (type == 4)
                return { 0.5, 2.4, 0.7, 3.5998, 1e-4, -6e-9, 0, 0, 8, 16870 };
            return { 0.5, 2.4, 0.5, 3.999, 3.6078e-5, -8.6346e-10, 1.90062e-14, -1.614492e-17, 8, 16870 };
        case 2:
            if (type == 4)
                return { 2, 1.85, 0.55, 3.5998, 1e-4, -6e-9, 0, 0, 20, 20500 };
            return { 2, 1.85, 0.55, 1.9995, 1.8039e-5, -4.3173e-10, 9.5031e-15, -2.7246e-19, 20, 20500 };
        case 3: return { 0, 2.85, 1, 1.9995, 1.8039e-5, -4.3173e-10, 9.5031e-15, -3.67246e-18, 20, 21000 };
        case 7: return { 0, 2.05, 1.3, 1.9995, 1.8039e-5, -4.3173e-10, 9.5031e-15, -4.09246e-18, 10, 21000 };
        // This row serves model 0 and the unlisted models. Model 0 uses just the drift and the
        // ceiling from it, because Light has its own gain and compensation.
        default: return { 0, 2.95, 0.0124, -1.3903, 0.9734, 0.0927, -0.1014, 0.0124, 20, 21000 };
    }
}

/** sign(x) tanh(|x|) from the table of tanh(i / 10) to six decimals. */
double SoftClip (double x)
{
    // The bound keeps i at 48 or less, so i + 1 stays at 49 or below. For x = 0.15, u is 1.5 and
    // the result is halfway between 0.099668 and 0.197375.
    double u = std::min (std::fabs (10.0 * x), 48.99999);
    const int i = (int) u;
    auto t = [] (int n) { return std::round (std::tanh (n / 10.0) * 1e6) / 1e6; };
    const double y = t (i) + (t (i + 1) - t (i)) * (u - i);
    return x > 0 ? y : x < 0 ? -y : 0.0;
}

// The truncation is part of the law: at -1.5 the series gives about 0.210 where exp gives 0.223,
// so std::exp here would shift the high cutoffs.
double Series5 (double x) { return 1 + x + x * x / 2 + x * x * x / 6 + x * x * x * x / 24 + x * x * x * x * x / 120; }

// ---------------------------------------------------------------------------
/** The filter's equations in double precision, block by block. */
class ReferenceFilter
{
public:
    // Model 3 is turned into type 1 before any law is looked up. Without an input selfOscillation
    // becomes 1, which lets Block feed noise into the ladder; with an input that term is zero. The
    // seed must equal the module's or the drift of the two runs apart.
    ReferenceFilter (const Settings& s, uint32_t seed, bool withInput)
        : model (s.model), type (s.model == 3 ? 1 : s.type), noise (seed), selfOscillation (withInput ? 0.0 : 1.0)
    {
        x = s.frequency / 16256.0;
        fine = 0.9 + 0.2 * (s.fine / 16256.0);
        notch = s.notch / 16256.0;
        Gains (model, type, s.subtype, s.resonance / 16256.0, resonance0, gain);
        const int set = WeightSet (s.model, type, s.subtype);
        std::copy (weightSets[set], weightSets[set] + 5, weights);
        constants = ConstantsOf (model, type);
        // Smoothing starts on the unmodified cutoff, so with model 1 the fine tuning glides in
        // over the first blocks.
        smoothedCutoff = Cutoff (model, type, x);
        resonance = resonance0;
    }

    // Computes the control values once per block, in an order that matters: cutoff smoothing,
    // noise, slow sine, drift, resonance, then the injected signal. The section that fits the type
    // and model then renders the samples.
    void Block (const float* in, double* out)
    {
        // Fine tuning reaches model 1 alone and spans 0.9 to 1.1; raw 12000 gives about 1.048.
        const double target = Cutoff (model, type, x) * (model == 1 ? fine : 1.0);
        smoothedCutoff += (target - smoothedCutoff) * 0.04036965;
        // The generator relies on unsigned 32-bit wraparound. As noise is unsigned, n runs from 0
        // to just under 2.
        noise = noise * 196314165u + 907633515u;
        const double n = noise * std::pow (2.0, -31);
        // The sine turns at 0.04 Hz, one cycle in 25 seconds, advanced by a whole block at a time.
        phase += 2 * pi * 0.04 * frames / rate;
        const double a = std::sin (phase) * 0.05 + n * 0.04;
        // The wrap must come before h is formed, because phase itself is added to the cutoff
        // there: it contributes up to about 1.26 Hz and falls back to near 0 on each turn.
        phase -= 2 * pi * std::trunc (phase / (2 * pi));
        const double au = a * constants.drift;
        // The first block has no earlier value to glide from and takes its target directly; later
        // blocks close 96 percent of the gap.
        drifting = first ? au * 0.008 + smoothedCutoff : drifting - (drifting - (au * 0.008 + smoothedCutoff)) * 0.96;
        const double h = drifting + phase * 0.2;
        const double d = std::clamp (resonance0 + au * 0.01, 0.001, constants.ceiling);
        resonance -= (resonance - d) * 0.9443697;
        // Dividing by the cutoff makes the injection stronger for low cutoffs. The floor of 5 Hz
        // keeps it finite when the cutoff is 0.
        const double g = selfOscillation * resonance * 20000.0 / std::max (h, 5.0);

        // The type is tested before the model, so type 7 uses the two sections even on model 0.
        // Model 3 cannot get here with type 7, as the constructor made it type 1.
        if (type == 7)
            Biquads (in, out, h);
        else if (model != 0)
            Oversampled (in, out, h, a * 0.005 * g);
        else
            Light (in, out, h, d, a * g * 0.005);
        // Cleared last because Light still reads it to set its starting gain.
        first = false;
    }

private:
    struct Section
    {
        double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double Run (double v)
        {
            const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            // The older sample must move before the newer one overwrites it.
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = y;
            return y;
        }
    };

    // Runs a notch-like dip and a resonant peak in series. Both have gain 1 at DC and at half the
    // sample rate, since numerator and denominator agree there: at DC both sum to 4p * s.
    void Biquads (const float* in, double* out, double h)
    {
        // Uses h before its own clamp. A notch setting of 0 puts the dip at 1.3 h, the middle at h
        // and the maximum at 0.7 h.
        const double j = std::clamp (((1 - notch - 0.5) * 0.6 + 1) * h, 20.0, 17000.0);
        h = std::clamp (h, 20.0, 17000.0);
        const double q = resonance * 25 + 1.2;
        // SoftClip takes the place that tan has in the usual bilinear design. At its centre the
        // peak's gain is 0.5k / c = q / 2, so q = 41.8 gives about 26 dB.
        const double k = SoftClip (pi * h / rate), c = k / q, p = k * k, s = 1 / (1 + c + p);
        peak.b0 = (1 + 0.5 * k + p) * s;
        peak.b1 = 2 * (p - 1) * s;
        peak.b2 = (1 - 0.5 * k + p) * s;
        peak.a1 = 2 * (p - 1) * s;
        peak.a2 = (1 - c + p) * s;
        // The factor 80 appears in the denominator alone, so the dip's centre gain is 1/80, about
        // -38 dB.
        const double kn = SoftClip (pi * j / rate), cn = kn / q, pn = kn * kn, sn = 1 / (1 + 80 * cn + pn);
        dip.b0 = (1 + cn + pn) * sn;
        dip.b1 = 2 * (pn - 1) * sn;
        dip.b2 = (1 - cn + pn) * sn;
        dip.a1 = 2 * (pn - 1) * sn;
        dip.a2 = (1 - 80 * cn + pn) * sn;
        for (int i = 0; i < frames; ++i)
            out[i] = peak.Run (dip.Run (in[i]));
    }

    // Runs the four-stage ladder twice per sample with the same input, feeding back the last
    // stage. Coefficient, compensation and resonance ramp linearly from the previous block's
    // values, and since those start at 0, the first block fades in.
    void Oversampled (const float* in, double* out, double h, double injected)
    {
        const Constants& m = constants;
        const double e = std::clamp (h, m.lowest, m.highest);
        // The polynomial adjusts the feedback to the cutoff. For model 1 type 1 at 1000 Hz it
        // gives about 4.034.
        double comp = m.l * std::pow (e, 4) + m.h * std::pow (e, 3) + m.g * e * e + m.w * e + m.a;
        // Low cutoffs of model 3 get less feedback: the factor is 0.46 at 20 Hz and reaches 1 at
        // 200 Hz, so there is no jump at the border.
        if (model == 3 && e <= 200)
            comp *= e * 0.005 * 0.6 + 0.4;
        const double t = e / rate;
        // The coefficient is for twice the sample rate, matching the two passes per sample; 1000
        // Hz gives about 0.0677.
        const double k = 1 - Series5 (-2 * pi * (1.873 * t * t * t + 0.4955 * t * t - 0.649 * t + 0.9988) * e / (2 * rate));
        for (int i = 0; i < frames; ++i)
        {
            // f stops short of 1, so the new values are reached at the first sample of the next
            // block.
            const double f = i / (double) frames;
            const double ki = previousK + (k - previousK) * f;
            const double feedback = (previousComp + (comp - previousComp) * f) * (previousF + (resonance - previousF) * f);
            double sum = 0;
            for (int half = 0; half < 2; ++half)
            {
                // lastA and lastB are the last stage's outputs from the two most recent passes, so
                // the feedback is their mean in either pass.
                const double s0 = SoftClip (in[i] * gain + injected - feedback * 0.5 * (lastA + lastB));
                // Each stage reads the one before it after its update in this pass, unlike Light.
                y[0] += (s0 - y[0]) * ki;
                y[1] += (y[0] - y[1]) * ki;
                y[2] += (y[1] - y[2]) * ki;
                y[3] += (y[2] - y[3]) * ki;
                sum += s0 * weights[0] + y[0] * weights[1] + y[1] * weights[2] + y[2] * weights[3] + y[3] * weights[4];
                (half == 0 ? lastA : lastB) = y[3];
            }
            // The passes are summed, not averaged, so the output gain has to include that factor
            // of 2.
            out[i] = sum * m.outputGain;
        }
        previousK = k;
        previousF = resonance;
        previousComp = comp;
    }

    // Runs the ladder once per sample, with a polynomial for the coefficient and its own resonance
    // smoothing on top of the step in Block.
    void Light (const float* in, double* out, double h, double d, double injected)
    {
        h = std::clamp (h, 5.0, 13000.0);
        const double g = 2 * pi * h / rate;
        // At 1000 Hz g is about 0.1425 and k about 0.1325, close to 1 - exp(-g).
        const double k = 0.9892 * g - 0.4342 * g * g + 0.1381 * g * g * g - 0.0202 * g * g * g * g;
        // Feedback compensation falls from about 1.8 at the lowest cutoff to about 1.07 at 13000
        // Hz.
        const double comp = (1.5 - h * 6.25e-5 * 0.75) * 1.2;
        if (first)
            lightGain = 2.8;
        for (int i = 0; i < frames; ++i)
        {
            const double ki = previousLightK + (k - previousLightK) * (i / (double) frames);
            resonance += (d - resonance) * 0.05;
            const double s0 = SoftClip (in[i] * gain + injected - y[3] * resonance * comp);
            // The inputs are copied before any stage changes, so each stage sees its predecessor's
            // output from the previous sample. Reading y inside the loop would remove that delay
            // and change the response.
            const double stageIn[4] { s0, y[0], y[1], y[2] };
            for (int n = 0; n < 4; ++n)
            {
                // The two factors add up to 1, so blending in the previous input leaves the DC
                // gain alone.
                const double u = 0.7692308 * stageIn[n] + 0.23076923 * previousIn[n];
                previousIn[n] = stageIn[n];
                y[n] += (u - y[n]) * ki;
            }
            lightGain += (2.8 - lightGain) * 0.05;
            out[i] = (s0 * weights[0] + y[0] * weights[1] + y[1] * weights[2] + y[2] * weights[3] + y[3] * weights[4])
                   * lightGain;
        }
        previousLightK = k;
    }

    int model, type;
    uint32_t noise;
    double selfOscillation;
    double x = 0, fine = 1, notch = 0.5, resonance0 = 0, gain = 0, weights[5] {};
    Constants constants {};
    double smoothedCutoff = 0, drifting = 0, resonance = 0, phase = 0;
    bool first = true;
    // Both ladders use y, but the model is fixed at construction, so one object runs just one of
    // them.
    double y[4] {}, previousIn[4] {}, lastA = 0, lastB = 0;
    double previousK = 0, previousF = 0, previousComp = 0, previousLightK = 0, lightGain = 0;
    Section dip {}, peak {};
};

// ---------------------------------------------------------------------------
std::vector<int16_t> RecordOf (const Settings& s)
{
    // The fixture supplies a full record for this kind; fields not set below keep its values.
    std::vector<int16_t> record = VoiceModuleFixture::Record (filterKind);
    record[5] = (int16_t) s.model;
    record[7] = (int16_t) s.frequency;
    record[8] = (int16_t) s.resonance;
    record[9] = (int16_t) s.fine;
    record[10] = (int16_t) s.notch;
    record[11] = (int16_t) s.type;
    record[12] = (int16_t) s.subtype;
    return record;
}

constexpr uint32_t seed = 0x2468ace1u;

/** The module and the reference fed the same blocks. */
struct Pair
{
    // The fixture must come before the module, whose constructor uses its globals.
    VoiceModuleFixture fixture;
    TestModule module;
    PortBuffer source { PortBuffer::layoutBlock };
    ReferenceFilter reference;

    Pair (const Settings& s, bool withInput = true)
        : module (*fixture.globals, filterKind, filterInstance, RecordOf (s)), reference (s, seed, withInput)
    {
        if (withInput)
            module.Connect (FilterModule::audioInput, &source);
        EXPECT_EQ (module.Init(), 0);
        // Set after Init so that the module's noise starts from the reference's seed whatever Init
        // stored.
        module.As<FilterState>().driftNoise = seed;
    }

    /** One block of `input` through both; the module's output and the reference's. */
    void Block (const float* input, std::vector<float>& out, std::vector<double>& expected)
    {
        std::copy (input, input + frames, source.values);
        module.Process();
        double block[frames];
        reference.Block (input, block);
        // Results are appended, so callers get one continuous signal over many blocks and clear
        // the vectors to drop a settling phase.
        out.insert (out.end(), module.outputs[0].values, module.outputs[0].values + frames);
        expected.insert (expected.end(), block, block + frames);
    }
};

const std::vector<Settings>& Cases()
{
    // The list reaches all three render paths. Raw 1500 on model 3 is about 48 Hz, inside the
    // range with reduced feedback, and type 7 on model 7 has a 0 Hz law, so its sections run at
    // their lower bound of 20 Hz.
    static const std::vector<Settings> cases {
        { "light ladder, two-pole low-pass", 0, 0, 0, 10000, 6000 },
        { "light ladder, four-pole low-pass", 0, 1, 0, 11000, 9000 },
        { "light ladder, high-pass", 0, 4, 0, 9000, 4000 },
        { "light ladder, band-pass", 0, 2, 0, 12000, 8000 },
        { "model 1 four-pole", 1, 1, 0, 11000, 10000, 12000 },
        { "model 1 type 4", 1, 4, 0, 9500, 7000 },
        { "model 1 type 0", 1, 0, 0, 13000, 3000 },
        { "model 2 type 0 subtype 1", 2, 0, 1, 10000, 9000 },
        { "model 2 type 3", 2, 3, 0, 9000, 12000 },
        { "model 2 type 5 subtype 1", 2, 5, 1, 8000, 5000 },
        { "model 3, any type a low-pass", 3, 5, 0, 7000, 9000 },
        { "model 3 near the bottom", 3, 1, 0, 1500, 6000 },
        { "model 7 type 0", 7, 0, 0, 10000, 8000 },
        { "model 7 type 4", 7, 4, 0, 9000, 7000 },
        { "model 7 type 6", 7, 6, 0, 12000, 5000 },
        { "a model without constants of its own", 5, 1, 0, 11000, 8000 },
        { "type 7 on model 0", 0, 7, 0, 10000, 5000, 8128, 0 },
        { "type 7 on model 1", 1, 7, 0, 11000, 12000, 8128, 16256 },
        { "type 7 on model 7", 7, 7, 0, 9000, 2000, 8128, 8128 },
    };
    return cases;
}

// Measures the largest error against the peak of the whole signal, so samples near zero do not
// demand impossible relative precision.
void ExpectClose (const std::vector<float>& out, const std::vector<double>& expected, double relative, const std::string& what)
{
    double peak = 0;
    for (double e : expected)
        peak = std::max (peak, std::fabs (e));
    // A silent reference would make the tolerance 0 and the comparison meaningless.
    ASSERT_GT (peak, 0.0) << what;
    double worst = 0;
    size_t at = 0;
    for (size_t i = 0; i < out.size(); ++i)
        if (std::fabs (out[i] - expected[i]) > worst)
        {
            worst = std::fabs (out[i] - expected[i]);
            at = i;
        }
    EXPECT_LE (worst, relative * peak) << what << ": sample " << at << " " << out[at] << " against " << expected[at];
}
} // namespace

TEST (FilterModule, ImpulseResponsesFollowTheEquations)
{
    for (const Settings& s : Cases())
    {
        SCOPED_TRACE (s.what);
        Pair pair (s);
        std::vector<float> out;
        std::vector<double> expected;
        float block[frames] {};
        for (int b = 0; b < 40; ++b)
            pair.Block (block, out, expected);  // the smoothing settles on silence
        // Drops the recorded samples while both filters keep their settled state.
        out.clear();
        expected.clear();
        block[0] = 0.5f;
        pair.Block (block, out, expected);
        block[0] = 0.0f;
        for (int b = 0; b < 15; ++b)
            pair.Block (block, out, expected);
        ExpectClose (out, expected, 2e-4, "impulse response");
    }
}

TEST (FilterModule, MagnitudesAtTestFrequenciesFollowTheEquations)
{
    for (const Settings& s : Cases())
        for (const double hz : { 60.0, 440.0, 2500.0, 9000.0 })
        {
            SCOPED_TRACE (std::string (s.what) + " at " + std::to_string ((int) hz) + " Hz");
            Pair pair (s);
            std::vector<float> out;
            std::vector<double> expected;
            float block[frames];
            double phase = 0;
            for (int b = 0; b < 500; ++b)
            {
                for (float& v : block)
                {
                    v = 0.05f * (float) std::sin (phase);
                    phase += 2 * pi * hz / rate;
                }
                pair.Block (block, out, expected);
            }
            // Leaves out the first half, where the ramps and smoothing still settle.
            const size_t start = out.size() / 2;
            double a = 0, e = 0;
            for (size_t i = start; i < out.size(); ++i)
            {
                a += (double) out[i] * out[i];
                e += expected[i] * expected[i];
            }
            ASSERT_GT (e, 0.0);
            // Far down a slope both are rounding noise: then both are far down.
            const double inputEnergy = 0.05 * 0.05 / 2.0 * (double) (out.size() - start);
            // Below -70 dB in the reference, the module just has to stay under -60 dB; elsewhere
            // the two energies must agree within 0.05 dB. Energies ignore phase, which the impulse
            // test covers.
            if (10.0 * std::log10 (e / inputEnergy) < -70.0)
                EXPECT_LT (10.0 * std::log10 (a / inputEnergy), -60.0);
            else
                EXPECT_NEAR (10.0 * std::log10 (a / e), 0.0, 0.05) << "dB apart";
        }
}

TEST (FilterModule, WhatTheModelsDo)
{
    // Levels of a 0.05 sine in dB: low-passes keep the lows and cut the highs,
    // high-passes the reverse; the type-7 pair is flat at DC (its peak section
    // has unity gain away from its cutoff) and boosts at its cutoff.
    auto gainDb = [] (const Settings& s, double hz) {
        // A new pair per measurement keeps one frequency's ringing out of the next. The reference
        // in it is not run.
        Pair pair (s);
        return vexel_test::SteadyGainDb (hz, rate, [&] (const float* in, float* out) {
            std::copy (in, in + frames, pair.source.values);
            pair.module.Process();
            std::copy (pair.module.outputs[0].values, pair.module.outputs[0].values + frames, out);
        });
    };
    struct Case { Settings s; double lowHz, highHz, lowDb, highDb; };
    // The light ladder passes lows at 0.5 * 2.8 = 1.4, about 2.9 dB, hence the bound of 2 dB.
    const Case cases[] {
        { { "light low-pass at ~1.3 kHz", 0, 1, 0, 11500, 0 }, 100, 8000, 2.0, -25.0 },
        { { "model 1 low-pass at ~470 Hz", 1, 1, 0, 9754, 0 }, 60, 6000, -3.0, -40.0 },
        { { "model 2 high-pass", 2, 3, 0, 9000, 0 }, 60, 8000, -20.0, -6.0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.s.what);
        const double low = gainDb (c.s, c.lowHz);
        const double high = gainDb (c.s, c.highHz);
        // The order of the two bounds tells the direction: a higher low bound means a low-pass,
        // otherwise the comparisons turn round.
        if (c.lowDb > c.highDb)
        {
            EXPECT_GT (low, c.lowDb);
            EXPECT_LT (high, c.highDb);
        }
        else
        {
            EXPECT_LT (low, c.lowDb);
            EXPECT_GT (high, c.highDb);
        }
    }

    // Type 7: a constant input comes out at its own level.
    const Settings pairType7 { "type 7", 1, 7, 0, 11000, 12000, 8128, 16256 };
    Pair dc (pairType7);
    float block[frames];
    std::fill (block, block + frames, 0.1f);
    std::vector<float> out;
    std::vector<double> expected;
    for (int b = 0; b < 400; ++b)
        dc.Block (block, out, expected);
    EXPECT_NEAR (out.back(), 0.1f, 1e-4f) << "DC gain 1";
    // Fine tuning is at its middle, so the plain law gives the centre, about 1090 Hz.
    const double cutoff = Cutoff (1, 7, 11000 / 16256.0);
    EXPECT_GT (gainDb (pairType7, cutoff), 10.0) << "the resonant peak";
    EXPECT_LT (gainDb (pairType7, 0.7 * cutoff), -10.0) << "the dip the notch offset puts below it";
    EXPECT_NEAR (gainDb (pairType7, 30.0), 0.0, 0.5);
    EXPECT_NEAR (gainDb (pairType7, 10000.0), 0.0, 0.5);
}

TEST (FilterModule, SelfOscillatesWithoutInputOnlyWithResonance)
{
    for (const int resonance : { 0, 16256 })
    {
        SCOPED_TRACE (resonance);
        const Settings s { "model 1 four-pole", 1, 1, 0, 8128, resonance };
        // With no input connected, the silence passed to Block goes into a buffer the module does
        // not read; the oscillation has to start from the injected noise.
        Pair pair (s, false);
        std::vector<float> out;
        std::vector<double> expected;
        float silence[frames] {};
        for (int b = 0; b < (int) (2 * rate / frames); ++b)
            pair.Block (silence, out, expected);
        // Keeps the last 22050 samples, half a second, after the start has died away or built up.
        const std::vector<float> tail (out.end() - (long) rate / 2, out.end());
        if (resonance == 0)
        {
            // The resonance floor of 0.001 lets through a trace of the starting noise.
            EXPECT_LT (vexel_test::Rms (tail), 1e-3) << "nothing that sustains";
            continue;
        }
        EXPECT_GT (vexel_test::Rms (tail), 0.05) << "a sustained oscillation";
        const double hz = vexel_test::MeasureFrequency (tail, rate);
        // Half the range falls on table point 5, 227.1 Hz, so the pitch must lie between about 114
        // and 454 Hz.
        const double cutoff = Cutoff (1, 1, 0.5) * 1.0;
        EXPECT_GT (hz, cutoff * 0.5);
        EXPECT_LT (hz, cutoff * 2.0);
        for (float v : tail)
            ASSERT_TRUE (vexel_test::IsCleanSample (v));
    }
}

TEST (FilterModule, ResonanceStaysBetweenItsFloorAndTheModelsCeiling)
{
    // The resonance modulation drives far past both ends.
    struct Case { int model; int type; float modulation; float expected; };
    // The expected values are the ceilings in ConstantsOf, plus one row for the floor, which a
    // modulation of -2 reaches even with the resonance setting at its maximum.
    const Case cases[] { { 2, 0, 2.0f, 1.85f }, { 1, 1, 2.0f, 2.4f }, { 0, 1, 2.0f, 2.95f }, { 7, 0, 2.0f, 2.05f },
                         { 1, 1, -2.0f, 0.001f } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.model);
        VoiceModuleFixture fixture;
        TestModule module (*fixture.globals, filterKind, filterInstance, RecordOf ({ "", c.model, c.type, 0, 9000, 16256 }));
        PortBuffer audio { PortBuffer::layoutBlock };
        PortBuffer modulation { PortBuffer::layoutFourValues };
        modulation.baseValue = 0.0f;
        std::fill (modulation.values, modulation.values + 4, c.modulation);
        module.Connect (FilterModule::audioInput, &audio);
        module.Connect (FilterModule::resonanceInput, &modulation);
        ASSERT_EQ (module.Init(), 0);
        // The smoothing closes about 94 percent of the gap per block, so 20 blocks leave nothing
        // measurable.
        for (int b = 0; b < 20; ++b)
            module.Process();
        EXPECT_NEAR (module.As<FilterState>().smoothedResonance, c.expected, 1e-4f);
    }
}

TEST (FilterModule, Model3IsALowPassWhateverItsStoredType)
{
    auto run = [] (int type) {
        VoiceModuleFixture fixture;
        TestModule module (*fixture.globals, filterKind, filterInstance, RecordOf ({ "", 3, 1, 0, 9000, 8000 }));
        PortBuffer audio { PortBuffer::layoutBlock };
        module.Connect (FilterModule::audioInput, &audio);
        module.Words().SetInt (FilterWords::type, type);  // written past the handlers, which force 1
        EXPECT_EQ (module.Init(), 0);
        // Equal seeds make the runs comparable sample for sample, which the exact equality below
        // depends on.
        module.As<FilterState>().driftNoise = seed;
        std::vector<float> out;
        for (int b = 0; b < 50; ++b)
        {
            // The phase runs on across blocks, so the sine of about 2.1 kHz has no jumps at the
            // borders.
            for (int i = 0; i < frames; ++i)
                audio.values[i] = (float) std::sin (0.3 * (b * frames + i));
            module.Process();
            out.insert (out.end(), module.outputs[0].values, module.outputs[0].values + frames);
        }
        return out;
    };
    EXPECT_EQ (run (4), run (1));
    EXPECT_EQ (run (7), run (1)) << "not the type-7 sections either";
}

TEST (FilterModule, AMissingOutputSetsTheErrorFlagAndDoesNothingElse)
{
    VoiceModuleFixture fixture;
    TestModule module (*fixture.globals, filterKind, filterInstance, RecordOf ({ "", 1, 1, 0, 9000, 8000 }));
    ASSERT_EQ (module.Init(), 0);
    module.slot->SetOutput (0, nullptr);
    // A copy, because the state is changed in place and a reference would compare it with itself.
    const FilterState before = module.As<FilterState>();
    fixture.globals->errorFlag = 0;
    module.Process();
    EXPECT_EQ (fixture.globals->errorFlag, -1);
    const FilterState& after = module.As<FilterState>();
    EXPECT_EQ (after.smoothedCutoff, before.smoothedCutoff);
    EXPECT_EQ (after.driftNoise, before.driftNoise);
    // Still 1, so a later block with an output would start as the first one.
    EXPECT_EQ (after.firstBlock, 1);
}

TEST (FilterModule, AZeroCutoffStaysFinite)
{
    // Model 7 with type 3 has a cutoff of 0 Hz: with and without an input the
    // filter must not divide its way to inf or NaN.
    for (const bool withInput : { true, false })
    {
        VoiceModuleFixture fixture;
        // Frequency 0 and full resonance add the extreme settings to the 0 Hz law. The run without
        // input also covers the injected signal, whose strength is divided by the cutoff.
        TestModule module (*fixture.globals, filterKind, filterInstance, RecordOf ({ "", 7, 3, 0, 0, 16256 }));
        PortBuffer audio { PortBuffer::layoutBlock };
        std::fill (audio.values, audio.values + frames, 0.25f);
        if (withInput)
            module.Connect (FilterModule::audioInput, &audio);
        ASSERT_EQ (module.Init(), 0);
        for (int b = 0; b < 200; ++b)
        {
            module.Process();
            for (float v : module.outputs[0].values)
                ASSERT_TRUE (std::isfinite (v)) << "block " << b;
        }
    }
}
