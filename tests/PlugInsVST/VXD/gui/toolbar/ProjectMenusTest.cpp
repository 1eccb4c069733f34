/*
 * Checks the toolbar's Load and Save menus from the ids of their items to the effect of a choice.
 * A recording dialog service takes the place of the real popup: it flattens each menu into a list
 * of paths, then returns the next scripted answer, which the toolbar handles like a user's click.
 * Answers therefore have to be queued before a menu is shown. The effects are read from the load
 * message sent to the editor, the criteria in the processor's filter manager, and the panel the
 * toolbar opened.
 */
#include "tests/PlugInsVST/VXD/gui/shell/EditorTestSupport.h"
#include "tests/support/ScriptedDialogService.h"

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithFilterManager.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/toolbar/ProjectMenuItems.h"
#include "VXD/gui/toolbar/VXDSaveAsPanel.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/VXDPresetFilterManager.h"

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
namespace P = ParameterIds;

/** Answers the menus from its script and keeps what each offered. */
class MenuRecorder : public ScriptedDialogService
{
public:
    // The path joins the submenu captions and the item's own with slashes, as in "Factory
    // Project/Analog Heat".
    struct Entry
    {
        juce::String path;
        int id;
        bool enabled, ticked;
    };

    // Each menu gets a list of its own, filled before the base class answers, so the record shows
    // the items as they were when offered.
    int ShowPopupMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options& options) override
    {
        menus.emplace_back();
        Collect (menu, {});
        return ScriptedDialogService::ShowPopupMenu (menu, options);
    }

    // Walks the menu depth first. A submenu adds its caption to the path of what it holds and gets
    // no entry itself, so Find cannot return one.
    void Collect (const juce::PopupMenu& menu, const juce::String& path)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const juce::PopupMenu::Item& item = it.getItem();
            if (item.subMenu != nullptr)
                Collect (*item.subMenu, path + item.text + "/");
            else
                menus.back().push_back ({ path + item.text, item.itemID, item.isEnabled, item.isTicked });
        }
    }

    // Looks in the latest menu only and needs at least one to have been shown, since back() on an
    // empty vector is undefined. Gives null for an unknown path.
    const Entry* Find (const juce::String& path) const
    {
        for (const Entry& e : menus.back())
            if (e.path == path)
                return &e;
        return nullptr;
    }

    std::vector<std::vector<Entry>> menus;
};

// Copies the ints during the call and keeps no pointer to the message. An absent int is noted as
// -1, and withManager tells about the last message only.
class LoadListener : public NJGuiMessageListener
{
public:
    void guiMessageReceived (int, NJGuiMessage* message) override
    {
        heard.push_back ({ message->GetIntOr (0, -1), message->GetIntOr (1, -1), message->GetIntOr (2, -1) });
        withManager = dynamic_cast<NJGuiMessageWithFilterManager*> (message) != nullptr;
    }
    std::vector<std::vector<int>> heard;
    bool withManager = false;
};

class ProjectMenusTest : public EditorTest
{
protected:
    void SetUp() override
    {
        processor = OpenProcessor();
        ASSERT_NE (processor, nullptr);
        // Set before the editor opens, so the editor finds controller detection off from its
        // start.
        processor->GetUIEventManager()->SetParameter (P::controllerDetection, 0.0f, false, true, false, false, false, true, true);
        editor = OpenEditor (*processor);
        ASSERT_NE (editor, nullptr);
    }
    void TearDown() override
    {
        // The editor was opened on the processor, so it has to go first.
        editor.reset();
        processor.reset();
    }

    MenuRecorder menus;
    // Declared after the recorder it refers to, so it is destroyed earlier and the service is
    // withdrawn while the recorder still exists. Both exist before SetUp opens the editor.
    platform::ScopedDialogService dialogScope { menus };
    std::unique_ptr<VXDAudioProcessor> processor;
    std::unique_ptr<VXDEditorComponent> editor;
};
} // namespace

TEST (ProjectMenuItemsTest, IdsNameTheirBankAndIndexAndTheDefaultProjectIsNotAFactoryItem)
{
    using M = ProjectMenuItems;
    // Starts at -1, which no bank index uses, so the 4 expected below must have been written by
    // Decode.
    int index = -1;
    EXPECT_EQ (M::Decode (M::FactoryId (4), index), M::Choice::factory);
    EXPECT_EQ (index, 4);
    EXPECT_EQ (M::Decode (M::UserId (4), index), M::Choice::user);
    EXPECT_EQ (index, 4);
    EXPECT_EQ (M::Decode (M::UserId (0), index), M::Choice::user);
    EXPECT_EQ (M::Decode (M::newProject, index), M::Choice::newProject);
    // JUCE returns 0 from a menu closed without a choice, so no item may own that number.
    EXPECT_EQ (M::Decode (0, index), M::Choice::none);
    // Factory ids start one above the smallest int and user ids at -268435456, which keeps both
    // ranges negative and clear of 0.
    EXPECT_EQ (M::FactoryId (0), -2147483647);
    EXPECT_EQ (M::UserId (0), -(1 << 28));

    const juce::StringArray names { "Default", "Analog Heat", "Neon Circuit *" };
    // The flags mark "Default" as the one to leave out. The id keeps the position in the full name
    // list, not in the menu: the first item shown is "Analog Heat" with index 1.
    const auto factory = M::FactoryItems (names, { true, false, false }, "Analog Heat");
    ASSERT_EQ (factory.size(), 2u);
    EXPECT_EQ (factory[0].text, "Analog Heat");
    EXPECT_EQ (factory[0].id, M::FactoryId (1));
    EXPECT_TRUE (factory[0].ticked);
    EXPECT_FALSE (factory[1].ticked);
    // The user list leaves nothing out, so entry 2 is "Neon Circuit *", and the tick needs an
    // exact match with the current name.
    EXPECT_FALSE (M::UserItems (names, "Neon Circuit")[2].ticked) << "a modified project's listed name carries a star";
    // The first argument is the sound designer mode, the second whether the project is a user's;
    // either is enough to allow saving.
    EXPECT_TRUE (M::IsSaveEnabled (0.0f, true));
    EXPECT_FALSE (M::IsSaveEnabled (0.0f, false));
    EXPECT_TRUE (M::IsSaveEnabled (1.0f, false));
}

TEST_F (ProjectMenusTest, TheLoadMenuListsTheFactoryProjectsAndAChoiceAsksTheEditorToLoadIt)
{
    LoadListener loads;
    // Declared after the listener, so the registration ends before the listener does.
    NJListenerRegistration registration = NJListenerRegistration::GuiMessage (editor.get(), NJGuiMessageType::loadPreset, &loads);
    VXDToolbar& toolbar = *editor->GetToolbar();
    menus.menuAnswers = { ProjectMenuItems::FactoryId (1) };
    toolbar.ShowLoadMenu();
    ASSERT_EQ (menus.menus.size(), 1u);
    EXPECT_NE (menus.Find ("Factory Project/Analog Heat"), nullptr);
    EXPECT_NE (menus.Find ("Factory Project/Neon Circuit"), nullptr);
    ASSERT_NE (menus.Find ("New Project"), nullptr);
    EXPECT_EQ (menus.Find ("New Project")->id, ProjectMenuItems::newProject);
    // The load request may arrive later than the menu call returns, so messages are pumped until
    // the listener has heard it.
    EXPECT_TRUE (PumpUntil ([&] { return ! loads.heard.empty(); }));
    ASSERT_EQ (loads.heard.size(), 1u);
    EXPECT_EQ (loads.heard[0], (std::vector<int> { 1, 1, 0 }));
    EXPECT_TRUE (loads.withManager);
    // The results are the factory projects again, as the index names one of them.
    VXDPresetFilterManager& manager = *processor->GetFilterManager (0);
    EXPECT_TRUE (manager.HasCriterion (ProjectMenuItems::bankKey, ProjectMenuItems::factoryValue));
    EXPECT_FALSE (manager.HasCriterion (ProjectMenuItems::bankKey, ProjectMenuItems::userValue));

    // The factory criterion checked above is still set here, so its absence afterwards is the work
    // of the dismissal.
    menus.menuAnswers = { ProjectMenuItems::dismissed };
    toolbar.ShowLoadMenu();
    EXPECT_FALSE (manager.HasCriterion (ProjectMenuItems::bankKey, ProjectMenuItems::factoryValue)) << "a dismissal clears the criteria";
}

TEST_F (ProjectMenusTest, NewProjectAndSaveAsOpenOnePanelAndSaveIsOnlyForUserProjects)
{
    VXDToolbar& toolbar = *editor->GetToolbar();
    menus.menuAnswers = { ProjectMenuItems::newProject };
    toolbar.ShowLoadMenu();
    auto* panel = dynamic_cast<VXDSaveAsPanel*> (toolbar.GetSaveAsPanel());
    ASSERT_NE (panel, nullptr);
    // The panel is a child of the editor, not of the toolbar, so its bounds count from the
    // editor's corner and may reach below the toolbar.
    EXPECT_EQ (panel->getParentComponent(), editor.get());
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (20, 25, 180, 140));
    EXPECT_TRUE (panel->IsCreatingNew());
    EXPECT_EQ (panel->GetTitle(), "Create New Project");
    EXPECT_TRUE (panel->GetNameField().getText().isNotEmpty());

    NorvellPreset* current = processor->GetFilterManager (0)->GetCurrentPreset();
    ASSERT_NE (current, nullptr);
    menus.menuAnswers = { ProjectMenuItems::saveAsItem };
    toolbar.ShowSaveMenu();
    const MenuRecorder::Entry* save = menus.Find ("Save");
    ASSERT_NE (save, nullptr);
    // Compared with the loaded project's own kind, so the test holds whichever project the
    // processor starts with.
    EXPECT_EQ (save->enabled, current->IsUser());
    EXPECT_TRUE (menus.Find ("Save as")->enabled);
    auto* second = dynamic_cast<VXDSaveAsPanel*> (toolbar.GetSaveAsPanel());
    ASSERT_NE (second, nullptr);
    // The old pointer is only compared here and must not be followed, because the toolbar has let
    // go of the first panel.
    EXPECT_NE (second, panel) << "the second panel replaces the first";
    EXPECT_FALSE (second->IsCreatingNew());
    EXPECT_EQ (second->GetTitle(), "Project: " + current->GetName());

    // The project stays the same; the mode alone has to enable "Save" when the menu is built
    // again.
    processor->GetUIEventManager()->SetParameter (P::soundDesignerMode, 1.0f, false, true, false, false, false, true, true);
    menus.menuAnswers = { ProjectMenuItems::dismissed };
    toolbar.ShowSaveMenu();
    EXPECT_TRUE (menus.Find ("Save")->enabled) << "sound-designer mode saves any project";
}
