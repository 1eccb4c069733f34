// vexel-host on the plug-in with a fresh data folder: the plug-in installs
// its factory library there and starts with its first project. Each factory
// project, loaded by name through its preset manager, plays: its drums sound,
// in General MIDI order, placed and with dynamics; every drum has six named
// knobs that change it, the first its pitch, which tune mode plays across its
// range; its song runs on the grid of its tempo, loud and bright as a
// produced loop, every drum heard, to an ending that rings out; it renders
// the same every time, and loading and saving it changes none of its bytes.
// A file of the user's at a factory place is kept.

#include "RtasHostFixture.h"
#include "RenderMeasures.h"

#include "FactoryProjectDesign.h"

#include "VXD/storage/NorvellPreset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using vexel_test::Decibels;
namespace fs = std::filesystem;
using vexel_test::HostRun;
using vexel_tools::FactoryProjectDesign;
using Role = FactoryProjectDesign::Role;

constexpr int rate = 44100;
constexpr int blockFrames = 512;
constexpr int firstBlock = 20;
constexpr int hardBlock = 150;
constexpr int softBlock = 280;
constexpr int endBlock = 410;
constexpr int tracks = FactoryProjectDesign::trackCount;

// Parameter ids the scripts write.
constexpr int send1 = 73, send2 = 89, routing = 1735, chokeGroup = 2375, selectedDrum = 3116, tuneKeysOnPads = 3031, tuneMode = 3836;
constexpr int knobBases[6] = { 143, 159, 175, 287, 303, 319 };
/** The bypass of a track's first and second insert effect, track 1's; the next track's are 12 on. */
constexpr int insertBypasses[2] = { 345, 537 };
constexpr int insertStride = 12;

double Peak (const juce::AudioBuffer<float>& audio, int channel, int from, int to)
{
    to = std::min (to, audio.getNumSamples());
    return from < to ? (double) audio.getMagnitude (channel, from, to - from) : 0.0;
}

double Peak (const juce::AudioBuffer<float>& audio, int from = 0, int to = 1 << 30)
{
    return std::max (Peak (audio, 0, from, to), Peak (audio, 1, from, to));
}

double Rms (const juce::AudioBuffer<float>& audio, int from, int to)
{
    to = std::min (to, audio.getNumSamples());
    if (from >= to)
        return 0.0;
    const double l = audio.getRMSLevel (0, from, to - from), r = audio.getRMSLevel (1, from, to - from);
    return std::sqrt (0.5 * (l * l + r * r));
}

/** The data part of a preset file, inflated; empty when it does not read. */
std::string InflatedDataPart (const juce::MemoryBlock& file)
{
    juce::MemoryInputStream in (file, false);
    NORVELL_VEXEL::NorvellPreset::FileImage image;
    juce::String error;
    if (! NORVELL_VEXEL::NorvellPreset::ReadFileImage (in, image, error) || ! image.hasDataPart)
        return {};
    return { static_cast<const char*> (image.dataPart.getData()), image.dataPart.getSize() };
}

/** The design a project was written from. */
const FactoryProjectDesign& DesignOf (const std::string& name)
{
    for (const FactoryProjectDesign& design : vexel_tools::FactoryProjectDesigns())
        if (name == design.name)
            return design;
    return vexel_tools::FactoryProjectDesigns().front();
}

/** The frames of one bar of a design's song. */
int BarFrames (const FactoryProjectDesign& design)
{
    return (int) std::lround (4.0 * 60.0 / design.bpm * rate);
}

/** Lines that send every track to its own auxiliary pair (track 16 stays on the
    main pair, which then hears nothing else) with its sends closed. */
std::vector<std::string> EveryTrackOnItsOwnPair()
{
    std::vector<std::string> lines;
    for (int t = 0; t < tracks; ++t)
    {
        lines.push_back ("0 parameter " + std::to_string (routing + t) + " " + std::to_string (t < tracks - 1 ? t + 1 : 0));
        lines.push_back ("0 parameter " + std::to_string (send1 + t) + " 0");
        lines.push_back ("0 parameter " + std::to_string (send2 + t) + " 0");
    }
    return lines;
}

struct ProjectCase
{
    const char* name;
    int track;     // a drum panned off centre
    bool left;     // to the left
};

std::ostream& operator<< (std::ostream& out, const ProjectCase& c)
{
    return out << c.name;
}

class VexelFactoryLibraryTest : public vexel_test::RtasHostFixture, public ::testing::WithParamInterface<ProjectCase>
{
protected:
    fs::path LibraryFolder() const { return LibraryOf (folder); }

    /** The main pair of `seconds` of a factory project under the script's
        lines (each an --at); empty when the run failed. */
    juce::AudioBuffer<float> RenderProject (const char* project, const std::string& seconds, const std::vector<std::string>& script,
                                            const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> arguments { "--settle", "4000", "--seconds", seconds, "--output-dir", "out",
                                             "--quiet-controls", "--project", project };
        arguments.insert (arguments.end(), extra.begin(), extra.end());
        vexel_test::AppendScript (arguments, script);
        const HostRun run = Host (arguments);
        EXPECT_EQ (run.exitCode, 0) << run.err;
        juce::AudioBuffer<float> audio = run.exitCode == 0 ? ReadWav ("out/slot1-main.wav") : juce::AudioBuffer<float>();
        EXPECT_EQ (audio.getNumChannels(), 2);
        return audio.getNumChannels() == 2 ? audio : juce::AudioBuffer<float>();
    }

    /** A project's song from its start to the end of its last bar, at its own tempo. */
    juce::AudioBuffer<float> RenderSong (const FactoryProjectDesign& design, const std::vector<std::string>& more = {},
                                         const std::vector<std::string>& extra = {})
    {
        const double seconds = (double) design.song.size() * BarFrames (design) / rate;
        std::vector<std::string> script { "0 parameter 3016 1", "0 parameter 3017 0", "0 parameter 3144 1", "0 play" };
        script.insert (script.begin(), more.begin(), more.end());
        return RenderProject (design.name, std::to_string (seconds), script, extra);
    }

    /** The output of track 1 to 16 in a run made with EveryTrackOnItsOwnPair. */
    juce::AudioBuffer<float> TrackOutput (int track)
    {
        char name[32];
        std::snprintf (name, sizeof (name), "out/slot1-aux%02d.wav", track);
        return ReadWav (track < tracks ? name : "out/slot1-main.wav");
    }

    std::string Bytes (const fs::path& file)
    {
        std::ifstream in (file, std::ios::binary);
        return { std::istreambuf_iterator<char> (in), {} };
    }
};

const ProjectCase projects[] = {
    { "Analog Heat", 6, true },    // the low tom
    { "Neon Circuit", 15, false }, // the high tom
    { "Hand Drums", 6, true },     // the tumba
    { "Tape Samples", 6, true },   // the sampled low tom
};
} // namespace

TEST_P (VexelFactoryLibraryTest, EachProjectPlaysItsDrumsPlacedAndWithDynamics)
{
    // One drum struck hard and then softly, after a first strike that the
    // master hears first (its compressor holds no level before it): on its
    // own output the drum sits on its side and a soft hit is well under a
    // hard one; through the master a hard hit stays under full scale.
    const ProjectCase& c = GetParam();
    const std::string track = std::to_string (c.track);
    const auto at = [] (int block, const std::string& what) { return std::to_string (block) + " " + what; };
    auto strikes = [&] (std::vector<std::string> more) {
        for (const auto& [block, velocity] : { std::pair { firstBlock, 127 }, std::pair { hardBlock, 127 }, std::pair { softBlock, 40 } })
            more.insert (more.end(), { "--at", at (block, "pad " + track + " " + std::to_string (velocity)), "--at",
                                       at (block + 8, "pad " + track + " 0") });
        std::vector<std::string> arguments { "--settle", "4000", "--blocks", std::to_string (endBlock), "--output-dir", "out",
                                             "--all-outputs", "--quiet-controls", "--project", c.name };
        arguments.insert (arguments.end(), more.begin(), more.end());
        return Host (arguments);
    };
    const int hard = hardBlock * blockFrames, soft = softBlock * blockFrames, end = endBlock * blockFrames;

    const HostRun alone = strikes ({ "--at", at (0, "parameter " + std::to_string (routing + c.track - 1) + " 1") });
    ASSERT_EQ (alone.exitCode, 0) << alone.err;
    EXPECT_NE (alone.out.find ("load-project slot=1 name=\"" + std::string (c.name) + "\" result=1"), std::string::npos) << alone.out;
    const juce::AudioBuffer<float> own = ReadWav ("out/slot1-aux01.wav");
    ASSERT_EQ (own.getNumChannels(), 2);
    EXPECT_LT (Peak (own, 0, 0, firstBlock * blockFrames) + Peak (own, 1, 0, firstBlock * blockFrames), 1e-4) << "silent before the first hit";
    const double hardLeft = Decibels (Peak (own, 0, hard, soft)), hardRight = Decibels (Peak (own, 1, hard, soft));
    const double softPeak = Decibels (Peak (own, soft, end));
    EXPECT_GT (std::max (hardLeft, hardRight), -36.0) << "a hard hit is heard";
    EXPECT_GT (c.left ? hardLeft - hardRight : hardRight - hardLeft, 2.0) << "left " << hardLeft << " right " << hardRight;
    EXPECT_LT (softPeak, std::max (hardLeft, hardRight) - 4.0) << "velocity 40 against 127";
    EXPECT_GT (softPeak, -60.0) << "a soft hit is still heard";

    const HostRun mixed = strikes ({});
    ASSERT_EQ (mixed.exitCode, 0) << mixed.err;
    const juce::AudioBuffer<float> main = ReadWav ("out/slot1-main.wav");
    ASSERT_EQ (main.getNumChannels(), 2);
    EXPECT_LT (Decibels (Peak (main, hard, soft)), -0.5) << "a hard hit through the master stays under full scale";
}

TEST_P (VexelFactoryLibraryTest, TheSongIsLoudAndBrightAsAProducedLoopAndEndsOnARingingLastHit)
{
    const FactoryProjectDesign& design = DesignOf (GetParam().name);
    const juce::AudioBuffer<float> song = RenderSong (design);
    ASSERT_GT (song.getNumSamples(), 0);
    const int bar = BarFrames (design), bars = (int) design.song.size();
    ASSERT_GE (song.getNumSamples(), bars * bar - blockFrames);

    const double level = Decibels (Rms (song, 0, song.getNumSamples()));
    EXPECT_GT (level, -14.5) << "about -14 to -12 dBFS RMS";
    EXPECT_LT (level, -11.5) << "about -14 to -12 dBFS RMS";
    // The first hits too, which reach the master's compressor before it holds any level.
    EXPECT_LT (Decibels (Peak (song)), -1.0) << "peaks under -1 dBFS on either side";
    // Hats and cymbals that shine: a percent of the energy and more above 8 kHz.
    EXPECT_GT (10.0 * std::log10 (vexel_test::EnergyShareAbove (song, 8000.0, 0, song.getNumSamples(), rate)), -20.0);

    // The last bar is one big hit of the kit that rings on and dies away within the bar.
    const int lastBar = (bars - 1) * bar;
    std::vector<double> barLevels;
    for (int b = 0; b + 1 < bars; ++b)
        barLevels.push_back (Rms (song, b * bar, (b + 1) * bar));
    std::sort (barLevels.begin(), barLevels.end());
    const double groove = Decibels (barLevels[barLevels.size() / 2]);
    const double ring = Decibels (Rms (song, lastBar + bar / 4, lastBar + bar / 2));
    EXPECT_GT (Decibels (Peak (song, lastBar, lastBar + bar / 4)), Decibels (Peak (song, bar, lastBar)) - 6.0) << "a big last hit";
    EXPECT_GT (ring, groove - 30.0) << "that rings on";
    EXPECT_LT (Decibels (Rms (song, lastBar + 7 * bar / 8, lastBar + bar)), ring - 12.0) << "and dies away by the bar's end";
}

TEST_P (VexelFactoryLibraryTest, EveryDrumIsHeardInTheSong)
{
    const FactoryProjectDesign& design = DesignOf (GetParam().name);
    ASSERT_GT (RenderSong (design, EveryTrackOnItsOwnPair(), { "--all-outputs" }).getNumSamples(), 0);
    double loudest = 0.0;
    std::vector<double> peaks;
    for (int track = 1; track <= tracks; ++track)
    {
        peaks.push_back (Peak (TrackOutput (track)));
        loudest = std::max (loudest, peaks.back());
    }
    for (int track = 1; track <= tracks; ++track)
        EXPECT_GT (Decibels (peaks[(size_t) track - 1]), Decibels (loudest) - 24.0) << "track " << track << " " << design.tracks[track - 1].name;
}

TEST_P (VexelFactoryLibraryTest, TheSongRendersTheSameEveryTime)
{
    // A drum's sines and noise start the same at every hit, whatever the
    // time, and so do the effects: two renders are the same file.
    const FactoryProjectDesign& design = DesignOf (GetParam().name);
    const juce::AudioBuffer<float> first = RenderSong (design);
    const std::string firstFile = Bytes (folder / "out" / "slot1-main.wav");
    ASSERT_GT (firstFile.size(), (size_t) first.getNumSamples() * 8);
    const juce::AudioBuffer<float> second = RenderSong (design);
    const int bar = BarFrames (design);
    ASSERT_GE (std::min (first.getNumSamples(), second.getNumSamples()), (int) design.song.size() * bar - blockFrames);
    EXPECT_TRUE (firstFile == Bytes (folder / "out" / "slot1-main.wav")) << "the same bytes";
    for (int b = 0; b + 1 < (int) design.song.size(); ++b)
        EXPECT_NEAR (Decibels (Rms (first, b * bar, (b + 1) * bar)), Decibels (Rms (second, b * bar, (b + 1) * bar)), 0.25)
            << "bar " << b + 1;
}

TEST_P (VexelFactoryLibraryTest, LoadingAndSavingTheProjectThreeTimesChangesNoByte)
{
    // Saved as a user project, then loaded and saved where it is, twice more:
    // the same file every time. Its data part is the factory file's but for
    // what a user copy holds of its own (the samples copied into its folder and
    // their streams).
    const FactoryProjectDesign& design = DesignOf (GetParam().name);
    const fs::path copy = LibraryFolder() / "User" / "Round" / "Round.dat";
    std::vector<std::string> saves;
    // Each save comes once the load has been sent (a save during a load is
    // refused): the first run's project is loaded before block 0, where the
    // settle waits for its sending, not at a block an offline render may reach
    // before a busy machine's loader has finished.
    for (const std::vector<std::string>& script : { std::vector<std::string> { "600 save-project Round" },
                                                    std::vector<std::string> { "600 save-project" },
                                                    std::vector<std::string> { "600 save-project" } })
    {
        std::vector<std::string> arguments { "--settle", "4000", "--blocks", "620", "--quiet-controls" };
        if (saves.empty())
            arguments.insert (arguments.end(), { "--project", design.name });
        vexel_test::AppendScript (arguments, script);
        const HostRun run = Host (arguments);
        ASSERT_EQ (run.exitCode, 0) << run.err;
        EXPECT_EQ (vexel_test::Field (run.Line ("save-project slot=1"), "result"), "1") << run.out;
        saves.push_back (Bytes (copy));
    }
    ASSERT_GT (saves[0].size(), 1000u);
    EXPECT_TRUE (saves[0] == saves[1]) << "the second save";
    EXPECT_TRUE (saves[1] == saves[2]) << "the third save";

    // The data parts: the project, its parameters and, for drums without samples, the programs.
    juce::MemoryBlock factoryBytes, copyBytes;
    const fs::path factoryFile = LibraryFolder() / "Factory" / design.name / (std::string (design.name) + ".dat");
    ASSERT_TRUE (juce::File (factoryFile.string()).loadFileAsData (factoryBytes));
    ASSERT_TRUE (juce::File (copy.string()).loadFileAsData (copyBytes));
    const std::string factoryPart = InflatedDataPart (factoryBytes), copyPart = InflatedDataPart (copyBytes);
    ASSERT_FALSE (factoryPart.empty());
    if (design.tracks[0].sample == nullptr)
    {
        EXPECT_TRUE (factoryPart == copyPart) << "loading and saving a factory project changes nothing";
    }
    const size_t parameters = factoryPart.rfind ("<VstParams");
    ASSERT_NE (parameters, std::string::npos);
    EXPECT_EQ (factoryPart.substr (parameters), copyPart.substr (copyPart.rfind ("<VstParams"))) << "every stored value as written";
}

TEST_P (VexelFactoryLibraryTest, EveryDrumHasSixNamedKnobsThatChangeItsHit)
{
    // Each drum struck with each knob at its lowest and at its highest, then
    // set back to the value the project stores: every knob changes the hit,
    // its level over time or its spectrum, by a dB more than a second strike
    // at the stored values changes (a noise is new in every strike), and its
    // host name is the track's prefix and the knob's own name. The drums are
    // heard dry, their insert effects bypassed, after a first strike each.
    const FactoryProjectDesign& design = DesignOf (GetParam().name);
    // Listed once the project has been loaded and sent, not as the instance starts.
    const HostRun listed = Host ({ "--settle", "4000", "--blocks", "2", "--quiet-controls", "--project", design.name, "--at", "1 controls" });
    ASSERT_EQ (listed.exitCode, 0) << listed.err;
    const std::vector<std::string> names = vexel_test::ControlFields (listed, 0, "name");
    const std::vector<std::string> stored = vexel_test::ControlFields (listed, 0, "value");

    // A strike every 1.4 s, so the last one's tail has faded; each heard for 0.6 s.
    constexpr int hitBlocks = 120, heardBlocks = 50, knobs = 6;
    // After a first strike, settings struck twice each: two at the stored
    // values, then each knob at its lowest and at its highest.
    constexpr int repeats = 2, firstKnobSetting = 2, settings = firstKnobSetting + 2 * knobs;
    auto blockOf = [] (int strike) { return 10 + strike * hitBlocks; };
    auto firstStrikeOf = [] (int setting) { return 1 + setting * repeats; };
    std::vector<vexel_tools::FactoryDrum> drums;
    for (int track = 1; track <= tracks; ++track)
    {
        const FactoryProjectDesign::Track& spec = design.tracks[track - 1];
        drums.push_back (spec.sample != nullptr ? spec.sampleVoice.Build (track) : spec.voice.Build (track));
    }
    auto knobOf = [&] (int t, const juce::String& name) {
        const auto& knobNames = drums[(size_t) t].knobNames;
        return (int) (std::find (knobNames.begin(), knobNames.end(), name) - knobNames.begin());
    };
    std::vector<std::string> script = EveryTrackOnItsOwnPair();
    auto set = [&] (int at, int parameter, double value) {
        script.push_back (std::to_string (at) + " parameter " + std::to_string (parameter) + " " + std::to_string (value));
    };
    auto restore = [&] (int at, int parameter) { set (at, parameter, vexel_test::ListedValue (stored[(size_t) parameter])); };
    for (int t = 0; t < tracks; ++t)
    {
        // All struck at once, so no hat cuts another here.
        set (0, chokeGroup + t, 0);
        for (const int bypass : insertBypasses)
            set (0, bypass + insertStride * t, 1);
    }
    auto strike = [&] (int at) {
        for (int t = 0; t < tracks; ++t)
        {
            script.push_back (std::to_string (at) + " pad " + std::to_string (t + 1) + " 110");
            script.push_back (std::to_string (at + 2) + " pad " + std::to_string (t + 1) + " 0");
        }
    };
    strike (blockOf (0));
    for (int setting = 0; setting < settings; ++setting)
    {
        const int first = blockOf (firstStrikeOf (setting)), after = blockOf (firstStrikeOf (setting + 1));
        if (setting >= firstKnobSetting)
        {
            const int knob = (setting - firstKnobSetting) / 2, end = (setting - firstKnobSetting) % 2;
            for (int t = 0; t < tracks; ++t)
            {
                const int id = knobBases[knob] + t;
                set (first - 6, id, end);
                if (end == 1)
                    restore (after - 8, id);
                // A sample drum's shift rate and range act on a shift: the
                // shift stands at its highest meanwhile, and so does the range
                // for the rate.
                const juce::String& name = drums[(size_t) t].knobNames[(size_t) knob];
                std::vector<int> held;
                if (name == "Shift Rate" || name == "Shift Range")
                    held.push_back (knobOf (t, "Freq Shift"));
                if (name == "Shift Rate")
                    held.push_back (knobOf (t, "Shift Range"));
                for (const int other : held)
                    if (other < knobs)
                    {
                        set (first - 6, knobBases[other] + t, 1.0);
                        if (end == 1)
                            restore (after - 8, knobBases[other] + t);
                    }
            }
        }
        for (int r = 0; r < repeats; ++r)
            strike (blockOf (firstStrikeOf (setting) + r));
    }
    std::vector<std::string> arguments { "--settle", "4000", "--blocks", std::to_string (blockOf (firstStrikeOf (settings))), "--output-dir",
                                         "out", "--all-outputs", "--quiet-controls", "--project", design.name };
    vexel_test::AppendScript (arguments, script);
    const HostRun run = Host (arguments);
    ASSERT_EQ (run.exitCode, 0) << run.err;

    const int length = heardBlocks * blockFrames;
    // The strikes of setting s against those of setting s + 1.
    auto difference = [&] (const juce::AudioBuffer<float>& out, int setting) {
        std::vector<int> from[2];
        for (int k = 0; k < 2; ++k)
            for (int r = 0; r < repeats; ++r)
                from[k].push_back (blockOf (firstStrikeOf (setting + k) + r) * blockFrames);
        return vexel_test::HitDifference (out, from[0], from[1], length, rate);
    };
    for (int track = 1; track <= tracks; ++track)
    {
        SCOPED_TRACE (testing::Message() << "track " << track << " " << design.tracks[track - 1].name);
        const juce::AudioBuffer<float> out = TrackOutput (track);
        const vexel_tools::FactoryDrum& drum = drums[(size_t) track - 1];
        const double again = difference (out, 0);
        for (int knob = 0; knob < knobs; ++knob)
        {
            SCOPED_TRACE (drum.knobNames[(size_t) knob].toStdString());
            const juce::String name (names[(size_t) (knobBases[knob] + track - 1)]);
            EXPECT_TRUE (name.endsWith (" " + drum.knobNames[(size_t) knob]) && name.length() > drum.knobNames[(size_t) knob].length() + 5)
                << name;
            EXPECT_GT (difference (out, firstKnobSetting + 2 * knob), again + 1.0)
                << "the knob at its ends; a second strike differs by " << again << " dB";
        }
    }
}

TEST_F (VexelFactoryLibraryTest, TuneModePlaysTheSelectedDrumAcrossItsRangeFromThePads)
{
    // Tune mode with its keyboard on the pads: pad k plays the selected drum
    // (the kick) k - 9 semitones from its own pitch, whichever pad it is.
    struct Case
    {
        const char* project;
        double ownHz; // the kick's pitch after its sweep
    };
    for (const Case& c : { Case { "Analog Heat", 50.4 }, Case { "Tape Samples", 52.0 } })
    {
        SCOPED_TRACE (c.project);
        std::vector<std::string> script = { "0 parameter " + std::to_string (tuneKeysOnPads) + " 1", "0 parameter " + std::to_string (tuneMode) + " 1",
                                            "0 parameter " + std::to_string (selectedDrum) + " 0", "0 parameter " + std::to_string (routing) + " 1" };
        const int pads[] = { 1, 5, 9, 13, 16 };
        for (int k = 0; k < 5; ++k)
            script.insert (script.end(), { std::to_string (10 + 60 * k) + " pad " + std::to_string (pads[k]) + " 110",
                                           std::to_string (14 + 60 * k) + " pad " + std::to_string (pads[k]) + " 0" });
        std::vector<std::string> arguments { "--settle", "4000", "--blocks", "310", "--output-dir", "out", "--all-outputs",
                                             "--quiet-controls", "--project", c.project };
        vexel_test::AppendScript (arguments, script);
        const HostRun run = Host (arguments);
        ASSERT_EQ (run.exitCode, 0) << run.err;
        const juce::AudioBuffer<float> kick = ReadWav ("out/slot1-aux01.wav");
        for (int k = 0; k < 5; ++k)
        {
            // Past the sweep, which a sample pitched down plays slower too.
            const int from = (10 + 60 * k) * blockFrames + rate / 5;
            const double expected = c.ownHz * std::pow (2.0, (pads[k] - 9) / 12.0);
            const double heard = vexel_test::Fundamental (kick, from, rate / 5, rate, 20.0, 400.0);
            EXPECT_NEAR (12.0 * std::log2 (heard / expected), 0.0, 0.6) << "pad " << pads[k] << ": " << heard << " Hz, " << expected << " meant";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Projects, VexelFactoryLibraryTest, ::testing::ValuesIn (projects));

TEST_F (VexelFactoryLibraryTest, TheSongOfAProjectRunsOnTheGridOfItsTempo)
{
    // Song mode, the host's transport and its tempo: 160 BPM, so the song's 16 entries pass in 24 seconds.
    const juce::AudioBuffer<float> audio = RenderProject (
        "Analog Heat", "27", { "0 parameter 3016 1", "0 parameter 3017 1", "0 tempo 160", "0 parameter 3144 1", "0 play" });
    const std::vector<double> onsets = vexel_test::Onsets (audio, rate);
    ASSERT_GE (onsets.size(), 12u);
    // Most hits land on a sixteenth; the others are the swung sixteenths, the
    // ratchets' repeats and the pushed hits.
    const double step = 60.0 / 160.0 / 4.0;
    EXPECT_GT (vexel_test::ShareOnGrid (onsets, step), 0.6);
    // The chain runs to its last entry, the closing hit, whose bar is far
    // quieter than the grooves' (a pattern looping outside song mode has none).
    const int bar = (int) (16 * step * rate);
    std::vector<double> levels;
    for (int start = 0; start + bar <= audio.getNumSamples(); start += bar)
        levels.push_back (Decibels (0.5 * (audio.getRMSLevel (0, start, bar) + audio.getRMSLevel (1, start, bar))));
    ASSERT_GE (levels.size(), 17u);
    std::vector<double> sorted = levels;
    std::sort (sorted.begin(), sorted.end());
    EXPECT_LT (sorted.front(), sorted[sorted.size() / 2] - 8.0);
}

TEST_F (VexelFactoryLibraryTest, WhenTheHostsTempoIsNoLongerFollowedTheProjectPlaysAtItsOwn)
{
    // "Hand Drums" holds 104 BPM. The host's 160 is followed while the instance
    // settles; then its Tempo switch goes off and the pattern plays.
    const double ownStep = 60.0 / 104.0 / 4.0, hostStep = 60.0 / 160.0 / 4.0;
    const juce::AudioBuffer<float> audio = RenderProject (
        "Hand Drums", "6", { "0 parameter 3016 1", "0 parameter 3017 1", "0 tempo 160", "8 parameter 3017 0", "12 play" });
    std::vector<double> onsets = vexel_test::Onsets (audio, rate);
    ASSERT_GE (onsets.size(), 12u);
    // On the grid from the first hit, where the pattern starts.
    const double start = onsets.front();
    for (double& t : onsets)
        t -= start;
    EXPECT_GT (vexel_test::ShareOnGrid (onsets, 2.0 * ownStep), 0.45) << "the project's 104 BPM";
    EXPECT_LT (vexel_test::ShareOnGrid (onsets, 2.0 * hostStep), 0.3) << "not the host's 160";
}

TEST_F (VexelFactoryLibraryTest, TheClosedAndThePedalHatCutTheOpenHatOfTheirChokeGroup)
{
    // "Analog Heat": the open hat (pad 11) rings; the closed hat (pad 7) or the
    // pedal hat (pad 9), of the same group, cuts it. The open hat's sends are
    // closed, so what is left after the cut would be the open hat itself.
    const int open = FactoryProjectDesign::TrackOf (Role::openHat) + 1;
    const auto level = [] (const juce::AudioBuffer<float>& audio, double from, double to) {
        const int start = (int) (from * rate), length = (int) ((to - from) * rate);
        return Decibels (std::max (audio.getRMSLevel (0, start, length), audio.getRMSLevel (1, start, length)));
    };
    const std::vector<std::string> openHat { "0 parameter " + std::to_string (send1 + open - 1) + " 0",
                                             "0 parameter " + std::to_string (send2 + open - 1) + " 0",
                                             "20 pad " + std::to_string (open) + " 127", "60 pad " + std::to_string (open) + " 0" };
    const juce::AudioBuffer<float> alone = RenderProject ("Analog Heat", "1.5", openHat);
    ASSERT_EQ (alone.getNumChannels(), 2);
    EXPECT_GT (level (alone, 0.25, 0.45), -50.0) << "the open hat is heard";
    EXPECT_GT (level (alone, 0.56, 0.6), -70.0) << "and still rings where the cutting hat would be over";
    for (const Role cutter : { Role::closedHat, Role::pedalHat })
    {
        const std::string pad = std::to_string (FactoryProjectDesign::TrackOf (cutter) + 1);
        SCOPED_TRACE ("pad " + pad);
        std::vector<std::string> choked = openHat;
        choked.insert (choked.end(), { "0 parameter " + std::to_string (send1 + std::stoi (pad) - 1) + " 0",
                                       "40 pad " + pad + " 127", "42 pad " + pad + " 0" });
        const juce::AudioBuffer<float> cut = RenderProject ("Analog Heat", "1.5", choked);
        ASSERT_EQ (cut.getNumChannels(), 2);
        // The cutting hat sounds at block 40 (0.46 s) and is over 100 ms later.
        EXPECT_NEAR (level (cut, 0.25, 0.45), level (alone, 0.25, 0.45), 0.5) << "until the cut";
        EXPECT_LT (level (cut, 0.56, 0.6), level (alone, 0.56, 0.6) - 40.0) << "the cut open hat is gone";
    }
}

TEST_F (VexelFactoryLibraryTest, AFreshDataFolderStartsWithTheFirstProjectAndAGeneralMidiFilePlaysItsDrums)
{
    // No project named: the instance starts with the library's preferred one,
    // "Analog Heat", and host notes 36 to 51 (a General MIDI drum file) play
    // its sixteen drums in order: note 35 + n sounds on track n alone.
    ASSERT_TRUE (vexel_test::WritePadNotesMidiFile (folder / "pads.mid"));
    std::vector<std::string> arguments { "--settle", "4000", "--seconds", "4.5", "--output-dir", "out", "--all-outputs",
                                         "--quiet-controls", "--list-controls", "--midi-file", "pads.mid" };
    vexel_test::AppendScript (arguments, EveryTrackOnItsOwnPair());
    const HostRun run = Host (arguments);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_NE (run.out.find ("name=\" 3 SD Mute\""), std::string::npos) << "the start project's snare on track 3";
    EXPECT_NE (run.out.find ("name=\" 1 BD Pitch\""), std::string::npos) << "its kick's pitch knob";
    for (int track = 1; track <= tracks; ++track)
    {
        SCOPED_TRACE (testing::Message() << "note " << 35 + track);
        const juce::AudioBuffer<float> out = TrackOutput (track);
        ASSERT_EQ (out.getNumChannels(), 2);
        const int at = (int) (track * 0.25 * rate);
        EXPECT_LT (Peak (out, 0, at - 64), 1e-6) << "nothing on the track before its note";
        EXPECT_GT (Decibels (Peak (out, at - 64, at + 4096)), -40.0) << "the note plays the track";
    }
}

TEST_F (VexelFactoryLibraryTest, AFileOfTheUsersAtAFactoryPlaceIsKept)
{
    const fs::path own = LibraryFolder() / "Factory" / "Analog Heat" / "Analog Heat.dat";
    fs::create_directories (own.parent_path());
    Write ((own.lexically_relative (folder)).string(), "the user's own bytes");
    const HostRun run = Host ({ "--blocks", "4", "--quiet-controls" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (Read ((own.lexically_relative (folder)).string()), "the user's own bytes");
    for (const char* other : { "Neon Circuit", "Hand Drums", "Tape Samples" })
        EXPECT_TRUE (fs::is_regular_file (LibraryFolder() / "Factory" / other / (std::string (other) + ".dat"))) << other;
    EXPECT_TRUE (fs::is_regular_file (LibraryFolder() / "Factory" / "Tape Samples" / "Samples" / "DustyKick.wav"));
}
