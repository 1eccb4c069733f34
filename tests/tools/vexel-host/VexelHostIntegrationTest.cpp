// vexel-host run as a program on the test plug-in library: slots (also
// opened and closed during a run), block sizes, state files, refusals,
// bypass, the view, and allocation on the render thread.

#include "HostRunFixture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

namespace
{
using namespace vexel_test;

// Runs the host with the test plug-in library, whose output can be predicted sample by sample.
// Most checks compare its WAV files with Ramp, the signal that --input ramp feeds in, or read
// named fields from the lines the host prints.
class VexelHostTest : public HostRunFixture
{
protected:
    void SetUp() override { MakeFolder(); }

    /** These runs count render calls, frames and prepares from the very first
        render: they say --no-settle, unless a run asks for a settle of its own. */
    HostRun Host (const std::vector<std::string>& args, const std::string& program = VEXEL_HOST_PATH,
              const std::string& library = VEXEL_TEST_PLUGIN_PATH, const std::string& wrapper = {})
    {
        // Matches by prefix, so a value joined to the option also counts as a settle of the run's
        // own.
        const bool settles = std::any_of (args.begin(), args.end(), [] (const std::string& a) { return a.rfind ("--settle", 0) == 0; });
        // The wrapper goes in unquoted so the shell splits it into a program and its options. The
        // other parts are quoted, which keeps a script line such as "2 note-on 1 40 1" a single
        // argument.
        std::string command = wrapper + " " + Quote (program) + (settles ? "" : " --no-settle");
        for (const auto& arg : args)
            command += " " + Quote (arg);
        // An empty library leaves the argument out altogether. The help runs use this, and so does
        // the check that a run without a library is refused.
        if (! library.empty())
            command += " " + Quote (library);
        return RunInFolder (command);
    }
};

TEST_F (VexelHostTest, FiveInstancesAreCreatedAndNumbered)
{
    const auto run = Host ({ "--instances", "5", "--blocks", "4" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto initialised = run.Lines ("lifecycle slot=");
    // Five instances, because the audio path is expected for the first four only: slot 5 must
    // report audio-path=0 and still be created, render its 4 blocks and be destroyed like the
    // others.
    for (int k = 1; k <= 5; ++k)
    {
        const auto line = run.Line ("lifecycle slot=" + std::to_string (k) + " initialised");
        ASSERT_FALSE (line.empty()) << k;
        EXPECT_EQ (Field (line, "instance-number"), std::to_string (k));
        EXPECT_EQ (Field (line, "audio-path"), k <= 4 ? "1" : "0");
        EXPECT_EQ (Field (line, "outputs"), "34");
        EXPECT_FALSE (run.Line ("lifecycle slot=" + std::to_string (k) + " destroyed").empty());
        EXPECT_EQ (Field (run.Line ("summary slot=" + std::to_string (k)), "renders"), "4");
    }
    EXPECT_FALSE (run.Line ("lifecycle library-closed").empty());
}

TEST_F (VexelHostTest, SlotsOpenedAndClosedDuringARunRenderOnlyWhileOpen)
{
    // Slot numbers are not used again: the slot opened at block 4, where slot 1 closes, becomes
    // slot 3, and the one opened at block 7 becomes slot 4. That one is closed among the commands
    // of the same block, so it never renders. The state name needs %d because more than one slot
    // can be open at the end.
    const auto run = Host ({ "--events", "--instances", "2", "--blocks", "10", "--block-size", "64", "--input", "ramp", "--output-dir", "out",
                             "--save-state", "state%d.bin", "--at", "2 note-on 1 40 1", "--at", "4 close-slot 1", "--at", "4 open-slot",
                             "--at", "5 slot 3 note-on 1 36 100", "--at", "6 slot 3 control 2 0.5", "--at", "7 open-slot",
                             "--at", "7 close-slot 4", "--at", "8 note-on 1 41 2" });
    ASSERT_EQ (run.exitCode, 0) << run.err;

    // Slot 1 rendered blocks 0 to 3, slot 3 blocks 4 to 9, slot 4 never.
    const struct { int slot; int firstBlock; int blocks; } rendered[] = { { 1, 0, 4 }, { 2, 0, 10 }, { 3, 4, 6 }, { 4, 7, 0 } };
    for (const auto& r : rendered)
    {
        const auto name = "slot" + std::to_string (r.slot);
        const auto summaries = run.Lines ("summary slot=" + std::to_string (r.slot));
        ASSERT_EQ (summaries.size(), 1u) << name;
        EXPECT_EQ (Field (summaries[0], "renders"), std::to_string (r.blocks)) << name;
        EXPECT_EQ (run.Lines ("lifecycle slot=" + std::to_string (r.slot) + " destroyed").size(), 1u) << name;

        // Each slot hears the timeline from its first block; on slot 3 the
        // gain set at block 6 halves the main pair from there.
        const auto wav = ReadWav ("out/" + name + "-main.wav");
        ASSERT_EQ (wav.getNumSamples(), r.blocks * 64) << name;
        for (int i = 0; i < wav.getNumSamples(); ++i)
        {
            // The file begins at the slot's own first block, while the input follows the whole
            // run. Frame 0 of slot 3 is frame 4 * 64 = 256 of the run, and its gain changes at 6 *
            // 64 = 384, which is frame 128 of its file.
            const auto t = r.firstBlock * 64 + i;
            const auto gain = r.slot == 3 && t >= 6 * 64 ? 0.5f : 1.0f;
            ASSERT_EQ (wav.getSample (0, i), Ramp (t, 0) * gain) << name << " frame " << i;
        }
    }
    EXPECT_EQ (Field (run.Line ("lifecycle slot=3 opening"), "block"), "4");
    EXPECT_EQ (Field (run.Line ("lifecycle slot=1 closing"), "block"), "4");
    EXPECT_FALSE (run.Line ("lifecycle slot=3 prepared").empty());

    // MIDI due before a slot opened never reaches it.
    EXPECT_EQ (Field (run.Line ("summary slot=3"), "midi-in"), "2/2");
    // Slot 2 gets the notes of blocks 2 and 8, but not the one at block 5, which carries a prefix
    // for slot 3. Slot 3 gets those of blocks 5 and 8.
    EXPECT_EQ (Field (run.Line ("summary slot=2"), "midi-in"), "2/2");
    EXPECT_EQ (run.Lines ("event slot=3").size(), 2u);

    // The state saved at the end comes from the slots still open.
    EXPECT_FALSE (run.Line ("state saved slot=2").empty());
    EXPECT_FALSE (run.Line ("state saved slot=3").empty());
    EXPECT_TRUE (run.Line ("state saved slot=1").empty());

    // A slot that is not open: an error; the block's other commands still
    // run, then the run ends before the block, and what is open is closed as
    // at the end.
    const auto missing = Host ({ "--instances", "2", "--blocks", "6", "--at", "2 close-slot 1", "--at", "4 close-slot 1",
                                 "--at", "4 close-slot 7" });
    EXPECT_EQ (missing.exitCode, 3);
    EXPECT_NE (missing.err.find ("close-slot 1 at block 4: no open slot has that number"), std::string::npos) << missing.err;
    EXPECT_NE (missing.err.find ("close-slot 7 at block 4"), std::string::npos) << missing.err;
    // Slot 1 rendered blocks 0 and 1 before it closed. Slot 2 rendered blocks 0 to 3 of the 6
    // asked for, since the failing commands stop the run before block 4 is rendered.
    EXPECT_EQ (Field (missing.Line ("summary slot=1"), "renders"), "2");
    EXPECT_EQ (Field (missing.Line ("summary slot=2"), "renders"), "4");
    EXPECT_FALSE (missing.Line ("lifecycle slot=2 destroyed").empty());
    EXPECT_FALSE (missing.Line ("lifecycle library-closed").empty());

    // These are mistakes in the command line itself and give exit code 2, while a command that
    // fails during the run, as above, gives 3. The last case starts with one slot, but its script
    // can open another, so a state name without %d is refused.
    const struct { std::vector<std::string> args; const char* message; } refused[] = {
        { { "--at", "3 slot 2 close-slot 1" }, "close-slot takes no slot prefix" },
        { { "--at", "3 slot 1 open-slot" }, "open-slot takes no slot prefix" },
        { { "--at", "3 close-slot" }, "close-slot takes a slot number" },
        { { "--at", "3 close-slot 0" }, "close-slot takes a slot number" },
        { { "--at", "3 close-slot two" }, "close-slot takes a slot number" },
        { { "--at", "3 open-slot 2" }, "open-slot takes no argument" },
        { { "--at", "3 open-slot", "--save-state", "one.bin" }, "needs %d" },
    };
    for (const auto& r : refused)
    {
        const auto bad = Host (r.args);
        EXPECT_EQ (bad.exitCode, 2) << r.message;
        EXPECT_NE (bad.err.find (r.message), std::string::npos) << bad.err;
    }
}

TEST_F (VexelHostTest, EveryBlockSizeDeliversTheWholeSignal)
{
    // One fixed size, a list, random sizes, and a block larger than the hardware buffer, which the
    // host must cut into pieces.
    const struct { const char* sizes; const char* hardware; } cases[] = {
        { "512", "" }, { "32,40,8", "" }, { "random:1:700", "" }, { "1000", "256" },
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> args { "--block-size", c.sizes, "--blocks", "60", "--input", "ramp", "--output-dir", "out" };
        if (*c.hardware != 0)
            args.insert (args.end(), { "--hardware-buffer", c.hardware });
        const auto run = Host (args);
        ASSERT_EQ (run.exitCode, 0) << c.sizes << run.err;

        const auto summary = run.Line ("summary slot=1");
        EXPECT_EQ (Field (summary, "renders"), "60") << c.sizes;
        // The render before the prepare, in as many pieces as the hardware buffer cuts it.
        EXPECT_EQ (Field (summary, "bypass-renders"), *c.hardware != 0 ? "4" : "1") << c.sizes;
        EXPECT_EQ (Field (summary, "suspended-renders"), "0") << c.sizes;
        // Of the 60 renders the first comes before the prepare, which leaves 59 for the processor.
        // A block of 1000 frames with a buffer of 256 is cut into 256 + 256 + 256 + 232, so 4
        // pieces each and 59 * 4 = 236 in all.
        const auto pieces = *c.hardware != 0 ? 59 * 4 : 59;
        EXPECT_EQ (Field (summary, "processor-renders"), std::to_string (pieces)) << c.sizes;

        // The total is taken from the host's own report, because with random sizes it cannot be
        // worked out here.
        const auto frames = std::stoi (Field (run.Line ("render blocks="), "frames"));
        const auto wav = ReadWav ("out/slot1-main.wav");
        ASSERT_EQ (wav.getNumSamples(), frames) << c.sizes;
        ASSERT_EQ (wav.getNumChannels(), 2);
        for (int i = 0; i < frames; ++i)
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_EQ (wav.getSample (ch, i), Ramp (i, ch)) << c.sizes << " frame " << i;
    }
}

TEST_F (VexelHostTest, FirstRenderComesBeforeThePrepare)
{
    // Both controls are set at block 0, yet the first 100 frames must show neither, because no
    // processor runs in that block. From frame 100 on, control 2 halves the main pair, and control
    // 3 at 1 puts the unscaled input on the aux pair.
    const auto run = Host ({ "--block-size", "100", "--blocks", "5", "--input", "ramp", "--output-dir", "out", "--all-outputs",
                             "--at", "0 control 2 0.5", "--at", "0 control 3 1" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (Field (run.Line ("lifecycle slot=1 prepared"), "after-renders"), "1");
    EXPECT_EQ (Field (run.Line ("lifecycle slot=1 prepared"), "block"), "100");

    // Block 0: the inputs on the main pair, silence elsewhere; then the processor.
    const auto main = ReadWav ("out/slot1-main.wav");
    const auto aux = ReadWav ("out/slot1-aux16.wav");
    ASSERT_EQ (main.getNumSamples(), 500);
    for (int i = 0; i < 500; ++i)
    {
        ASSERT_EQ (main.getSample (0, i), Ramp (i, 0) * (i < 100 ? 1.0f : 0.5f)) << i;
        ASSERT_EQ (aux.getSample (1, i), i < 100 ? 0.0f : Ramp (i, 1)) << i;
    }

    // Without waiting, the host renders on while the message thread prepares.
    const auto free = Host ({ "--block-size", "64", "--blocks", "300", "--no-prepare-wait", "--at", "299 pump 50" });
    ASSERT_EQ (free.exitCode, 0) << free.err;
    EXPECT_FALSE (free.Line ("lifecycle slot=1 prepared").empty());
    EXPECT_GE (std::stoi (Field (free.Line ("summary slot=1"), "bypass-renders")), 1);
}

TEST_F (VexelHostTest, ControlsChangeFromEitherThreadAtTheirBlock)
{
    // The first change has no thread named and the second asks for the main thread. Both must take
    // effect on the first frame of their block: gain 1 for frames 0 to 255, 0.5 for 256 to 511 and
    // 0.25 from 512.
    const auto run = Host ({ "--block-size", "64", "--blocks", "12", "--input", "ramp", "--output-dir", "out",
                             "--at", "4 control 2 0.5", "--at", "8 control 2 0.25 main" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (Field (run.Line ("control-set slot=1"), "thread"), "main");
    EXPECT_EQ (Field (run.Line ("control-set slot=1"), "result"), "0");
    const auto wav = ReadWav ("out/slot1-main.wav");
    ASSERT_EQ (wav.getNumSamples(), 12 * 64);
    for (int i = 0; i < 12 * 64; ++i)
    {
        const auto gain = i < 4 * 64 ? 1.0f : i < 8 * 64 ? 0.5f : 0.25f;
        ASSERT_EQ (wav.getSample (0, i), Ramp (i, 0) * gain) << i;
    }
}

TEST_F (VexelHostTest, StateSavedByOneRunIsLoadedByAnother)
{
    const auto first = Host ({ "--blocks", "3", "--at", "0 control 2 0.25", "--at", "0 control 4 1", "--save-state", "state.bin" });
    ASSERT_EQ (first.exitCode, 0) << first.err;
    EXPECT_EQ (Field (first.Line ("state saved slot=1"), "type"), "'juce'");
    ASSERT_TRUE (fs::exists (folder / "state.bin"));
    // No partly written file may be left beside the finished one.
    EXPECT_FALSE (fs::exists (folder / "state.bin.part"));

    // The controls are listed at block 1, so the texts checked below come from the loaded state
    // and not from anything this run set.
    const auto second = Host ({ "--blocks", "4", "--block-size", "64", "--input", "ramp", "--output-dir", "out",
                                "--load-state", "state.bin", "--at", "1 controls" });
    ASSERT_EQ (second.exitCode, 0) << second.err;
    EXPECT_FALSE (second.Line ("state loaded slot=1").empty());
    EXPECT_EQ (Field (second.Line ("control slot=1 index=2"), "text"), "\"0.25\"");
    EXPECT_EQ (Field (second.Line ("control slot=1 index=4"), "text"), "\"1.00\"");
    const auto wav = ReadWav ("out/slot1-main.wav");
    ASSERT_EQ (wav.getNumSamples(), 256);
    // Frame 100 lies in block 1, frames 64 to 127. A frame of block 0 would not do, as that block
    // is rendered before the prepare and passes the input at full gain.
    EXPECT_EQ (wav.getSample (0, 100), Ramp (100, 0) * 0.25f);

    // Files that are not this plug-in's chunk are refused with a clear error.
    std::ifstream saved (folder / "state.bin", std::ios::binary);
    const std::string good ((std::istreambuf_iterator<char> (saved)), std::istreambuf_iterator<char>());
    // Each case spoils one thing. The 20 bytes are too short and get a message of their own, while
    // the others are long enough to be handed on and are refused. The last keeps the length and
    // changes only bytes 20 to 23.
    const struct { const char* what; std::string bytes; const char* message; } spoiled[] = {
        { "text", "not a state chunk at all, just some text of sixty bytes or so....", "refused" },
        { "short", good.substr (0, 20), "not a state chunk" },
        { "truncated", good.substr (0, good.size() - 4), "refused" },
        { "another type", good.substr (0, 20) + "xxxx" + good.substr (24), "refused" },
    };
    for (const auto& s : spoiled)
    {
        // The unnamed stream is destroyed at the end of this statement, so the file is written out
        // and closed before the host opens it.
        std::ofstream (folder / "bad.bin", std::ios::binary) << s.bytes;
        const auto run = Host ({ "--blocks", "2", "--load-state", "bad.bin" });
        EXPECT_EQ (run.exitCode, 3) << s.what;
        EXPECT_NE (run.err.find (s.message), std::string::npos) << s.what << ": " << run.err;
        // The library was already loaded when the state was refused, so the host must still close
        // it in order although the run failed.
        EXPECT_FALSE (run.Line ("lifecycle library-closed").empty()) << s.what;
    }
    const auto missing = Host ({ "--blocks", "2", "--load-state", "missing.bin" });
    EXPECT_EQ (missing.exitCode, 3);
    EXPECT_NE (missing.err.find ("cannot read state file"), std::string::npos);
}

TEST_F (VexelHostTest, LibrariesThatCannotBeLoadedAreRefused)
{
    std::ofstream (folder / "text.so") << "this is not a shared library\n";
    // The first two fail to load at all. The third is refused for the entry point it lacks, so its
    // message must differ from theirs.
    const struct { std::string library; const char* message; } cases[] = {
        { (folder / "missing.so").string(), "cannot load plug-in library" },
        { (folder / "text.so").string(), "cannot load plug-in library" },
        { VEXEL_NOT_A_PLUGIN_PATH, "has no entry point WinPlugInOpen" },
    };
    for (const auto& c : cases)
    {
        const auto run = Host ({ "--blocks", "1" }, VEXEL_HOST_PATH, c.library);
        EXPECT_EQ (run.exitCode, 2) << c.library;
        EXPECT_NE (run.err.find (c.message), std::string::npos) << run.err;
        EXPECT_TRUE (run.Lines ("lifecycle slot=").empty());
    }

    const auto none = Host ({ "--blocks", "1" }, VEXEL_HOST_PATH, "");
    EXPECT_EQ (none.exitCode, 2);
    const auto unknown = Host ({ "--frobnicate" });
    EXPECT_EQ (unknown.exitCode, 2);
    EXPECT_NE (unknown.err.find ("unknown option --frobnicate"), std::string::npos);
    // The script line is for block 3, but the unknown command is refused while the arguments are
    // read, before anything runs.
    const auto badScript = Host ({ "--at", "3 warp 9" });
    EXPECT_EQ (badScript.exitCode, 2);
    EXPECT_NE (badScript.err.find ("unknown command 'warp'"), std::string::npos);
}

TEST_F (VexelHostTest, MasterBypassNeverCallsTheProcessor)
{
    // Bypass is on from block 0, so the processor must never run. The other commands would betray
    // it if it did: control 3 at 1 would put the input on the aux outputs, as
    // FirstRenderComesBeforeThePrepare shows, and the note would print an event.
    const auto run = Host ({ "--events", "--blocks", "20", "--block-size", "128", "--input", "ramp", "--output-dir", "out", "--all-outputs",
                             "--at", "0 control 3 1", "--at", "0 bypass on", "--at", "3 note-on 1 36 100",
                             "--at", "4 cc 1 7 10" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto summary = run.Line ("summary slot=1");
    EXPECT_EQ (Field (summary, "processor-renders"), "0");
    EXPECT_EQ (Field (summary, "bypass-renders"), "20");
    EXPECT_EQ (Field (summary, "midi-reads"), "0");
    EXPECT_EQ (Field (summary, "midi-out"), "0");
    EXPECT_TRUE (run.Lines ("event slot=").empty());

    const auto main = ReadWav ("out/slot1-main.wav");
    const auto aux = ReadWav ("out/slot1-aux16.wav");
    ASSERT_EQ (main.getNumSamples(), 20 * 128);
    ASSERT_EQ (aux.getNumSamples(), 20 * 128);
    for (int i = 0; i < main.getNumSamples(); ++i)
    {
        ASSERT_EQ (main.getSample (1, i), Ramp (i, 1)) << i;
        ASSERT_EQ (aux.getSample (0, i), 0.0f) << i;
    }

    // Switched on from the main thread later, it stops the processor from that block on.
    const auto later = Host ({ "--blocks", "20", "--at", "10 bypass on main" });
    ASSERT_EQ (later.exitCode, 0) << later.err;
    // Block 0 comes before the prepare and blocks 10 to 19 are bypassed, so the processor gets
    // blocks 1 to 9.
    EXPECT_EQ (Field (later.Line ("summary slot=1"), "processor-renders"), "9");
}

TEST_F (VexelHostTest, RenderThreadAllocatesNothingPerBlock)
{
    // The script touches transport, tempo, time signature, MIDI and controls from both threads, so
    // that each of these paths runs while allocations are counted. The seed makes the random block
    // sizes the same on every run.
    const auto run = Host ({ "--events", "--blocks", "400", "--block-size", "random:1:1024", "--seed", "7", "--instances", "2",
                             "--quiet-controls", "--at", "0 play", "--at", "2 note-on 1 36 100", "--at", "3 cc 1 7 64",
                             "--at", "5 control 3 0.5", "--at", "9 control 2 0.75 main", "--at", "20 tempo 133",
                             "--at", "30 timesig 7 8", "--at", "40 locate 16", "--at", "50 stop", "--at", "60 note-off 1 36",
                             "--at", "70 control 4 1", "--at", "71 note-on 2 40 1" },
                           VEXEL_COUNTING_HOST_PATH);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto line = run.Line ("render-allocations");
    ASSERT_FALSE (line.empty()) << run.out;
    // 400 blocks for each of 2 slots. Checked so that a zero below cannot come from a run that
    // rendered little or nothing.
    EXPECT_EQ (Field (line, "render-calls"), "800");
    EXPECT_EQ (Field (line, "allocations"), "0");
    EXPECT_EQ (Field (line, "releases"), "0");
    // The two note-ons print one event in each of the two slots, while the controller change and
    // the note-off print none. The count proves that the notes reached the processor in the run
    // that allocated nothing.
    EXPECT_EQ (run.Lines ("event slot=").size(), 4u);

    // The counter does see an allocation made inside the loaded library.
    const auto faulty = Host ({ "--blocks", "10", "--at", "5 cc 1 119 1" }, VEXEL_COUNTING_HOST_PATH);
    ASSERT_EQ (faulty.exitCode, 0) << faulty.err;
    EXPECT_GE (std::stoi (Field (faulty.Line ("render-allocations"), "allocations")), 1);
    EXPECT_GE (std::stoi (Field (faulty.Line ("render-allocations"), "releases")), 1);
}

TEST_F (VexelHostTest, OnlyTheEntryPointsAreExported)
{
    const auto command = std::string ("nm -D --defined-only ") + Quote (VEXEL_TEST_PLUGIN_PATH);
    FILE* pipe = popen (command.c_str(), "r");
    ASSERT_NE (pipe, nullptr);
    std::vector<std::string> names;
    char line[512];
    while (fgets (line, sizeof (line), pipe) != nullptr)
    {
        std::istringstream words (line);
        std::string address, kind, name;
        // nm prints an address, a kind and a name for a defined symbol. A line with fewer than
        // three words is passed over.
        if (words >> address >> kind >> name)
            names.push_back (name);
    }
    // pclose gives the exit status of the command, so a missing nm or an unreadable library fails
    // here and not as a puzzling difference in the names.
    ASSERT_EQ (pclose (pipe), 0);
    std::sort (names.begin(), names.end());
    // The expected names stand in byte order, as std::sort leaves them: the underscore comes after
    // the capital letters.
    EXPECT_EQ (names, (std::vector<std::string> { "NewPlugIn", "WinPlugInClose", "WinPlugInOpen", "_PI_GetRoutineDescriptor" }));
}

TEST_F (VexelHostTest, MidiFilePlaysToEverySlot)
{
    juce::MidiMessageSequence track;
    // 500000 microseconds a quarter is 120 BPM. With 480 ticks a quarter, tick 48 falls at 0.05 s
    // and tick 480 at 0.5 s.
    track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
    // Not at 0: the first block is rendered before the prepare and reads no MIDI.
    track.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), 48);
    track.addEvent (juce::MidiMessage::noteOff (1, 36), 240);
    track.addEvent (juce::MidiMessage::noteOn (10, 38, (juce::uint8) 90), 480); // half a second in
    juce::MidiFile file;
    file.setTicksPerQuarterNote (480);
    file.addTrack (track);
    {
        // The braces end the stream's life before the host runs, so the whole file is on disk when
        // it is read.
        juce::FileOutputStream stream (juce::File ((folder / "beat.mid").string()));
        ASSERT_TRUE (file.writeTo (stream));
    }

    const auto run = Host ({ "--events", "--instances", "2", "--block-size", "1024", "--blocks", "40", "--midi-file", "beat.mid" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    // Two note-ons and one note-off. The tempo event sets the timing and is not counted.
    EXPECT_EQ (Field (run.Line ("midi-file"), "events"), "3");
    for (const auto slot : { "1", "2" })
    {
        const auto notes = run.Lines (std::string ("event slot=") + slot);
        ASSERT_EQ (notes.size(), 2u) << slot;
        // 2205 frames (a twentieth of a second): block 2, frame 157; 22050 frames: block 21, frame 546.
        EXPECT_EQ (Field (notes[0], "words"), "1,144,36," + std::to_string (100 | (2205 % 1024) << 8));
        EXPECT_EQ (Field (notes[1], "words"), "1,153,38," + std::to_string (90 | (22050 % 1024) << 8));
        // The note-off is delivered and read as well, although it prints no event line.
        EXPECT_EQ (Field (run.Line (std::string ("summary slot=") + slot), "midi-in"), "3/3");
    }

    // A conductor track's tempo change times the notes of another track; system exclusive is skipped.
    juce::MidiMessageSequence conductor, notes;
    conductor.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
    // From tick 480 a quarter lasts 0.25 s, so the note at tick 960 falls at 0.75 s: frame 33075,
    // which is frame 307 of block 32. If the tempo change were ignored it would fall at frame
    // 44100, past the 40 * 1024 = 40960 frames of the run, and be missing.
    conductor.addEvent (juce::MidiMessage::tempoMetaEvent (250000), 480);
    notes.addEvent (juce::MidiMessage::noteOn (2, 40, (juce::uint8) 80), 480);  // half a second in
    const juce::uint8 sysex[] = { 0x7D, 0x01 };
    notes.addEvent (juce::MidiMessage::createSysExMessage (sysex, 2), 500);
    notes.addEvent (juce::MidiMessage::noteOn (2, 41, (juce::uint8) 81), 960);  // a quarter at 240 BPM later
    juce::MidiFile tempoFile;
    tempoFile.setTicksPerQuarterNote (480);
    tempoFile.addTrack (conductor);
    tempoFile.addTrack (notes);
    {
        juce::FileOutputStream stream (juce::File ((folder / "tempo.mid").string()));
        ASSERT_TRUE (tempoFile.writeTo (stream));
    }
    const auto timed = Host ({ "--events", "--block-size", "1024", "--blocks", "40", "--midi-file", "tempo.mid" });
    ASSERT_EQ (timed.exitCode, 0) << timed.err;
    EXPECT_EQ (Field (timed.Line ("midi-file"), "events"), "2");
    // The system exclusive message is reported as skipped and is not among the 2 events.
    EXPECT_EQ (Field (timed.Line ("midi-file"), "skipped"), "1");
    const auto timedNotes = timed.Lines ("event slot=1");
    ASSERT_EQ (timedNotes.size(), 2u);
    EXPECT_EQ (Field (timedNotes[0], "words"), "1,145,40," + std::to_string (80 | (22050 % 1024) << 8));
    EXPECT_EQ (Field (timedNotes[1], "words"), "1,145,41," + std::to_string (81 | (33075 % 1024) << 8));

    std::ofstream (folder / "bad.mid") << "MThd garbage";
    const auto bad = Host ({ "--midi-file", "bad.mid" });
    EXPECT_EQ (bad.exitCode, 2);
    EXPECT_NE (bad.err.find ("cannot read MIDI file"), std::string::npos);
}

TEST_F (VexelHostTest, AHardwareBufferGrownAfterThePrepareLosesNoFrameAndNoNote)
{
    // Prepared for 64 frames (the buffer at the first render), then the host
    // grows its buffer and calls with 1000 frames at once.
    const auto run = Host ({ "--events", "--block-size", "64,64,1000,1000", "--blocks", "4", "--hardware-buffer", "64", "--input", "ramp",
                             "--output-dir", "out", "--at", "2 hardware-buffer 1000", "--at", "2:900 note-on 1 36 100",
                             "--at", "3:10 note-on 1 37 90" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (Field (run.Line ("lifecycle slot=1 prepared"), "block"), "64");
    const auto summary = run.Line ("summary slot=1");
    EXPECT_EQ (Field (summary, "renders"), "4");
    EXPECT_EQ (Field (summary, "suspended-renders"), "0");
    // Block 0 comes before the prepare and block 1 is one piece. Each call of 1000 frames takes 15
    // pieces of 64 and one of 40, so 16, which gives 33 in all.
    EXPECT_EQ (Field (summary, "processor-renders"), std::to_string (1 + 2 * 16)) << "each long call in pieces of 64";

    const auto wav = ReadWav ("out/slot1-main.wav");
    // 64 + 64 + 1000 + 1000 frames.
    ASSERT_EQ (wav.getNumSamples(), 2128);
    for (int i = 0; i < wav.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            ASSERT_EQ (wav.getSample (channel, i), Ramp (i, channel)) << "frame " << i;

    // Each note reaches the processor in the piece its frame falls in.
    const auto notes = run.Lines ("event slot=1");
    ASSERT_EQ (notes.size(), 2u) << run.out;
    // Frame 900 lies in the piece that starts at 14 * 64 = 896, so the processor sees the note at
    // offset 4. Frame 10 of the next block lies in its first piece and keeps its offset.
    EXPECT_EQ (Field (notes[0], "words"), "1,144,36," + std::to_string (100 | (900 % 64) << 8));
    EXPECT_EQ (Field (notes[1], "words"), "1,144,37," + std::to_string (90 | (10 % 64) << 8));

    const struct { std::vector<std::string> args; const char* message; } refused[] = {
        { { "--at", "2 hardware-buffer 0" }, "hardware-buffer takes a size from 1 to 65536" },
        { { "--at", "2 hardware-buffer" }, "hardware-buffer takes a size" },
        { { "--at", "2 slot 1 hardware-buffer 128" }, "hardware-buffer takes no slot prefix" },
    };
    for (const auto& r : refused)
    {
        const auto bad = Host (r.args);
        EXPECT_EQ (bad.exitCode, 2) << r.message;
        EXPECT_NE (bad.err.find (r.message), std::string::npos) << bad.err;
    }
}

TEST_F (VexelHostTest, AWavFileFeedsBothInputs)
{
    // A failed ASSERT inside this lambda leaves only the lambda, not the test. The writer is
    // destroyed when it returns, which completes the WAV header before the host reads the file.
    const auto write = [this] (const std::string& name, int channels, int frames) {
        juce::WavAudioFormat format;
        const juce::File file ((folder / name).string());
        // The writer takes over the released stream and deletes it. 32 bits makes JUCE write
        // floating-point samples, so the ramp comes back bit for bit and can be compared exactly
        // below.
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (file.createOutputStream().release(), 44100.0,
                                                                                 (unsigned int) channels, 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        juce::AudioBuffer<float> buffer (channels, frames);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frames; ++i)
                buffer.setSample (c, i, Ramp (i, c));
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, frames));
    };
    write ("stereo.wav", 2, 250);
    write ("mono.wav", 1, 250);
    for (const auto* name : { "stereo.wav", "mono.wav" })
    {
        const bool mono = std::string (name) == "mono.wav";
        const auto run = Host ({ "--input", std::string ("wav:") + name, "--block-size", "100", "--blocks", "4", "--output-dir", "out" });
        ASSERT_EQ (run.exitCode, 0) << name << run.err;
        const auto wav = ReadWav ("out/slot1-main.wav");
        ASSERT_EQ (wav.getNumSamples(), 400) << name;
        for (int i = 0; i < 400; ++i)
            for (int channel = 0; channel < 2; ++channel)
            {
                // The file ends at frame 250, in the middle of the block from 200 to 299, so
                // silence must begin inside a block. A mono file feeds its one channel to both
                // inputs.
                const auto expected = i < 250 ? Ramp (i, mono ? 0 : channel) : 0.0f; // silence after its end
                ASSERT_EQ (wav.getSample (channel, i), expected) << name << " frame " << i << " channel " << channel;
            }
    }
}

TEST_F (VexelHostTest, BadInputIsRefusedWithAClearErrorNeverACrash)
{
    std::ofstream (folder / "text.wav") << "RIFF but not a wave at all";
    // Folders with the names of files: they exist, but cannot be read as input.
    fs::create_directories (folder / "folder.wav");
    fs::create_directories (folder / "folder.mid");

    // Standard MIDI Files: a header with one track of 480 ticks a quarter, then the track.
    const auto midiFile = [] (const std::string& track, uint32_t length) {
        // The explicit size of 18 is needed because the literal holds zero bytes, at which a plain
        // conversion would stop. The last two bytes before MTrk, 0x01E0, are the 480 ticks.
        std::string bytes ("MThd\0\0\0\x06\0\0\0\x01\x01\xE0MTrk", 18);
        // The length is written with its highest byte first, as the format wants: 400 becomes 00
        // 00 01 90.
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += char ((length >> shift) & 0xFF);
        return bytes + track;
    };
    const std::string endOfTrack ("\0\xFF\x2F\0", 4);
    const std::string note ("\0\x90\x24\x64", 4);
    // Claims 400 bytes of track and holds 4.
    Write ("cut.mid", midiFile (note, 400));
    // After the time comes 0x24, a data byte, with no earlier status for it to run on from.
    Write ("no-status.mid", midiFile (std::string ("\0\x24\x64", 3) + endOfTrack, 7));
    // The time takes five bytes, one more than the four a Standard MIDI File allows. The length is
    // right, 8 + 4 = 12, so only the time is at fault.
    Write ("long-time.mid", midiFile (std::string ("\x81\x81\x81\x81\x01\x90\x24\x64", 8) + endOfTrack, 12));
    // The note-on lacks its velocity, and the stated length of 3 agrees with that, so the message
    // is cut by the track's end and not by the file's.
    Write ("cut-message.mid", midiFile (std::string ("\0\x90\x24", 3), 3));
    // Byte 11 is the low byte of the header's track count, which now says 2 while one track
    // follows.
    Write ("two-tracks.mid", midiFile (note + endOfTrack, 8).replace (11, 1, 1, '\x02'));
    // 17 MB of zeros, just over the 16 MB the host accepts.
    Write ("huge.mid", midiFile (std::string ((size_t) 17 << 20, '\0'), 17u << 20));

    // A day at 44100 Hz is 86400 * 44100 = 3810240000 frames. The second block count passes it
    // even if every random block has the smallest size: 20000000 * 4096 is about 82 thousand
    // million frames. 86401 seconds is one more than the limit.
    const struct { std::vector<std::string> args; const char* message; } cases[] = {
        { { "--input", "wav:" }, "cannot read input WAV file '': no file named" },
        { { "--input", "wav:missing.wav" }, "cannot read input WAV file 'missing.wav': no such file" },
        { { "--input", "wav:folder.wav" }, "no such file" },
        { { "--input", "wav:text.wav" }, "not a WAV file" },
        // A run is at most a day of audio; it never asks for memory per block.
        { { "--blocks", "4294967296" }, "--blocks 4294967296 of 512 frames or more is longer than a day at 44100 Hz" },
        { { "--blocks", "20000000", "--block-size", "random:4096:8192" }, "longer than a day" },
        { { "--seconds", "86401" }, "--seconds takes a length from 0 to 86400" },
        { { "--midi-file", "missing.mid" }, "cannot read MIDI file 'missing.mid'" },
        { { "--midi-file", "folder.mid" }, "cannot read MIDI file 'folder.mid'" },
        { { "--midi-file", "cut.mid" }, "runs past the end of the file" },
        { { "--midi-file", "no-status.mid" }, "a data byte comes before any status" },
        { { "--midi-file", "long-time.mid" }, "an event's time" },
        { { "--midi-file", "cut-message.mid" }, "it ends inside a message" },
        { { "--midi-file", "two-tracks.mid" }, "it holds 1 of its 2 tracks" },
        { { "--midi-file", "huge.mid" }, "larger than 16 MB" },
    };
    for (const auto& c : cases)
    {
        const auto run = Host (c.args);
        EXPECT_EQ (run.exitCode, 2) << c.args.back() << ": " << run.err;
        EXPECT_NE (run.err.find (c.message), std::string::npos) << c.args.back() << ": " << run.err;
        // The refusal must come before any slot is opened.
        EXPECT_TRUE (run.Lines ("lifecycle slot=").empty()) << c.args.back();
    }
}

TEST_F (VexelHostTest, ALibraryCutShortIsRefusedBeforeItIsLoaded)
{
    std::ifstream source (VEXEL_TEST_PLUGIN_PATH, std::ios::binary);
    const std::string library ((std::istreambuf_iterator<char> (source)), std::istreambuf_iterator<char>());
    // Makes sure the library was read and is large enough that the cuts below, at 40 and 2000
    // bytes, really shorten it.
    ASSERT_GT (library.size(), 100000u);
    auto otherClass = library;
    // Byte 4 of an ELF file is its class, where 1 means 32-bit and 2 means 64-bit.
    otherClass[4] = 1; // a 32-bit object

    // A 64-bit ELF header has 64 bytes, so 40 cut it in two, while 2000 keep it but not the
    // segments it points to. The section header table ends this file, so the loss of a single byte
    // is enough to cut it.
    const struct { const char* what; std::string bytes; const char* message; } cases[] = {
        { "empty", std::string(), "too short for an ELF header" },
        { "half a header", library.substr (0, 40), "too short for an ELF header" },
        { "the headers only", library.substr (0, 2000), "a segment runs past the end of the file" },
        { "half", library.substr (0, library.size() / 2), "past the end of the file" },
        { "all but the last byte", library.substr (0, library.size() - 1), "its section header table runs past the end" },
        { "another class of machine", otherClass, "an ELF file for another kind of machine" },
    };
    for (const auto& c : cases)
    {
        Write ("cut.so", c.bytes);
        const auto run = Host ({ "--blocks", "2" }, VEXEL_HOST_PATH, (folder / "cut.so").string());
        EXPECT_EQ (run.exitCode, 2) << c.what << ": " << run.err;
        EXPECT_NE (run.err.find ("cannot load plug-in library"), std::string::npos) << c.what << ": " << run.err;
        EXPECT_NE (run.err.find (c.message), std::string::npos) << c.what << ": " << run.err;
    }

    // The whole file, copied, loads.
    Write ("whole.so", library);
    // Shows that the refusals above come from the missing or changed bytes and not from where the
    // file lies.
    const auto whole = Host ({ "--blocks", "2" }, VEXEL_HOST_PATH, (folder / "whole.so").string());
    EXPECT_EQ (whole.exitCode, 0) << whole.err;
}

TEST_F (VexelHostTest, AMillionNotesAtOneInstantAreReadAsTheFileHasThem)
{
    // One track: a million note-ons of one note at delta 0, in running status.
    constexpr uint32_t notes = 1000000;
    std::string track ("\0\x90\x24\x64", 4);
    // Running status: the first event names the status 0x90, and those after it have only time,
    // note and velocity. The track is 4 + 999999 * 3 + 4 = 3000005 bytes, well under the host's
    // limit of 16 MB.
    for (uint32_t k = 1; k < notes; ++k)
        track += std::string ("\0\x24\x64", 3);
    track += std::string ("\0\xFF\x2F\0", 4);
    std::string file ("MThd\0\0\0\x06\0\0\0\x01\x01\xE0MTrk", 18);
    for (int shift = 24; shift >= 0; shift -= 8)
        file += char ((track.size() >> shift) & 0xFF);
    Write ("many.mid", file + track);

    const auto run = Host ({ "--blocks", "3", "--instances", "2", "--midi-file", "many.mid" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (Field (run.Line ("midi-file"), "events"), std::to_string (notes)) << "no note is added or taken away";
    for (const auto* slot : { "1", "2" })
        EXPECT_EQ (Field (run.Line (std::string ("summary slot=") + slot), "midi-in"), "0/" + std::to_string (notes)) << slot;
}

TEST_F (VexelHostTest, ViewOpensTheEditorAndAnnouncesItsSize)
{
    // The editor needs an X server. On a machine without xvfb-run the test is skipped, not failed.
    if (std::system ("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";

    // The wrapper starts a private X server around the host, and -a picks a free display number so
    // that parallel runs do not collide. The order of the commands matters: the status is asked
    // for at block 3, between the opening and the closing, so that it finds the view open.
    const auto run = Host ({ "--blocks", "6", "--at", "1 open-view", "--at", "2 pump 400", "--at", "3 status",
                             "--at", "4 close-view" },
                           VEXEL_HOST_PATH, VEXEL_TEST_PLUGIN_PATH, "xvfb-run -a -s '-screen 0 1280x1024x24'");
    ASSERT_EQ (run.exitCode, 0) << run.err << run.out;
    const auto opened = run.Line ("view slot=1 open");
    EXPECT_EQ (Field (opened, "result"), "0");
    EXPECT_EQ (Field (opened, "width"), "320");
    EXPECT_EQ (Field (opened, "height"), "200");
    EXPECT_EQ (run.Line ("window-size slot=1"), "window-size slot=1 width=320 height=200");
    EXPECT_EQ (Field (run.Line ("status slot=1"), "view"), "1");
    EXPECT_EQ (Field (run.Line ("status slot=1"), "window-size-tokens"), "1");
    EXPECT_EQ (Field (run.Line ("view slot=1 close"), "result"), "0");

    // Every parameter is sent to the host again when the view gets its window.
    EXPECT_EQ (run.Lines ("host-control slot=1").size(), 3u);
    const auto gestures = run.Lines ("host-gesture slot=1");
    // A begin and an end for each of the three parameters, in that order, starting with index 2.
    ASSERT_EQ (gestures.size(), 6u);
    EXPECT_EQ (gestures[0], "host-gesture slot=1 index=2 begin");
    EXPECT_EQ (gestures[1], "host-gesture slot=1 index=2 end");
}

TEST_F (VexelHostTest, EveryOptionAndCommandTheHelpShowsIsAccepted)
{
    // --help and the parser come from the same tables: whatever the help
    // lists, written with a value for each of its arguments, parses.
    const std::map<std::string, std::string> values = {
        { "N", "2" }, { "HZ", "48000" }, { "SPEC", "64,128" }, { "S", "1.5" }, { "KIND", "ramp" }, { "FILE", "script%d.txt" },
        { "\"LINE\"", "0 play" }, { "DIR", "out" }, { "BPM", "120" }, { "NUM", "4" }, { "DEN", "4" }, { "QUARTER_NOTES", "8" },
        { "CH", "1" }, { "NOTE", "36" }, { "VEL", "100" }, { "VAL", "64" }, { "B", "144" }, { "INDEX", "2" },
        { "VALUE_0_TO_1", "0.5" }, { "INT32", "-5" }, { "on|off", "on" }, { "MS", "10" }, { "TRACK(1-16)", "1" }, { "LAYER(1-6)", "1" },
        { "VELOCITY(0-127)", "100" }, { "ID", "3016" }, { "VALUE", "1" }, { "BANK(A-D)", "A" }, { "PATTERN(1-16|all)", "all" },
        { "NAME", "Analog Heat" }, { "ID|NAME", "3016" }, { "host|project", "project" }, { "SLOT", "return 1" },
        { "DEVICE", "default" }, { "X", "10" }, { "Y", "20" }, { "X1", "1" }, { "Y1", "2" }, { "X2", "3" }, { "Y2", "4" },
        { "DY", "-1" }, { "KEY", "Return" },
    };
    Write ("script%d.txt", "at 0 play\n"); // a script, and a name that saves the state of several slots
    const auto help = Host ({ "--help" }, VEXEL_HOST_PATH, "");
    ASSERT_EQ (help.exitCode, 0);

    std::vector<std::string> args;
    const auto words = [] (const std::string& text) {
        std::istringstream stream (text);
        std::vector<std::string> found;
        for (std::string word; stream >> word;)
            found.push_back (word);
        return found;
    };
    // The check is not fatal and an empty text stands in for the missing value, so one run reports
    // every unknown name.
    const auto valueOf = [&values] (const std::string& placeholder) {
        const auto found = values.find (placeholder);
        EXPECT_NE (found, values.end()) << "no value for " << placeholder;
        return found != values.end() ? found->second : std::string();
    };
    std::istringstream lines (help.out);
    bool inScript = false;
    int options = 0, commands = 0;
    for (std::string line; std::getline (lines, line);)
    {
        if (line.rfind ("Script lines", 0) == 0)
            inScript = true;
        else if (! inScript && line.rfind ("  --", 0) == 0)
        {
            // "  --name[, -x] [ARG]   what it does"
            auto name = words (line);
            // An option with a short form is printed with a comma, as in "--name, -x", and the
            // comma must go before it can be passed on.
            const auto option = name[0].back() == ',' ? name[0].substr (0, name[0].size() - 1) : name[0];
            args.push_back (option);
            // With a short form the argument is the third word, otherwise the second.
            const auto argument = name.size() > 1 && name[0].back() == ',' ? 2u : 1u;
            // An argument is known by its capital first letter or its quote. A description must
            // therefore begin in lower case when the option takes no argument, or its first word
            // is taken for one. The cast is needed because isupper is undefined for a negative
            // char.
            if (name.size() > argument && (std::isupper ((unsigned char) name[argument][0]) || name[argument][0] == '"'))
                args.push_back (valueOf (name[argument]));
            ++options;
        }
        else if (inScript && line.rfind ("  ", 0) == 0 && line.rfind ("    ", 0) != 0)
        {
            // "  command ARG [ARG] | command ..."
            std::string synopsis;
            // The added bar ends the last command like the others, so the code after the inner if
            // handles each of them: "close-slot N" becomes --at "0 close-slot 2".
            std::istringstream parts (line + " |");
            for (std::string word; parts >> word;)
            {
                if (word != "|")
                {
                    synopsis += " " + word;
                    continue;
                }
                const auto command = words (synopsis);
                std::string at = "0 " + command[0];
                // An optional part ("[via X Y ...]") may span several words.
                bool optional = false;
                for (size_t k = 1; k < command.size(); ++k)
                {
                    // An optional part starts at a word that begins with '[' and lasts through the
                    // word that ends in ']', and none of its words is passed on. A part of one
                    // word opens and closes in the same step.
                    optional = optional || command[k][0] == '[';
                    if (! optional)
                        at += " " + valueOf (command[k]);
                    optional = optional && command[k].back() != ']';
                }
                args.push_back ("--at");
                args.push_back (at);
                synopsis.clear();
                ++commands;
            }
        }
    }
    // If the layout of the help changed, the loop might match nothing and the run below would
    // prove nothing. These floors make that a failure.
    EXPECT_GT (options, 20);
    EXPECT_GT (commands, 20);
    // The collected arguments include --help itself, so the host prints the help and ends with 0
    // without a library. A refused option or command would give another exit code and name the
    // culprit in run.err.
    const auto run = Host (args, VEXEL_HOST_PATH, "");
    EXPECT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.out, help.out);
}

TEST_F (VexelHostTest, HelpNamesEveryOption)
{
    const auto run = Host ({ "--help" }, VEXEL_HOST_PATH, "");
    ASSERT_EQ (run.exitCode, 0);
    // The names are written out here because the test above tries only what the help shows: an
    // option that vanished from the help would go unnoticed there.
    for (const auto* option : { "--instances", "--sample-rate", "--block-size", "--seed", "--hardware-buffer", "--blocks",
                                "--seconds", "--input", "--no-prepare-wait", "--pump-ms", "--midi-file", "--no-midi",
                                "--script", "--at", "--load-state", "--save-state", "--output-dir", "--all-outputs",
                                "--list-controls", "--control-name-length", "--quiet-controls", "--frame-rate-code",
                                "--frame-offset", "--help", "open-view", "save-state", "locate", "bypass", "open-slot",
                                "close-slot N", "--gui", "--audio-device", "click X Y", "drag X1 Y1 X2 Y2", "screenshot FILE" })
        EXPECT_NE (run.out.find (option), std::string::npos) << option;
}

} // namespace
