// The controller panel frame: the model's panel with its sections where the
// layout puts them, the About badge and box, the help button and overlay, and
// the full-size panel's silhouette.

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/panel/PanelFrameLayout.h"
#include "VXD/gui/panel/PanelSectionLayout.h"
#include "VXD/gui/panel/SwingMenu.h"
#include "VXD/gui/panel/WheelModeButtonRules.h"
#include "VXD/gui/panel/VXDInstrumentEditSection.h"
#include "VXD/gui/panel/VXDInstrumentSelectSection.h"
#include "VXD/gui/panel/VXDInstrumentSelector.h"
#include "VXD/gui/panel/VXDLcdScreenComponent.h"
#include "VXD/gui/panel/VXDPatternRecallSection.h"
#include "VXD/gui/panel/VXDVexelMainPanel.h"
#include "VXD/gui/panel/VXDVexelMiniMainPanel.h"
#include "VXD/gui/shell/ContentServices.h"
#include "VXD/parameters/ParameterId.h"

#include "tests/support/PaintAllocations.h"
#include "tests/support/PanelSectionsBench.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace NORVELL_VEXEL;
namespace P = ParameterIds;
using Layout = PanelSectionLayout;

namespace
{
// Runs each test once per controller model, with 0 for the full-size panel and 1 for the small
// one. The toolkit is declared before the gui, so JUCE is up before the gui is built and goes down
// after it. A panel made inside a test is local to it and therefore dies before both.
class MainPanelTest : public ::testing::TestWithParam<int>
{
protected:
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::PanelBenchGui gui;

    // The model reaches the factory only through the gui's stored value, so it has to be set
    // before the call. The services object ends with this function while the panel lives on; the
    // gui it points to belongs to the fixture and outlasts the panel.
    std::unique_ptr<VXDMainPanel> Make (int model)
    {
        gui.values[P::controllerModel] = (float) model;
        ContentServices services;
        services.gui = &gui;
        return CreateControllerMainPanel (services);
    }
    int Model() const { return GetParam(); }
};
} // namespace

TEST_P (MainPanelTest, EachModelGetsItsOwnPanelWithTheSectionsWhereTheLayoutPutsThem)
{
    auto panel = Make (Model());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getLocalBounds(), Layout::PanelSize (Model()));
    if (Model() == 0)
    {
        EXPECT_NE (dynamic_cast<VXDVexelMainPanel*> (panel.get()), nullptr);
    }
    else
    {
        EXPECT_NE (dynamic_cast<VXDVexelMiniMainPanel*> (panel.get()), nullptr);
    }

    // One row for each child that both models have; the name is there only to tell the rows apart
    // in a failure message.
    struct Placed
    {
        const char* name;
        juce::Component* child;
        Layout::Section section;
    };
    const Placed placed[] = {
        { "instrument select", panel->GetInstrumentSelectSection(), Layout::instrumentSelect },
        { "pattern recall", panel->GetPatternRecallSection(), Layout::patternRecall },
        { "screen", panel->GetScreen(), Layout::screen },
        { "jog wheel", panel->GetJogWheel(), Layout::jogWheel },
    };
    for (const Placed& p : placed)
    {
        ASSERT_NE (p.child, nullptr) << p.name;
        EXPECT_EQ (p.child->getParentComponent(), panel.get()) << p.name;
        EXPECT_TRUE (p.child->isVisible()) << p.name;
        const juce::Rectangle<int> want = Layout::Bounds (Model(), p.section);
        // A zero width in the layout table means it fixes only the corner of that section, so the
        // size is left out of the comparison.
        if (want.getWidth() == 0)
        {
            EXPECT_EQ (p.child->getPosition(), want.getPosition()) << p.name;
        }
        else
        {
            EXPECT_EQ (p.child->getBounds(), want) << p.name;
        }
    }
    // Only the full-size class has an edit section, so the cast both picks the branch and gives
    // access to it.
    if (auto* full = dynamic_cast<VXDVexelMainPanel*> (panel.get()))
    {
        ASSERT_NE (full->GetInstrumentEditSection(), nullptr);
        EXPECT_EQ (full->GetInstrumentEditSection()->getBounds(), Layout::Bounds (0, Layout::instrumentEdit));
    }
    else
    {
        // The small unit's pads span its body: their section lies over the others.
        EXPECT_EQ (panel->getIndexOfChildComponent (panel->GetInstrumentSelectSection()), panel->getNumChildComponents() - 1);
    }
    // The flag says whether the help overlay is showing. A new panel starts without it, so the
    // badge is expected at its plain place.
    EXPECT_EQ (panel->GetAboutButton().getBounds(), PanelFrameLayout::AboutButton (Model(), false));
    EXPECT_EQ (panel->GetInfoButton().getBounds(), PanelFrameLayout::InfoButton (Model()));
    EXPECT_EQ (panel->GetShuffleEncoder().getPosition(), PanelFrameLayout::ShuffleEncoder (Model()));
    EXPECT_EQ (panel->GetMainVolumeEncoder().getPosition(), PanelFrameLayout::MainVolumeEncoder (Model()));
    EXPECT_FALSE (panel->GetAboutPanel().isVisible());
}

TEST_P (MainPanelTest, TheAboutBadgeTogglesTheBoxAndTheMessageAlwaysShowsIt)
{
    auto panel = Make (Model());
    ASSERT_NE (panel, nullptr);
    // triggerClick only posts the click, so the message loop has to run for a moment before the
    // result can be seen. The same pair of lines follows each click made this way.
    panel->GetAboutButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (panel->GetAboutPanel().isVisible());
    // JUCE draws children in index order, so the last index is the frontmost one.
    EXPECT_EQ (panel->getIndexOfChildComponent (&panel->GetAboutPanel()), panel->getNumChildComponents() - 1) << "in front";
    panel->GetAboutButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_FALSE (panel->GetAboutPanel().isVisible());
    // The message is sent twice because a handler that toggled would pass the first round and hide
    // the box on the second.
    for (int i = 0; i < 2; ++i)
    {
        gui.messenger.DispatchGuiMessage (NJGuiMessageType::aboutPanel, std::make_unique<NJGuiMessage> (0u, 0u));
        EXPECT_TRUE (panel->GetAboutPanel().isVisible()) << i;
    }
    // Only the centres are compared, so the box may change its size without breaking this test.
    EXPECT_EQ (panel->GetAboutPanel().getBounds().getCentre(), panel->getLocalBounds().getCentre());
}

TEST_P (MainPanelTest, TheHelpButtonFlipsTheOverlayAndTheOverlaySwapsThePictureAndMovesTheBadge)
{
    auto panel = Make (Model());
    ASSERT_NE (panel, nullptr);
    // A snapshot takes in the children as well as the panel's own painting, and it must be taken
    // before the click to serve as the plain reference.
    const juce::Image plain = panel->createComponentSnapshot (panel->getLocalBounds());
    panel->GetInfoButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_FALSE (gui.writes.empty());
    // A write is recorded as a pair of parameter id and value, and the last one must be the
    // overlay being switched on.
    EXPECT_EQ (gui.writes.back(), std::make_pair (P::panelHelp, 1.0f));
    EXPECT_TRUE (panel->GetInfoButton().getToggleState());
    // The badge has a second place while the overlay is up, which is why the layout function takes
    // a flag next to the model.
    EXPECT_EQ (panel->GetAboutButton().getBounds(), PanelFrameLayout::AboutButton (Model(), true));
    const juce::Image help = panel->createComponentSnapshot (panel->getLocalBounds());
    // Somewhere the captioned picture differs from the plain one.
    const juce::Image plainPicture = PanelPictures::Get (&gui, 1), helpPicture = PanelPictures::Get (&gui, 2);
    ASSERT_TRUE (plainPicture.isValid() && helpPicture.isValid());
    bool differs = false;
    // Every third pixel in each direction is compared, and both loops stop at the first
    // difference.
    for (int y = 0; y < plain.getHeight() && ! differs; y += 3)
        for (int x = 0; x < plain.getWidth() && ! differs; x += 3)
            differs = plain.getPixelAt (x, y) != help.getPixelAt (x, y);
    EXPECT_TRUE (differs);

    // The second click must undo all three effects: the written value, the button's light and the
    // badge's place.
    panel->GetInfoButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (gui.writes.back(), std::make_pair (P::panelHelp, 0.0f));
    EXPECT_FALSE (panel->GetInfoButton().getToggleState());
    EXPECT_EQ (panel->GetAboutButton().getBounds(), PanelFrameLayout::AboutButton (Model(), false));
}

TEST_P (MainPanelTest, ThePanelDrawsTheControllerPictureAtItsCornerWithoutAllocating)
{
    auto panel = Make (Model());
    ASSERT_NE (panel, nullptr);
    const juce::Image picture = PanelPictures::Get (&gui, 1);
    ASSERT_TRUE (picture.isValid());
    // The last argument clears the image, so a pixel that still has alpha 0 afterwards was not
    // painted.
    juce::Image alone (juce::Image::ARGB, panel->getWidth(), panel->getHeight(), true);
    {
        juce::Graphics g (alone);
        // Calling paint directly leaves the children out, so nothing that lies over the picture
        // can hide the pixels sampled below.
        panel->paint (g);
    }
    const juce::Point<int> at = Layout::PictureAt();
    // The samples lie near the top left, in the middle and near the top right of the picture, in
    // the picture's own coordinates; adding the corner turns them into panel coordinates.
    for (const auto& [x, y] : { std::pair { 40, 40 }, { picture.getWidth() / 2, picture.getHeight() / 2 }, { picture.getWidth() - 40, 60 } })
    {
        // Only fully opaque pixels can be compared exactly, because a translucent one is blended
        // with what lies under it.
        if (picture.getPixelAt (x, y).getAlpha() == 255)
        {
            EXPECT_EQ (alone.getPixelAt (at.x + x, at.y + y), picture.getPixelAt (x, y)) << x << "," << y;
        }
        // The x cancels out, so each sample looks at column at.x - 1, the one just left of the
        // picture, in its own row.
        EXPECT_EQ (alone.getPixelAt (at.x + x - 1 - x, at.y + y).getAlpha(), 0) << "nothing left of the picture";
    }
    int draws = 0;
    EXPECT_EQ (vexel_test::AllocationsOfPaint (*panel, draws), 0u);
}

// GoogleTest expands the suite when the run starts, so the parameterised tests defined further
// down are run for both models too.
INSTANTIATE_TEST_SUITE_P (BothModels, MainPanelTest, ::testing::Values (0, 1));

TEST (MainPanelFactoryTest, AModelOtherThanTheTwoYieldsNoPanel)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::PanelBenchGui gui;
    ContentServices services;
    services.gui = &gui;
    // The same gui and services serve all three rounds, so the factory has to look at the stored
    // model afresh on each call.
    for (const float model : { 2.0f, -1.0f, 7.0f })
    {
        gui.values[P::controllerModel] = model;
        EXPECT_EQ (CreateControllerMainPanel (services), nullptr) << model;
    }
}

TEST (MainPanelBackdropTest, TheFullSizePanelTurnsToALightSilhouetteAndBack)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::PanelBenchGui gui;
    ContentServices services;
    services.gui = &gui;
    // The full-size class is built directly rather than through the factory, as ToggleLightLook
    // and IsBackdrop are called on that type here.
    VXDVexelMainPanel panel (services);
    const juce::Image picture = PanelPictures::Get (&gui, 1);
    // Each call paints into a fresh cleared image, so no pixel from an earlier look can leak into
    // the next result.
    const auto paintAlone = [&panel] {
        juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
        juce::Graphics g (image);
        panel.paint (g);
        return image;
    };
    const juce::Image before = paintAlone();
    panel.ToggleLightLook();
    EXPECT_TRUE (panel.IsBackdrop());
    const juce::Image silhouette = paintAlone();
    const juce::Point<int> at = Layout::PictureAt();
    const int x = picture.getWidth() / 2, y = picture.getHeight() / 2;
    // The middle of the picture has to be almost opaque, or the light colour expected there would
    // say nothing about the silhouette.
    ASSERT_GT (picture.getPixelAt (x, y).getAlpha(), 250);
    const juce::Colour lit = silhouette.getPixelAt (at.x + x, at.y + y);
    // The limit of 245 leaves a little room below pure white for blending at that pixel.
    EXPECT_GE (lit.getRed(), 245);
    EXPECT_GE (lit.getGreen(), 245);
    EXPECT_GE (lit.getBlue(), 245);
    panel.ToggleLightLook();
    EXPECT_FALSE (panel.IsBackdrop());
    EXPECT_EQ (paintAlone().getPixelAt (at.x + x, at.y + y), before.getPixelAt (at.x + x, at.y + y));
}

namespace
{
/** The items of a menu (and its submenus), by id: text and tick. */
void Items (const juce::PopupMenu& menu, std::map<int, std::pair<juce::String, bool>>& out, std::vector<juce::String>& subMenus)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // An entry that opens a submenu goes into the list of titles and not into the map. Its
        // items land in the same map as those of the parent, so ids have to be unique over the
        // whole menu: a repeated one would replace the earlier entry.
        if (item.subMenu != nullptr)
        {
            subMenus.push_back (item.text);
            Items (*item.subMenu, out, subMenus);
        }
        else
        {
            out[item.itemID] = { item.text, item.isTicked };
        }
    }
}
} // namespace

TEST (SwingMenuTest, TheMenuTicksTheStoredRangeAndEmphasisAndEachItemWritesItsValue)
{
    // Range r ticks item r + 1 after its fraction is dropped: 1.7 becomes 1 and ticks item 2. A
    // range of 5 matches none of the three items, which the table writes as 0. An emphasis of 0.4
    // still counts as off.
    const struct
    {
        float range, emphasis;
        int tickedRange;
        bool emphasisTicked;
    } menus[] = { { 0.0f, 0.0f, 1, false }, { 2.0f, 1.0f, 3, true }, { 1.7f, 0.4f, 2, false }, { 5.0f, 1.0f, 0, true } };
    for (const auto& m : menus)
    {
        std::map<int, std::pair<juce::String, bool>> items;
        std::vector<juce::String> subMenus;
        Items (SwingMenu::Build (m.range, m.emphasis), items, subMenus);
        EXPECT_EQ (subMenus, std::vector<juce::String> { "Swing range" });
        // Three ranges and the emphasis make four; the title of the submenu is not counted.
        ASSERT_EQ (items.size(), 4u);
        const char* texts[] = { " 1/8", " 1/16", " 1/32" };
        for (int item = 1; item <= 3; ++item)
        {
            EXPECT_EQ (items[item].first, texts[item - 1]);
            EXPECT_EQ (items[item].second, item == m.tickedRange) << m.range << " item " << item;
        }
        EXPECT_EQ (items[4].first, "Velocity Emphasis");
        EXPECT_EQ (items[4].second, m.emphasisTicked) << m.emphasis;
    }

    // Items 1 to 3 write their id less one, so item 3 writes range 2. Item 4 writes the opposite
    // of the emphasis passed in. Id 0 is what JUCE returns for a dismissed menu and 5 belongs to
    // no item, so neither gives a write.
    const struct
    {
        int item;
        float emphasis;
        std::optional<std::pair<int, float>> write;
    } choices[] = { { 1, 0.0f, std::pair { P::swingRange, 0.0f } },        { 3, 0.0f, std::pair { P::swingRange, 2.0f } },
                    { 4, 0.0f, std::pair { P::velocityEmphasis, 1.0f } }, { 4, 1.0f, std::pair { P::velocityEmphasis, 0.0f } },
                    { 0, 0.0f, std::nullopt },                             { 5, 1.0f, std::nullopt } };
    for (const auto& c : choices)
        EXPECT_EQ (SwingMenu::WriteFor (c.item, c.emphasis), c.write) << c.item;
}

TEST_P (MainPanelTest, TheSwingMenusChoiceIsWrittenThroughTheEditor)
{
    auto panel = Make (Model());
    ASSERT_NE (panel, nullptr);
    gui.writes.clear(); // the main section's tempo, written as it is built
    gui.values[P::swingRange] = 2.0f;
    gui.values[P::velocityEmphasis] = 1.0f;
    // With the emphasis stored as 1, item 4 must write 0. The dismissed menu adds nothing, so
    // exactly two writes remain, and their order is compared as well.
    panel->SwingMenuChosen (1);
    panel->SwingMenuChosen (4);
    panel->SwingMenuChosen (0);
    const std::vector<std::pair<int, float>> want = { { P::swingRange, 0.0f }, { P::velocityEmphasis, 0.0f } };
    EXPECT_EQ (gui.writes, want);
}

TEST (WheelModeButtonRulesTest, PicturesRingAndShownPictureFollowTheModelAndState)
{
    using R = WheelModeButtonRules;
    EXPECT_EQ (R::PicturesFor (R::project).a, 292);
    EXPECT_EQ (R::PicturesFor (R::kit).b, 290);
    EXPECT_EQ (R::PicturesFor (R::instrument).c, 288);
    // A 122-wide button: its ring runs from 51 to 61 pixels out of its middle.
    const struct
    {
        int x, y;
        bool hit;
    } ring[] = { { 61, 61, false }, { 61, 5, true }, { 61, 0, true }, { 61, 12, false }, { 3, 61, true }, { 118, 61, true }, { 0, 0, false } };
    for (const auto& p : ring)
        EXPECT_EQ (R::InFullSizeRing (p.x, p.y, 122), p.hit) << p.x << "," << p.y;
    // The same alpha of 127 passes or fails by the second argument alone, so the threshold is not
    // one fixed number.
    EXPECT_TRUE (R::OpaqueEnough (127, false));
    EXPECT_FALSE (R::OpaqueEnough (127, true));
    using S = R::Shown;
    // With the first argument false, each of the other three, set alone, picks its own result: b,
    // a or none. With it true, the second and fourth together give c, the second alone gives b,
    // and none of them gives a.
    EXPECT_EQ (R::ShownPicture (false, true, false, false), S::b);
    EXPECT_EQ (R::ShownPicture (false, false, true, false), S::a);
    EXPECT_EQ (R::ShownPicture (false, false, false, true), S::none);
    EXPECT_EQ (R::ShownPicture (true, true, false, true), S::c);
    EXPECT_EQ (R::ShownPicture (true, true, false, false), S::b);
    EXPECT_EQ (R::ShownPicture (true, false, false, false), S::a);
}

TEST_P (MainPanelTest, TheWheelModeButtonsWriteTheModeAndFollowIt)
{
    auto panel = Make (Model());
    ASSERT_NE (panel, nullptr);
    using R = WheelModeButtonRules;
    auto* instrument = panel->GetWheelModeButton (R::instrument);
    auto* kit = panel->GetWheelModeButton (R::kit);
    auto* project = panel->GetWheelModeButton (R::project);
    // The project button is left out of this check because it is null on the full-size panel; the
    // lines below touch it only in the small model's branch.
    ASSERT_TRUE (instrument != nullptr && kit != nullptr);
    EXPECT_EQ (project != nullptr, Model() == 1) << "only the small controller picks projects with its wheel";
    EXPECT_TRUE (instrument->getToggleState());
    EXPECT_EQ (kit->getPosition(), PanelFrameLayout::WheelModeButton (Model(), R::kit));

    kit->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_FALSE (gui.writes.empty());
    // The mode values run 0 for project, 1 for kit and 2 for instrument, and exactly the matching
    // button is to be lit.
    EXPECT_EQ (gui.writes.back(), std::make_pair (P::jogWheelMode, 1.0f));
    EXPECT_TRUE (kit->getToggleState());
    EXPECT_FALSE (instrument->getToggleState());

    // From here the mode arrives from outside instead of from a click, and the lights must follow
    // it just the same.
    gui.Echo (P::jogWheelMode, 2.0f);
    EXPECT_TRUE (instrument->getToggleState());
    EXPECT_FALSE (kit->getToggleState());
    gui.Echo (P::jogWheelMode, 0.0f);
    if (Model() == 0)
    {
        EXPECT_TRUE (instrument->getToggleState()) << "the full-size panel has no project mode and keeps its light";
    }
    else
    {
        EXPECT_TRUE (project->getToggleState());
        // The value 3 names no mode, so no button may stay lit, not even the project button that
        // was on just before.
        gui.Echo (P::jogWheelMode, 3.0f);
        EXPECT_FALSE (project->getToggleState() || kit->getToggleState() || instrument->getToggleState()) << "all off";
    }
}
