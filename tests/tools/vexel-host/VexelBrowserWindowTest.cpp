// The library browser through vexel-host --gui on an X server of the test's
// own: opened from the editor's project name and from the controller's page
// parameter, its pages switched by their buttons, a generated sample previewed
// (heard in the output) and the chosen project or sample loaded into the
// instance (heard on the pad it plays), and its position and state kept.

#include "EditorWindowFixture.h"


#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using vexel_test::HostRun;

// The window opens over the editor's top left; its points are the editor's.
constexpr const char* projectName = "180 12";    // the toolbar's project name opens page 0
constexpr const char* instrumentsButton = "217 43"; // the third page button
constexpr const char* diskButton = "304 43";     // the fourth page button
constexpr const char* secondProject = "300 113"; // the project list's second row
constexpr const char* firstFile = "400 113";     // the disk page's first file, in the list beside the folder tree
constexpr const char* cancelButton = "745 693";

class VexelBrowserWindowTest : public vexel_test::EditorWindowFixture
{
protected:
    HostRun Gui (std::vector<std::string> args, const std::vector<std::string>& at)
    {
        args.push_back ("--quiet-controls");
        return GuiRun (std::move (args), at);
    }

    /** A 1 kHz tone of three seconds, its extension in capitals. */
    std::filesystem::path WriteTone()
    {
        const auto samples = folder / "samples";
        std::filesystem::create_directories (samples);
        const juce::File file ((samples / "TONE.WAV").string());
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
        juce::AudioBuffer<float> tone (1, 44100 * 3);
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, 0.4f * std::sin (2.0f * juce::MathConstants<float>::pi * 1000.0f * (float) i / 44100.0f));
        writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
        return samples;
    }

    /** The browser's settings as a closed window left them: the disk page on `samples`, auto preview on
        (and in-patch preview when asked),
        the window 850 x 740 (its "Open" then lies at 690 713). */
    void WriteSettings (const std::filesystem::path& samples, bool inPatch = false)
    {
        const auto prefs = folder / "data" / "Norvell" / "Vexel";
        std::filesystem::create_directories (prefs);
        Write ((prefs / "sample_browser.prefs").lexically_relative (folder).string(),
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES><VALUE name=\"Browser Properties\"><all_browser_properties>"
                   "<Sample_properties><PreviewSampleButtonState auto_play_state=\"1\" inPatch_state=\""
                   + std::string (inPatch ? "1" : "0") + "\" volume=\"1.0\"/>"
                   "<DerivedList directory=\""
                       + samples.string() + "\" last_selected_preset=\"\"/></Sample_properties></all_browser_properties></VALUE>"
                     "<VALUE name=\"Window position\"><last_window_position position=\"0 0 850 740\"/></VALUE></PROPERTIES>");
    }

    static double Rms (const juce::AudioBuffer<float>& played, double from, double to)
    {
        const int a = (int) (from * 44100), b = std::min (played.getNumSamples(), (int) (to * 44100));
        return b > a ? played.getRMSLevel (0, a, b - a) : 0.0;
    }
    /** Zero crossings per second of the left channel from `from` on, for a quarter second. */
    static double Crossings (const juce::AudioBuffer<float>& played, double from)
    {
        const int a = (int) (from * 44100), n = 44100 / 4;
        int crossings = 0;
        for (int i = a; i + 1 < a + n && i + 1 < played.getNumSamples(); ++i)
            crossings += (played.getSample (0, i) < 0.0f) != (played.getSample (0, i + 1) < 0.0f) ? 1 : 0;
        return crossings * 4.0;
    }
    /** How unlike two hits are: the energy of their difference over the first's, each from its onset. */
    static double Unlike (const juce::AudioBuffer<float>& played, double first, double second)
    {
        const auto onset = [&played] (double at) {
            for (int i = (int) (at * 44100); i < played.getNumSamples(); ++i)
                if (std::abs (played.getSample (0, i)) > 0.05f)
                    return i;
            return -1;
        };
        const int a = onset (first), b = onset (second), n = 8192;
        if (a < 0 || b < 0 || b + n > played.getNumSamples())
            return -1.0;
        double difference = 0.0, energy = 0.0;
        for (int i = 0; i < n; ++i)
        {
            const double x = played.getSample (0, a + i), y = played.getSample (0, b + i);
            difference += (x - y) * (x - y);
            energy += x * x;
        }
        return difference / energy;
    }

};
} // namespace

TEST_F (VexelBrowserWindowTest, AProjectOrKitChosenInTheWindowIsLoadedAndCancelKeepsWhatIsThere)
{
    // The list's second row, "Hand Drums", on the project and the kit page.
    const struct
    {
        const char* pageButton; // none: the page the project name opens
        const char* close;      // none: a double click on the row confirms it, as "Open" does
        const char* closedLine;
        bool loaded;
    } endings[] = {
        { nullptr, nullptr, "browser closed page=0 confirmed=1 index=1", true },
        { nullptr, cancelButton, "browser closed page=0 confirmed=0", false },
        { "130 43", nullptr, "browser closed page=1 confirmed=1 index=1", true },
    };
    for (const auto& e : endings)
    {
        SCOPED_TRACE (e.closedLine);
        MakeFolder();
        std::filesystem::create_directories (folder / "data");
        std::filesystem::create_directories (folder / "config");
        std::vector<std::string> at = { "0.5s pad 1 127", std::string ("1.5s click ") + projectName };
        if (e.pageButton != nullptr)
            at.push_back (std::string ("2.2s click ") + e.pageButton);
        at.push_back (std::string (e.close == nullptr ? "3s double-click " : "3s click ") + secondProject);
        if (e.close != nullptr)
            at.push_back (std::string ("3.5s click ") + e.close);
        at.push_back ("5.5s pad 1 127");
        const auto run = Gui ({ "--seconds", "7", "--output-dir", "out" }, at);
        ASSERT_EQ (run.exitCode, 0) << run.err;
        EXPECT_FALSE (run.Line ("browser opened page=0").empty()) << run.out;
        EXPECT_FALSE (run.Line (e.closedLine).empty()) << run.out;
        const auto played = ReadWav ("out/slot1-main.wav");
        const double unlike = Unlike (played, 0.4, 5.4);
        if (e.loaded)
            EXPECT_GT (unlike, 0.5) << "pad 1 plays the loaded drum";
        else
            EXPECT_LT (unlike, 0.2) << "pad 1 plays the drum it played";
        const auto settings = Read ("data/Norvell/Vexel/sample_browser.prefs");
        EXPECT_NE (settings.find ("<last_window_position position=\"0 0 800 720"), std::string::npos) << settings;
    }
}

TEST_F (VexelBrowserWindowTest, ASampleOpenedFromTheControllerIsPreviewedAndLoadedOnTheDiskPage)
{
    WriteSettings (WriteTone());
    // The controller's page parameter opens the window (on the kit page); its disk button
    // shows the disk page; the file selected previews itself; "Open" loads it into pad 1's layer.
    const auto run = Gui ({ "--seconds", "8", "--output-dir", "out" },
                          { "1s parameter 3801 1", std::string ("2s click ") + diskButton, std::string ("3s click ") + firstFile,
                            "5.5s click 690 713", "6.5s pad 1 127" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_FALSE (run.Line ("browser opened page=1").empty()) << run.out;
    const auto closed = run.Line ("browser closed page=3 confirmed=1");
    EXPECT_NE (closed.find ("TONE.WAV"), std::string::npos) << run.out;
    const auto played = ReadWav ("out/slot1-main.wav");
    EXPECT_LT (Rms (played, 0.5, 2.9), 1e-4) << "nothing plays before the preview";
    EXPECT_GT (Rms (played, 3.5, 5.0), 0.1) << "the preview is heard";
    EXPECT_NEAR (Crossings (played, 3.6), 2000.0, 100.0) << "a 1 kHz tone";
    EXPECT_GT (Rms (played, 6.6, 7.5), 0.1) << "pad 1 plays the loaded sample";
    EXPECT_NEAR (Crossings (played, 6.8), 2000.0, 150.0);
    const auto settings = Read ("data/Norvell/Vexel/sample_browser.prefs");
    EXPECT_NE (settings.find ("<last_window_position position=\"0 0 850 740"), std::string::npos) << "the saved size won: " << settings;
    EXPECT_NE (settings.find ("auto_play_state=\"1\""), std::string::npos) << settings;
}

TEST_F (VexelBrowserWindowTest, AnInstrumentAuditionedOnTheInstrumentPageIsHeardOnItsPadAndCancelBringsTheOldDrumBack)
{
    // Row 2 of the instrument page, of the kicks its drum column offers for pad 1's track, auditioned 500 ms after
    // its click. The load takes its own time on a busy machine: pad 1 is struck every 0.7 s
    // until Cancel, and the audition is looked for among those hits; then pad 1 after Cancel, pad 2 last.
    std::vector<std::string> at = { "0.5s pad 1 127", std::string ("1.5s click ") + projectName,
                                    std::string ("2.2s click ") + instrumentsButton, std::string ("3s click ") + secondProject };
    std::vector<double> strikes;
    for (double t = 3.7; t < 7.3; t += 0.7)
    {
        strikes.push_back (t);
        at.push_back (juce::String (t, 1).toStdString() + "s pad 1 127");
    }
    at.insert (at.end(), { std::string ("8s click ") + cancelButton, "9s pad 1 127", "10s pad 2 127" });
    const auto run = Gui ({ "--seconds", "10.7", "--output-dir", "out" }, at);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_FALSE (run.Line ("browser closed page=2 confirmed=0 index=1").empty()) << run.out;
    const auto played = ReadWav ("out/slot1-main.wav");
    double heard = -1.0;
    for (double t : strikes)
        if (Unlike (played, 0.4, t - 0.1) > 0.5)
        {
            heard = t;
            break;
        }
    ASSERT_GT (heard, 0.0) << "pad 1 plays the auditioned drum before Cancel";
    // The drum column shows the slot's category, so the list offers kicks only: another kick, no hat.
    EXPECT_LT (Crossings (played, heard), 4.0 * Crossings (played, 0.5)) << "a kick like the slot's own";
    const double back = Unlike (played, 0.4, 8.9);
    EXPECT_GE (back, 0.0) << "pad 1 is heard after Cancel";
    EXPECT_LT (back, 0.2) << "pad 1 plays its own drum again";
    EXPECT_GT (Rms (played, 10.0, 10.5), 1e-3) << "pad 2 still sounds";
}

TEST_F (VexelBrowserWindowTest, AnInPatchPreviewPlaysTheFileOnItsPadUntilTheWindowClosesAndThenThePadsOwnSampleIsBack)
{
    // The file selected goes into pad 1's layer for the time being: pad 1 plays the tone. After
    // Cancel pad 1 plays its own drum again; after Open, the file for good (the drum's restore
    // lands first and does not undo it).
    const struct
    {
        const char* close;
        const char* closedLine;
        bool tone;
    } endings[] = { { "785 713", "browser closed page=3 confirmed=0", false }, { "690 713", "browser closed page=3 confirmed=1", true } };
    for (const auto& e : endings)
    {
        SCOPED_TRACE (e.closedLine);
        MakeFolder();
        WriteSettings (WriteTone(), true);
        const auto run = Gui ({ "--seconds", "7.5", "--output-dir", "out" },
                              { "0.5s pad 1 127", "1s parameter 3801 1", std::string ("2s click ") + diskButton,
                                std::string ("3s click ") + firstFile, "4.5s pad 1 127", std::string ("5.5s click ") + e.close,
                                "6.5s pad 1 127" });
        ASSERT_EQ (run.exitCode, 0) << run.err;
        EXPECT_FALSE (run.Line (e.closedLine).empty()) << run.out;
        const auto played = ReadWav ("out/slot1-main.wav");
        EXPECT_GT (Rms (played, 4.6, 5.2), 0.05) << "pad 1 plays the previewed file";
        EXPECT_NEAR (Crossings (played, 4.6), 2000.0, 150.0) << "the 1 kHz tone";
        if (e.tone)
        {
            EXPECT_GT (Rms (played, 6.6, 7.2), 0.05) << "pad 1 plays the file chosen";
            EXPECT_NEAR (Crossings (played, 6.6), 2000.0, 150.0);
        }
        else
        {
            const double back = Unlike (played, 0.4, 6.4);
            EXPECT_GE (back, 0.0) << "pad 1 is heard after Cancel";
            EXPECT_LT (back, 0.2) << "pad 1 plays its own drum again";
        }
    }
}

TEST_F (VexelBrowserWindowTest, AFavouriteFolderOpenedInTheTreeListsItsFilesAndTheJogPreviewsAndConfirmsOne)
{
    const auto samples = WriteTone();
    WriteSettings (samples);
    // The list was last on another folder; the samples folder is the one favourite.
    auto settings = Read ("data/Norvell/Vexel/sample_browser.prefs");
    const std::string listed = "directory=\"" + samples.string() + "\"";
    settings.replace (settings.find (listed), listed.size(), "directory=\"" + (folder / "data").string() + "\"");
    const std::string properties = "<Sample_properties>";
    settings.replace (settings.find (properties), properties.size(),
                      properties + "<Tree_properties><Fav_Directories 0=\"" + samples.string() + "\"/></Tree_properties>");
    Write ("data/Norvell/Vexel/sample_browser.prefs", settings);
    // "Favorites" opened by a double click, its folder clicked; the jog turns onto the first file
    // (previewed) and its push confirms it; pad 1 then plays it.
    const auto run = Gui ({ "--seconds", "8.5", "--output-dir", "out" },
                          { "1s parameter 3801 1", std::string ("2s click ") + diskButton, "2.8s double-click 60 90", "3.4s click 80 111",
                            "4s parameter 3790 1", "5.6s parameter 3791 1", "5.7s parameter 3791 0", "7s pad 1 127" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_FALSE (run.Line ("browser opened page=1").empty()) << run.out;
    const auto closed = run.Line ("browser closed page=3 confirmed=1");
    EXPECT_NE (closed.find ("TONE.WAV"), std::string::npos) << run.out;
    const auto played = ReadWav ("out/slot1-main.wav");
    EXPECT_LT (Rms (played, 0.5, 3.9), 1e-4) << "nothing plays before the jog";
    EXPECT_GT (Rms (played, 4.5, 5.5), 0.1) << "the file the jog landed on is previewed";
    EXPECT_NEAR (Crossings (played, 4.6), 2000.0, 100.0);
    EXPECT_GT (Rms (played, 7.1, 8.0), 0.1) << "pad 1 plays the file confirmed";
    EXPECT_NEAR (Crossings (played, 7.3), 2000.0, 150.0);
    const auto saved = Read ("data/Norvell/Vexel/sample_browser.prefs");
    EXPECT_NE (saved.find ("<Fav_Directories 0=\"" + samples.string() + "\""), std::string::npos) << saved;
}

TEST_F (VexelBrowserWindowTest, LeavingTheInstrumentPageBringsTheAuditionedSlotsOwnDrumBack)
{
    // An audition into pad 1's track, heard; then the project page is shown: pad 1 plays its own drum again.
    std::vector<std::string> at = { "0.5s pad 1 127", std::string ("1.5s click ") + projectName,
                                    std::string ("2.2s click ") + instrumentsButton, std::string ("3s click ") + secondProject };
    std::vector<double> strikes;
    for (double t = 3.7; t < 6.6; t += 0.7)
    {
        strikes.push_back (t);
        at.push_back (juce::String (t, 1).toStdString() + "s pad 1 127");
    }
    at.insert (at.end(), { "7s click 43 43", "8.5s pad 1 127" });
    const auto run = Gui ({ "--seconds", "9.3", "--output-dir", "out" }, at);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto played = ReadWav ("out/slot1-main.wav");
    bool heard = false;
    for (double t : strikes)
        heard = heard || Unlike (played, 0.4, t - 0.1) > 0.5;
    ASSERT_TRUE (heard) << "pad 1 plays the auditioned drum";
    const double back = Unlike (played, 0.4, 8.4);
    EXPECT_GE (back, 0.0) << "pad 1 is heard on the project page";
    EXPECT_LT (back, 0.2) << "pad 1 plays its own drum again";
}
