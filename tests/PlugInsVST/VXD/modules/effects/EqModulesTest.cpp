// The equalisers and the vocal filter: the biquad section against the
// cookbook in double precision, the bands measured by their gain at
// frequency, the graphic EQ's fixed bandwidths and its zero gain word, the
// vowel blend and the vowel pad's position reports.

#include "EffectRig.h"
#include "VXD/modules/runtime/EngineBlock.h"
#include "EffectSignals.h"

#include "VXD/formats/KernelMessage.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/effects/EqBand.h"
#include "VXD/modules/effects/ParamEQModule.h"
#include "VXD/modules/effects/ParamEQWords.h"
#include "VXD/modules/effects/ParamEq10Module.h"
#include "VXD/modules/effects/ParamEq10Words.h"
#include "VXD/modules/effects/VocalFilterModule.h"
#include "VXD/modules/effects/VocalFilterWords.h"
#include "VXD/modules/runtime/KernelMessenger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
// All block loops below step by this length, so signals handed to a band in place are walked in
// units of it.
constexpr int frames = EngineBlock::frames;
// A double that is cast where a count is needed: in (int) rate / 2 the cast binds first, giving
// 44100 / 2 = 22050.
constexpr double rate = 44100.0;

// Converts a linear gain to decibels: 2 gives 6.02 and 0.01 gives -40. A gain of 0 gives minus
// infinity, so callers keep such values out of the comparison.
double Db (double gain) { return 20.0 * std::log10 (gain); }

/** |H| of the cookbook biquad in double precision (bandwidth form of alpha,
    shelf slope 1) for a band whose gain at its frequency is `gain`: the
    cookbook's A is its square root, 10^(dB / 40). */
double CookbookMagnitude (int type, double f0, double bandwidth, double gain, double f)
{
    // At a peak's centre the numerator and denominator reduce to alpha * a and alpha / a, so the
    // magnitude there is a squared. A gain of 4 gives a = 2 and comes back as 4.
    const double a = std::sqrt (gain);
    // The division by s below needs f0 strictly between 0 and half the rate, where the sine is not
    // zero.
    const double w0 = 2.0 * M_PI * f0 / rate, s = std::sin (w0), c = std::cos (w0);
    // The factor w0 / s widens the bandwidth to make up for the frequency warping of the digital
    // filter. For 1000 Hz and one octave, w0 is 0.1425, w0 / s is 1.0034 and alpha comes to about
    // 0.0504.
    const double alpha = s * std::sinh (std::log (2.0) / 2.0 * bandwidth * w0 / s);
    // This is the cookbook's 2 * sqrt(A) * alpha with the slope form of alpha at slope 1, which is
    // s / sqrt(2). The bandwidth argument therefore has no effect on a shelf.
    const double shelf = std::sqrt (2.0 * a) * s;
    double b[3], d[3];
    // The coefficients are left undivided by d[0]. Only the ratio of the two polynomials is used
    // below, so a common factor cancels.
    switch (type)
    {
        case EqBand::lowPass: b[0] = (1 - c) / 2; b[1] = 1 - c; b[2] = (1 - c) / 2; d[0] = 1 + alpha; d[1] = -2 * c; d[2] = 1 - alpha; break;
        case EqBand::highPass: b[0] = (1 + c) / 2; b[1] = -(1 + c); b[2] = (1 + c) / 2; d[0] = 1 + alpha; d[1] = -2 * c; d[2] = 1 - alpha; break;
        // This is the band-pass whose peak is 1 whatever the bandwidth: at f0 the numerator and
        // denominator are equal.
        case EqBand::bandPass: b[0] = alpha; b[1] = 0; b[2] = -alpha; d[0] = 1 + alpha; d[1] = -2 * c; d[2] = 1 - alpha; break;
        case EqBand::peaking: b[0] = 1 + alpha * a; b[1] = -2 * c; b[2] = 1 - alpha * a; d[0] = 1 + alpha / a; d[1] = -2 * c; d[2] = 1 - alpha / a; break;
        case EqBand::lowShelf:
            b[0] = a * ((a + 1) - (a - 1) * c + shelf); b[1] = 2 * a * ((a - 1) - (a + 1) * c); b[2] = a * ((a + 1) - (a - 1) * c - shelf);
            d[0] = (a + 1) + (a - 1) * c + shelf; d[1] = -2 * ((a - 1) + (a + 1) * c); d[2] = (a + 1) + (a - 1) * c - shelf;
            break;
        default:
            // The high shelf arrives here, and so would any type without a case of its own, so a
            // new type needs its own case before it is compared.
            b[0] = a * ((a + 1) + (a - 1) * c + shelf); b[1] = -2 * a * ((a - 1) + (a + 1) * c); b[2] = a * ((a + 1) + (a - 1) * c - shelf);
            d[0] = (a + 1) - (a - 1) * c + shelf; d[1] = 2 * ((a - 1) - (a + 1) * c); d[2] = (a + 1) - (a - 1) * c - shelf;
            break;
    }
    // On the unit circle a delay of one sample is this complex number, so each polynomial is
    // summed in powers of z and the absolute value of the ratio is the gain at f.
    const std::complex<double> z = std::polar (1.0, -2.0 * M_PI * f / rate);
    return std::abs ((b[0] + b[1] * z + b[2] * z * z) / (d[0] + d[1] * z + d[2] * z * z));
}

/** A sine of `hz` through a settled band; its gain measured after the transient. */
double MeasuredGain (EqBand& band, double hz)
{
    // The band works in place on both channels, so the right one is a copy and only the left is
    // measured afterwards.
    std::vector<float> left = SineSignal ((int) rate, hz, rate, 0.25f), right = left;
    // Only whole blocks are processed. The test on at + frames keeps the last call from reading
    // past the vectors when the length is no multiple of a block.
    for (size_t at = 0; at + frames <= left.size(); at += frames)
        band.ProcessStereo (left.data() + at, right.data() + at, frames);
    // The last argument leaves out the first 4410 samples, 0.1 s at this rate, while the filter's
    // response to the sine's sudden start dies away.
    return SineGainAt (left, hz, rate, 0.25f, 4410);
}
} // namespace

//==============================================================================
TEST (EqBand, EveryTypeIsTheCookbookWithin0Point1DbAtTestPoints)
{
    struct Case { int type; double f0, bandwidth, gain; };
    // Peaks are both raised and cut, from 0.3 to 3 octaves wide, and each shelf has one gain above
    // 1 and one below, because a and 1 / a swap roles between boost and cut.
    const Case cases[] {
        { EqBand::lowPass, 1000, 1.0, 1.0 },   { EqBand::highPass, 2000, 2.0, 1.0 },  { EqBand::bandPass, 500, 1.0, 1.0 },
        { EqBand::peaking, 1000, 1.0, 2.0 },   { EqBand::peaking, 3000, 0.3, 0.25 },  { EqBand::peaking, 80, 3.0, 4.0 },
        { EqBand::lowShelf, 200, 1.0, 2.0 },   { EqBand::lowShelf, 500, 1.0, 0.5 },   { EqBand::highShelf, 5000, 1.0, 3.0 },
        { EqBand::highShelf, 8000, 1.0, 0.3 },
    };
    const double points[] { 50, 200, 700, 1000, 1414, 3000, 6000, 12000 };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "type " << c.type << " at " << c.f0);
        EqBand band;
        // The type is fixed here, before the settings. The setters only move targets, which the
        // band then glides to.
        band.Init ((float) (1.0 / rate), c.type);
        band.SetFrequency ((float) c.f0);
        band.SetBandwidth ((float) c.bandwidth);
        band.SetGain ((float) c.gain);
        // The glide: a tenth of the way each block.
        for (int block = 0; block < 400; ++block)
        {
            // Silence moves the glide on without leaving any signal in the filter's memory. After
            // 400 blocks about 0.9^400, or 5e-19, of the way is left, so the comparison sees the
            // targets themselves.
            float left[frames] {}, right[frames] {};
            band.ProcessStereo (left, right, frames);
        }
        for (const double f : points)
        {
            const double want = CookbookMagnitude (c.type, c.f0, c.bandwidth, c.gain, f);
            // The limit is -60 dB. The 2 kHz high-pass at 50 Hz is one such point: its gain is
            // about 6e-4, so it is skipped.
            if (want < 1e-3)
                continue;  // deep in a stop band, where a dB is meaningless
            EXPECT_NEAR (Db (band.GetMagnitude (f)), Db (want), 0.1) << f << " Hz";
        }
        // And what the section does to a sine: the same gain.
        EXPECT_NEAR (Db (MeasuredGain (band, 1000.0)), Db (CookbookMagnitude (c.type, c.f0, c.bandwidth, c.gain, 1000.0)), 0.1);
    }
}

TEST (EqBand, APeakOrShelfSetToAGainHasThatGainWhereItActs)
{
    // The gain set is the gain heard: at a peak's frequency, and where a shelf
    // is flat (far below a low shelf, far above a high one), within 0.1 dB.
    struct Case { int type; double f0, at; };
    // A shelf reaches its full gain only well away from its corner, so the low shelf is read two
    // decades below its own and the high shelf at 75 times its own.
    const Case cases[] { { EqBand::peaking, 1000, 1000 }, { EqBand::peaking, 120, 120 }, { EqBand::lowShelf, 2000, 20 },
                         { EqBand::highShelf, 200, 15000 } };
    for (const Case& c : cases)
        for (const double decibels : { -40.0, -10.0, -3.0, 0.0, 6.0, 10.0, 24.0 })
        {
            SCOPED_TRACE (testing::Message() << "type " << c.type << " at " << c.f0 << ", " << decibels << " dB");
            EqBand band;
            band.Init ((float) (1.0 / rate), c.type);
            band.SetFrequency ((float) c.f0);
            band.SetBandwidth (1.0f);
            // Turns decibels into the linear gain the setter takes: -40 becomes 0.01, 0 becomes 1
            // and 24 becomes about 15.85.
            band.SetGain ((float) std::pow (10.0, decibels / 20.0));
            // Brings the band to its targets at once, so the magnitude can be read with no block
            // run. Without it the reading would be of a band still on its way.
            band.Settle();
            EXPECT_NEAR (Db (band.GetMagnitude (c.at)), decibels, 0.1);
        }
}

TEST (EqBand, ItsSettingsAreClampedAndItNeverDividesByZero)
{
    EqBand band;
    band.Init ((float) (1.0 / rate));
    band.SetFrequency (1.0f);
    EXPECT_EQ (band.GetFrequency(), EqBand::lowestFrequency);
    band.SetFrequency (30000.0f);
    // Two ceilings apply, a fixed frequency and a share of the sample rate, and the lower one
    // wins. The expected value is computed the same way, so it follows either constant if it
    // changes.
    EXPECT_EQ (band.GetFrequency(), std::min (EqBand::highestFrequency, EqBand::highestShareOfRate * (float) rate));
    band.SetBandwidth (0.0f);
    EXPECT_EQ (band.GetBandwidth(), EqBand::narrowestBandwidth);
    band.SetBandwidth (40.0f);
    EXPECT_EQ (band.GetBandwidth(), EqBand::widestBandwidth);

    // 20 kHz at 22.05 kHz would be past Nyquist; gain 0 would divide by zero.
    for (const int type : { 0, 1, 2, 4, 5, 6 })
    {
        // A fresh band for each type, so no filter memory or glide is carried from one type to the
        // next. Half of this rate is 11025 Hz, well under the 20 kHz asked for.
        EqBand edge;
        edge.Init ((float) (1.0 / 22050.0), type);
        edge.SetFrequency (20000.0f);
        edge.SetGain (0.0f);
        // The length is a multiple of the block, which is why the loop below can test at alone and
        // still never run past the end.
        std::vector<float> left = NoiseSignal (frames * 200), right = left;
        for (size_t at = 0; at < left.size(); at += frames)
            edge.ProcessStereo (left.data() + at, right.data() + at, frames);
        EXPECT_TRUE (AllFinite (left)) << type;
        // The smoothed frequency is checked, not the target, since it is the value that has moved
        // during the 200 blocks.
        EXPECT_LT (edge.GetSmoothedFrequency(), 0.5f * 22050.0f);
    }
}

//==============================================================================
TEST (ParamEQModule, EachSwitchedOnBandShapesTheSignalAndASwitchedOffOneLeavesIt)
{
    // Peak 1 at 1 kHz, gain 2 (+6 dB at its centre); the others switched off:
    // the sines come out as the cookbook band shapes them, from the first
    // block. All off: the output is the input exactly.
    for (const bool on : { true, false })
    {
        SCOPED_TRACE (on);
        EffectRig<ParamEQState> rig (ModuleKinds::paramEq, 0);
        ModuleStateWords v = rig.Values();
        // The words are written before Init, so the bands can start at these values instead of
        // gliding to them; the check from sample 0 further down depends on that.
        v.SetInt (ParamEQWords::lowShelfOn, 0);
        v.SetInt (ParamEQWords::peak1On, on ? 1 : 0);
        v.SetInt (ParamEQWords::peak2On, 0);
        v.SetInt (ParamEQWords::highShelfOn, 0);
        v.SetFloat (ParamEQWords::peak1Cutoff, 1000.0f);
        v.SetFloat (ParamEQWords::peak1Gain, 2.0f);
        v.SetFloat (ParamEQWords::peak1Bandwidth, 1.0f);
        ASSERT_EQ (rig.Init(), 0);
        for (const double hz : { 1000.0, 100.0 })
        {
            const std::vector<float> in = SineSignal ((int) rate / 2, hz, rate, 0.25f);
            const std::vector<float> out = rig.RunSignal (in, in);
            if (! on)
            {
                // The output may be shorter than the input, so only that much of the input is
                // compared. Equality is exact: a switched off band may not even round a sample.
                EXPECT_EQ (out, std::vector<float> (in.begin(), in.begin() + (long) out.size()));
                continue;
            }
            // Skips 8820 samples, 0.2 s. For the second sine this also lets the remains of the
            // first one fade, as both go through the same rig.
            const double gain = SineGainAt (out, hz, rate, 0.25f, 8820);
            EXPECT_NEAR (Db (gain), Db (CookbookMagnitude (EqBand::peaking, 1000.0, 1.0, 2.0, hz)), 0.1) << hz;
            // Only the first sine meets an untouched filter, so only it can be measured from
            // sample 0. Changing the order of the two frequencies would break this check.
            if (hz == 1000.0)
            {
                // The wider 0.3 dB leaves room for the filter's own build-up, which is now inside
                // the measured span.
                EXPECT_NEAR (Db (SineGainAt (out, hz, rate, 0.25f, 0)), Db (2.0), 0.3) << "the set gain from the start";
            }
        }
    }
}

TEST (ParamEQModule, MissingOutputsStopTheEngine)
{
    EffectRig<ParamEQState> rig (ModuleKinds::paramEq, masterChannel);
    ASSERT_EQ (rig.Init(), 0);
    // The output is taken away after a successful Init, so the stop has to come from processing
    // the block. Output 0 is left alone: one missing output is enough.
    rig.state->SetOutput (1, nullptr);
    const std::vector<float> in ((size_t) frames, 0.1f);
    rig.Run (in.data(), in.data());
    EXPECT_TRUE (rig.errors.IsStopped());
    EXPECT_EQ (rig.errors.GetFirstCode(), 52);
}

//==============================================================================
TEST (ParamEq10Module, ItsBandwidthsAreFixedByTheirFrequencyAndRate)
{
    const float period = (float) (1.0 / rate);
    // The expected widths shrink as a band nears half the rate: 1.414 octaves at 31.5 Hz, but only
    // 0.4035 at 16 kHz.
    EXPECT_NEAR (ParamEq10Module::GetBandwidth (31.5f, period), 1.414, 0.001);
    EXPECT_NEAR (ParamEq10Module::GetBandwidth (8000.0f, period), 1.1145, 0.001);
    EXPECT_NEAR (ParamEq10Module::GetBandwidth (16000.0f, period), 0.4035, 0.001);

    EffectRig<ParamEq10State> rig (ModuleKinds::paramEq10, returnChannel);
    ASSERT_EQ (rig.Init(), 0);
    for (int b = 0; b < ParamEq10State::bandCount; ++b)
    {
        // Compared exactly, so this also shows that the highest band is not clamped at 44.1 kHz.
        EXPECT_EQ (rig.state->bands[b].GetFrequency(), ParamEq10Module::frequencies[b]);
        EXPECT_FLOAT_EQ (rig.state->bands[b].GetBandwidth(), ParamEq10Module::GetBandwidth (ParamEq10Module::frequencies[b], period));
    }
}

TEST (ParamEq10Module, EachBandsGainIsItsGainAtItsFrequency)
{
    // Band " 5" (1 kHz) at gain 2 (+6 dB), the low shelf at 0.5 (-6 dB), the
    // others flat: sines come out as the ten cookbook bands in series shape them.
    EffectRig<ParamEq10State> rig (ModuleKinds::paramEq10, 0);
    ModuleStateWords v = rig.Values();
    float gains[ParamEq10State::bandCount];
    // This array is in the order of the state's bands: 0 is the low shelf, 9 the high shelf and
    // the peaks lie between.
    for (int b = 0; b < ParamEq10State::bandCount; ++b)
        gains[b] = b == 5 ? 2.0f : (b == 0 ? 0.5f : 1.0f);
    v.SetFloat (ParamEq10Words::lowShelfGain, gains[0]);
    v.SetFloat (ParamEq10Words::highShelfGain, gains[9]);
    // The words number the peaks from 0 while the state's bands count the low shelf first, hence n
    // + 1. The 1 kHz peak is Band (4) here and gains[5] in the array.
    for (int n = 0; n < ParamEq10Words::bandCount; ++n)
        v.SetFloat (ParamEq10Words::Band (n), gains[n + 1]);
    ASSERT_EQ (rig.Init(), 0);
    for (const double hz : { 40.0, 125.0, 1000.0, 1500.0, 6000.0 })
    {
        // Bands in series multiply their gains, so the product starts at 1 and flat bands leave it
        // nearly untouched.
        double want = 1.0;
        for (int b = 0; b < ParamEq10State::bandCount; ++b)
        {
            const int type = b == 0 ? EqBand::lowShelf : (b == 9 ? EqBand::highShelf : EqBand::peaking);
            const double f0 = ParamEq10Module::frequencies[b];
            want *= CookbookMagnitude (type, f0, ParamEq10Module::GetBandwidth ((float) f0, (float) (1.0 / rate)), gains[b], hz);
        }
        const std::vector<float> in = SineSignal ((int) rate / 2, hz, rate, 0.25f);
        const std::vector<float> out = rig.RunSignal (in, in);
        EXPECT_NEAR (Db (SineGainAt (out, hz, rate, 0.25f, 8820)), Db (want), 0.1) << hz;
    }
}

TEST (ParamEq10Module, AZeroGainIsTheQuietestGainNotADivisionByZero)
{
    // A gain of 0 (a record's word that no knob writes) holds at 0.01, -40 dB at the band's centre.
    EffectRig<ParamEq10State> rig (ModuleKinds::paramEq10, 0);
    ModuleStateWords v = rig.Values();
    v.SetFloat (ParamEq10Words::lowShelfGain, 0.0f);
    v.SetFloat (ParamEq10Words::highShelfGain, 0.0f);
    // Index 4 is the 1 kHz peak, bands[5] in the state. Its neighbours stay at 1 so that the sine
    // below meets this band's cut almost alone.
    for (int n = 0; n < ParamEq10Words::bandCount; ++n)
        v.SetFloat (ParamEq10Words::Band (n), n == 4 ? 0.0f : 1.0f);
    ASSERT_EQ (rig.Init(), 0);
    const std::vector<float> noise = NoiseSignal ((int) rate / 4);
    EXPECT_TRUE (AllFinite (rig.RunSignal (noise, noise)));
    const std::vector<float> in = SineSignal ((int) rate / 2, 1000.0, rate, 0.25f);
    const std::vector<float> out = rig.RunSignal (in, in);
    EXPECT_TRUE (AllFinite (out));
    EXPECT_NEAR (Db (SineGainAt (out, 1000.0, rate, 0.25f, 8820)), -40.0, 1.0);
}

//==============================================================================
namespace
{
/** Counts the vowel pad's reports and keeps the last. */
class ReportKernel : public KernelMessenger
{
public:
    // Counts the request before deciding on the answer, so a refused report still shows in asked.
    // That is how the test tells a lost report from one that was never attempted.
    KernelMessage* AllocOutgoing (int bytes) override
    {
        ++asked;
        lastBytes = bytes;
        return full ? nullptr : &message;
    }
    ModuleInstance* GetInstanceRecord (int, int) noexcept override { return nullptr; }
    int GetVoiceState (int) const noexcept override { return 0; }
    void GetVoiceNoteFields (int, int&, int&) const noexcept override {}

    // Each granted request gets this same message, so a later report overwrites the words of the
    // one before.
    KernelMessage message;
    int asked = 0;
    int lastBytes = 0;
    bool full = false;
};

float FloatWord (uint32_t word)
{
    // Copies the bits instead of converting the number. 0.25f travels as 0x3E800000, and a plain
    // cast would turn that into 1048576000.
    float f;
    std::memcpy (&f, &word, sizeof (f));
    return f;
}
} // namespace

TEST (VocalFilterModule, AWeightIsOneOnAVowelAndNothingFromDistanceOneOn)
{
    struct Case { float d2, want; };
    // At 0.5 the wanted weight is 0.5^16, about 1.5e-5, so the tolerance of 1e-7 still tells it
    // from 0. The last case lies just below the range and must be held at 1.
    const Case cases[] { { 0.0f, 1.0f }, { 0.5f, std::pow (0.5f, 16.0f) }, { 1.0f, 0.0f }, { 1.5f, 0.0f }, { 2.0f, 0.0f }, { -0.1f, 1.0f } };
    for (const Case& c : cases)
    {
        const float w = VocalFilterModule::GetWeight (c.d2);
        EXPECT_NEAR (w, c.want, 1e-7f) << c.d2;
        EXPECT_TRUE (w >= 0.0f && w <= 1.0f) << c.d2;
    }
}

TEST (VocalFilterModule, ItsFormantsAreTheVowelsItStandsOn)
{
    // On a vowel (the others far away) the five formants become that vowel's.
    for (const int vowel : { 0, 2, 4 })
    {
        SCOPED_TRACE (vowel);
        EffectRig<VocalFilterState> rig (ModuleKinds::vocalFilter, returnChannel);
        ModuleStateWords v = rig.Values();
        for (int n = 0; n < VocalFilterState::vowelCount; ++n)
        {
            // The chosen vowel lies exactly on the point and the others at (1, 1), about 1.13
            // away, beyond the distance where a weight becomes 0.
            v.SetFloat (VocalFilterWords::VowelX (n), n == vowel ? 0.2f : 1.0f);
            v.SetFloat (VocalFilterWords::VowelY (n), n == vowel ? 0.2f : 1.0f);
        }
        v.SetInt (VocalFilterWords::lfoOn, 0);
        v.SetFloat (VocalFilterWords::currentX, 0.2f);
        v.SetFloat (VocalFilterWords::currentY, 0.2f);
        v.SetInt (VocalFilterWords::positionChanges, 1);
        v.SetFloat (VocalFilterWords::dryWet, 1.0f);
        ASSERT_EQ (rig.Init(), 0);
        const std::vector<float> noise = NoiseSignal (frames * 400, 5, 0.5f);
        const std::vector<float> out = rig.RunSignal (noise, noise);
        for (int f = 0; f < VocalFilterState::formantCount; ++f)
            EXPECT_NEAR (rig.state->frequencies[f], VocalFilterModule::vowelFormants[vowel][f], 1.0f) << "formant " << f;
        EXPECT_TRUE (AllFinite (out));
        // Silence would be finite too, so this makes sure that the filter let something through.
        EXPECT_GT (SignalEnergy (out), 1.0);
    }
}

TEST (VocalFilterModule, APointFarFromEveryVowelIsTheNearestVowelAloneAndStaysFinite)
{
    // Every vowel in one corner, the point in the other: no weight reaches, the
    // nearest vowel takes it alone. At the lowest rate and the highest the
    // formants stay below Nyquist.
    for (const double sampleRate : { minSupportedSampleRate, 192000.0 })
    {
        SCOPED_TRACE (sampleRate);
        EffectRig<VocalFilterState> rig (ModuleKinds::vocalFilter, 0, sampleRate);
        ModuleStateWords v = rig.Values();
        for (int n = 0; n < VocalFilterState::vowelCount; ++n)
        {
            v.SetFloat (VocalFilterWords::VowelX (n), 0.0f);
            v.SetFloat (VocalFilterWords::VowelY (n), 0.0f);
        }
        v.SetFloat (VocalFilterWords::currentX, 7.0f);  // outside the pad: clamped
        v.SetFloat (VocalFilterWords::currentY, 1.0f);
        v.SetInt (VocalFilterWords::positionChanges, 3);
        v.SetFloat (VocalFilterWords::resonance, 1.0f);
        v.SetFloat (VocalFilterWords::dryWet, 1.0f);
        ASSERT_EQ (rig.Init(), 0);
        const std::vector<float> noise = NoiseSignal (frames * 400);
        const std::vector<float> out = rig.RunSignal (noise, noise);
        EXPECT_TRUE (AllFinite (out));
        EXPECT_LT (PeakOf (out), 50.0f);
        float sum = 0.0f;
        for (int n = 0; n < VocalFilterState::vowelCount; ++n)
        {
            EXPECT_TRUE (rig.state->smoothedWeights[n] >= 0.0f && rig.state->smoothedWeights[n] <= 1.0f);
            sum += rig.state->smoothedWeights[n];
        }
        // All vowels tie for nearest here, about 1.41 from the clamped point. The raw weights are
        // all 0, so a sum of 1 shows that the fallback stepped in.
        EXPECT_NEAR (sum, 1.0f, 1e-3f);
        for (const float f : rig.state->frequencies)
            EXPECT_LT (f, 0.5 * sampleRate);
    }
}

TEST (VocalFilterModule, ItReportsItsPointEvery80BlocksAndOnlyWhenItMoved)
{
    ReportKernel kernel;
    EffectRig<VocalFilterState> rig (ModuleKinds::vocalFilter, 6);
    // The messenger is installed before Init and the first block, so that no request can go
    // elsewhere.
    rig.globals->kernel = &kernel;
    ModuleStateWords v = rig.Values();
    v.SetInt (VocalFilterWords::lfoOn, 0);
    v.SetFloat (VocalFilterWords::currentX, 0.25f);
    v.SetFloat (VocalFilterWords::currentY, 0.75f);
    v.SetInt (VocalFilterWords::positionChanges, 1);
    ASSERT_EQ (rig.Init(), 0);
    const std::vector<float> in ((size_t) frames, 0.1f);
    auto runBlocks = [&] (int count) {
        for (int b = 0; b < count; ++b)
            rig.Run (in.data(), in.data());
    };

    // Stops one block short of the report, so the next single block pins the interval to exactly
    // 80.
    runBlocks (79);
    EXPECT_EQ (kernel.asked, 0);
    runBlocks (1);
    ASSERT_EQ (kernel.asked, 1) << "the first report, at block 80";
    EXPECT_EQ (kernel.lastBytes, 20);
    EXPECT_EQ (kernel.message.words[0], 20u);
    EXPECT_EQ (kernel.message.words[1], 6483u);
    // The module number fills bits 8 to 15 and is cut to one byte: a number of 0x112 would give
    // 0x1207.
    EXPECT_EQ (kernel.message.words[2], ((uint32_t) (rig.record.header.number & 0xff) << 8) | 7u);
    EXPECT_FLOAT_EQ (FloatWord (kernel.message.words[3]), 0.25f);
    EXPECT_FLOAT_EQ (FloatWord (kernel.message.words[4]), 0.75f);

    runBlocks (160);
    EXPECT_EQ (kernel.asked, 1) << "the point has not moved";

    // Moved, with the outgoing queue full: the report is lost, and not retried.
    v.SetFloat (VocalFilterWords::currentX, 0.6f);
    // A new value in this word goes with the new position; the first setup used 1.
    v.SetInt (VocalFilterWords::positionChanges, 2);
    kernel.full = true;
    runBlocks (80);
    EXPECT_EQ (kernel.asked, 2);
    kernel.full = false;
    runBlocks (80);
    // The queue is free again and another 80 blocks have passed, yet nothing is asked, because the
    // point counts as reported once the attempt was made.
    EXPECT_EQ (kernel.asked, 2);

    // Rotating, it moves every block: one report per 80 blocks.
    v.SetInt (VocalFilterWords::lfoOn, 1);
    v.SetFloat (VocalFilterWords::rotationCosine, std::cos (0.01f));
    v.SetFloat (VocalFilterWords::rotationSine, std::sin (0.01f));
    runBlocks (240);
    // The two earlier requests plus 240 / 80 = 3 new ones.
    EXPECT_EQ (kernel.asked, 5);
    const float x = FloatWord (kernel.message.words[3]), y = FloatWord (kernel.message.words[4]);
    // The point turns about the pad's centre (0.5, 0.5), starting from (0.6, 0.75), so the radius
    // is about 0.269. From the old x of 0.25 it would be 0.354, so this also shows that the
    // unreported move took effect.
    EXPECT_NEAR (std::hypot (x - 0.5f, y - 0.5f), std::hypot (0.1f, 0.25f), 1e-3f) << "it turns at its radius";
}
