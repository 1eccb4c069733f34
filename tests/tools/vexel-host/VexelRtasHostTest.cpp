// vexel-host run on the plug-in itself (vexel-rtas): instance numbers and
// audio paths, slots closed and opened during a run, the process-wide
// objects, the render before the prepare, bypass, state chunks between runs
// and damaged ones, and allocation on the render thread.

#include "RtasHostFixture.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using vexel_test::Field;
using vexel_test::HostRun;

// The host's 32-bit control values of the normalised 0.25 and 0.5 (the texts
// follow the mapper's display laws, the values are what a state must restore).
const std::string quarterControlValue = "-1073741824";
const std::string halfControlValue = "0";

class VexelRtasHostTest : public vexel_test::GrooveHostFixture
{
};

/** What the traced process-wide objects did, in order. */
std::vector<std::string> ProcessObjectSteps (const HostRun& run)
{
    std::vector<std::string> steps;
    for (const auto& line : run.Lines ("process-object "))
        steps.push_back (line.substr (std::string ("process-object ").size()));
    return steps;
}

const std::vector<std::string> processObjectsMade = {
    "create folder-finder", "create midi-inputs", "create controller-mapper", "create look-and-feel",
    "create mixer-look-and-feel", "create dialog-look-and-feel", "create folder-finder-look-and-feel",
    "create shared-empty-object", "create preset-manager", "create image-registry", "create stream-server",
};
const std::vector<std::string> processObjectsDeleted = {
    "delete midi-inputs", "delete controller-mapper", "delete shared-empty-object", "delete look-and-feel",
    "delete mixer-look-and-feel", "delete folder-finder-look-and-feel", "delete dialog-look-and-feel",
    "delete preset-manager", "delete image-registry", "delete stream-server", "delete folder-finder",
};

std::vector<std::string> Concatenated (std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}

/** A state chunk with the header of `chunk` around another body. */
std::string WithBody (const std::string& chunk, const std::string& body)
{
    auto bytes = chunk.substr (0, 56) + body;
    const auto size = (int32_t) bytes.size();
    std::memcpy (bytes.data(), &size, sizeof (size)); // the header's whole-chunk size, host byte order
    return bytes;
}

std::string Inflated (const std::string& compressed)
{
    juce::MemoryInputStream source (compressed.data(), compressed.size(), false);
    juce::GZIPDecompressorInputStream inflater (&source, false, juce::GZIPDecompressorInputStream::zlibFormat);
    juce::MemoryOutputStream plain;
    plain.writeFromInputStream (inflater, -1);
    return std::string (static_cast<const char*> (plain.getData()), plain.getDataSize());
}

/** An uncompressed state body whose project's parameter list is cut in half.
    The body ends with the embedded project's compressed data part and a
    filter-setting count of 0. */
std::string WithParameterListCut (const std::string& plain)
{
    const auto data = plain.find (std::string ("DATA") + '\0');
    if (data == std::string::npos || plain.size() < data + 9 + 4)
        return {};
    const size_t stream = data + 5 + 4; // the tag, then the flags
    std::string part = Inflated (plain.substr (stream, plain.size() - 4 - stream));
    const auto list = part.find ("<VstParams");
    if (list == std::string::npos)
        return {};
    part.resize (list + (part.size() - list) / 2);
    juce::MemoryOutputStream compressed;
    {
        juce::GZIPCompressorOutputStream deflater (compressed, 9); // the zlib wrapper
        deflater.write (part.data(), part.size());
    }
    return plain.substr (0, stream) + std::string (static_cast<const char*> (compressed.getData()), compressed.getDataSize())
         + plain.substr (plain.size() - 4);
}
} // namespace

TEST_F (VexelRtasHostTest, FiveInstancesAreNumberedAndTheFifthHasNoAudioPath)
{
    const auto run = Host ({ "--instances", "5", "--blocks", "6", "--block-size", "40" }, VEXEL_HOST_PATH, "VEXEL_TRACE_PROCESS_OBJECTS=1");
    ASSERT_EQ (run.exitCode, 0) << run.err;
    for (int k = 1; k <= 5; ++k)
    {
        const auto line = run.Line ("lifecycle slot=" + std::to_string (k) + " initialised");
        ASSERT_FALSE (line.empty()) << k;
        EXPECT_EQ (Field (line, "instance-number"), std::to_string (k));
        EXPECT_EQ (Field (line, "audio-path"), k <= 4 ? "1" : "0");
        EXPECT_EQ (Field (line, "latency"), "0");
    }

    // The process-wide objects: made once with the first instance, deleted with the last.
    EXPECT_EQ (ProcessObjectSteps (run), Concatenated ({ processObjectsMade, processObjectsDeleted }));

    // They go only after the first four slots are gone, before the last one is.
    const auto position = [&run] (const std::string& text) { return run.out.find (text); };
    EXPECT_LT (position ("lifecycle slot=4 destroyed"), position ("process-object delete midi-inputs"));
    EXPECT_LT (position ("process-object delete folder-finder"), position ("lifecycle slot=5 destroyed"));
}

TEST_F (VexelRtasHostTest, TheFifthInstanceSettlesAtOnceAndRendersSilence)
{
    // The demo's settle with five slots: the fifth, without an audio path,
    // has nothing to send and gives silence, whatever the host feeds it.
    const auto run = Host ({ "--instances", "5", "--settle", "400", "--blocks", "30", "--block-size", "512", "--input", "sine:440",
                             "--output-dir", "out", "--all-outputs", "--quiet-controls", "--at", "2 pad 1 127", "--at", "2 note-on 1 36 100" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.err.find ("did not settle"), std::string::npos) << run.err;
    const auto settled = run.Line ("settled blocks=");
    ASSERT_FALSE (settled.empty()) << run.out;
    EXPECT_LT (std::stoi (Field (settled, "blocks")), 100);
    EXPECT_EQ (Field (run.Line ("lifecycle slot=5 initialised"), "audio-path"), "0");

    const auto peak = [] (const juce::AudioBuffer<float>& wav) {
        float largest = 0.0f;
        for (int channel = 0; channel < wav.getNumChannels(); ++channel)
            largest = std::max (largest, wav.getMagnitude (channel, 0, wav.getNumSamples()));
        return largest;
    };
    EXPECT_GT (peak (ReadWav ("out/slot1-main.wav")), 0.01f) << "the pad sounds where the audio path is on";
    for (int pair = 0; pair <= 16; ++pair)
    {
        const auto name = pair == 0 ? std::string ("out/slot5-main.wav")
                                    : std::string ("out/slot5-aux") + (pair < 10 ? "0" : "") + std::to_string (pair) + ".wav";
        const auto wav = ReadWav (name);
        ASSERT_EQ (wav.getNumSamples(), 30 * 512) << name;
        EXPECT_EQ (peak (wav), 0.0f) << name;
    }
    EXPECT_EQ (Field (run.Line ("summary slot=5"), "midi-out"), "0") << "the host's MIDI is not echoed";
}

TEST_F (VexelRtasHostTest, AnExactSettleRendersItsWholeCountBeforeBlockZero)
{
    // However soon the plug-in settles, block 0 comes after exactly N renders.
    const auto run = Host ({ "--settle-exactly", "60", "--blocks", "10", "--block-size", "512", "--quiet-controls" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto settled = run.Line ("settled blocks=");
    ASSERT_FALSE (settled.empty()) << run.out;
    EXPECT_LT (std::stoi (Field (settled, "blocks")), 60);
    EXPECT_EQ (Field (run.Line ("summary slot=1"), "renders"), "70");
}

TEST_F (VexelRtasHostTest, ASlotClosedAndAnotherOpenedDuringARunIsNumberedByTheLiveCount)
{
    // Whichever of the five goes, the new one is counted fifth and renders
    // nothing; the process-wide objects stay until the last slot goes.
    for (const int closed : { 1, 3, 5 })
    {
        // Each slot's renders are counted from its first: no settle before block 0.
        const auto run = Host ({ "--no-settle", "--instances", "5", "--blocks", "8", "--block-size", "40", "--at", "3 close-slot " + std::to_string (closed),
                                 "--at", "3 open-slot", "--at", "5 status" },
                               VEXEL_HOST_PATH, "VEXEL_TRACE_PROCESS_OBJECTS=1");
        ASSERT_EQ (run.exitCode, 0) << closed << run.err;
        for (int k = 1; k <= 5; ++k)
        {
            const auto line = run.Line ("lifecycle slot=" + std::to_string (k) + " initialised");
            EXPECT_EQ (Field (line, "instance-number"), std::to_string (k)) << closed;
            EXPECT_EQ (Field (line, "audio-path"), k <= 4 ? "1" : "0") << closed;
        }

        const auto opened = run.Line ("lifecycle slot=6 initialised");
        EXPECT_EQ (Field (opened, "instance-number"), "5") << closed;
        EXPECT_EQ (Field (opened, "audio-path"), "0") << closed;
        EXPECT_EQ (Field (run.Line ("status slot=6"), "instance-number"), "5") << closed;
        EXPECT_FALSE (run.Line ("lifecycle slot=6 prepared").empty()) << closed;

        // The closed slot rendered blocks 0 to 2 and was destroyed before the
        // new one was made; the new one renders from block 3 on.
        const auto at = [&run] (const std::string& text) { return run.out.find (text); };
        const auto closedName = "slot=" + std::to_string (closed);
        EXPECT_EQ (Field (run.Line ("summary " + closedName), "renders"), "3") << closed;
        EXPECT_EQ (run.Lines ("summary " + closedName).size(), 1u) << closed;
        EXPECT_LT (at ("lifecycle " + closedName + " destroyed"), at ("lifecycle slot=6 created")) << closed;
        EXPECT_EQ (Field (run.Line ("summary slot=6"), "renders"), "5") << closed;
        EXPECT_TRUE (run.Line ("status " + closedName).empty()) << closed;
        for (int k = 1; k <= 5; ++k)
        {
            if (k == closed)
                continue;
            EXPECT_EQ (Field (run.Line ("summary slot=" + std::to_string (k)), "renders"), "8") << closed << " " << k;
        }

        EXPECT_EQ (ProcessObjectSteps (run), Concatenated ({ processObjectsMade, processObjectsDeleted })) << closed;
        const auto firstDelete = at ("process-object delete");
        for (int k = 1; k <= 5; ++k)
            EXPECT_LT (at ("lifecycle slot=" + std::to_string (k) + " destroyed"), firstDelete) << closed << " " << k;
        EXPECT_LT (at ("process-object delete folder-finder"), at ("lifecycle slot=6 destroyed")) << closed;
    }

    // The only slot taken out and another inserted: the objects go with the
    // first and are made again for the second, which is counted first.
    const auto alone = Host ({ "--blocks", "6", "--block-size", "40", "--at", "2 close-slot 1", "--at", "2 open-slot" },
                             VEXEL_HOST_PATH, "VEXEL_TRACE_PROCESS_OBJECTS=1");
    ASSERT_EQ (alone.exitCode, 0) << alone.err;
    EXPECT_EQ (ProcessObjectSteps (alone),
               Concatenated ({ processObjectsMade, processObjectsDeleted, processObjectsMade, processObjectsDeleted }));
    const auto second = alone.Line ("lifecycle slot=2 initialised");
    EXPECT_EQ (Field (second, "instance-number"), "1");
    EXPECT_EQ (Field (second, "audio-path"), "1");
    EXPECT_EQ (Field (alone.Line ("summary slot=2"), "renders"), "4");
    EXPECT_GE (std::stoi (Field (alone.Line ("summary slot=2"), "processor-renders")), 1);
}

TEST_F (VexelRtasHostTest, TheRenderBeforeThePrepareAndTheBypassPassTheInputsThrough)
{
    // The render before the prepare is block 0 only when nothing is rendered before it.
    const auto run = Host ({ "--no-settle", "--block-size", "100", "--blocks", "4", "--input", "ramp", "--output-dir", "out", "--all-outputs" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (Field (run.Line ("lifecycle slot=1 prepared"), "after-renders"), "1");
    const auto main = ReadWav ("out/slot1-main.wav");
    ASSERT_EQ (main.getNumSamples(), 400);
    for (int i = 0; i < 400; ++i)
    {
        // Block 0 carries the inputs; from the prepare on the engine renders (silence for now).
        ASSERT_EQ (main.getSample (0, i), i < 100 ? Ramp (i, 0) : 0.0f) << i;
        ASSERT_EQ (main.getSample (1, i), i < 100 ? Ramp (i, 1) : 0.0f) << i;
    }

    // Outputs 2 to 33 (the sixteen auxiliary pairs) are silent throughout.
    for (int pair = 1; pair <= 16; ++pair)
    {
        const auto name = std::string ("out/slot1-aux") + (pair < 10 ? "0" : "") + std::to_string (pair) + ".wav";
        const auto aux = ReadWav (name);
        ASSERT_EQ (aux.getNumChannels(), 2) << name;
        ASSERT_EQ (aux.getNumSamples(), 400) << name;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 400; ++i)
                ASSERT_EQ (aux.getSample (channel, i), 0.0f) << name << " channel " << channel << " frame " << i;
    }

    // Bypassed from the first render on: no settle renders the processor before block 0.
    const auto bypassed = Host ({ "--no-settle", "--blocks", "10", "--block-size", "64", "--at", "0 bypass on", "--at", "2 note-on 1 36 100" });
    ASSERT_EQ (bypassed.exitCode, 0) << bypassed.err;
    EXPECT_EQ (Field (bypassed.Line ("summary slot=1"), "processor-renders"), "0");
    EXPECT_EQ (Field (bypassed.Line ("summary slot=1"), "midi-out"), "0");
}

TEST_F (VexelRtasHostTest, EveryFiftiethBlockSendsActiveSensingToTheHost)
{
    // The first host block comes before the prepare; the processor's 50th and
    // 100th blocks are host blocks 50 and 100 (counted from 0), at their frame 0.
    // Blocks counted from the first render: no settle before block 0.
    const auto run = Host ({ "--no-settle", "--blocks", "101", "--block-size", "32" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto out = run.Lines ("midi-out slot=1");
    ASSERT_EQ (out.size(), 2u) << run.out;
    EXPECT_EQ (Field (out[0], "time"), std::to_string (50 * 32));
    EXPECT_EQ (Field (out[1], "time"), std::to_string (100 * 32));
    for (const auto& line : out)
        EXPECT_EQ (Field (line, "bytes"), "fe");
}

TEST_F (VexelRtasHostTest, AStateSavedByOneRunRestoresTheParametersInAnother)
{
    const auto first = Host ({ "--blocks", "3", "--at", "1 control 2 0.25", "--at", "1 control 60 0.75", "--at", "2 controls",
                               "--save-state", "state.bin" });
    ASSERT_EQ (first.exitCode, 0) << first.err;
    const auto panText = Field (first.Line ("control slot=1 index=60"), "text");
    ASSERT_FALSE (panText.empty());
    ASSERT_TRUE (fs::exists (folder / "state.bin"));

    // The chunk's data after the library's 56-byte header starts a level-9 zlib stream.
    std::ifstream saved (folder / "state.bin", std::ios::binary);
    const std::string chunk ((std::istreambuf_iterator<char> (saved)), std::istreambuf_iterator<char>());
    const auto zlib = chunk.find ("\x78\xDA");
    EXPECT_EQ (zlib, 56u) << "the body right behind the header is the zlib stream";

    const auto second = Host ({ "--blocks", "3", "--load-state", "state.bin", "--at", "1 controls" });
    ASSERT_EQ (second.exitCode, 0) << second.err;
    EXPECT_FALSE (second.Line ("state loaded slot=1").empty());
    EXPECT_EQ (Field (second.Line ("control slot=1 index=2"), "value"), quarterControlValue);
    EXPECT_EQ (Field (second.Line ("control slot=1 index=60"), "text"), panText);
    EXPECT_NE (Field (second.Line ("control slot=1 index=61"), "text"), panText) << "a pan left at its default";
    EXPECT_EQ (second.err.find ("cannot be read"), std::string::npos) << second.err;

    // A chunk whose content is not a state: the plug-in says why and refuses it, and
    // the host stops as for a state file it cannot read (a load during a run: below).
    std::string spoiled = chunk;
    for (size_t i = zlib + 8; i < spoiled.size(); i += 7)
        spoiled[i] = (char) (spoiled[i] ^ 0x33);
    std::ofstream (folder / "bad.bin", std::ios::binary) << spoiled;
    const auto bad = Host ({ "--blocks", "3", "--load-state", "bad.bin", "--at", "0 control 2 0.5", "--at", "1 controls" });
    EXPECT_EQ (bad.exitCode, 3) << "a refused state is a failed load, never reported as loaded: " << bad.err;
    EXPECT_TRUE (bad.Line ("state loaded slot=1").empty()) << bad.out;
    EXPECT_NE (bad.err.find ("the saved state cannot be read"), std::string::npos) << bad.err;
    EXPECT_NE (bad.err.find ("refused by the plug-in"), std::string::npos) << bad.err;
}

TEST_F (VexelRtasHostTest, AStateLoadedWhileTheStartsSendRunsIsTheOneThatStays)
{
    ASSERT_EQ (Host ({ "--blocks", "3", "--at", "1 control 2 0.25", "--save-state", "first.bin" }).exitCode, 0);
    ASSERT_EQ (Host ({ "--blocks", "3", "--at", "1 control 2 0.5", "--save-state", "second.bin" }).exitCode, 0);

    // One state at start, the other a few blocks in, while the plug-in's own
    // send of the first is still on its way: the second stays, in the instance
    // and in what it saves, however the two meet.
    constexpr int rounds = 5;
    for (int round = 0; round < rounds; ++round)
        for (const char* at : { "1", "2", "3" })
        {
            SCOPED_TRACE (testing::Message() << "round " << round << ", second state at block " << at);
            const auto run = Host ({ "--no-settle", "--blocks", "30", "--quiet-controls", "--load-state", "first.bin", "--at",
                                     std::string (at) + " load-state second.bin", "--at", "29 controls", "--save-state", "saved.bin" });
            ASSERT_EQ (run.exitCode, 0) << run.err;
            ASSERT_EQ (run.Lines ("state loaded slot=1").size(), 2u) << run.out;
            EXPECT_EQ (Field (run.Line ("control slot=1 index=2"), "value"), halfControlValue);
            if (round == 0)
            {
                const auto saved = Host ({ "--blocks", "1", "--quiet-controls", "--load-state", "saved.bin", "--at", "0 controls" });
                EXPECT_EQ (Field (saved.Line ("control slot=1 index=2"), "value"), halfControlValue) << "saved";
            }
        }
}

TEST_F (VexelRtasHostTest, DamagedStateFilesLeaveTheInstanceAsItWasAndEndTheRun)
{
    const auto first = Host ({ "--blocks", "3", "--at", "1 control 2 0.25", "--at", "1 control 60 0.75", "--at", "2 controls",
                               "--at", "2 save-state saved.bin" });
    ASSERT_EQ (first.exitCode, 0) << first.err;
    const auto savedPan = Field (first.Line ("control slot=1 index=60"), "value");
    ASSERT_FALSE (savedPan.empty());
    const auto chunk = Read ("saved.bin");
    ASSERT_GT (chunk.size(), 58u);
    const auto body = chunk.substr (56);
    const auto plain = Inflated (body);
    ASSERT_GT (plain.size(), body.size()) << "the saved body is compressed";

    std::string garbage;
    for (int i = 0; i < 300; ++i)
        garbage += (char) ((i * 37 + 11) & 0xFF);

    const struct
    {
        const char* what;
        std::string bytes;
        bool loads;
        int exitCode;
        const char* message; // on the error stream
    } cases[] = {
        { "saved", chunk, true, 0, nullptr },
        { "uncompressed body", WithBody (chunk, plain), true, 0, nullptr },
        // A state the plug-in refuses is reported by the host as a failed load (exit 3); the run ends before the block.
        { "truncated stream", WithBody (chunk, body.substr (0, body.size() / 2)), false, 3, "the saved state cannot be read" },
        { "truncated uncompressed body", WithBody (chunk, plain.substr (0, plain.size() / 2)), false, 3, "the saved state cannot be read" },
        { "parameter list cut short", WithBody (chunk, WithParameterListCut (plain)), false, 3, "the parameter list is cut short" },
        { "garbage body", WithBody (chunk, garbage), false, 3, "the saved state cannot be read" },
        { "header only", WithBody (chunk, {}), false, 0, nullptr },
        { "file cut short", chunk.substr (0, chunk.size() - 10), false, 3, "refused by the plug-in" },
        { "shorter than a header", chunk.substr (0, 30), false, 3, "is not a state chunk" },
    };
    for (const auto& c : cases)
    {
        Write ("load.bin", c.bytes);
        const auto run = Host ({ "--blocks", "6", "--at", "0 control 2 0.5", "--at", "2 load-state load.bin", "--at", "2 controls",
                                 "--at", "3 status" });
        EXPECT_EQ (run.exitCode, c.exitCode) << c.what << ": " << run.err;
        EXPECT_EQ (Field (run.Line ("control slot=1 index=2"), "value"), c.loads ? quarterControlValue : halfControlValue) << c.what;
        const auto pan = Field (run.Line ("control slot=1 index=60"), "value");
        EXPECT_EQ (pan == savedPan, c.loads) << c.what << ": " << pan;
        EXPECT_EQ (run.Line ("state loaded slot=1").empty(), c.exitCode != 0) << c.what << ": " << run.out;
        if (c.message != nullptr)
        {
            EXPECT_NE (run.err.find (c.message), std::string::npos) << c.what << ": " << run.err;
            if (c.exitCode == 3 && std::string (c.message).find ("refused") == std::string::npos
                && std::string (c.message).find ("not a state chunk") == std::string::npos)
            {
                EXPECT_NE (run.err.find ("the instance keeps its current state"), std::string::npos) << c.what << ": " << run.err;
                EXPECT_NE (run.err.find ("refused by the plug-in"), std::string::npos) << c.what << ": " << run.err;
            }
        }
        else
        {
            EXPECT_EQ (run.err.find ("cannot be read"), std::string::npos) << c.what << ": " << run.err;
        }

        // A refused state ends the run before its block; the slot is closed as at the end either way.
        EXPECT_EQ (run.Line ("status slot=1").empty(), c.exitCode != 0) << c.what;
        EXPECT_FALSE (run.Line ("summary slot=1").empty()) << c.what;
        EXPECT_FALSE (run.Line ("lifecycle library-closed").empty()) << c.what;
    }
}

TEST_F (VexelRtasHostTest, TheRenderThreadAllocatesNothing)
{
    // Every render call is counted, from the first: no settle before block 0.
    const auto run = Host ({ "--no-settle", "--blocks", "400", "--block-size", "random:1:1024", "--seed", "5", "--instances", "2",
                             "--quiet-controls", "--at", "0 play", "--at", "2 note-on 1 36 100", "--at", "3 cc 1 7 64",
                             "--at", "5 control 3 0.5", "--at", "9 control 9 1", "--at", "20 tempo 133", "--at", "40 locate 16",
                             "--at", "50 stop", "--at", "60 midi 250", "--at", "61 midi 252", "--at", "62 midi 160 60 50" },
                           VEXEL_COUNTING_HOST_PATH);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto line = run.Line ("render-allocations");
    ASSERT_FALSE (line.empty()) << run.out;
    EXPECT_EQ (Field (line, "allocations"), "0");
    EXPECT_EQ (Field (line, "releases"), "0");

    // Nor while slots are taken out and inserted: 2 slots for blocks 0-49,
    // 2 for 50-119, 3 for 120-149, 2 for 150-199.
    const auto changing = Host ({ "--no-settle", "--blocks", "200", "--block-size", "random:1:1024", "--seed", "9", "--instances", "2",
                                  "--quiet-controls", "--at", "0 play", "--at", "2 note-on 1 36 100", "--at", "50 close-slot 1",
                                  "--at", "50 open-slot", "--at", "52 slot 3 note-on 1 38 90", "--at", "120 open-slot",
                                  "--at", "121 control 3 0.5", "--at", "150 close-slot 2", "--at", "160 cc 1 7 64" },
                                VEXEL_COUNTING_HOST_PATH);
    ASSERT_EQ (changing.exitCode, 0) << changing.err;
    const auto counted = changing.Line ("render-allocations");
    EXPECT_EQ (Field (counted, "render-calls"), std::to_string (2 * 50 + 2 * 70 + 3 * 30 + 2 * 50));
    EXPECT_EQ (Field (counted, "allocations"), "0");
    EXPECT_EQ (Field (counted, "releases"), "0");
}

namespace
{
using vexel_test::ControlFields;

/** The effect knob names of one slot kind: the knobs of its table in order. */
struct EffectKnobs
{
    int kind;
    const char* shortName;
    std::vector<std::string> knobs;
};
} // namespace

TEST_F (VexelRtasHostTest, EveryHostParameterHasTheNameItsIdGives)
{
    // A fresh project: its tracks' "Drum" attributes are drum names, not
    // numbers, so every track prefix has an empty abbreviation; its
    // assignable knobs are named "Pitch" to "Shift Range". Four slots get an
    // effect through their kind parameters (kind code - 22).
    const EffectKnobs empty { 22, "-", {} };
    const EffectKnobs delay { 28, "Delay", { "Midi_Sync", "lock ctrl delay time", "Ping Pong on", "time ch1", "feedback ch1",
                                             "filter cutoff", "time ch2", "feedback ch2" } };
    const EffectKnobs compressor { 63, "Comp", { "in gain", "threshold", "ratio", "attack", "release", "out gain" } };
    const EffectKnobs plate { 30, "Plate", { "room_size", "pre_delay", "damp", "low_cut", "high_cut", "stereo" } };
    const EffectKnobs crusher { 23, "Crush", { "bitdepth", "downsample" } };
    struct Slot
    {
        int kindParameter;
        const EffectKnobs* effect;
    };
    const Slot chosen[] = { { 838, &delay }, { 854 + 15, &compressor }, { 837, &plate }, { 834, &crusher } };
    auto effectOf = [&] (int kindParameter) -> const EffectKnobs& {
        for (const Slot& s : chosen)
            if (s.kindParameter == kindParameter)
                return *s.effect;
        return empty;
    };

    // The default project names each track's drum; the names give their abbreviations.
    auto prefix = [] (int t) {
        static const char* const abbreviations[] = { "BD", "SD", "CH", "OH", "HT", "MT", "LT", "CR",
                                                     "CP", "RS", "RD", "RD", "PC", "PC", "FX", "FX" };
        char text[16];
        std::snprintf (text, sizeof (text), "%2i %s", t + 1, abbreviations[t]);
        return std::string (text);
    };
    // The knob text of knob k of a slot: slot number 1 or 2 for track slots, 0 for the others.
    auto knobText = [] (const EffectKnobs& effect, int k, int slotNumber) {
        const std::string number = slotNumber > 0 ? " " + std::to_string (slotNumber) : std::string();
        std::string parameter;
        if (k == 10)
            parameter = "Bypass";
        else if (k == 11)
            parameter = "Dry Wet";
        else if (k < (int) effect.knobs.size())
            parameter = effect.knobs[(size_t) k];
        else
            return slotNumber > 0 ? " Fx" + number + " Parameter " + std::to_string (k + 1) : " Parameter " + std::to_string (k + 1);
        return " " + std::string (effect.shortName) + number + " " + parameter;
    };

    std::vector<std::string> expected (769);
    const char* const named[] = { "Main Volume", "Unused 1", "Shuffle Amount", "LPF Cut", "LPF Res", "Master Filter", "LPF Bypass" };
    for (int id = 0; id < 7; ++id)
        expected[(size_t) id] = named[id];
    const char* const assigned[] = { "Pitch", "Attack", "Decay", "Freq Shift", "Shift Rate", "Shift Range" };
    const int assignedBase[] = { 143, 159, 175, 287, 303, 319 };
    for (int t = 0; t < 16; ++t)
    {
        expected[(size_t) (7 + t)] = prefix (t) + " Mute";
        expected[(size_t) (23 + t)] = prefix (t) + " Solo";
        expected[(size_t) (39 + t)] = prefix (t) + " Vol";
        expected[(size_t) (57 + t)] = prefix (t) + " Pan";
        expected[(size_t) (73 + t)] = prefix (t) + " S1";
        expected[(size_t) (89 + t)] = prefix (t) + " S2";
        expected[(size_t) (191 + t)] = prefix (t) + " Cutoff";
        expected[(size_t) (207 + t)] = prefix (t) + " Resonance";
        expected[(size_t) (223 + t)] = prefix (t) + " Filter Type";
        for (int knob = 0; knob < 6; ++knob)
            expected[(size_t) (assignedBase[knob] + t)] = prefix (t) + " " + assigned[knob];
        for (int k = 0; k < 12; ++k)
        {
            expected[(size_t) (335 + 12 * t + k)] = prefix (t) + knobText (effectOf (838 + t), k, 1);
            expected[(size_t) (527 + 12 * t + k)] = prefix (t) + knobText (effectOf (854 + t), k, 2);
        }
    }
    expected[55] = "Return 1 Vol";
    expected[56] = "Return 2 Vol";
    const char* const loop[] = { "Loop Mode", "Loop Divide", "Loop Move Mode", "Loop Position", "Slicer Size", "Slicer Bypass",
                                 "Slicer Effect" };
    for (int i = 0; i < 7; ++i)
        expected[(size_t) (105 + i)] = loop[i];
    for (int id = 112; id <= 142; ++id)
        expected[(size_t) id] = "Unused " + std::to_string (id);
    for (int id = 239; id <= 286; ++id)
        expected[(size_t) id] = "Unused " + std::to_string (id);
    for (int k = 0; k < 12; ++k)
    {
        expected[(size_t) (719 + k)] = "Return 1" + knobText (effectOf (836), k, 0);
        expected[(size_t) (731 + k)] = "Return 2" + knobText (effectOf (837), k, 0);
        expected[(size_t) (743 + k)] = "Master FX 1" + knobText (effectOf (834), k, 0);
        expected[(size_t) (755 + k)] = "Master FX 2" + knobText (effectOf (835), k, 0);
    }
    expected[767] = "Next Pattern";
    expected[768] = "Next Bank";

    // The kinds are written at block 0, before the instance's first project
    // send, and listed once the run has gone on well past it: the send plays
    // the programs the edits changed, so the kinds hold.
    std::vector<std::string> args = { "--no-settle", "--blocks", "300", "--quiet-controls", "--control-name-length", "127" };
    for (const Slot& s : chosen)
        for (const std::string& line : { "0 parameter " + std::to_string (s.kindParameter) + " " + std::to_string (s.effect->kind - 22) })
        {
            args.push_back ("--at");
            args.push_back (line);
        }
    // The message thread gets its turns as in a real-time host, however busy the machine.
    for (int block = 1; block < 299; block += 50)
        args.insert (args.end(), { "--at", std::to_string (block) + " pump 300" });
    args.insert (args.end(), { "--at", "299 controls" });
    const auto run = Host (args);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto names = ControlFields (run, 0, "name");
    for (int id = 0; id < 769; ++id)
    {
        ASSERT_FALSE (expected[(size_t) id].empty()) << id;
        EXPECT_EQ (names[(size_t) id], expected[(size_t) id]) << "parameter " << id;
    }
}

TEST_F (VexelRtasHostTest, EveryHostParameterShowsItsModulesTextWhicheverThreadWroteLast)
{
    // Listing 0 comes after the first render; then every control's own value
    // is written on the audio thread (the kernel shows it) and listed again,
    // then written as the editor writes it (the message thread shows it) and
    // listed once more. The three texts of every control are one text.
    std::vector<std::string> args = { "--no-settle", "--blocks", "8", "--quiet-controls", "--at", "1 controls" };
    const auto first = Host (args);
    ASSERT_EQ (first.exitCode, 0) << first.err;
    const auto values = ControlFields (first, 0, "value");
    const auto started = ControlFields (first, 0, "text");
    for (int id = 0; id < 769; ++id)
    {
        ASSERT_FALSE (values[(size_t) id].empty()) << id;
        args.insert (args.end(), { "--at", "2 control-raw " + std::to_string (id + 2) + " " + values[(size_t) id] + " audio" });
        const double normalised = vexel_test::ListedValue (values[(size_t) id]);
        char line[64];
        std::snprintf (line, sizeof (line), "5 parameter %d %.9f", id, normalised);
        args.insert (args.end(), { "--at", line });
    }
    args.insert (args.end(), { "--at", "4 controls", "--at", "7 controls" });
    const auto run = Host (args);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto afterAudio = ControlFields (run, 1, "text");
    const auto afterEditor = ControlFields (run, 2, "text");
    for (int id = 0; id < 769; ++id)
    {
        EXPECT_EQ (started[(size_t) id], afterAudio[(size_t) id]) << "parameter " << id << " after the audio thread's write";
        EXPECT_EQ (started[(size_t) id], afterEditor[(size_t) id]) << "parameter " << id << " after the editor's write";
    }

    // The texts are the modules' own from the start, by the mapper's units.
    struct Case
    {
        int id;
        std::string text;
    };
    const Case cases[] = {
        { 0, "  0 db" },      // master level 0.88: 20 log10 (2 x 0.5)
        { 3, "  20Hz" },      // the master low-pass at the bottom of its range
        { 6, "ON" },          // its bypass
        { 7, "OFF" },         // a mute
        { 57, "center" },     // a pan
        { 55, "  0 db" },     // a return at a track's level
    };
    for (const Case& c : cases)
        EXPECT_EQ (started[(size_t) c.id], c.text) << "parameter " << c.id;
}

TEST_F (VexelRtasHostTest, EveryControlReadsBackTheValueTheEngineHoldsAfterAnyChangeAndWritingItBackChangesNothing)
{
    // Changes the host is not told of as they happen: an editor's write of a
    // host parameter, a return's effect kind (its knobs take the new kind's
    // values) and a project load. After each, a host that writes every value
    // it reads back (as a host's automation pass does) changes no text: the
    // values it read were the engine's.
    struct Case
    {
        const char* what;
        std::vector<std::string> change;
    };
    const Case cases[] = {
        { "an editor's write of the shuffle", { "--at", "2 parameter 3 0.4" } },
        { "return 1 becomes a delay", { "--at", "2 parameter 836 6" } },
        { "a factory project loaded", { "--project", "Neon Circuit" } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<std::string> args = { "--settle", "4000", "--blocks", "12", "--quiet-controls", "--at", "5 controls" };
        args.insert (args.end(), c.change.begin(), c.change.end());
        const auto read = Host (args);
        ASSERT_EQ (read.exitCode, 0) << read.err;
        const auto values = ControlFields (read, 0, "value");
        const auto texts = ControlFields (read, 0, "text");
        for (int id = 0; id < 769; ++id)
        {
            ASSERT_FALSE (values[(size_t) id].empty()) << id;
            args.insert (args.end(), { "--at", "7 control-raw " + std::to_string (id + 2) + " " + values[(size_t) id] + " audio" });
        }
        args.insert (args.end(), { "--at", "10 controls" });
        const auto written = Host (args);
        ASSERT_EQ (written.exitCode, 0) << written.err;
        const auto after = ControlFields (written, 1, "text");
        for (int id = 0; id < 769; ++id)
            EXPECT_EQ (after[(size_t) id], texts[(size_t) id]) << "parameter " << id << " written back as " << values[(size_t) id];
    }

    // The values themselves: the shuffle the editor wrote, and the delay's dry/wet.
    auto hostValue = [] (double x) { return std::to_string (std::llround (x * 4294967295.0 - 2147483648.0)); };
    const auto shuffle = Host ({ "--blocks", "8", "--quiet-controls", "--at", "2 parameter 3 0.4", "--at", "5 controls" });
    EXPECT_EQ (ControlFields (shuffle, 0, "value")[3], hostValue ((double) 0.4f));
    const auto delay = Host ({ "--blocks", "8", "--quiet-controls", "--at", "2 parameter 836 6", "--at", "5 controls" });
    const auto dryWet = ControlFields (delay, 0, "text")[731];
    EXPECT_NE (dryWet, "0%");
    EXPECT_NE (ControlFields (delay, 0, "value")[731], hostValue (0.0)) << "its text is " << dryWet;
}
