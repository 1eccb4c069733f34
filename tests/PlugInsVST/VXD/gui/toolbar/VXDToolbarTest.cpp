/*
 * Tests the toolbar and its parts: tempo text, meters, lamps, screen buttons, project name,
 * progress bar and CPU gauge. Input reaches the toolbar as kernel events made of packed 32-bit
 * words, as GUI messages, as parameter changes, and as clicks or mouse events on its children.
 * Output is read from the children themselves or from the writes and messages kept by a recording
 * GUI interface. Values that shape the toolbar, such as the sync mode, must be in that interface
 * before Make is called. Clicks made with triggerClick are posted, so the tests run the message
 * loop before they look at the result.
 */
#include "tests/support/MouseEvents.h"
#include "tests/support/RecordingGuiInterface.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJProgressMessage.h"
#include "VXD/gui/mixer/AudioMeterLevel.h"
#include "VXD/gui/toolbar/TempoText.h"
#include "VXD/gui/toolbar/ToolbarEvents.h"
#include "VXD/gui/toolbar/ToolbarLayout.h"
#include "VXD/gui/toolbar/VXDToolbar.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
namespace P = ParameterIds;
namespace T = NJGuiMessageType;

class ToolbarTest : public ::testing::Test
{
protected:
    // The callbacks capture the fixture, so a toolbar must not outlive it; the tests hold theirs
    // in local variables. The load is read at each call, so a test can change cpuLoad afterwards.
    std::unique_ptr<VXDToolbar> Make()
    {
        VXDToolbar::Services services;
        services.gui = &gui;
        services.cpuLoad = [this] { return cpuLoad; };
        services.showConnectPopup = [this] { ++connectPopups; };
        return std::make_unique<VXDToolbar> (std::move (services));
    }

    // The caller keeps the message and hands the toolbar a plain pointer, so the handler may use
    // it only during the call.
    static std::unique_ptr<NJGuiMessage> Message (std::initializer_list<int> ints)
    {
        auto message = std::make_unique<NJGuiMessage> ((uint32_t) ints.size(), 0);
        uint32_t i = 0;
        for (const int value : ints)
            message->SetInt (i++, value);
        return message;
    }

    /** A meter event as the kernel makes it: 21 (left, right) pairs of dB, two to a word. */
    static std::vector<int32_t> MeterEvent (int8_t masterLeft, int8_t masterRight)
    {
        // One header word plus 11 for the levels: 21 pairs of 16 bits fill ten and a half words.
        std::vector<int32_t> words (12, 0);
        words[0] = 83 | 23 << 8;
        for (int entry = 0; entry < 21; ++entry)
        {
            // The master is the last of the 21 pairs; the others stay at -80, so a toolbar reading
            // the wrong pair would show a far lower level.
            const int8_t left = entry == 20 ? masterLeft : -80, right = entry == 20 ? masterRight : -80;
            // The step through uint8_t stops a negative level from spreading its sign bits over
            // its neighbours: -33 becomes 0xDF, and with 24 on the right the pair is 0x18DF.
            const uint32_t half = (uint32_t) (uint8_t) left | (uint32_t) (uint8_t) right << 8;
            // Even entries take the lower half of a word and odd ones the upper. The master, entry
            // 20, lands in the lower half of word 11, the last one.
            words[(size_t) (1 + entry / 2)] |= (int32_t) (entry % 2 == 0 ? half : half << 16);
        }
        return words;
    }

    juce::ScopedJuceInitialiser_GUI toolkit;
    RecordingGuiInterface gui;
    int cpuLoad = 0;
    int connectPopups = 0;
};

// Packs the light number into bits 16 to 23 and its state into bit 24: light 49 switched on gives
// 0x01310253.
int32_t LightEvent (int light, bool on) { return (int32_t) (83u | 2u << 8 | (uint32_t) light << 16 | (on ? 1u : 0u) << 24); }
} // namespace

TEST (TempoTextTest, EntriesAreClampedToTheTempoRangeAndShownWithOneDecimal)
{
    // The value is (bpm - 10) / 290, so 120 gives 110 / 290. Entries beyond 10 or 300 stop at the
    // ends, and text without a number counts as the lowest tempo.
    const std::pair<const char*, float> entries[] = { { "400", 1.0f }, { "300", 1.0f }, { "5", 0.0f }, { "10", 0.0f },
                                                      { "120", 110.0f / 290.0f }, { "abc", 0.0f }, { "", 0.0f } };
    for (const auto& [entry, value] : entries)
        EXPECT_NEAR (TempoText::ValueOfEntry (entry), value, 1e-6f) << entry;
    // The trailing line break is part of the shown text, so comparisons with the label must
    // include it.
    EXPECT_EQ (TempoText::Shown (0.0f), "10.0\n");
    EXPECT_EQ (TempoText::Shown (110.0f / 290.0f), "120.0\n");
    EXPECT_EQ (TempoText::Shown (1.0f), "300.0\n");
}

TEST (AudioMeterLevelTest, ALevelJumpsUpAndFallsATenthEveryTick)
{
    AudioMeterLevel level;
    // A new meter starts at -1, apart from the 0 it falls to, and there is nothing to decay from
    // either.
    EXPECT_FLOAT_EQ (level.GetLevel(), -1.0f);
    EXPECT_FALSE (level.Decay()) << "nothing to fall from";
    // The scale is linear from -90 to 24 dB, 114 dB in all: -33 dB lies 57 above the bottom, which
    // is 0.5. Levels outside stop at 0 or 1, up to the limits of a signed byte.
    EXPECT_FLOAT_EQ (AudioMeterLevel::Fraction (-90), 0.0f);
    EXPECT_FLOAT_EQ (AudioMeterLevel::Fraction (24), 1.0f);
    EXPECT_FLOAT_EQ (AudioMeterLevel::Fraction (127), 1.0f);
    EXPECT_FLOAT_EQ (AudioMeterLevel::Fraction (-128), 0.0f);
    EXPECT_TRUE (level.SetLevelDb (-33));
    EXPECT_FLOAT_EQ (level.GetLevel(), 0.5f);
    // -60 dB would be 30 / 114, about 0.26, which is below the current 0.5, so it is refused and
    // the level kept.
    EXPECT_FALSE (level.SetLevelDb (-60)) << "a lower level waits for the fall";
    int ticks = 0;
    // Decay returns true as long as the level moved, so the loop counts the falling steps and ends
    // once the level rests at 0.
    while (level.Decay())
        ++ticks;
    EXPECT_EQ (ticks, 6) << "five tenths, and the last step stops at 0";
    EXPECT_FLOAT_EQ (level.GetLevel(), 0.0f);
}

TEST_F (ToolbarTest, TheToolbarLaysOutItsControlsAndTheTempoOnlyForItsOwnTransport)
{
    auto toolbar = Make();
    EXPECT_EQ (toolbar->getBounds(), juce::Rectangle<int> (0, 0, 900, 50));
    EXPECT_FALSE (toolbar->HasOwnTransport());
    // Without its own transport the tempo label exists but has no parent, so it can be asked for
    // yet is not on screen.
    EXPECT_EQ (toolbar->GetTempoLabel().getParentComponent(), nullptr);
    EXPECT_TRUE (toolbar->GetHost().isVisible());
    EXPECT_EQ (toolbar->GetScreenButton (0).getPosition(), juce::Point<int> (365, -2));
    EXPECT_EQ (toolbar->GetScreenButton (2).getPosition(), juce::Point<int> (457, -2));
    EXPECT_EQ (toolbar->GetLoadButton().getBounds(), juce::Rectangle<int> (1, -2, 50, 33));
    EXPECT_EQ (toolbar->GetConnectButton().getBounds(), juce::Rectangle<int> (611, -2, 33, 33));
    EXPECT_EQ (toolbar->GetMeter (true).getBounds(), juce::Rectangle<int> (706, 16, 147, 6));
    EXPECT_EQ (toolbar->GetLimiter().getBounds(), juce::Rectangle<int> (855, 0, 41, 50));
    EXPECT_TRUE (toolbar->GetScreenButton (1).getToggleState());

    // Both values are set before the second toolbar is made, as it chooses its layout and first
    // tempo text while being built.
    gui.values[P::syncMode] = 1.0f;
    gui.values[P::tempo] = 110.0f / 290.0f;
    auto own = Make();
    EXPECT_TRUE (own->HasOwnTransport());
    EXPECT_EQ (own->GetTempoLabel().getParentComponent(), own.get());
    EXPECT_EQ (own->GetTempoLabel().getText(), "120.0\n");
    EXPECT_FALSE (own->GetHost().isVisible());
    // With its own transport the screen buttons stand 54 pixels further right, and the host part
    // is hidden.
    EXPECT_EQ (own->GetScreenButton (0).getPosition(), juce::Point<int> (365 + 54, -2));
    own->parameterChanged (P::tempo, 0.0f);
    EXPECT_EQ (own->GetTempoLabel().getText(), "10.0\n");
}

TEST_F (ToolbarTest, TheTempoFieldWritesWhatIsTyped)
{
    gui.values[P::syncMode] = 1.0f;
    auto toolbar = Make();
    VXDTempoLabel& tempo = toolbar->GetTempoLabel();
    for (const auto& [typed, value] : { std::pair<const char*, float> { "400", 1.0f }, { "5", 0.0f } })
    {
        // Drops what building the toolbar or the previous entry wrote, so the single write counted
        // below belongs to this entry.
        gui.writes.clear();
        // Setting the text silently leaves textWasEdited, which JUCE calls after a user's edit, as
        // the one cause of the write.
        tempo.setText (typed, juce::dontSendNotification);
        tempo.textWasEdited();
        ASSERT_EQ (gui.writes.size(), 1u);
        EXPECT_EQ (gui.writes[0].id, P::tempo);
        EXPECT_NEAR (gui.writes[0].value, value, 1e-6f) << typed;
        EXPECT_TRUE (gui.writes[0].notify);
        EXPECT_EQ (gui.writes[0].flagA, 1);
    }
}

TEST_F (ToolbarTest, AProgressMessageShowsItsTextAndAHalfBarUntilItIsDone)
{
    auto toolbar = Make();
    auto half = NJProgressMessage::Create ("Exporting project...", 0.5f);
    toolbar->guiMessageReceived (T::progress, half.get());
    EXPECT_EQ (toolbar->GetProjectName().getText(), "Exporting project...");
    EXPECT_FLOAT_EQ (toolbar->GetProgress(), 0.5f);
    const juce::Rectangle<int> name = ToolbarLayout::ProjectName();
    // The bar's 84 pixels start at x = 107 and end before 191, so of the two points compared below
    // 130 lies on it and 250 does not.
    EXPECT_EQ (ToolbarLayout::ProgressBar (name, 0.5f), juce::Rectangle<int> (107, 10, 84, 10));
    const juce::Image shot = toolbar->createComponentSnapshot (toolbar->getLocalBounds());
    // A second toolbar without progress gives the picture to compare with, so no colours have to
    // be written into the test.
    const juce::Image idle = Make()->createComponentSnapshot (toolbar->getLocalBounds());
    EXPECT_NE (shot.getPixelAt (130, 15), idle.getPixelAt (130, 15)) << "the bar covers the left half";
    EXPECT_EQ (shot.getPixelAt (250, 12), idle.getPixelAt (250, 12)) << "and not the right one";

    // A fraction of 1 ends the display: the message's text is not shown, though it carries one.
    auto done = NJProgressMessage::Create ("Exporting project...", 1.0f);
    toolbar->guiMessageReceived (T::progress, done.get());
    EXPECT_EQ (toolbar->GetProjectName().getText(), "") << "the project's name again (there is none here)";
    EXPECT_TRUE (ToolbarLayout::ProgressBar (name, 1.0f).isEmpty());
    EXPECT_TRUE (ToolbarLayout::ProgressBar (name, -1.0f).isEmpty());
    // A thousandth of the full width, twice the 84 pixels above, is about 0.17 pixels, which
    // leaves no bar to draw.
    EXPECT_TRUE (ToolbarLayout::ProgressBar (name, 0.001f).isEmpty()) << "less than a pixel";
}

TEST_F (ToolbarTest, MeterEventsMoveTheMetersAndTheTicksLetThemFall)
{
    auto toolbar = Make();
    // On the scale from -90 to 24 dB, -33 is half and 24 is full, so a swap of left and right
    // would show.
    const std::vector<int32_t> event = MeterEvent (-33, 24);
    toolbar->kernelMessageReceived (VXDToolbar::meterEvent, event.data(), (int) event.size());
    EXPECT_FLOAT_EQ (toolbar->GetMeter (false).GetLevel(), 0.5f);
    EXPECT_FLOAT_EQ (toolbar->GetMeter (true).GetLevel(), 1.0f);
    // One tick takes a tenth off: 0.5 becomes 0.4.
    toolbar->MeterTimerTick();
    EXPECT_FLOAT_EQ (toolbar->GetMeter (false).GetLevel(), 0.4f);
    // An event too short to hold the master's entry moves nothing.
    const std::vector<int32_t> shortEvent (event.begin(), event.begin() + 11);
    toolbar->kernelMessageReceived (VXDToolbar::meterEvent, shortEvent.data(), (int) shortEvent.size());
    EXPECT_FLOAT_EQ (toolbar->GetMeter (false).GetLevel(), 0.4f);
    // Message 38 sets them too.
    auto notice = Message ({ 24, -90 });
    toolbar->guiMessageReceived (T::toolbarNotice, notice.get());
    EXPECT_FLOAT_EQ (toolbar->GetMeter (false).GetLevel(), 1.0f);
    const juce::Image shot = toolbar->GetMeter (false).createComponentSnapshot ({ 0, 0, 147, 6 });
    // The point is 140 pixels into a width of 147, which a meter lights only when nearly full.
    EXPECT_NE (shot.getPixelAt (140, 3), juce::Colours::black) << "a full meter shows its whole picture";
}

TEST_F (ToolbarTest, TheClockLampsFlashForTheBeatAndForTheTapLightOnlyWhileTheClockIsSent)
{
    auto toolbar = Make();
    const int32_t beat[] = { 83 | 46 << 8 };
    toolbar->kernelMessageReceived (VXDToolbar::clockBeatEvent, beat, 1);
    EXPECT_TRUE (toolbar->GetMonitor (false).IsLit());
    // Ends the flash by hand instead of waiting for it to run out.
    toolbar->GetMonitor (false).EndFlash();
    EXPECT_FALSE (toolbar->GetMonitor (false).IsLit());

    struct Case
    {
        float clockMode;
        int light;
        bool flashes;
    };
    // Only light 49 together with clock mode 2 flashes the lamp: the other modes fail with the
    // same light, and light 48 fails in the right mode.
    const Case cases[] = { { 2.0f, 49, true }, { 1.0f, 49, false }, { 0.0f, 49, false }, { 2.0f, 48, false } };
    for (const Case& c : cases)
    {
        gui.values[P::clockMode] = c.clockMode;
        // Puts the lamp out first, so a flash left from the previous case cannot pass for a new
        // one.
        toolbar->GetMonitor (true).EndFlash();
        const int32_t light[] = { LightEvent (c.light, true) };
        toolbar->kernelMessageReceived (VXDToolbar::lightEvent, light, 1);
        EXPECT_EQ (toolbar->GetMonitor (true).IsLit(), c.flashes) << c.clockMode << " " << c.light;
    }
}

TEST_F (ToolbarTest, TheClipLampsStayLitUntilAClickOnThem)
{
    auto toolbar = Make();
    VXDLimiterComp& limiter = toolbar->GetLimiter();
    gui.Echo (P::clipLight, 0.0f);
    EXPECT_FALSE (limiter.AreLampsLit());
    gui.Echo (P::clipLight, 1.0f);
    EXPECT_TRUE (limiter.AreLampsLit());
    MouseEvents mouse (limiter);
    // The release at (30, 30) misses the lamps and the later one at (8, 18) hits them, so the
    // position decides, not the click alone.
    limiter.mouseUp (mouse.Release (30, 30));
    EXPECT_TRUE (limiter.AreLampsLit()) << "a click beside them leaves them";
    limiter.mouseUp (mouse.Release (8, 18));
    EXPECT_FALSE (limiter.AreLampsLit());
    // With 5 and 6 passed in, the area takes x from 6 to 10 and y from 7 to 20. The checks sit on
    // both its corners and one pixel past the right and lower edges.
    EXPECT_TRUE (VXDLimiterComp::IsOnLamps ({ 6, 7 }, 5, 6));
    EXPECT_TRUE (VXDLimiterComp::IsOnLamps ({ 10, 20 }, 5, 6));
    EXPECT_FALSE (VXDLimiterComp::IsOnLamps ({ 11, 10 }, 5, 6));
    EXPECT_FALSE (VXDLimiterComp::IsOnLamps ({ 8, 21 }, 5, 6));
}

TEST_F (ToolbarTest, ScreenButtonsAskForTheSlidesAndFollowThem)
{
    auto toolbar = Make();
    // Buttons and screens are numbered differently: the left button asks for screen 1, the middle
    // one for screen 0 and the right one for screen 2.
    const std::vector<int> expected[] = { { 1, 1 }, { 0, 1 }, { 2, 1 } };
    for (int i = 0; i < 3; ++i)
    {
        gui.messages.clear();
        toolbar->GetScreenButton (i).triggerClick();
        // The posted click is delivered only while the message loop runs; without this the list
        // would still be empty.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        ASSERT_EQ (gui.messages.size(), 1u) << i;
        EXPECT_EQ (gui.messages[0].type, T::slideScreen);
        EXPECT_EQ (gui.messages[0].ints, expected[i]);
        EXPECT_TRUE (gui.messages[0].synchronous);
    }
    struct Case
    {
        int screen, open, lit;
    };
    // Opening screen 1 or 2 lights its own button, 0 or 2. Closing either lights the middle
    // button, the one for screen 0.
    const Case cases[] = { { 1, 1, 0 }, { 1, 0, 1 }, { 2, 1, 2 }, { 2, 0, 1 } };
    for (const Case& c : cases)
    {
        auto slide = Message ({ c.screen, c.open });
        toolbar->guiMessageReceived (T::slideScreen, slide.get());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (toolbar->GetScreenButton (i).getToggleState(), i == c.lit) << c.screen << " " << c.open << " " << i;
    }
    auto other = Message ({ 0, 1 });
    toolbar->guiMessageReceived (T::slideScreen, other.get());
    EXPECT_TRUE (toolbar->GetScreenButton (1).getToggleState()) << "a scroll lights nothing else";

    gui.messages.clear();
    // The panel help parameter asks for screen 0 with the same two ints as a click on the middle
    // button.
    toolbar->parameterChanged (P::panelHelp, 1.0f);
    ASSERT_EQ (gui.messages.size(), 1u);
    EXPECT_EQ (gui.messages[0].ints, (std::vector<int> { 0, 1 }));
}

TEST_F (ToolbarTest, TheConnectionButtonFollowsTheLinkAndOpensTheConnectPopup)
{
    auto toolbar = Make();
    // The button is on for states 1 and 3 alone; 2 and 4 lie between and above them, so a simple
    // threshold would not pass.
    const std::pair<float, bool> states[] = { { 1.0f, true }, { 2.0f, false }, { 3.0f, true }, { 4.0f, false }, { 0.0f, false } };
    for (const auto& [state, on] : states)
    {
        toolbar->parameterChanged (P::controllerState, state);
        EXPECT_EQ (toolbar->GetConnectButton().getToggleState(), on) << state;
    }
    toolbar->GetConnectButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (connectPopups, 1);
}

TEST_F (ToolbarTest, TheProjectNameOpensTheBrowserAndTheSwitchesWriteTheirParameters)
{
    auto toolbar = Make();
    MouseEvents mouse (toolbar->GetProjectName());
    // One click makes two things happen: browserPrepared is written as 0, and a message to open
    // the browser is sent without waiting for its handling.
    toolbar->GetProjectName().mouseUp (mouse.Release (10, 10));
    ASSERT_EQ (gui.writes.size(), 1u);
    EXPECT_EQ (gui.writes[0].id, P::browserPrepared);
    EXPECT_FLOAT_EQ (gui.writes[0].value, 0.0f);
    ASSERT_EQ (gui.messages.size(), 1u);
    EXPECT_EQ (gui.messages[0].type, T::openBrowser);
    EXPECT_EQ (gui.messages[0].ints, (std::vector<int> { 0, 0 }));
    EXPECT_FALSE (gui.messages[0].synchronous);

    gui.writes.clear();
    // Posted clicks are delivered in the order they were made, so the first write is the host
    // tempo's and the second the limiter's. They differ in notify: the first sets it, the second
    // does not.
    toolbar->GetHost().GetTempoButton().triggerClick();
    toolbar->GetLimiter().GetSwitch().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    ASSERT_EQ (gui.writes.size(), 2u);
    EXPECT_EQ (gui.writes[0].id, P::followHostTempo);
    EXPECT_FLOAT_EQ (gui.writes[0].value, 1.0f);
    EXPECT_TRUE (gui.writes[0].notify);
    EXPECT_EQ (gui.writes[1].id, P::softClip);
    EXPECT_FALSE (gui.writes[1].notify);
}

TEST_F (ToolbarTest, TheClickVolumeIsWrittenBackOnceAndTheGaugeShowsTheLoad)
{
    gui.values[P::clickVolume] = 0.6f;
    auto toolbar = Make();
    EXPECT_NEAR (toolbar->GetClick().GetKnob().getValue(), 0.6, 1e-9);
    // Gives a late or repeated write time to arrive before the count; without it a second one
    // could go unseen.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    int volumeWrites = 0;
    for (const auto& w : gui.writes)
        volumeWrites += w.id == P::clickVolume ? 1 : 0;
    EXPECT_EQ (volumeWrites, 1);

    EXPECT_EQ (VXDCpuLevel::ShownRows (15, 0), 0);
    // Half of 15 rows is 7.5, and the part row is dropped. A load above 100, as in the next line,
    // stops at all 15.
    EXPECT_EQ (VXDCpuLevel::ShownRows (15, 50), 7);
    EXPECT_EQ (VXDCpuLevel::ShownRows (15, 250), 15);
    cpuLoad = 42;
    toolbar->GetCpuLevel().Refresh();
    EXPECT_EQ (toolbar->GetCpuLevel().getTooltip(), "42 %");
}

// Makes no checks on the state: the test passes if the toolbar comes through 3000 odd inputs,
// drawn from a fixed seed and so the same on each run.
TEST_F (ToolbarTest, RandomMessagesEventsAndClicksLeaveTheToolbarWhole)
{
    auto toolbar = Make();
    juce::Random random (991);
    for (int step = 0; step < 3000; ++step)
    {
        switch (random.nextInt (6))
        {
            case 0:
            {
                // Lengths run from 0 to 13 words, so meter events may lack the master's word or
                // have one too many, and an empty event comes with a null pointer.
                std::vector<int32_t> words ((size_t) random.nextInt (14));
                for (auto& w : words)
                    w = random.nextInt();
                const int kinds[] = { VXDToolbar::meterEvent, VXDToolbar::clockBeatEvent, VXDToolbar::lightEvent };
                toolbar->kernelMessageReceived (kinds[random.nextInt (3)], words.empty() ? nullptr : words.data(), (int) words.size());
                break;
            }
            case 1:
            {
                // Plain messages of 0 to 2 ints are also sent as progress, so the handler meets
                // messages that are not NJProgressMessage and ones with ints absent.
                auto message = std::make_unique<NJGuiMessage> ((uint32_t) random.nextInt (3), 0);
                // Values run from -150 to 149, which goes beyond a signed byte, the size the meter
                // events use for a level.
                for (uint32_t i = 0; i < message->GetNumInts(); ++i)
                    message->SetInt (i, random.nextInt (300) - 150);
                const int types[] = { T::slideScreen, T::toolbarNotice, T::progress };
                // About one message in ten is null, for each of the three types.
                toolbar->guiMessageReceived (types[random.nextInt (3)], random.nextInt (10) == 0 ? nullptr : message.get());
                break;
            }
            case 2:
            {
                const int ids[] = { P::controllerState, P::tempo, P::panelHelp, P::clipLight };
                // Reaches almost 5, so controllerState takes fractions between its states and the
                // tempo goes far above its top value of 1.
                gui.Echo (ids[random.nextInt (4)], random.nextFloat() * 5.0f);
                break;
            }
            case 3: toolbar->MeterTimerTick(); break;
            // The click is only posted here and waits in the queue while the other steps go on.
            case 4: toolbar->GetScreenButton (random.nextInt (3)).triggerClick(); break;
            default:
            {
                MouseEvents mouse (toolbar->GetLimiter());
                // The limits 41 and 50 are the limiter's width and height, so releases fall on and
                // beside its lamps.
                toolbar->GetLimiter().mouseUp (mouse.Release ((float) random.nextInt (41), (float) random.nextInt (50)));
                break;
            }
        }
    }
    // Delivers the clicks still queued while the toolbar exists, so their handlers run as part of
    // the test.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}
