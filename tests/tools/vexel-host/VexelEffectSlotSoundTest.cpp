// vexel-host on the plug-in, its effect slots met as a user meets them: an
// effect picked and its knobs turned by host writes, then played. Distortion
// function 1 stays near full scale at every drive; a delay at the top of its
// feedback lets one hit die away; the equalisers' boosts are heard as their
// controls show them; an insert's first hit after it is picked sounds as the
// hits after it; bypass and switching a kind off do not click; and each
// factory song rendered twice gives the same file.

#include "RtasHostFixture.h"
#include "RenderMeasures.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/effects/EffectSlotTable.h"
#include "VXD/modules/effects/EffectKnobTable.h"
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
using vexel_test::HostRun;
namespace V = NORVELL_VEXEL;
namespace K = V::ModuleKinds;
namespace P = V::ParameterIds;

constexpr int rate = 44100;
constexpr int blockFrames = 512;
constexpr int controlOffset = 2;                // a host control's index is its parameter id plus 2
constexpr double unitySend = 90.0 / 114.0;      // 0 dB on the send law (114 x - 90 dB)
const std::string auxPairOfTrack1 = "out/slot1-aux02.wav";

std::string At (int block, const std::string& what)
{
    return std::to_string (block) + " " + what;
}

std::string SetParameter (int block, int id, double value)
{
    return At (block, "parameter " + std::to_string (id) + " " + std::to_string (value));
}

/** Track 1's first insert: its kind, and knob `knob` of its main page. */
std::string InsertKind (int block, int kind) { return SetParameter (block, P::insertEffect1Kind, kind - K::bypass); }
std::string InsertKnob (int block, int knob, double value) { return SetParameter (block, P::insertEffect1Knob + knob, value); }

/** Return 1: its kind, and a knob of its main page. */
std::string ReturnKind (int block, int kind) { return SetParameter (block, P::returnEffect1Kind, kind - K::bypass); }
std::string ReturnKnob (int block, int knob, double value)
{
    return SetParameter (block, V::GetFxSlotParamBase (V::EffectSlotTable::firstReturnChannel, 0, true) + knob, value);
}

double Peak (const juce::AudioBuffer<float>& audio, int from = 0, int to = -1)
{
    to = to < 0 ? audio.getNumSamples() : std::min (to, audio.getNumSamples());
    double peak = 0.0;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        if (from < to)
            peak = std::max (peak, (double) audio.getMagnitude (c, from, to - from));
    return peak;
}

double Rms (const juce::AudioBuffer<float>& audio, int from, int to)
{
    to = std::min (to, audio.getNumSamples());
    return from < to ? (double) audio.getRMSLevel (0, from, to - from) : 0.0;
}

/** The largest step from one sample to the next of either channel over [from, to). */
double LargestStep (const juce::AudioBuffer<float>& audio, int from, int to)
{
    double step = 0.0;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = std::max (1, from); i < std::min (to, audio.getNumSamples()); ++i)
            step = std::max (step, (double) std::fabs (audio.getSample (c, i) - audio.getSample (c, i - 1)));
    return step;
}

class VexelEffectSlotSoundTest : public vexel_test::RtasHostFixture
{
protected:
    /** vexel-host on `plugIn` for `seconds`, the script's lines each an --at, its outputs (all of
        them unless `extra` says otherwise) written afresh to out/. */
    HostRun Render (const std::string& plugIn, double seconds, const std::vector<std::string>& lines,
                    const std::string& environment = {}, const std::vector<std::string>& extra = { "--all-outputs" })
    {
        std::string command = vexel_test::PrivateDataEnvironment (folder) + " " + environment + " " + vexel_test::Quote (VEXEL_HOST_PATH);
        std::vector<std::string> args { "--settle", "4000", "--block-size", std::to_string (blockFrames), "--seconds",
                                        std::to_string (seconds), "--output-dir", "out", "--quiet-controls" };
        args.insert (args.end(), extra.begin(), extra.end());
        vexel_test::AppendScript (args, lines);
        for (const std::string& arg : args)
            command += " " + vexel_test::Quote (arg);
        std::filesystem::remove_all (folder / "out");
        const HostRun run = RunInFolder (command + " " + vexel_test::Quote (plugIn));
        EXPECT_EQ (run.exitCode, 0) << run.err;
        for (const auto& line : run.Lines ("parameter "))
            EXPECT_EQ (vexel_test::Field (line, "result"), "1") << line;
        return run;
    }

    /** The text a control shows, from the controls a script's "controls" line printed. */
    static std::string ShownText (const HostRun& run, int id)
    {
        const std::string index = " index=" + std::to_string (id + controlOffset) + " ";
        for (const auto& line : run.Lines ("control "))
            if (line.find (index) != std::string::npos)
            {
                const auto at = line.find ("text=\"");
                return at == std::string::npos ? std::string() : line.substr (at + 6, line.find ('"', at + 6) - at - 6);
            }
        return {};
    }

    std::vector<char> Bytes (const std::string& name)
    {
        std::ifstream in (folder / name, std::ios::binary);
        return std::vector<char> ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    }
};

/** Track 1's voice as a held middle-C sine, through the test plug-in. */
const std::string toneVoice = "VEXEL_TEST_VOICES=" + vexel_test::Quote ("1=-1/tone");
} // namespace

TEST_F (VexelEffectSlotSoundTest, DistortionFunctionOneStaysNearFullScaleAtEveryDrive)
{
    // Two hard kick hits, track 1 on its own auxiliary pair: the distortion's
    // function 1 at drives 0, 0.5 and 1 stays within 6 dB of the dry hits and
    // under full scale, in both halves (it reached +30.7 dBFS).
    const std::vector<std::string> hits { At (0, "parameter 1735 2"), At (4, "pad 1 127"), At (60, "pad 1 127") };
    Render (VEXEL_RTAS_PATH, 1.5, hits);
    const double dry = Peak (ReadWav (auxPairOfTrack1));
    ASSERT_GT (Decibels (dry), -30.0) << "the kick sounds on its pair";
    for (const double drive : { 0.0, 0.5, 1.0 })
    {
        SCOPED_TRACE (drive);
        std::vector<std::string> lines = hits;
        lines.push_back (InsertKind (0, K::distortion));
        lines.push_back (InsertKnob (1, 0, 1.0));  // function 1
        lines.push_back (InsertKnob (1, 1, drive));
        Render (VEXEL_RTAS_PATH, 1.5, lines);
        const auto aux = ReadWav (auxPairOfTrack1);
        const double peak = Peak (aux);
        EXPECT_LT (Decibels (peak), Decibels (dry) + 6.0);
        EXPECT_LE (peak, 1.0);
        EXPECT_GT (Decibels (peak), Decibels (dry) - 12.0) << "still heard";
    }
}

TEST_F (VexelEffectSlotSoundTest, ADelayAtTheTopOfItsFeedbackLetsOneHitDieAway)
{
    // One kick sent at 0 dB into a delay on return 1, both feedbacks and its
    // filter at the top of their knobs: the repeats die away instead of ringing
    // on at full scale.
    const std::vector<std::string> lines { SetParameter (0, P::trackSend1, unitySend), ReturnKind (0, K::delay), ReturnKnob (1, 4, 1.0),
                                           ReturnKnob (1, 7, 1.0), ReturnKnob (1, 5, 1.0), At (4, "pad 1 127") };
    Render (VEXEL_RTAS_PATH, 14.0, lines);
    const auto main = ReadWav ("out/slot1-main.wav");
    ASSERT_GT (main.getNumSamples(), 13 * rate);
    const double echoes = Peak (main, 2 * rate, 4 * rate);
    EXPECT_GT (Decibels (echoes), -70.0) << "the delay repeats the hit";
    EXPECT_LT (Decibels (Peak (main, 12 * rate)), Decibels (echoes) - 12.0) << "the repeats die away";
    EXPECT_LE (Peak (main), 1.0);
}

TEST_F (VexelEffectSlotSoundTest, TheEqualisersBoostsAreHeardAsTheirControlsShowThem)
{
    // A held middle C on track 1 through its insert: the Param EQ's first peak
    // set to the tone's pitch at the top of its gain, and the Graph EQ's 250 Hz
    // band at +10 dB. The tone comes out by the gain the control's text shows,
    // within 0.5 dB (the peak's gain was heard twice over). The instance starts
    // with the default project, whose master holds no compressor.
    StartWithTheDefaultProject (folder);
    const std::vector<std::string> tone { At (2, "pad 1 100"), At (150, "controls") };
    Render (VEXEL_MODULE_TRACK_PLUGIN_PATH, 2.0, tone, toneVoice);
    const double dry = Rms (ReadWav ("out/slot1-main.wav"), rate, 2 * rate);
    ASSERT_GT (Decibels (dry), -40.0) << "the tone sounds";

    struct Case
    {
        const char* what;
        int kind;
        std::vector<std::pair<int, double>> knobs;
        int gainKnob;
        double decibels;
    };
    const double middleC = std::log (261.6256 / 20.0) / std::log (1000.0);   // the cutoff law 20 x 1000^x Hz
    const Case cases[] { { "param eq", K::paramEq, { { 3, middleC }, { 5, 1.0 } }, 5, 10.0 },
                         { "graph eq", K::paramEq10, { { 3, 0.625 } }, 3, 10.0 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<std::string> lines = tone;
        lines.push_back (InsertKind (0, c.kind));
        for (const auto& [knob, value] : c.knobs)
            lines.push_back (InsertKnob (1, knob, value));
        const HostRun run = Render (VEXEL_MODULE_TRACK_PLUGIN_PATH, 2.0, lines, toneVoice);
        const std::string shown = ShownText (run, P::insertEffect1Knob + c.gainKnob);
        EXPECT_NE (shown.find (std::to_string ((int) c.decibels) + " db"), std::string::npos) << shown;
        const double heard = Decibels (Rms (ReadWav ("out/slot1-main.wav"), rate, 2 * rate)) - Decibels (dry);
        EXPECT_NEAR (heard, c.decibels, 0.5);
    }
}

TEST_F (VexelEffectSlotSoundTest, AnInsertsFirstHitAfterItIsPickedSoundsAsTheHitsAfterIt)
{
    // A compressor picked on the kick's insert, its threshold and ratio turned,
    // then three kicks seconds apart on the kick's own pair: the first as loud
    // as the others within 0.5 dB (it came through nearly dry, the effect
    // fading in over a second).
    const std::vector<std::string> lines { At (0, "parameter 1735 2"), InsertKind (0, K::compressor), InsertKnob (1, 1, 0.2),
                                           InsertKnob (1, 2, 0.8), At (10, "pad 1 110"), At (130, "pad 1 110"),
                                           At (250, "pad 1 110") };
    Render (VEXEL_RTAS_PATH, 4.0, lines);
    const auto aux = ReadWav (auxPairOfTrack1);
    const double hits[3] { Peak (aux, 10 * blockFrames, 120 * blockFrames), Peak (aux, 130 * blockFrames, 240 * blockFrames),
                           Peak (aux, 250 * blockFrames, 360 * blockFrames) };
    ASSERT_GT (Decibels (hits[1]), -80.0);
    EXPECT_NEAR (Decibels (hits[0]), Decibels (hits[1]), 0.5);
    EXPECT_NEAR (Decibels (hits[2]), Decibels (hits[1]), 0.5);
}

TEST_F (VexelEffectSlotSoundTest, BypassOnOrOffAndSwitchingAKindOffDoNotClick)
{
    // A held middle C through the flanger on track 1's insert and through the
    // plate on return 1: bypass on, off, and the kind switched off, a second
    // apart. Around each switch no step from one sample to the next is more
    // than twice the largest steady step on either side of it.
    struct Case
    {
        const char* what;
        std::vector<std::string> slot;
        int bypassId;
        int kindId;
    };
    const Case cases[] {
        { "flanger on an insert", { InsertKind (0, K::mdaFlanger) }, P::insertEffect1Knob + V::EffectKnobTable::bypassKnob,
          P::insertEffect1Kind },
        { "plate on a return", { SetParameter (0, P::trackSend1, unitySend), ReturnKind (0, K::plateReverb), ReturnKnob (1, 0, 0.8) },
          V::GetFxSlotParamBase (V::EffectSlotTable::firstReturnChannel, 0, true) + V::EffectKnobTable::bypassKnob,
          P::returnEffect1Kind },
    };
    constexpr int switches[3] { 130, 220, 310 };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<std::string> lines = c.slot;
        lines.push_back (At (2, "pad 1 100"));
        lines.push_back (SetParameter (switches[0], c.bypassId, 1.0));
        lines.push_back (SetParameter (switches[1], c.bypassId, 0.0));
        lines.push_back (SetParameter (switches[2], c.kindId, 0.0));
        Render (VEXEL_MODULE_TRACK_PLUGIN_PATH, 7.5, lines, toneVoice);
        const auto main = ReadWav ("out/slot1-main.wav");
        ASSERT_GT (main.getNumSamples(), (switches[2] + 60) * blockFrames);
        for (const int block : switches)
        {
            const int at = block * blockFrames;
            const double steady = std::max (LargestStep (main, at - 40 * blockFrames, at - blockFrames),
                                            LargestStep (main, at + 10 * blockFrames, at + 50 * blockFrames));
            ASSERT_GT (steady, 0.0);
            EXPECT_LE (LargestStep (main, at - blockFrames, at + 10 * blockFrames), 2.0 * steady) << "the switch at block " << block;
        }
    }
}

TEST_F (VexelEffectSlotSoundTest, RenderingAFactorySongTwiceGivesTheSameFile)
{
    // Each factory project's song, rendered twice as the demo renders it: the
    // same file, bit for bit.
    for (const char* project : { "Analog Heat", "Neon Circuit", "Hand Drums", "Tape Samples" })
    {
        SCOPED_TRACE (project);
        const std::vector<std::string> song { At (0, "parameter 3016 1"), At (0, "parameter 3017 0"), At (0, "parameter 3144 1"),
                                              At (0, "play") };
        std::vector<char> files[2];
        for (std::vector<char>& file : files)
        {
            std::filesystem::remove_all (folder / "data");
            std::filesystem::remove_all (folder / "config");
            Render (VEXEL_RTAS_PATH, 8.0, song, {}, { "--project", project });
            file = Bytes ("out/slot1-main.wav");
        }
        ASSERT_GT (files[0].size(), (size_t) (7 * rate * 8));
        EXPECT_TRUE (files[0] == files[1]);
    }
}
