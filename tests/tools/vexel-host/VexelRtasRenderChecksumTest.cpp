// vexel-host renders of the plug-in kept to the bit: the demo and the scripts
// the sound tests play, each compared with a checksum of its WAV files (and
// of the state it saves) made from a render of the engine as it was. A
// change that is meant to leave the sound alone must leave these alone; one
// that is meant to change it updates the table and says what it changed.

#include "RtasHostFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using vexel_test::HostRun;

/** The MIDI learn mapping a case plays host notes through. */
enum class Mapping
{
    // WriteMapping returns at once for this one, so the run finds no midi.prefs written by the
    // test.
    none,
    // Pads are counted from 1 here but from 0 in the mapping file, so pad 1 is written as
    // prog_number 0 and pad 3 as 2.
    note60ToPad1,
    notes60And61ToPads1And2,
    note62ToPad3
};

// One row of the table and the parameter of one test. The strings in args are handed to Host as
// they stand, so relative names in them such as out and state.bin must be the ones Checksum looks
// for under the test's folder.
struct RenderCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold nothing
    // but letters, digits and underscores, as GoogleTest demands.
    const char* name;
    Mapping mapping;
    std::vector<std::string> args;
    /** A run before the checked one (that saves the state the checked one loads), or nothing. */
    std::vector<std::string> before;
    // Sixteen lower-case hex digits, leading zeros kept, because it is compared as text with what
    // Checksum returns.
    const char* checksum;
};

// GoogleTest prints a parameter through this operator, and would otherwise dump the bytes of the
// struct. It is found by argument-dependent lookup, so it has to stay in the namespace of
// RenderCase.
std::ostream& operator<< (std::ostream& out, const RenderCase& c)
{
    return out << c.name;
}

/** Every run starts its block 0 after this many blocks, however soon the plug-in settled: the engine's
    state then is the same on a busy machine as on a quiet one. */
const char* const settleBlocks = "100";

/** The sound tests' way of running: settled, 512-frame calls, the WAVs written. */
std::vector<std::string> Render (double seconds, const std::vector<std::string>& lines, const std::vector<std::string>& extra = {})
{
    char length[32];
    // %g keeps six significant digits and drops trailing zeros: 4.0 becomes "4", and 220.0 * 512 /
    // 44100 becomes "2.5542", which is still 220 calls of 512 frames at 44100 Hz.
    std::snprintf (length, sizeof (length), "%g", seconds);
    std::vector<std::string> args = { "--settle-exactly", settleBlocks, "--block-size", "512", "--seconds", length,
                                      "--output-dir", "out", "--levels", "--quiet-controls" };
    // The extras follow the fixed options, so the --block-size that AtRate brings comes after the
    // 512 given above. Keep this order, since the cases at other call sizes count on the later
    // value.
    args.insert (args.end(), extra.begin(), extra.end());
    vexel_test::AppendScript (args, lines);
    return args;
}

// The script lines that start the groove, with the lines of a case after them. A case can
// therefore set something again: Ratchet174 adds "0 tempo 174" behind the "0 tempo 120" here, both
// at block 0.
std::vector<std::string> Groove (std::vector<std::string> more = {})
{
    std::vector<std::string> lines = { "0 parameter 3016 1", "0 parameter 3017 1", "0 tempo 120", "0 play" };
    lines.insert (lines.end(), more.begin(), more.end());
    return lines;
}

// Meant for the extra argument of Render, whose own call size it follows.
std::vector<std::string> AtRate (int rate, int blockSize)
{
    return { "--sample-rate", std::to_string (rate), "--block-size", std::to_string (blockSize) };
}

std::vector<std::string> Pan (int track, double pan, int pair)
{
    std::vector<std::string> lines = { "0 control " + std::to_string (2 + 57 + track - 1) + " " + std::to_string (pan),
                                       "2 pad " + std::to_string (track) + " 60" };
    // Pair 0 means that no routing line is written and the project's own route stays. Pan (1, 0.0,
    // 2) adds "0 parameter 1735 2", the same line the AuxiliaryRoute case uses.
    if (pair != 0)
        lines.push_back ("0 parameter " + std::to_string (1735 + track - 1) + " " + std::to_string (pair));
    return Render (0.6, lines, { "--all-outputs" });
}

// Sixteen pads at full velocity in the same block, with control 2 and the sixteen track controls
// at 1. The SoftClip and Clamp cases differ in nothing but the value of parameter 1637.
std::vector<std::string> LoudVoices (int softClip)
{
    std::vector<std::string> lines = { "0 parameter 1637 " + std::to_string (softClip), "0 control 2 1" };
    for (int track = 1; track <= 16; ++track)
    {
        // Tracks 1 to 16 give controls 41 to 56. These are set at block 0, one block ahead of the
        // pads.
        lines.push_back ("0 control " + std::to_string (41 + track - 1) + " 1");
        lines.push_back ("1 pad " + std::to_string (track) + " 127");
    }
    return Render (0.5, lines);
}

// The groove with parameter 1636 set to emphasis, and control 4 moved to 0.6 when swing is asked
// for. Without swing the emphasis changes nothing: EmphasisWithoutSwing has the same checksum as
// the plain Groove case.
std::vector<std::string> Emphasis (bool swing, int emphasis)
{
    // Both branches have to name the vector type, as a conditional expression cannot take a bare
    // braced list.
    auto lines = Groove (swing ? std::vector<std::string> { "0 control 4 0.6" } : std::vector<std::string> {});
    lines.push_back ("0 parameter 1636 " + std::to_string (emphasis));
    return Render (4.0, lines);
}

// Used twice: as the checked run of MasterAutomated and as the run before MasterRestored, which
// loads the state.bin saved here. Control 2 starts at 0.35 and moves to 0.2 at block 20, where
// MasterHeld has 0.2 from block 0. It must be defined above renderCases, which copies it during
// static initialisation in the order of definition.
const std::vector<std::string> masterAutomated = Render (4.0, Groove ({ "0 control 2 0.35", "20 control 2 0.2" }), { "--save-state", "state.bin" });
const std::vector<std::string> filterAutomated = Render (4.0, Groove ({ "0 control 193 0.3", "20 control 193 0.02", "20 control 194 0.02", "20 control 195 0.02" }),
                                                         { "--save-state", "state.bin" });

/** Four bars of the tests' groove at the host's default call size. */
const std::vector<std::string> demo = { "--settle-exactly", settleBlocks, "--seconds", "8", "--output-dir", "out", "--levels", "--quiet-controls",
                                        "--at", "0 parameter 3016 1", "--at", "0 parameter 3017 1", "--at", "0 tempo 120", "--at", "0 play",
                                        "--save-state", "state.bin" };

// Some rows share a checksum on purpose, since a mapped host note must sound exactly as the pad:
// HostNote equals Pad, and the four Velocity...Note rows equal their Pad rows. A change that parts
// such a pair has broken that equality, not just a stored number. In HostNoteInALongCall the calls
// are 64, 64 and 4096 frames, so "2:2000" falls inside the third one.
const RenderCase renderCases[] = {
    { "Demo", Mapping::none, demo, {}, "cc5ec26a6c6fbec0" },
    { "Silence", Mapping::none, Render (0.5, {}, { "--all-outputs" }), {}, "8969fb3c1e42edfe" },
    { "Pad", Mapping::none, Render (0.5, { "0 pad 1 100" }, { "--all-outputs" }), {}, "456f09b90ef2afba" },
    { "HostNote", Mapping::note60ToPad1, Render (0.5, { "0 note-on 1 60 100" }, { "--all-outputs" }), {}, "456f09b90ef2afba" },
    { "SnarePad", Mapping::none, Render (0.5, { "0 pad 2 100" }), {}, "3fbb573ad4f7b3ef" },
    { "HostNoteInALongCall", Mapping::note60ToPad1,
      { "--settle-exactly", settleBlocks, "--block-size", "64,64,4096", "--blocks", "3", "--hardware-buffer", "64", "--output-dir", "out",
        "--quiet-controls", "--at", "2 hardware-buffer 4096", "--at", "2:2000 note-on 1 60 100" }, {}, "0134ae2020cd1d63" },
    { "AuxiliaryRoute", Mapping::none, Render (0.5, { "0 parameter 1735 2", "1 pad 1 110" }, { "--all-outputs" }), {}, "ab186dc9629aefae" },
    { "SoloAnother", Mapping::none, Render (0.5, { "0 control 26 1", "2 pad 1 120" }), {}, "0dd5ba67d4dfb077" },
    { "SoloThroughReturn", Mapping::none, Render (0.5, { "0 control 26 1", "0 control 42 0", "0 control 76 0.8", "2 pad 2 120" }), {}, "d530a4a5294bf003" },
    { "Mute", Mapping::none, Render (0.5, { "0 pad 1 120", "6 control 9 1" }), {}, "967b3d2c31ee609f" },
    { "SoftClip", Mapping::none, LoudVoices (1), {}, "379e1eb8b5f56a67" },
    { "Clamp", Mapping::none, LoudVoices (0), {}, "4361feb413184407" },
    { "GrooveStopped", Mapping::none, Render (2.0, { "0 parameter 3016 1", "0 parameter 3017 1", "0 tempo 120" }), {}, "732a0d346ce7a457" },
    { "Groove", Mapping::none, Render (4.0, Groove()), {}, "ac3acb70efd9fb23" },
    { "Kicks44k512", Mapping::none, Render (4.2, Groove ({ "0 control 25 1" }), AtRate (44100, 512)), {}, "48ba80e04d03b45f" },
    { "Kicks44k441", Mapping::none, Render (4.2, Groove ({ "0 control 25 1" }), AtRate (44100, 441)), {}, "4d9fe106cff9aa37" },
    { "Kicks96k512", Mapping::none, Render (4.2, Groove ({ "0 control 25 1" }), AtRate (96000, 512)), {}, "4ce637865d05209f" },
    { "Kicks96k441", Mapping::none, Render (4.2, Groove ({ "0 control 25 1" }), AtRate (96000, 441)), {}, "9e4a4b833705f64a" },
    { "Kicks22k512", Mapping::none, Render (4.2, Groove ({ "0 control 25 1" }), AtRate (22050, 512)), {}, "c70db81162f4eb85" },
    { "Kicks32k100", Mapping::none, Render (4.2, Groove ({ "0 control 25 1" }), AtRate (32000, 100)), {}, "f416f8c6362619b4" },
    { "Kicks176k512", Mapping::none, Render (4.2, Groove ({ "0 control 25 1" }), AtRate (176400, 512)), {}, "547b9d23a62165e4" },
    { "Kicks384k512", Mapping::none, Render (4.2, Groove ({ "0 control 25 1" }), AtRate (384000, 512)), {}, "d6a6f8864d25d08b" },
    { "Kicks384k100", Mapping::none, Render (4.2, Groove ({ "0 control 25 1" }), AtRate (384000, 100)), {}, "9f45ed2adc61335f" },
    { "Unsupported8k", Mapping::none, Render (1.0, Groove ({ "1 pad 1 120" }), { "--sample-rate", "8000" }), {}, "4220069273553b43" },
    { "NoteAndPad44k512", Mapping::note60ToPad1, Render (220.0 * 512 / 44100, { "4:100 note-on 1 60 100", "200 pad 2 100" }, AtRate (44100, 512)), {}, "d15fb07dc39055c3" },
    { "NoteAndPad44k441", Mapping::note60ToPad1, Render (220.0 * 441 / 44100, { "4:100 note-on 1 60 100", "200 pad 2 100" }, AtRate (44100, 441)), {}, "c4cf9acf7fa54206" },
    { "NoteAndPad96k512", Mapping::note60ToPad1, Render (220.0 * 512 / 96000, { "4:100 note-on 1 60 100", "200 pad 2 100" }, AtRate (96000, 512)), {}, "2cea6c7c74553fbf" },
    { "NoteAndPad96k441", Mapping::note60ToPad1, Render (220.0 * 441 / 96000, { "4:100 note-on 1 60 100", "200 pad 2 100" }, AtRate (96000, 441)), {}, "c8f2be9a72f528fe" },
    { "Ratchet174", Mapping::none, Render (1.6, Groove ({ "0 tempo 174", "0 control 27 1" })), {}, "3f0c181a8b915a3f" },
    { "Ratchet200", Mapping::none, Render (1.3, Groove ({ "0 tempo 200", "0 control 27 1" })), {}, "bab5fb4c18a1578b" },
    { "Ratchet300", Mapping::none, Render (1.0, Groove ({ "0 tempo 300", "0 control 27 1" })), {}, "e78393db27f86d13" },
    { "OverlappingHostNotes", Mapping::note62ToPad3, Render (0.35, { "2 note-on 1 62 100", "6 note-on 1 62 100", "10 note-off 1 62" }), {}, "ee489146a258324b" },
    { "Metronome", Mapping::none, Render (4.2, Groove ({ "0 parameter 3153 1", "0 parameter 3010 1" }), { "--all-outputs" }), {}, "01050189dc204d0e" },
    { "MasterAutomated", Mapping::none, masterAutomated, {}, "92fd7777583a5935" },
    { "MasterHeld", Mapping::none, Render (4.0, Groove ({ "0 control 2 0.2" })), {}, "a5ef3de65af44c97" },
    { "MasterRestored", Mapping::none, Render (4.0, Groove(), { "--load-state", "state.bin" }), masterAutomated, "53180ca0d093a799" },
    { "FilterAutomated", Mapping::none, filterAutomated, {}, "1f3dba48a0b12664" },
    { "FilterHeld", Mapping::none, Render (4.0, Groove ({ "0 control 193 0.02", "0 control 194 0.02", "0 control 195 0.02" })), {}, "bbbcf2b023dae49b" },
    { "FilterRestored", Mapping::none, Render (4.0, Groove(), { "--load-state", "state.bin" }), filterAutomated, "0d3fe1444beb4ce4" },
    { "GrooveWithPadAndVolume", Mapping::none, Render (4.0, Groove ({ "40 pad 5 100", "60 control 2 0.4" })), {}, "398eab519bbd3f63" },
    { "PanKickCentre", Mapping::none, Pan (1, 0.5, 0), {}, "adc56a43ae8ced4e" },
    { "PanKickLeft", Mapping::none, Pan (1, 0.0, 0), {}, "3aa71b7ce3637c9c" },
    { "PanKickQuarter", Mapping::none, Pan (1, 0.25, 0), {}, "a2be45cd5fdbeb1a" },
    { "PanKickThreeQuarters", Mapping::none, Pan (1, 0.75, 0), {}, "572f033c903ad5e2" },
    { "PanKickRight", Mapping::none, Pan (1, 1.0, 0), {}, "be889630faa9b8bc" },
    { "PanSnareLeft", Mapping::none, Pan (2, 0.0, 0), {}, "aa931219064a414c" },
    { "PanSnareRight", Mapping::none, Pan (2, 1.0, 0), {}, "01c4c5634f045b6c" },
    { "PanKickAux2Left", Mapping::none, Pan (1, 0.0, 2), {}, "5b966dd9b802da29" },
    { "PanKickAux2Quarter", Mapping::none, Pan (1, 0.25, 2), {}, "a78dcb48c0d57c74" },
    { "VelocityKickPad1", Mapping::none, Render (0.6, { "2 pad 1 1" }), {}, "ea299bdf302f584b" },
    { "VelocityKickPad64", Mapping::none, Render (0.6, { "2 pad 1 64" }), {}, "8fb5843c5a082f47" },
    { "VelocityKickPad127", Mapping::none, Render (0.6, { "2 pad 1 127" }), {}, "c3dff9f4b2496e6f" },
    { "VelocitySnarePad1", Mapping::none, Render (0.6, { "2 pad 2 1" }), {}, "ec767a6b7d14daab" },
    { "VelocitySnarePad64", Mapping::none, Render (0.6, { "2 pad 2 64" }), {}, "bd8f914cef7381eb" },
    { "VelocitySnarePad127", Mapping::none, Render (0.6, { "2 pad 2 127" }), {}, "fde0aae751ba3ed7" },
    { "VelocityKickNote1", Mapping::notes60And61ToPads1And2, Render (0.6, { "2 note-on 1 60 1" }), {}, "ea299bdf302f584b" },
    { "VelocityKickNote127", Mapping::notes60And61ToPads1And2, Render (0.6, { "2 note-on 1 60 127" }), {}, "c3dff9f4b2496e6f" },
    { "VelocitySnareNote1", Mapping::notes60And61ToPads1And2, Render (0.6, { "2 note-on 1 61 1" }), {}, "ec767a6b7d14daab" },
    { "VelocitySnareNote127", Mapping::notes60And61ToPads1And2, Render (0.6, { "2 note-on 1 61 127" }), {}, "fde0aae751ba3ed7" },
    { "EmphasisWithoutSwing", Mapping::none, Emphasis (false, 1), {}, "ac3acb70efd9fb23" },
    { "SwingWithoutEmphasis", Mapping::none, Emphasis (true, 0), {}, "e0be361bba22931b" },
    { "SwingWithEmphasis", Mapping::none, Emphasis (true, 1), {}, "e749923f03259293" },
};

// WithParamInterface is added instead of deriving from TestWithParam, because the fixture already
// brings testing::Test and a second copy of that base would be ambiguous.
class VexelRtasRenderChecksumTest : public vexel_test::GrooveHostFixture, public testing::WithParamInterface<RenderCase>
{
protected:
    // Has to be called before the first Host run of a test, so that the run already finds the
    // mapping in the data folder.
    void WriteMapping (Mapping mapping)
    {
        std::string notes;
        switch (mapping)
        {
            case Mapping::none: return;
            case Mapping::note60ToPad1: notes = "<Note note_number=\"60\" prog_number=\"0\"/>"; break;
            case Mapping::notes60And61ToPads1And2:
                notes = "<Note note_number=\"60\" prog_number=\"0\"/><Note note_number=\"61\" prog_number=\"1\"/>";
                break;
            case Mapping::note62ToPad3: notes = "<Note note_number=\"62\" prog_number=\"2\"/>"; break;
        }
        // Creates the missing parent folders as well, and does nothing when they are there
        // already.
        fs::create_directories (folder / "data/Norvell/Vexel");
        Write ("data/Norvell/Vexel/midi.prefs", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NorvellMidiMapping channel=\"0\">" + notes
                                                    + "</NorvellMidiMapping>\n");
    }

    /** FNV-1a over the names and bytes of the WAVs in out/ (in name order) and the saved state, if any. */
    std::string Checksum()
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator (folder / "out"))
            files.push_back (entry.path());
        // A directory iterator gives its entries in no set order, and the hash depends on order,
        // so the paths are sorted first.
        std::sort (files.begin(), files.end());
        // Added after the sort, so the state is hashed last whatever its name. The test looks for
        // the file and not for the option, so the two Restored cases include the state left by
        // their earlier run, though their checked run saves none.
        if (fs::exists (folder / "state.bin"))
            files.push_back (folder / "state.bin");
        // The 64-bit FNV offset basis. One hash runs on through all the files, so a missing, added
        // or renamed file changes the result too.
        uint64_t hash = 0xcbf29ce484222325ull;
        auto add = [&hash] (const std::string& bytes) {
            // The bytes are taken as unsigned: a negative char would be sign-extended and flip the
            // upper bits of the hash as well. The multiplication wraps modulo 2^64, which is
            // defined for unsigned types.
            for (const unsigned char b : bytes)
                hash = (hash ^ b) * 0x100000001b3ull;
        };
        for (const auto& file : files)
        {
            // Just the file name, as the full path holds the test's own folder and would make the
            // checksum depend on where the test ran.
            add (file.filename().string());
            add (Read (fs::relative (file, folder).string()));
        }
        // Sixteen digits and the terminating zero. The padding matters: the Metronome checksum
        // begins with 0 and would lose that digit without it.
        char text[17];
        std::snprintf (text, sizeof (text), "%016" PRIx64, hash);
        return text;
    }
};

TEST_P (VexelRtasRenderChecksumTest, TheRenderMatchesItsStoredChecksum)
{
    const RenderCase& c = GetParam();
    WriteMapping (c.mapping);
    // The earlier run shares the folder with the checked one, which is how its state.bin reaches
    // --load-state.
    if (! c.before.empty())
    {
        const auto before = Host (c.before);
        // Stops the test here, since a checked run without the saved state would only fail with a
        // misleading checksum.
        ASSERT_EQ (before.exitCode, 0) << before.err;
        // Removes the WAVs of the earlier run so that Checksum cannot take them in. state.bin lies
        // beside out and is kept.
        fs::remove_all (folder / "out");
    }
    const auto run = Host (c.args);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    // A render that never reported settling is not comparable, so it ends here with the host's
    // output instead of a checksum mismatch.
    ASSERT_FALSE (run.Line ("settled").empty()) << run.out << run.err;
    // Also guards Checksum, whose directory iterator throws when out does not exist.
    ASSERT_TRUE (fs::exists (folder / "out/slot1-main.wav"));
    EXPECT_EQ (Checksum(), c.checksum) << "the render of " << c.name << " is no longer the one it was";
}

// Tests are named after their rows, as in TheRenderMatchesItsStoredChecksum/Demo. By default
// GoogleTest would number them, and a row put in the middle would shift the names of those after
// it.
INSTANTIATE_TEST_SUITE_P (Scripts, VexelRtasRenderChecksumTest, testing::ValuesIn (renderCases),
                          [] (const testing::TestParamInfo<RenderCase>& info) { return std::string (info.param.name); });
} // namespace
