/*
 * Drives the top panel through its keys, its Show methods, dispatched messages and parameter
 * echoes, and checks which page, studio layout and lit keys result. A recording GUI interface
 * stands behind the panel: its values map is the parameter store the panel reads and writes, its
 * messages list keeps what the panel sent, and its messenger carries messages in. Tests write a
 * value silently into the map, or echo it to tell the panel about it, and the difference matters
 * in several of them. The last test mixes all these inputs at random and checks that one page
 * stays shown and at most one layout key lit.
 */
#include "VXD/gui/shell/ContentViewFactory.h"
#include "VXD/gui/shell/VXDScreenComponent.h"
#include "VXD/gui/shell/VXDTopPanel.h"
#include "VXD/gui/views/studio/VXDStudioView.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/parameters/ParameterId.h"

#include "tests/support/RecordingGuiInterface.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
namespace T = NJGuiMessageType;

namespace
{
// Members are destroyed in reverse order, so the panel goes first, while the services, the
// recording interface and the toolkit it was built on still exist.
class TopPanel : public ::testing::Test
{
protected:
    TopPanel()
    {
        // The interface must be set before the panel is built: the first frame message is already
        // on record when a test body starts.
        services.gui = &gui;
        panel = std::make_unique<VXDTopPanel> (services, ContentViewFactory::Get());
        panel->setSize (760, 420);
    }

    // Collects the ints of each frame message since the panel was built, as nothing clears the
    // list here; it also checks in passing that each was sent synchronously.
    std::vector<std::vector<int>> FrameMessages() const
    {
        std::vector<std::vector<int>> found;
        for (const auto& m : gui.messages)
            if (m.type == T::mainFrameImage)
            {
                EXPECT_TRUE (m.synchronous);
                found.push_back (m.ints);
            }
        return found;
    }

    // Sends a message the way other parts of the program would, through the messenger, instead of
    // calling the panel. The message gets exactly as many ints as the list holds, so an empty list
    // makes one without ints.
    void Dispatch (int type, std::initializer_list<int> ints)
    {
        auto message = std::make_unique<NJGuiMessage> ((uint32_t) ints.size(), 0u);
        uint32_t i = 0;
        for (int v : ints)
            message->SetInt (i++, v);
        gui.messenger.DispatchGuiMessage (type, std::move (message));
    }

    // The synchronous notification means the panel has reacted when this returns. JUCE sends
    // nothing if the key already has the wanted state. Passing false stands for the second click
    // on a lit key.
    void Press (VXDTopPanel::Key key, bool on = true) { panel->GetKey (key).setToggleState (on, juce::sendNotificationSync); }

    // Order is lower half, upper half, all instruments, so { false, true, false } means the upper
    // half's key is lit.
    std::array<bool, 3> LayoutKeys()
    {
        return { panel->GetKey (VXDTopPanel::lowerHalfKey).getToggleState(), panel->GetKey (VXDTopPanel::upperHalfKey).getToggleState(),
                 panel->GetKey (VXDTopPanel::allInstrumentsKey).getToggleState() };
    }

    // Adds the three visibility flags, so 1 means exactly one page; 0 would be a blank panel and 2
    // or 3 overlapping pages.
    int ShownPages()
    {
        return (int) panel->GetStudio().isVisible() + (int) panel->GetMixer().isVisible() + (int) panel->GetLibrary().isVisible();
    }

    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::RecordingGuiInterface gui;
    ContentServices services;
    std::unique_ptr<VXDTopPanel> panel;
};

TEST_F (TopPanel, ThePageKeysShowOnePageAtATimeAndTellTheFrame)
{
    EXPECT_TRUE (panel->GetStudio().isVisible());
    EXPECT_EQ (ShownPages(), 1);
    EXPECT_EQ (FrameMessages(), (std::vector<std::vector<int>> { { 0 } }));
    EXPECT_EQ (panel->GetStudio().getBounds(), juce::Rectangle<int> (6, 2, 748, 380));
    EXPECT_EQ (panel->GetMixer().getBounds(), juce::Rectangle<int> (6, 2, 744, 380));
    EXPECT_EQ (panel->GetKey (VXDTopPanel::mixerKey).getPosition(), juce::Point<int> (72, 384));
    EXPECT_EQ (panel->GetKey (VXDTopPanel::allInstrumentsKey).getPosition(), juce::Point<int> (690, 384));

    Press (VXDTopPanel::mixerKey);
    EXPECT_TRUE (panel->GetMixer().isVisible());
    EXPECT_EQ (ShownPages(), 1);
    EXPECT_FALSE (panel->GetKey (VXDTopPanel::studioKey).getToggleState()) << "the page keys are one radio group";
    EXPECT_FALSE (panel->GetKey (VXDTopPanel::lowerHalfKey).isVisible()) << "the layout keys belong to the studio";
    Press (VXDTopPanel::libraryKey);
    EXPECT_TRUE (panel->GetLibrary().isVisible());
    EXPECT_EQ (ShownPages(), 1);
    // One message per page shown since the start: 0 for the studio, 1 for the mixer, and 1 again
    // for the library although the value did not change.
    EXPECT_EQ (FrameMessages(), (std::vector<std::vector<int>> { { 0 }, { 1 }, { 1 } }));

    // The screen's frame follows the message: its alternate picture behind the other pages.
    juce::Label child;
    VXDScreenComponent frame (&gui, &child, RegistryImageId::upperScreenFrame, (int) RegistryImageId::upperScreenFrameAlternate,
                              { 70, 50, 760, 420 }, { 0, 0, 900, 498 });
    // The last message holds 1, and its negation is false, so the main picture is not forced; the
    // studio's 0 would force it.
    frame.SetForceMainImage (! FrameMessages().back()[0]);
    EXPECT_FALSE (frame.IsMainImageForced());
}

TEST_F (TopPanel, OpeningAnInstrumentFromTheMixerShowsTheStudiosEditLayoutForIt)
{
    panel->ShowMixer();
    // Stored without an echo, so the panel hears nothing yet. The upper half's key can light only
    // because the message below makes the panel look the value up.
    gui.values[ParameterIds::shownInstrumentHalf] = 1.0f;
    Dispatch (T::openInstrumentEdit, { 11 });
    EXPECT_TRUE (panel->GetStudio().isVisible());
    EXPECT_EQ (ShownPages(), 1);
    EXPECT_EQ (panel->GetStudio().GetLayoutMode(), 2);
    EXPECT_TRUE (panel->GetStudio().GetStrip (11).GetSelectButton().getToggleState());
    EXPECT_EQ (LayoutKeys(), (std::array<bool, 3> { false, true, false }));

    // With this flag set the same message gives layout 4 instead of 2, and the key for all
    // instruments wins over the half that is still stored as 1.
    gui.values[ParameterIds::studioAllInstruments] = 1.0f;
    Dispatch (T::openInstrumentEdit, { 3 });
    EXPECT_EQ (panel->GetStudio().GetLayoutMode(), 4);
    EXPECT_EQ (LayoutKeys(), (std::array<bool, 3> { false, false, true }));

    Dispatch (T::openLibrary, {});
    EXPECT_TRUE (panel->GetLibrary().isVisible());
    Dispatch (T::openMixer, {});
    EXPECT_TRUE (panel->GetMixer().isVisible());
}

// The layout numbers used throughout: 0 shows no strips, 1 one half, 3 all sixteen; 2 and 4 are
// the edit layouts of one half and of all sixteen.
TEST_F (TopPanel, TheLayoutKeysChooseTheStudiosHalvesAndASecondClickClosesToTheBackground)
{
    Press (VXDTopPanel::upperHalfKey);
    EXPECT_EQ (panel->GetStudio().GetLayoutMode(), 1);
    EXPECT_TRUE (panel->GetStudio().IsUpperHalf());
    EXPECT_EQ (gui.values[ParameterIds::shownInstrumentHalf], 1.0f);
    EXPECT_EQ (gui.values[ParameterIds::studioAllInstruments], 0.0f);
    EXPECT_TRUE (panel->GetStudio().GetStrip (12).isVisible());
    EXPECT_FALSE (panel->GetStudio().GetStrip (2).isVisible());

    Press (VXDTopPanel::allInstrumentsKey);
    EXPECT_EQ (panel->GetStudio().GetLayoutMode(), 3);
    EXPECT_EQ (LayoutKeys(), (std::array<bool, 3> { false, false, true }));
    EXPECT_EQ (gui.values[ParameterIds::studioAllInstruments], 1.0f);
    // Turning the lit key off does not go back to the half shown before it: the studio ends in
    // layout 0 with no key lit and no strip visible.
    Press (VXDTopPanel::allInstrumentsKey, false);
    EXPECT_EQ (panel->GetStudio().GetLayoutMode(), 0);
    EXPECT_EQ (LayoutKeys(), (std::array<bool, 3> { false, false, false }));
    for (int d = 0; d < 16; ++d)
        EXPECT_FALSE (panel->GetStudio().GetStrip (d).isVisible()) << d;

    panel->ShowStudioEditLayout();
    EXPECT_EQ (panel->GetStudio().GetLayoutMode(), 2);
}

TEST_F (TopPanel, ADrumChosenAmongAllSixteenKeepsThemShownWhenTheEditorOpensTheEditLayout)
{
    Press (VXDTopPanel::allInstrumentsKey);
    panel->GetStudio().InstrumentSelected (9, true);
    // What the editor does with the message the strip's selection sends.
    panel->ShowStudioEditLayout();
    // Both calls must keep the choice of all sixteen: the layout goes from 3 to 4, not to 2, and
    // the stored flag stays 1.
    Dispatch (T::openInstrumentEdit, { 9 });
    EXPECT_EQ (panel->GetStudio().GetLayoutMode(), 4);
    EXPECT_EQ (gui.values[ParameterIds::studioAllInstruments], 1.0f);
    EXPECT_EQ (LayoutKeys(), (std::array<bool, 3> { false, false, true }));

    // From another page the edit layout opens on the instrument's half.
    panel->ShowMixer();
    // Coming from the mixer, the earlier choice of all sixteen no longer counts: the flag drops to
    // 0 and the layout is 2.
    panel->ShowStudioEditLayout();
    EXPECT_EQ (panel->GetStudio().GetLayoutMode(), 2);
    EXPECT_EQ (gui.values[ParameterIds::studioAllInstruments], 0.0f);
}

TEST_F (TopPanel, TheControllersHalfChangeSwapsTheStripsUnlessAllAreShownOrTheStudioIsClosed)
{
    Press (VXDTopPanel::lowerHalfKey);
    gui.Echo (ParameterIds::shownInstrumentHalf, 1.0f);
    EXPECT_TRUE (panel->GetStudio().IsUpperHalf());
    EXPECT_EQ (LayoutKeys(), (std::array<bool, 3> { false, true, false }));
    EXPECT_TRUE (panel->GetStudio().GetStrip (9).isVisible());

    Press (VXDTopPanel::allInstrumentsKey);
    gui.Echo (ParameterIds::shownInstrumentHalf, 0.0f);
    EXPECT_EQ (LayoutKeys(), (std::array<bool, 3> { false, false, true })) << "ignored while all sixteen show";

    panel->ShowStudio();
    // The flag is cleared by hand so that the next echo is tested against layout 0 alone; left at
    // 1, the rule for all sixteen could hide the result.
    gui.values[ParameterIds::studioAllInstruments] = 0.0f;
    gui.Echo (ParameterIds::shownInstrumentHalf, 1.0f);
    EXPECT_EQ (LayoutKeys(), (std::array<bool, 3> { false, false, false })) << "ignored in layout 0";

    // Unlike the half, this parameter acts in layout 0 as well and brings up all sixteen strips.
    gui.Echo (ParameterIds::studioAllInstruments, 1.0f);
    EXPECT_TRUE (panel->GetStudio().IsAllInstruments());
    EXPECT_EQ (LayoutKeys(), (std::array<bool, 3> { false, false, true }));
}

TEST_F (TopPanel, ASkinChangeRepaintsTheKeysWithTheNewSkinsPictures)
{
    // A juce::Image shares its pixel data and compares by that data's identity, not by colour. The
    // copy keeps the old picture alive, and the last check shows that the key uses the registry's
    // own image.
    const juce::Image before = panel->GetKey (VXDTopPanel::studioKey).GetPictures().pictures[0];
    gui.values[ParameterIds::skin] = 2.0f;
    gui.Echo (ParameterIds::skin, 2.0f);
    const juce::Image after = panel->GetKey (VXDTopPanel::studioKey).GetPictures().pictures[0];
    ASSERT_TRUE (after.isValid());
    EXPECT_FALSE (before == after);
    EXPECT_TRUE (after == ImageRegistry::GetImage (ImageKey::Of (76, 2, 0)));
}

TEST_F (TopPanel, RandomKeysMessagesAndEchoesLeaveExactlyOnePageShown)
{
    // The fixed seed repeats the same 2000 steps on each run, so the step number printed on
    // failure leads back to the same state.
    juce::Random random (3826);
    static constexpr int types[] = { T::openInstrumentEdit, T::openLibrary, T::openMixer };
    static constexpr int ids[] = { ParameterIds::shownInstrumentHalf, ParameterIds::studioAllInstruments, ParameterIds::selectedDrum,
                                   ParameterIds::skin };
    for (int step = 0; step < 2000; ++step)
    {
        switch (random.nextInt (5))
        {
            case 0: Press ((VXDTopPanel::Key) random.nextInt (VXDTopPanel::keyCount), random.nextBool()); break;
            // The int runs from -2 to 17, so instrument numbers on both sides of 0 to 15 occur,
            // and the two page messages, sent without ints elsewhere, carry one too.
            case 1: Dispatch (types[random.nextInt (3)], { random.nextInt (20) - 2 }); break;
            case 2:
            {
                const int id = ids[random.nextInt (4)];
                // Skins run from 0 to 3, the other parameters take 0 or 1. The value is stored
                // before it is echoed, so the map and the echo agree.
                const float value = id == ParameterIds::skin ? (float) random.nextInt (4) : (float) random.nextInt (2);
                gui.values[id] = value;
                gui.Echo (id, value);
                break;
            }
            case 3:
                switch (random.nextInt (4))
                {
                    case 0: panel->ShowStudio(); break;
                    case 1: panel->ShowMixer(); break;
                    case 2: panel->ShowLibrary(); break;
                    default: panel->ShowStudioEditLayout(); break;
                }
                break;
            // Drawing the panel now and then runs its painting in whatever state the random steps
            // have reached.
            default: panel->createComponentSnapshot ({ 0, 0, 760, 420 }, false); break;
        }
        ASSERT_EQ (ShownPages(), 1) << step;
        const auto keys = LayoutKeys();
        // No lit key is allowed, as in layout 0 or on another page; two at once never are.
        ASSERT_LE ((int) keys[0] + (int) keys[1] + (int) keys[2], 1) << step;
    }
}
} // namespace
