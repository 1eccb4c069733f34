// vexel-host loading damaged projects of a library the plug-in installed:
// a project that fails to read is not made current, the user is told why,
// and a save afterwards writes nothing over it; a damaged sample entry loses
// only its own sample, and a sample holding values that are not numbers
// plays as finite values; a saved state finds its samples where its project
// lay, and two project files of one id are both in the library.

#include "BadInputHostFixture.h"
#include "RenderMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
using vexel_test::HostRun;
using vexel_test::ProjectFileBytes;
namespace fs = std::filesystem;

class VexelRtasDamagedProjectTest : public vexel_test::BadInputHostFixture
{
protected:
    /** "Tapes": the factory project on samples saved as a user project, its samples copied into its folder. */
    void SaveTapes()
    {
        InstallLibrary();
        const auto run = Run ({ "--project", "Tape Samples", "--blocks", "2" }, { "0 save-project Tapes" });
        ASSERT_EQ (Result (run, "save-project"), "1") << run.out << run.err;
        ASSERT_TRUE (fs::is_regular_file (Tapes()));
    }

    fs::path Tapes() const { return Library() / "User" / "Tapes" / "Tapes.dat"; }

    /** The sample file of track 1 in the Tapes folder. */
    fs::path FirstTrackSample() const
    {
        for (const auto& entry : fs::directory_iterator (Library() / "User" / "Tapes" / "Audio" / "Drum1" / "Layer1"))
            if (entry.path().extension() == ".wav")
                return entry.path();
        return {};
    }

    /** A run that hits pads 1 to 16 one after another, each released 8 blocks later. */
    HostRun PlayPads (std::vector<std::string> args)
    {
        std::vector<std::string> lines;
        for (int pad = 1; pad <= 16; ++pad)
        {
            lines.push_back (std::to_string (PadBlock (pad)) + " pad " + std::to_string (pad) + " 127");
            lines.push_back (std::to_string (PadBlock (pad) + 8) + " pad " + std::to_string (pad) + " 0");
        }
        fs::create_directories (folder / "out");
        args.insert (args.end(), { "--blocks", std::to_string (PadBlock (17)), "--output-dir", (folder / "out").string() });
        return Run (args, lines);
    }

    static int PadBlock (int pad) { return 10 + 30 * (pad - 1); }

    /** The loudest sample in the thirty blocks of each pad's hit. */
    std::vector<double> PadPeaks()
    {
        const auto audio = ReadWav ("out/slot1-main.wav");
        std::vector<double> peaks;
        for (int pad = 1; pad <= 16; ++pad)
            peaks.push_back (Peak (audio, PadBlock (pad) * blockFrames, PadBlock (pad + 1) * blockFrames));
        return peaks;
    }
};

/** The data part's offset of the first "MoId" chunk of track 1's slot, or npos. */
size_t FirstSampleNumber (const std::string& data)
{
    const auto list = data.find ("SPth");
    return list == std::string::npos ? std::string::npos : data.find ("MoId", list);
}
} // namespace

// The damaged projects are copies of a factory project with their own names;
// each is damaged in another part of its data.
TEST_F (VexelRtasDamagedProjectTest, AProjectThatFailsToReadStaysNotCurrentSaysWhyAndIsNotWrittenOver)
{
    InstallLibrary();
    ProjectFileBytes source;
    ASSERT_TRUE (source.Split (Bytes (Library() / "Factory" / "Neon Circuit" / "Neon Circuit.dat")));

    struct Variant
    {
        const char* what;
        std::function<std::string (ProjectFileBytes&)> make;
    };
    const auto cutData = [] (ProjectFileBytes& p, size_t keep) { p.data.resize (keep); return p.Join(); };
    const Variant variants[] = {
        { "its compressed data cut in half", [] (ProjectFileBytes& p) { const auto file = p.Join(); return file.substr (0, file.size() - (file.size() - p.HeaderBlock().size()) / 2); } },
        { "its data part cut in half", [&] (ProjectFileBytes& p) { return cutData (p, p.data.size() / 2); } },
        { "its data part cut in the project blob", [&] (ProjectFileBytes& p) { return cutData (p, 1000); } },
        { "a data part version of 7", [] (ProjectFileBytes& p) { p.data[0] = 7; return p.Join(); } },
        { "a project blob longer than the data", [] (ProjectFileBytes& p) { p.data.replace (2, 4, "\xff\xff\xff\x7f", 4); return p.Join(); } },
        { "a program blob of another kind", [] (ProjectFileBytes& p) { p.data.replace (p.data.find ("PGM VXD"), 3, "XXX"); return p.Join(); } },
        { "its parameter list cut in half", [&] (ProjectFileBytes& p) { const auto list = p.data.find ("<VstParams"); return cutData (p, list + (p.data.size() - list) / 2); } },
        { "no zlib stream behind its flags", [] (ProjectFileBytes& p) { return p.HeaderBlock() + std::string (300, 'x'); } },
        { "nothing behind its data tag", [] (ProjectFileBytes& p) { const auto block = p.HeaderBlock(); return block.substr (0, block.size() - 4); } },
    };

    // Every load and the save in one block: the host ends a run after the
    // block of a command that failed, but runs the other commands of that block.
    std::vector<std::string> lines;
    std::vector<std::string> written;
    for (size_t i = 0; i < std::size (variants); ++i)
    {
        ProjectFileBytes project = source;
        const std::string name = "Broken " + std::to_string (i + 1);
        ASSERT_TRUE (project.MakeUserProject ("U_broken_" + std::to_string (i + 1), name));
        const fs::path file = Library() / "User" / name / (name + ".dat");
        fs::create_directories (file.parent_path());
        written.push_back (variants[i].make (project));
        ProjectFileBytes::WriteFile (file, written.back());
        lines.push_back ("0 load-project " + name);
    }
    // A plain save after the failed loads saves the project that is still current.
    lines.push_back ("0 save-project");
    const HostRun run = Run ({ "--blocks", "4" }, lines);

    const auto loads = run.Lines ("load-project ");
    ASSERT_EQ (loads.size(), std::size (variants)) << run.out << run.err;
    for (size_t i = 0; i < std::size (variants); ++i)
    {
        const std::string name = "Broken " + std::to_string (i + 1);
        SCOPED_TRACE (variants[i].what);
        EXPECT_EQ (vexel_test::Field (loads[i], "result"), "0") << loads[i];
        EXPECT_TRUE (Says (run, "The project \"" + name + "\" cannot be loaded")) << run.err;
        EXPECT_TRUE (Bytes (Library() / "User" / name / (name + ".dat")) == written[i]) << "nothing is written over it";
        EXPECT_EQ (std::distance (fs::directory_iterator (Library() / "User" / name), fs::directory_iterator()), 1);
    }
    // The start project stayed current: the save wrote a user copy of it beside the damaged ones.
    EXPECT_EQ (Result (run, "save-project"), "1") << run.err;
    EXPECT_FALSE (Says (run, "is refused")) << run.err;
    EXPECT_EQ (std::distance (fs::directory_iterator (Library() / "User"), fs::directory_iterator()), (long) std::size (variants) + 1);
}

TEST_F (VexelRtasDamagedProjectTest, ADamagedSampleEntryLosesOnlyItsOwnSampleAndSaysSo)
{
    SaveTapes();
    ProjectFileBytes project;
    ASSERT_TRUE (project.Split (Bytes (Tapes())));
    const size_t number = FirstSampleNumber (project.data);
    ASSERT_NE (number, std::string::npos);
    project.data.replace (number + 8, 2, "\x00\x04", 2); // sample 1024: none of a program's
    ProjectFileBytes::WriteFile (Tapes(), project.Join());

    const HostRun run = PlayPads ({ "--project", "Tapes" });
    EXPECT_EQ (Result (run, "load-project"), "1") << run.out << run.err;
    EXPECT_TRUE (Says (run, "1 sample entry of track 1 is damaged")) << run.err;
    const auto peaks = PadPeaks();
    ASSERT_EQ (peaks.size(), 16u);
    EXPECT_LT (peaks[0], 1e-4) << "the damaged entry's track has lost its sample";
    for (int pad = 2; pad <= 16; ++pad)
        EXPECT_GT (peaks[(size_t) pad - 1], 0.01) << "pad " << pad << " keeps its sample";
}

TEST_F (VexelRtasDamagedProjectTest, AFloatSampleHoldingValuesThatAreNotNumbersPlaysFinite)
{
    SaveTapes();
    const fs::path sample = FirstTrackSample();
    ASSERT_FALSE (sample.empty());
    // A 32-bit float file of a decaying tone with a not-a-number and infinities in it.
    {
        juce::AudioBuffer<float> tone (1, rate / 2);
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, 0.5f * std::exp (-8.0f * (float) i / rate) * std::sin (0.05f * (float) i));
        tone.setSample (0, 100, std::numeric_limits<float>::quiet_NaN());
        tone.setSample (0, 200, std::numeric_limits<float>::infinity());
        tone.setSample (0, 300, -std::numeric_limits<float>::infinity());
        fs::remove (sample);
        auto stream = std::make_unique<juce::FileOutputStream> (juce::File (sample.string()));
        ASSERT_TRUE (stream->openedOk());
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 1, 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        stream.release();
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples()));
    }

    const HostRun run = PlayPads ({ "--project", "Tapes" });
    ASSERT_EQ (Result (run, "load-project"), "1") << run.out << run.err;
    const auto audio = ReadWav ("out/slot1-main.wav");
    ASSERT_EQ (audio.getNumChannels(), 2);
    int notFinite = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            notFinite += std::isfinite (audio.getSample (c, i)) ? 0 : 1;
    EXPECT_EQ (notFinite, 0);
    EXPECT_GT (Peak (audio, PadBlock (1) * blockFrames, PadBlock (2) * blockFrames), 0.01) << "the tone is heard";
    EXPECT_GT (Peak (audio, PadBlock (2) * blockFrames, PadBlock (3) * blockFrames), 0.01) << "and the pads after it";
}

// The state keeps where its project lay: once the project's file is gone
// from the library (its folder with the samples still there), a restored
// state plays its samples from that folder, not from the temporary one of
// the project that stands in for it.
TEST_F (VexelRtasDamagedProjectTest, AStateFindsItsSamplesWhereItsProjectLayOnceTheProjectIsGone)
{
    SaveTapes();
    const fs::path state = folder / "tapes.state";
    const auto saved = Run ({ "--project", "Tapes", "--blocks", "2", "--save-state", state.string() }, {});
    ASSERT_EQ (saved.exitCode, 0) << saved.err;
    fs::remove (Tapes());

    const HostRun run = PlayPads ({ "--load-state", state.string() });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto peaks = PadPeaks();
    int heard = 0;
    for (double peak : peaks)
        heard += peak > 0.01 ? 1 : 0;
    EXPECT_EQ (heard, 16) << "every pad plays its sample";
}

TEST_F (VexelRtasDamagedProjectTest, TwoProjectFilesOfOneIdAreBothInTheLibrary)
{
    SaveTapes();
    // A copy of the project's folder, renamed as a user would in a file manager: the file still holds Tapes's id.
    ProjectFileBytes twin;
    ASSERT_TRUE (twin.Split (Bytes (Tapes())));
    ASSERT_TRUE (twin.Replace ("name=\"Tapes\"", "name=\"Twin\""));
    fs::create_directories (Library() / "User" / "Twin");
    ProjectFileBytes::WriteFile (Library() / "User" / "Twin" / "Twin.dat", twin.Join());

    // The second load comes once the first one's sixteen tracks have been sent: the host settles on the
    // first before block 0, however long the machine takes.
    const HostRun run = Run ({ "--blocks", "10", "--project", "Tapes" }, { "0 load-project Twin" });
    const auto loads = run.Lines ("load-project ");
    ASSERT_EQ (loads.size(), 2u) << run.out << run.err;
    EXPECT_EQ (vexel_test::Field (loads[0], "result"), "1") << run.err;
    EXPECT_EQ (vexel_test::Field (loads[1], "result"), "1") << run.err;

    ProjectFileBytes first, second;
    ASSERT_TRUE (first.Split (Bytes (Tapes())));
    ASSERT_TRUE (second.Split (Bytes (Library() / "User" / "Twin" / "Twin.dat")));
    const auto idOf = [] (const std::string& header) { const auto at = header.find ("ids=\"") + 5; return header.substr (at, header.find ('"', at) - at); };
    EXPECT_NE (idOf (first.header), idOf (second.header)) << "the second file took an id of its own";
    EXPECT_EQ (first.data, second.data) << "and kept its data";
}
