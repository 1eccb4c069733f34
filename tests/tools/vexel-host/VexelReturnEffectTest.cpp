// vexel-host on the plug-in, listened to through the returns: every effect
// kind a return offers, picked by a host write of the slot's kind with the
// tracks sending to it, is heard against the same groove through an empty
// return, and as its kind should sound: a tail after the last hit, a stereo
// image from a centred mix, a changed spectrum, lower peaks. It stays finite
// on silence and on noise driven far past full scale. The kinds only the
// track inserts offer are heard the same way from a write of an insert's kind.

#include "RtasHostFixture.h"
#include "RenderMeasures.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/effects/EffectSlotTable.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using vexel_test::Decibels;
namespace V = NORVELL_VEXEL;
namespace K = V::ModuleKinds;
namespace P = V::ParameterIds;

constexpr int rate = 44100;
constexpr int blockFrames = 512;
constexpr int playBlock = 86;                 // a silent second first, in which the slot's mix moves to wet
constexpr int stopBlock = playBlock + 87;     // half a bar of the groove, its last hit included
constexpr double seconds = 3.1;
constexpr int silentFrames = playBlock * blockFrames;
constexpr int tailFrom = silentFrames + (int) (1.6 * rate);   // the groove's own sound has died here
constexpr double unitySend = 90.0 / 114.0;    // 0 dB on the send law (114 x - 90 dB)

double Rms (const std::vector<float>& x, int from = 0, int to = -1)
{
    to = to < 0 ? (int) x.size() : std::min (to, (int) x.size());
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += (double) x[(size_t) i] * x[(size_t) i];
    return std::sqrt (sum / std::max (1, to - from));
}

double Peak (const std::vector<float>& x, int from = 0, int to = -1)
{
    to = to < 0 ? (int) x.size() : std::min (to, (int) x.size());
    double peak = 0.0;
    for (int i = from; i < to; ++i)
        peak = std::max (peak, (double) std::fabs (x[(size_t) i]));
    return peak;
}

/** One-pole split of a signal: what lies below `hz`, or (`high`) what lies above it. */
std::vector<float> Band (const std::vector<float>& x, double hz, bool high)
{
    const double a = std::exp (-2.0 * juce::MathConstants<double>::pi * hz / rate);
    double y = 0.0;
    std::vector<float> out (x.size());
    for (size_t i = 0; i < x.size(); ++i)
    {
        y = (1.0 - a) * x[i] + a * y;
        out[i] = (float) (high ? x[i] - y : y);
    }
    return out;
}

/** What a return adds to the main pair, as mid (L + R) / 2 and side (L - R) / 2. */
struct ReturnSound
{
    std::vector<float> mid, side;
    bool finite = true;

    double Level() const { return Rms (mid); }
    double LowBand() const { return Decibels (Rms (Band (mid, 150.0, false))); }
    double HighBand() const { return Decibels (Rms (Band (mid, 3000.0, true))); }
    double Tilt() const { return HighBand() - LowBand(); }

    /** What is left of this sound, relative to it, once the best gain of `other` is taken away:
        an effect that changes only the level leaves nothing. */
    double ReshapedFrom (const ReturnSound& other) const
    {
        double cross = 0.0, power = 0.0;
        for (size_t i = 0; i < mid.size(); ++i)
        {
            cross += (double) mid[i] * other.mid[i];
            power += (double) other.mid[i] * other.mid[i];
        }
        const double gain = power > 0.0 ? cross / power : 0.0;
        std::vector<float> rest (mid.size());
        for (size_t i = 0; i < mid.size(); ++i)
            rest[i] = (float) (mid[i] - gain * other.mid[i]);
        return Decibels (std::sqrt (Rms (rest) * Rms (rest) + Rms (side) * Rms (side))) - Decibels (Level());
    }
};

/** What an effect kind on a return should do to the groove, besides being heard. */
enum Character : unsigned
{
    plain = 0,
    tail = 1,           // sound after the groove's own has died
    stereo = 2,         // a side signal from a centred mix
    lowUp = 4,          // more below 150 Hz
    highUp = 8,         // more above 3 kHz
    newTilt = 16,       // the balance of highs and lows moves
    lowerPeaks = 32,    // the loudest peak falls
};

struct KindCase
{
    int kind;
    unsigned character;
    std::vector<std::pair<int, double>> knobs;   // knob of the slot's main page, value 0..1, as a user turns it
};

class VexelReturnEffectTest : public vexel_test::GrooveHostFixture
{
protected:
    /** The groove with every track sending `send` to return `r` (0 or 1), `kind` on that return. */
    vexel_test::HostRun Render (int r, double send, int kind, const std::vector<std::pair<int, double>>& knobs = {})
    {
        std::vector<std::string> lines = { "0 parameter 3016 1", "0 parameter 3017 1", "0 tempo 120" };
        Slot (lines, r, send, kind, knobs);
        lines.push_back (std::to_string (playBlock) + " play");
        lines.push_back (std::to_string (stopBlock) + " stop");
        return Run (lines, seconds, VEXEL_GROOVE_PLUGIN_PATH);
    }

    /** Lines that make every track send `send` to return `r` and put `kind` on it, its knobs turned. */
    static void Slot (std::vector<std::string>& lines, int r, double send, int kind, const std::vector<std::pair<int, double>>& knobs = {})
    {
        for (int t = 0; t < P::trackCount && send > 0.0; ++t)
            lines.push_back ("0 parameter " + std::to_string ((r == 0 ? P::trackSend1 : P::trackSend2) + t) + " " + std::to_string (send));
        lines.push_back ("0 parameter " + std::to_string (P::returnEffect1Kind + r) + " " + std::to_string (kind - K::bypass));
        for (const auto& [knob, value] : knobs)
            lines.push_back ("0 parameter " + std::to_string (V::GetFxSlotParamBase (V::EffectSlotTable::firstReturnChannel + r, 0, true) + knob)
                             + " " + std::to_string (value));
    }

    /** vexel-host on the plug-in `library` with the folders of this test, its main pair written afresh to out/. */
    vexel_test::HostRun Run (const std::vector<std::string>& lines, double length, const std::string& library,
                             const std::string& environment = {}, const std::vector<std::string>& extra = {})
    {
        std::string command = "env VEXEL_DIALOGS=dismiss VEXEL_DATA_DIR=" + vexel_test::Quote ((folder / "data").string())
                            + " VEXEL_CONFIG_DIR=" + vexel_test::Quote ((folder / "config").string()) + " " + environment + " "
                            + vexel_test::Quote (VEXEL_HOST_PATH);
        for (const std::string& arg : { std::string ("--settle"), std::string ("4000"), std::string ("--block-size"),
                                        std::to_string (blockFrames), std::string ("--seconds"), std::to_string (length),
                                        std::string ("--output-dir"), std::string ("out"), std::string ("--quiet-controls") })
            command += " " + vexel_test::Quote (arg);
        for (const auto& arg : extra)
            command += " " + vexel_test::Quote (arg);
        for (const auto& line : lines)
            command += " --at " + vexel_test::Quote (line);
        std::filesystem::remove_all (folder / "out");
        auto run = RunInFolder (command + " " + vexel_test::Quote (library));
        EXPECT_EQ (run.exitCode, 0) << run.err;
        EXPECT_FALSE (run.Line ("settled").empty()) << run.out << run.err;
        for (const auto& line : run.Lines ("parameter "))
            EXPECT_EQ (vexel_test::Field (line, "result"), "1") << line;
        return run;
    }

    /** The main pair of the last run less `dry`: what the return added. */
    ReturnSound Added (const juce::AudioBuffer<float>& dry)
    {
        const auto main = ReadWav ("out/slot1-main.wav");
        ReturnSound sound;
        EXPECT_EQ (main.getNumSamples(), dry.getNumSamples());
        const int n = std::min (main.getNumSamples(), dry.getNumSamples());
        for (int i = 0; i < n; ++i)
        {
            const float l = main.getSample (0, i), r = main.getSample (1, i);
            sound.finite = sound.finite && std::isfinite (l) && std::isfinite (r);
            const float dl = l - dry.getSample (0, i), dr = r - dry.getSample (1, i);
            sound.mid.push_back (0.5f * (dl + dr));
            sound.side.push_back (0.5f * (dl - dr));
        }
        return sound;
    }

    static bool AllFinite (const juce::AudioBuffer<float>& b)
    {
        for (int c = 0; c < b.getNumChannels(); ++c)
            for (int i = 0; i < b.getNumSamples(); ++i)
                if (! std::isfinite (b.getSample (c, i)))
                    return false;
        return b.getNumSamples() > 0;
    }
};
} // namespace

TEST_F (VexelReturnEffectTest, EveryKindAReturnOffersIsHeardAsItsKindShouldSound)
{
    const std::vector<KindCase> cases = {
        { K::bypass, plain, {} },
        { K::delay, tail, {} },
        { K::plateReverb, tail, { { 0, 0.7 } } },    // a larger room: the default one rings only briefly
        { K::reverb2, tail | stereo, {} },
        { K::mdaDegrade, plain, {} },
        { K::mdaFlanger, newTilt, {} },
        { K::mdaRoundPanner, stereo, {} },
        { K::mdaSubBass, lowUp, {} },
        { K::mdaLimiter, lowerPeaks, {} },
        { K::kestrelModularChorus, stereo, {} },
        { K::mdaDubDelay, tail, {} },
        { K::mdaDetune, stereo, {} },
        { K::mdaLeslie, stereo, {} },
        { K::paramEq10, highUp, { { 9, 1.0 } } },    // the high shelf all the way up
        { K::vocalFilter, newTilt, {} },
    };
    // Every kind the returns offer is listened to, and nothing they do not offer.
    for (const int kind : V::EffectSlotTable::GetOfferedKinds (V::EffectSlotTable::firstReturnChannel))
        EXPECT_EQ (std::count_if (cases.begin(), cases.end(), [&] (const KindCase& c) { return c.kind == kind; }), 1) << "kind " << kind;
    EXPECT_EQ (cases.size(), V::EffectSlotTable::GetOfferedKinds (V::EffectSlotTable::firstReturnChannel).size());

    Render (0, 0.0, K::bypass);
    const auto dry = ReadWav ("out/slot1-main.wav");
    ASSERT_GT (dry.getNumSamples(), tailFrom + rate / 4);
    ReturnSound empty[2];
    for (int r = 0; r < 2; ++r)
    {
        Render (r, unitySend, K::bypass);
        empty[r] = Added (dry);
        // An empty return passes what the tracks send: the groove once more, centred.
        EXPECT_GT (Decibels (empty[r].Level()), -40.0) << "return " << r + 1;
        EXPECT_EQ (Rms (empty[r].side), 0.0);
        EXPECT_LT (Decibels (Rms (empty[r].mid, tailFrom)), Decibels (empty[r].Level()) - 100.0) << "the groove has died";
    }

    int index = 0;
    for (const KindCase& c : cases)
    {
        const int r = index++ % 2;   // the kinds take turns on the two returns
        SCOPED_TRACE ("kind " + std::to_string (c.kind) + " on return " + std::to_string (r + 1));
        Render (r, unitySend, c.kind, c.knobs);
        const ReturnSound sound = Added (dry);
        const ReturnSound& input = empty[r];
        ASSERT_TRUE (sound.finite);
        const double level = Decibels (input.Level());
        EXPECT_LT (Decibels (std::max (Peak (sound.mid, 0, silentFrames), Peak (sound.side, 0, silentFrames))), -100.0)
            << "silence in, silence out";

        if (c.kind == K::bypass)
            continue;
        std::vector<float> change (sound.mid.size());
        for (size_t i = 0; i < change.size(); ++i)
            change[i] = sound.mid[i] - input.mid[i];
        const double changed = Decibels (std::sqrt (Rms (change) * Rms (change) + Rms (sound.side) * Rms (sound.side)));
        EXPECT_GT (changed, level - 30.0) << "the effect is heard";
        EXPECT_GT (sound.ReshapedFrom (input), -30.0) << "it does more than change the level";

        const double tailLevel = Decibels (std::max (Rms (sound.mid, tailFrom), Rms (sound.side, tailFrom)));
        if ((c.character & tail) != 0)
        {
            EXPECT_GT (tailLevel, level - 50.0) << "a tail after the last hit";
        }
        else
        {
            EXPECT_LT (tailLevel, level - 60.0) << "no tail after the last hit";
        }
        const double side = Decibels (Rms (sound.side)) - Decibels (sound.Level());
        if ((c.character & stereo) != 0)
        {
                EXPECT_GT (side, -30.0) << "a stereo image from a centred mix";
        }
        if ((c.character & lowUp) != 0)
        {
                EXPECT_GT (sound.LowBand(), input.LowBand() + 1.5) << "more lows";
        }
        if ((c.character & highUp) != 0)
        {
                EXPECT_GT (sound.HighBand(), input.HighBand() + 3.0) << "more highs";
        }
        if ((c.character & newTilt) != 0)
        {
                EXPECT_GT (std::fabs (sound.Tilt() - input.Tilt()), 2.0) << "highs against lows move";
        }
        if ((c.character & lowerPeaks) != 0)
        {
                EXPECT_LT (Decibels (Peak (sound.mid)), Decibels (Peak (input.mid)) - 1.0) << "lower peaks";
        }
    }
}

TEST_F (VexelReturnEffectTest, EveryKindAReturnOffersStaysFiniteOnNoiseFarPastFullScale)
{
    // Track 1 plays white noise louder than full scale while its pad is held, and
    // every track sends at the top of the send law, +24 dB, into the return.
    const std::string voices = "VEXEL_TEST_VOICES=" + vexel_test::Quote ("1=-1/noise");
    Run ({ "10 pad 1 127" }, 1.0, VEXEL_MODULE_TRACK_PLUGIN_PATH, voices);
    const auto unsent = ReadWav ("out/slot1-main.wav");
    ASSERT_GT (unsent.getNumSamples(), rate / 2);
    int index = 0;
    for (const int kind : V::EffectSlotTable::GetOfferedKinds (V::EffectSlotTable::firstReturnChannel))
    {
        const int r = index++ % 2;
        SCOPED_TRACE ("kind " + std::to_string (kind) + " on return " + std::to_string (r + 1));
        std::vector<std::string> lines;
        Slot (lines, r, 1.0, kind);
        lines.push_back ("10 pad 1 127");
        Run (lines, 1.0, VEXEL_MODULE_TRACK_PLUGIN_PATH, voices);
        const auto main = ReadWav ("out/slot1-main.wav");
        EXPECT_TRUE (AllFinite (main));
        ASSERT_EQ (main.getNumSamples(), unsent.getNumSamples());
        juce::AudioBuffer<float> added (main);
        for (int c = 0; c < added.getNumChannels(); ++c)
            added.addFrom (c, 0, unsent, c, 0, added.getNumSamples(), -1.0f);
        EXPECT_GT (Decibels (added.getRMSLevel (0, 0, added.getNumSamples())), -40.0) << "the return adds to the noise";
    }
}

TEST_F (VexelReturnEffectTest, EveryKindOnlyTheTracksOfferIsHeardFromAHostWriteOfTheirInsertsKind)
{
    // The kinds of the track inserts that no return offers, on the first insert of every track.
    const auto returnKinds = V::EffectSlotTable::GetOfferedKinds (V::EffectSlotTable::firstReturnChannel);
    std::vector<int> kinds;
    for (const int kind : V::EffectSlotTable::GetOfferedKinds (0))
        if (std::find (returnKinds.begin(), returnKinds.end(), kind) == returnKinds.end())
            kinds.push_back (kind);
    EXPECT_EQ (kinds, (std::vector<int> { K::bitCrusher, K::chorus, K::compressor, K::distortion, K::paramEq, K::analogDualPhaser }));

    // Knobs a user turns where the kind's defaults leave the groove alone: the
    // EQ's bands are flat, and the compressor's ratio is 1.
    const std::vector<std::pair<int, std::pair<int, double>>> turned = { { K::paramEq, { 5, 1.0 } }, { K::compressor, { 1, 0.2 } },
                                                                         { K::compressor, { 2, 0.8 } } };
    auto render = [&] (int kind) {
        std::vector<std::string> lines = { "0 parameter 3016 1", "0 parameter 3017 1", "0 tempo 120" };
        for (int t = 0; kind != K::bypass && t < P::trackCount; ++t)
        {
            lines.push_back ("0 parameter " + std::to_string (P::insertEffect1Kind + t) + " " + std::to_string (kind - K::bypass));
            for (const auto& [turnedKind, knob] : turned)
                if (turnedKind == kind)
                    lines.push_back ("1 parameter " + std::to_string (P::insertEffect1Knob + P::effectKnobCount * t + knob.first) + " "
                                     + std::to_string (knob.second));
        }
        lines.push_back (std::to_string (playBlock) + " play");
        lines.push_back (std::to_string (stopBlock) + " stop");
        Run (lines, seconds, VEXEL_GROOVE_PLUGIN_PATH);
    };
    render (K::bypass);
    const auto dry = ReadWav ("out/slot1-main.wav");
    ASSERT_GT (dry.getNumSamples(), tailFrom);
    ReturnSound groove;
    {
        juce::AudioBuffer<float> none (dry.getNumChannels(), dry.getNumSamples());
        none.clear();
        render (K::bypass);
        groove = Added (none);
    }
    const double level = Decibels (groove.Level());
    ASSERT_GT (level, -40.0) << "the groove plays";
    for (const int kind : kinds)
    {
        SCOPED_TRACE ("kind " + std::to_string (kind));
        render (kind);
        const ReturnSound change = Added (dry);
        ASSERT_TRUE (change.finite);
        EXPECT_GT (Decibels (std::sqrt (Rms (change.mid) * Rms (change.mid) + Rms (change.side) * Rms (change.side))), level - 30.0)
            << "the effect is heard";
        EXPECT_LT (Decibels (std::max (Peak (change.mid, 0, silentFrames), Peak (change.side, 0, silentFrames))), -100.0)
            << "silence in, silence out";
    }
}

TEST_F (VexelReturnEffectTest, AReturnKnobTheHostTurnsOnTheAudioThreadIsHeardAndSavedAsFromTheMessageThread)
{
    // The plate reverb's room on return 1, turned up by the host before the groove plays: from
    // the audio thread (automation) the larger room rings on after the last hit just as it does
    // from the message thread, and the state saved then is the same.
    const int roomKnob = V::GetFxSlotParamBase (V::EffectSlotTable::firstReturnChannel, 0, true);
    constexpr int controlOffset = 2; // a host control's index is its parameter id plus 2
    auto lines = [&] (const std::string& thread) {
        std::vector<std::string> l = { "0 parameter 3016 1", "0 parameter 3017 1", "0 tempo 120" };
        Slot (l, 0, unitySend, K::plateReverb);
        if (! thread.empty())
            l.push_back ("10 control " + std::to_string (roomKnob + controlOffset) + " 0.7 " + thread);
        l.push_back (std::to_string (playBlock) + " play");
        l.push_back (std::to_string (stopBlock) + " stop");
        return l;
    };
    Run ({ "0 parameter 3016 1", "0 parameter 3017 1", "0 tempo 120", std::to_string (playBlock) + " play",
           std::to_string (stopBlock) + " stop" },
         seconds, VEXEL_GROOVE_PLUGIN_PATH);
    const auto dry = ReadWav ("out/slot1-main.wav");
    ASSERT_GT (dry.getNumSamples(), tailFrom + rate / 4);
    auto tailOf = [] (const ReturnSound& s) { return Decibels (std::max (Rms (s.mid, tailFrom), Rms (s.side, tailFrom))); };

    Run (lines (""), seconds, VEXEL_GROOVE_PLUGIN_PATH);
    const double untouched = tailOf (Added (dry));
    Run (lines ("audio"), seconds, VEXEL_GROOVE_PLUGIN_PATH, {}, { "--save-state", "audio.bin" });
    const double fromAudio = tailOf (Added (dry));
    Run (lines ("main"), seconds, VEXEL_GROOVE_PLUGIN_PATH, {}, { "--save-state", "main.bin" });
    const double fromMain = tailOf (Added (dry));
    // (The tail's level moves by a few dB from run to run, so each is held against the untouched room.)
    EXPECT_GT (fromAudio, untouched + 10.0) << "the larger room rings on: " << untouched;
    EXPECT_GT (fromMain, untouched + 10.0) << untouched;

    auto bytes = [&] (const char* name) {
        std::ifstream in (folder / name, std::ios::binary);
        return std::vector<char> ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    };
    const auto audioState = bytes ("audio.bin");
    EXPECT_FALSE (audioState.empty());
    EXPECT_TRUE (audioState == bytes ("main.bin")) << "the stored records end as a message-thread write leaves them";
}
