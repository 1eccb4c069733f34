// The panel's sections on each model's controller picture in a real window
// under the test display, driven through the X server as a user's hand
// would: a pad click plays its track, a light the engine turns on is seen
// in the window's screenshot, and a drag on the jog wheel turns its picture.

#include "tests/PlugInsVST/VXD/gui/shell/EditorTestSupport.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/panel/PanelLightTable.h"
#include "VXD/parameters/ParameterId.h"
#include "platform/uidriver/PngFile.h"
#include "platform/uidriver/UiDriver.h"
#include "platform/uidriver/XWindowFocus.h"

#include "tests/support/PanelSectionsBench.h"
#include "tests/support/PrivateXServer.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Last: Xlib's macros would meet the headers above.
#include <X11/Xlib.h>

using namespace NORVELL_VEXEL;
namespace P = ParameterIds;
using vexel_test::PanelSectionsBench;

namespace
{
/** The pointer and the keyboard are the X server's: tests run side by side
    each drive an X server of their own, started once for the process
    before the toolkit opens its display. */
class OwnXServer
{
public:
    OwnXServer()
    {
        static vexel_test::PrivateXServer server;
        if (server.IsRunning())
            setenv ("DISPLAY", server.GetName().c_str(), 1);
    }
};

class PanelWindowTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        if (! vexel_test::PrepareTestDisplay())
            GTEST_SKIP() << "no display";
        std::string error;
        display = platform::UiDisplay::Open (error);
        if (display == nullptr)
            GTEST_SKIP() << error;
        driver = std::make_unique<platform::UiDriver> (*display);
        bench = std::make_unique<PanelSectionsBench> (GetParam());
        // A window of the test's own holds the bench, as a host's window holds an editor.
        Display* x = display->Get();
        const int screen = DefaultScreen (x);
        host = XCreateSimpleWindow (x, RootWindow (x, screen), 10, 10, (unsigned) bench->getWidth(), (unsigned) bench->getHeight(), 0, 0,
                                    BlackPixel (x, screen));
        XMapWindow (x, host);
        XSync (x, False);
        bench->setVisible (true);
        bench->addToDesktop (0, (void*) (uintptr_t) host);
        // The server maps the window a little later; wait for it.
        for (int waited = 0; waited < 3000 && ! platform::XWindowFocus::IsShown (display->Get(), Window()); waited += 20)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        ASSERT_TRUE (platform::XWindowFocus::IsShown (display->Get(), Window())) << "showing " << bench->isShowing() << " peer " << (bench->getPeer() != nullptr) << " window " << Window() << " display " << display->GetName();
        Settle();
    }

    platform::XWindowId Window() const { return (platform::XWindowId) host; }
    void TearDown() override
    {
        bench.reset();
        if (display != nullptr && host != 0)
            XDestroyWindow (display->Get(), host);
        driver.reset();
        display.reset();
    }

    static void Settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (60); }

    bool Do (std::vector<std::string> words)
    {
        platform::UiCommand command;
        std::string error;
        if (! platform::UiCommand::Parse (words, command, error))
        {
            ADD_FAILURE() << error;
            return false;
        }
        const bool done = driver->Perform (command, Window(), [] { Settle(); }, error);
        EXPECT_TRUE (done) << error;
        return done;
    }

    /** The window as the X server shows it. */
    platform::RgbImage Screenshot (const std::string& name)
    {
        const auto file = vexel_test::TestFolder() / (name + ".png");
        platform::RgbImage image;
        std::string error;
        if (Do ({ "screenshot", file.string() }))
        {
            EXPECT_TRUE (platform::PngFile::Read (file.string(), image, error)) << error;
        }
        return image;
    }

    juce::Point<int> PadCentre (int column) const
    {
        auto& pad = bench->select->GetPad (column);
        return bench->getLocalPoint (&pad, pad.getLocalBounds().getCentre());
    }

    /** Whether a pad glows: most of its face is orange (an unlit one is grey). */
    bool IsLit (const platform::RgbImage& image, int column) const
    {
        auto& pad = bench->select->GetPad (column);
        const auto area = bench->getLocalArea (&pad, pad.getLocalBounds().reduced (8));
        int orange = 0, all = 0;
        for (int y = area.getY(); y < area.getBottom(); y += 3)
            for (int x = area.getX(); x < area.getRight(); x += 3)
            {
                const auto p = image.At (x, y);
                ++all;
                orange += (int) p.red > (int) p.blue + 60 ? 1 : 0;
            }
        return all > 0 && orange * 2 > all;
    }

    static std::vector<std::string> Words (const char* verb, juce::Point<int> at)
    {
        return { verb, std::to_string (at.x), std::to_string (at.y) };
    }

    OwnXServer server;
    juce::ScopedJuceInitialiser_GUI toolkit;
    std::unique_ptr<platform::UiDisplay> display;
    std::unique_ptr<platform::UiDriver> driver;
    std::unique_ptr<PanelSectionsBench> bench;
    unsigned long host = 0;
};
} // namespace

TEST_P (PanelWindowTest, AClickOnEachPadPlaysItsTrack)
{
    for (const int column : { 0, 3, 7 })
    {
        bench->gui.messages.clear();
        ASSERT_TRUE (Do (Words ("click", PadCentre (column))));
        std::vector<int> played;
        for (const auto& [type, ints] : bench->gui.messages)
            if (type == NJGuiMessageType::playPad && ! ints.empty())
                played.push_back (ints[0]);
        EXPECT_EQ (played, std::vector<int> { column }) << column;
    }
}

TEST_P (PanelWindowTest, ALightTheEngineTurnsOnIsSeenOnItsPad)
{
    const auto before = Screenshot ("before");
    for (const int column : { 2, 5 })
        EXPECT_FALSE (IsLit (before, column)) << column;
    bench->gui.Light (PanelLightTable::firstPad + 2, true);
    Settle();
    const auto after = Screenshot ("light-55");
    EXPECT_TRUE (IsLit (after, 2));
    EXPECT_FALSE (IsLit (after, 5));
    bench->gui.Light (PanelLightTable::firstPad + 2, false);
    Settle();
    EXPECT_FALSE (IsLit (Screenshot ("light-55-off"), 2));
    EXPECT_TRUE (bench->gui.writes.empty()) << "a mirrored light writes nothing";
}

TEST_P (PanelWindowTest, DraggingTheJogWheelTurnsItsPictureAndPushesAndReleasesItsButton)
{
    auto& wheel = *bench->wheel;
    const auto centre = bench->getLocalPoint (&wheel, wheel.getLocalBounds().getCentre());
    bench->gui.values[P::jogWheelMode] = 2.0f;
    bench->gui.Echo (P::jogWheel, 12.0f);
    const int before = wheel.GetShownStep();
    ASSERT_EQ (before, 12);
    const auto shotBefore = Screenshot ("wheel-before");
    ASSERT_TRUE (Do ({ "drag", std::to_string (centre.x), std::to_string (centre.y), std::to_string (centre.x),
                       std::to_string (centre.y + 45) }));
    EXPECT_EQ (wheel.GetShownStep(), before - 3) << "one step down each time the drag passes ten pixels";
    const auto shotAfter = Screenshot ("wheel-after");
    int changed = 0;
    const auto area = bench->getLocalArea (&wheel, wheel.getLocalBounds());
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2)
            if (shotBefore.Contains (x, y) && shotAfter.Contains (x, y) && ! (shotBefore.At (x, y) == shotAfter.At (x, y)))
                ++changed;
    EXPECT_GT (changed, 20) << "the wheel's picture turned";
    std::vector<float> pushes;
    for (const auto& [id, value] : bench->gui.writes)
    {
        EXPECT_NE (id, P::jogWheel) << "the drag turns the picture only";
        if (id == P::jogWheelPush)
            pushes.push_back (value);
    }
    EXPECT_EQ (pushes, (std::vector<float> { 1.0f, 0.0f })) << "pushed, and released after the drag";
}

INSTANTIATE_TEST_SUITE_P (BothModels, PanelWindowTest, ::testing::Values (0, 1));

namespace
{
/** The instrument select section on a real instance, in a window of its
    own driven through the X server: what a click on a pad makes the engine
    render. */
class PanelPadWindowTest : public vexel_test::EditorTest, public ::testing::WithParamInterface<int>
{
protected:
    static constexpr double rate = 44100.0;
    static constexpr int block = 64;

    void SetUp() override
    {
        if (! vexel_test::PrepareTestDisplay())
            GTEST_SKIP() << "no display";
        std::string error;
        display = platform::UiDisplay::Open (error);
        if (display == nullptr)
            GTEST_SKIP() << error;
        driver = std::make_unique<platform::UiDriver> (*display);
        processor = OpenProcessor();
        ASSERT_NE (processor, nullptr);
        editor = OpenEditor (*processor);
        ASSERT_NE (editor, nullptr);
        processor->prepareToPlay (rate, block);
        Pump (50);
        NJGuiInterface* gui = editor.get();
        if (GetParam() == 0)
            section = std::make_unique<VXDVexelInstrumentSelectSection> (gui, nullptr, 0);
        else
            section = std::make_unique<VXDVexelMiniInstrumentSelectSection> (gui, nullptr, 0);
        section->setSize (GetParam() == 0 ? 890 : 888, GetParam() == 0 ? 370 : 559);
        Display* x = display->Get();
        host = XCreateSimpleWindow (x, RootWindow (x, DefaultScreen (x)), 10, 10, (unsigned) section->getWidth(),
                                    (unsigned) section->getHeight(), 0, 0, BlackPixel (x, DefaultScreen (x)));
        XMapWindow (x, host);
        XSync (x, False);
        section->setVisible (true);
        section->addToDesktop (0, (void*) (uintptr_t) host);
        for (int waited = 0; waited < 3000 && ! platform::XWindowFocus::IsShown (display->Get(), host); waited += 20)
            Pump (20);
        ASSERT_TRUE (platform::XWindowFocus::IsShown (display->Get(), host));
    }
    void TearDown() override
    {
        section.reset();
        editor.reset();
        processor.reset();
        if (display != nullptr && host != 0)
            XDestroyWindow (display->Get(), host);
        driver.reset();
        display.reset();
    }
    void Render()
    {
        buffer.clear();
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        peak = std::max ({ peak, buffer.getMagnitude (0, 0, block), buffer.getMagnitude (1, 0, block) });
    }
    /** The engine renders while the window takes in what the server sent it. */
    void Settle()
    {
        for (int i = 0; i < 20; ++i)
        {
            Pump (1);
            Render();
        }
    }
    void Quiet()
    {
        for (int b = 0; b < (int) (rate / block); ++b)
            Render();
        peak = 0.0f;
    }
    /** The loudest sample from a press on a pad to a quarter second after it.
        The press is held for a few small moves, as a hand's click lasts: on a
        loaded server a bare click's press and release can reach the window
        together, and a release in the block of its press cuts the note. */
    float ClickPeak (int column)
    {
        Quiet();
        auto& pad = section->GetPad (column);
        const auto at = section->getLocalPoint (&pad, juce::Point<int> (pad.getWidth() / 2, 20));
        platform::UiCommand command;
        std::string error;
        EXPECT_TRUE (platform::UiCommand::Parse ({ "drag", std::to_string (at.x), std::to_string (at.y), std::to_string (at.x),
                                                   std::to_string (at.y + 24) },
                                                 command, error))
            << error;
        EXPECT_TRUE (driver->Perform (command, host, [this] { Settle(); }, error)) << error;
        for (int b = 0; b < (int) (rate / 4 / block); ++b)
            Render();
        return peak;
    }

    OwnXServer server;
    std::unique_ptr<platform::UiDisplay> display;
    std::unique_ptr<platform::UiDriver> driver;
    std::unique_ptr<VXDAudioProcessor> processor;
    std::unique_ptr<VXDEditorComponent> editor;
    std::unique_ptr<VXDInstrumentSelectSection> section;
    unsigned long host = 0;
    juce::AudioBuffer<float> buffer { 34, block };
    float peak = 0.0f;
};
} // namespace

TEST_P (PanelPadWindowTest, AClickOnPadIIsHeardAsTrackI)
{
    // The start project voices every track: all but the one listened for are muted.
    for (const int heard : { 1, 6 })
    {
        for (int t = 0; t < 16; ++t)
            editor->SetParameter (NJGuiInterface::set, P::trackMute + t, t == heard ? 0.0f : 1.0f, true, 0, 0);
        EXPECT_GT (ClickPeak (heard), 0.01f) << "pad " << heard + 1 << " plays track " << heard + 1;
        EXPECT_LT (ClickPeak ((heard + 3) % 8), 1e-4f) << "another pad plays its own, muted track";
    }
}

TEST_P (PanelPadWindowTest, ALightTheEngineTurnsOnGlowsOnItsPadInTheScreenshot)
{
    const auto file = vexel_test::TestFolder() / "engine-light.png";
    const auto shoot = [&] {
        platform::UiCommand command;
        std::string error;
        EXPECT_TRUE (platform::UiCommand::Parse ({ "screenshot", file.string() }, command, error)) << error;
        EXPECT_TRUE (driver->Perform (command, host, [this] { Settle(); }, error)) << error;
        platform::RgbImage image;
        EXPECT_TRUE (platform::PngFile::Read (file.string(), image, error)) << error;
        return image;
    };
    const auto orangeShare = [&] (const platform::RgbImage& image, int column) {
        auto& pad = section->GetPad (column);
        const auto area = section->getLocalArea (&pad, pad.getLocalBounds().reduced (8));
        int orange = 0, all = 0;
        for (int y = area.getY(); y < area.getBottom(); y += 3)
            for (int x = area.getX(); x < area.getRight(); x += 3, ++all)
                orange += (int) image.At (x, y).red > (int) image.At (x, y).blue + 60 ? 1 : 0;
        return all > 0 ? (float) orange / (float) all : 0.0f;
    };
    Settle();
    EXPECT_LT (orangeShare (shoot(), 4), 0.5f);
    // The engine's light of pad 5 (light 57), mirrored to the editor as the controller's.
    processor->SetControllerLed (57, 1, true, false);
    ASSERT_TRUE (PumpUntil ([&] { Render(); return section->GetPad (4).getToggleState(); }, 3000)) << "the light reached the section";
    const auto lit = shoot();
    EXPECT_GT (orangeShare (lit, 4), 0.5f);
    EXPECT_LT (orangeShare (lit, 3), 0.5f);
    processor->SetControllerLed (57, 0, true, false);
    ASSERT_TRUE (PumpUntil ([&] { Render(); return ! section->GetPad (4).getToggleState(); }, 3000));
    EXPECT_LT (orangeShare (shoot(), 4), 0.5f);
}

INSTANTIATE_TEST_SUITE_P (BothModels, PanelPadWindowTest, ::testing::Values (0, 1));
