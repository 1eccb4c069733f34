/*
 * Runs the library screen: a lower half that browses the library, and an upper half for the
 * project in use, whose place a cover flow can take. Manager events, parameter changes and GUI
 * messages come in through the handlers, which move list selections or lead to SetKitPreset and
 * RefreshCurrentProject; these fill the labels, combos, icons and lists. Rows of the project list
 * index `projects`, so FillProjectList replaces both together. The current and the library project
 * are held as raw pointers beside their ids, and each pair has to change together.
 */
#include "VXDLibraryAllView.h"

#include "actions/LibraryLoadPlanner.h"

#include "LibraryComboItems.h"
#include "LibraryCoverFlowView.h"
#include "LibraryCoverPicture.h"
#include "LibraryKitText.h"
#include "LibraryListRules.h"
#include "LibraryScreenLayout.h"
#include "LibraryScreenPictures.h"
#include "VXDDeletePanel.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithMultipleString.h"
#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/shell/VXDLookAndFeel.h"
#include "VXD/gui/toolbar/VXDSaveAsPanel.h"
#include "VXD/gui/widgets/TextEditorFactory.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetAttributes.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDPresetManager.h"

#include <bit>

namespace NORVELL_VEXEL
{
namespace
{
using vexel_resources::LibraryButton;
using vexel_resources::LibraryRowStyle;
using vexel_resources::LoosePicture;
using State = SwitchButtonPictures::State;

const juce::Colour highlight (122, 172, 222);
const juce::Colour paleBlue (191, 223, 255);
const juce::Colour orange (255, 153, 0);
// One group for each set of drum keys: a key that goes on turns off the others of its own set and
// leaves the other half's choice alone.
constexpr int libraryRadioGroup = 1;
constexpr int currentRadioGroup = 2;
constexpr float kitHitThreshold = LibraryScreenPictures::kitHitThreshold;

juce::Font MainFont (float height)
{
    // Without a look and feel instance the labels get JUCE's default font at the same height.
    VXDLookAndFeel* lookAndFeel = VXDLookAndFeel::GetInstance();
    return (lookAndFeel != nullptr ? lookAndFeel->GetMainFont() : juce::Font()).withHeight (height);
}

void StyleLabel (juce::Label& label, float height, juce::Colour colour, juce::Justification justification)
{
    label.setFont (MainFont (height));
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (justification);
}

} // namespace

VXDLibraryAllView::VXDLibraryAllView (const ContentServices& given)
    : services (given), gui (given.gui), manager (given.currentProject)
{
    JUCE_ASSERT_MESSAGE_THREAD
    setInterceptsMouseClicks (true, true);
    // The children come before the listeners, because the event handlers use the lists and buttons
    // directly. ShowCoverFlow runs last, since it needs both the cover flow and the current
    // project's panel.
    CreateChildren();
    if (manager != nullptr)
        manager->AddListener (this);
    for (int id : { ParameterIds::currentBank, ParameterIds::currentPattern, ParameterIds::exportProgress })
        registrations.push_back (NJListenerRegistration::Parameter (gui, id, this));
    for (int type : { NJGuiMessageType::progress, NJGuiMessageType::librarySelection })
        registrations.push_back (NJListenerRegistration::GuiMessage (gui, type, this));
    ShowCoverFlow (true);
}

VXDLibraryAllView::~VXDLibraryAllView()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (manager != nullptr)
        manager->RemoveListener (this);
    // The manager and the registrations are let go of before the children are touched, so that
    // events stop before the screen is taken apart.
    registrations.clear();
    projectList->removeKeyListener (this);
    for (juce::Button* button : { (juce::Button*) userToggle.get(), (juce::Button*) factoryToggle.get() })
        button->removeListener (this);
    for (auto& button : actionButtons)
        button->removeListener (this);
    for (int n = 0; n < drumCount; ++n)
    {
        libraryDrumButtons[(size_t) n]->removeListener (this);
        currentDrumButtons[(size_t) n]->removeListener (this);
    }
    // Only taken off the child list, not deleted: the component is reached through the cover flow
    // object, which outlasts this line.
    if (coverFlow != nullptr)
        removeChildComponent (&coverFlow->GetComponent());
}

std::unique_ptr<NJSwitchButton> VXDLibraryAllView::MakeButton (int button, juce::Component& parent)
{
    // The caller owns the button; the parent only shows it. The screen listens to it, and
    // buttonClicked recognises it by its slot in actionButtons.
    auto made = std::make_unique<NJSwitchButton> (gui, NJSwitchButton::noParameter, LibraryScreenPictures::Button (button));
    made->addListener (this);
    parent.addAndMakeVisible (*made);
    return made;
}

std::unique_ptr<NJSwitchButton> VXDLibraryAllView::MakePowerToggle (juce::Component& parent, bool visible)
{
    auto made = std::make_unique<NJSwitchButton> (gui, NJSwitchButton::noParameter, LibraryScreenPictures::Power());
    made->setClickingTogglesState (true);
    made->addListener (this);
    // Added hidden first, then shown by the flag, so the two designer marks exist in either mode
    // and the rest of the code can set them without a test.
    parent.addChildComponent (*made);
    made->setVisible (visible);
    return made;
}

void VXDLibraryAllView::CreateChildren()
{
    const bool designer = SoundDesignerMode();
    addChildComponent (currentPanel);
    // The panel takes no clicks itself but its children do, so a click between them goes through
    // to the screen beneath.
    currentPanel.setInterceptsMouseClicks (false, true);
    StyleLabel (author, 12.0f, highlight, juce::Justification::centredLeft);
    author.addListener (this);
    currentPanel.addAndMakeVisible (author);
    StyleLabel (byLabel, 12.0f, highlight, juce::Justification::centredLeft);
    currentPanel.addAndMakeVisible (byLabel);
    // A slot's number is its LibraryButton value, which lets buttonClicked pass the slot straight
    // to ProjectActionClicked. Each slot has to be filled by the end of this method, because the
    // destructor goes through them all without testing for null.
    actionButtons.resize ((size_t) LibraryButton::count);
    actionButtons[(size_t) LibraryButton::changeImage] = MakeButton ((int) LibraryButton::changeImage, currentPanel);
    factoryMark = MakePowerToggle (currentPanel, designer);
    libraryMark = MakePowerToggle (currentPanel, designer);
    for (juce::ComboBox* combo : { &styleCombo, &bankCombo })
    {
        combo->setColour (juce::ComboBox::textColourId, orange);
        combo->addListener (this);
        currentPanel.addAndMakeVisible (*combo);
    }
    for (auto* editor : { &styleEditor, &bankEditor })
    {
        *editor = TextEditorFactory::CreateTextEditor ({});
        (*editor)->setColour (juce::TextEditor::backgroundColourId, juce::Colours::white.withAlpha (0.75f));
        addChildComponent (**editor);
    }

    projectList = std::make_unique<VXDLibraryList> ("Projects", LibraryListRules::projectId, this, LibraryScreenPictures::Rows (LibraryRowStyle::project), true);
    projectList->SetTextIndent (44);
    // The screen hears the list's keys, so keyPressed can jump to a project by its first letter.
    projectList->addKeyListener (this);
    bankList = std::make_unique<VXDLibraryList> ("Kits And Bank", LibraryListRules::bankId, this, LibraryScreenPictures::Rows (LibraryRowStyle::bank), true);
    bankList->SetTextIndent (12);
    patternList = std::make_unique<VXDLibraryList> ("Pattern", LibraryListRules::patternsId, this, LibraryScreenPictures::Rows (LibraryRowStyle::pattern), true);
    patternList->SetTextIndent (12);
    for (VXDLibraryList* list : { projectList.get(), bankList.get(), patternList.get() })
        addAndMakeVisible (*list);
    bankList->SetRows (bankLetters);

    userToggle = MakePowerToggle (*this, true);
    factoryToggle = MakePowerToggle (*this, true);
    // Set without a notification, since buttonClicked would answer one by filling the project list
    // while the screen is still being built. The user toggle is set the same way below, so both
    // kinds of project are listed at the start.
    factoryToggle->setToggleState (true, juce::dontSendNotification);
    StyleLabel (status, 13.0f, highlight, juce::Justification::centred);
    status.setEditable (false);
    status.addListener (this);
    addAndMakeVisible (status);

    bankEditList = std::make_unique<VXDLibraryListDropTarget> ("Kits And Bank", LibraryListRules::bankEditId, this,
                                                               LibraryScreenPictures::Rows (LibraryRowStyle::bank), false);
    bankEditList->SetTextIndent (12);
    bankEditList->SetRows (bankLetters);
    patternEditList = std::make_unique<VXDLibraryListDropTarget> ("Pattern", LibraryListRules::patternsEditId, this,
                                                                  LibraryScreenPictures::Rows (LibraryRowStyle::pattern), false);
    patternEditList->SetTextIndent (12);
    currentPanel.addAndMakeVisible (*bankEditList);
    currentPanel.addAndMakeVisible (*patternEditList);
    StyleLabel (projectName, 14.0f, orange.brighter (0.9f), juce::Justification::centredLeft);
    currentPanel.addAndMakeVisible (projectName);

    for (LibraryButton button : { LibraryButton::save, LibraryButton::saveAs, LibraryButton::exit })
        actionButtons[(size_t) button] = MakeButton ((int) button, currentPanel);
    for (LibraryButton button : { LibraryButton::importToLibrary, LibraryButton::newProject, LibraryButton::deleteProject })
        actionButtons[(size_t) button] = MakeButton ((int) button, *this);
    for (LibraryButton button : { LibraryButton::import, LibraryButton::exportProject })
        actionButtons[(size_t) button] = MakeButton ((int) button, currentPanel);
    userToggle->setToggleState (true, juce::dontSendNotification);

    // The screen also works without a cover flow: each later use tests the pointer, and
    // ShowCoverFlow then keeps the current project's half in view.
    coverFlow = CreateLibraryCoverFlow (*this);
    upperBackground = EmbeddedPictures::Load (LoosePicture::libraryUpperBackground);
    lowerBackground = EmbeddedPictures::Load (LoosePicture::libraryLowerBackground);

    libraryKitIcon = std::make_unique<DrumSetIcon> (gui, 0, juce::String(), 0, this, kitHitThreshold, false);
    LibraryScreenPictures::SetKitPictures (*libraryKitIcon);
    addAndMakeVisible (*libraryKitIcon);
    currentKitIcon = std::make_unique<DrumSetIconDropTarget> (gui, 0, juce::String(), 0, this, false);
    LibraryScreenPictures::SetKitPictures (*currentKitIcon);
    currentPanel.addAndMakeVisible (*currentKitIcon);
    for (int n = 0; n < drumCount; ++n)
    {
        // The drums' icon parameters have consecutive ids, so drum n reads drumIcon + n. Both
        // halves start with these icons; RefreshLibraryKit later gives the library half those of
        // its own project.
        const int icon = (int) Read (ParameterIds::drumIcon + n);
        const juce::String name = VXDPresetAttributes::GetDrumTypeName (icon);
        auto& libraryIcon = libraryDrumIcons[(size_t) n];
        libraryIcon = std::make_unique<DrumSetIcon> (gui, n, name, icon, this, kitHitThreshold, false);
        addAndMakeVisible (*libraryIcon);
        auto& libraryButton = libraryDrumButtons[(size_t) n];
        libraryButton = std::make_unique<NJSwitchButton> (gui, NJSwitchButton::noParameter, LibraryScreenPictures::DrumKey (n));
        auto& currentIcon = currentDrumIcons[(size_t) n];
        currentIcon = std::make_unique<DrumSetIconDropTarget> (gui, n, name, icon, this, true);
        currentPanel.addAndMakeVisible (*currentIcon);
        auto& currentButton = currentDrumButtons[(size_t) n];
        currentButton = std::make_unique<NJSwitchButton> (gui, NJSwitchButton::noParameter, LibraryScreenPictures::DrumKey (n));
        for (auto* button : { libraryButton.get(), currentButton.get() })
        {
            button->setClickingTogglesState (true);
            // The drum changes on the press itself, not when the mouse button is let go.
            button->setTriggeredOnMouseDown (true);
            button->addListener (this);
        }
        libraryButton->setRadioGroupId (libraryRadioGroup, juce::dontSendNotification);
        currentButton->setRadioGroupId (currentRadioGroup, juce::dontSendNotification);
        addAndMakeVisible (*libraryButton);
        currentPanel.addAndMakeVisible (*currentButton);
    }
    libraryDrumButtons[0]->setToggleState (true, juce::dontSendNotification);
    currentDrumButtons[0]->setToggleState (true, juce::dontSendNotification);

    libraryKitLine.setFont (MainFont (13.0f));
    libraryKitLine.SetColours (highlight, paleBlue, paleBlue);
    addAndMakeVisible (libraryKitLine);
    currentKitLine.setFont (MainFont (13.0f));
    // The first text is invisible but still takes its width. It keeps room for the kit name, which
    // the separate kitName label shows, so that "Kit | " begins after it. RefreshCurrentProject
    // has to give both the same kit name.
    currentKitLine.SetColours (juce::Colours::transparentBlack, highlight, paleBlue);
    currentPanel.addAndMakeVisible (currentKitLine);
    StyleLabel (kitName, 13.0f, highlight, juce::Justification::centredLeft);
    kitName.addListener (this);
    currentPanel.addAndMakeVisible (kitName);
    for (VXD3ColorsColorLabel* line : { &libraryInstrumentLine, &currentInstrumentLine })
    {
        line->setFont (MainFont (13.0f));
        line->SetColours (orange, highlight, paleBlue);
    }
    addAndMakeVisible (libraryInstrumentLine);
    currentPanel.addAndMakeVisible (currentInstrumentLine);
    for (juce::Label* caption : { &userCaption, &factoryCaption, &factoryMarkCaption, &libraryMarkCaption })
        StyleLabel (*caption, 13.0f, paleBlue, juce::Justification::centredLeft);
    addAndMakeVisible (userCaption);
    addAndMakeVisible (factoryCaption);
    currentPanel.addChildComponent (factoryMarkCaption);
    currentPanel.addChildComponent (libraryMarkCaption);
    factoryMarkCaption.setVisible (designer);
    libraryMarkCaption.setVisible (designer);
    // Bank A is also what BuildPatternNames falls back to when no bank is selected.
    patternNames = LibraryKitText::PatternNames ("A");
    patternList->SetRows (patternNames);
    patternEditList->SetRows (patternNames);

    saveAsPanel = std::make_unique<VXDSaveAsPanel> (gui, manager, services.presetManager, services.eventManager);
    addChildComponent (*saveAsPanel);
    saveAsPanel->setBounds (20, 25, 180, 140);
    // The callback holds a bare `this`, which is sound because the panel is a member of the screen
    // and goes with it.
    deletePanel = std::make_unique<VXDDeletePanel> (manager, [this] { SelectFirstProject(); });
    addChildComponent (*deletePanel);
    deletePanel->setBounds (20, 225, 180, 120);
}

// Without a GUI interface each parameter reads as 0, so designer mode is off and the icon and
// generator codes are 0.
float VXDLibraryAllView::Read (int id) const { return gui != nullptr ? gui->GetParameter (id) : 0.0f; }

bool VXDLibraryAllView::SoundDesignerMode() const { return Read (ParameterIds::soundDesignerMode) != 0.0f; }

// Null when there is no project or it is of another preset type, so callers test the result before
// they use track attributes.
VXDPreset* VXDLibraryAllView::CurrentProjectOf() const { return dynamic_cast<VXDPreset*> (currentProject); }

int VXDLibraryAllView::SelectedRow (juce::ListBox& list) const { return list.getSelectedRow (0); }

//==============================================================================
void VXDLibraryAllView::SetKitPreset (NorvellPreset* preset)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // The instance's current project is the manager's: a pointer handed on
    // from elsewhere may name a project that a save or load has since
    // replaced, so only the manager's own is read (compared, never followed).
    // A loader replaces the manager's project under its lock: while it runs
    // the project is not read (its end posts the events that show it).
    if (manager != nullptr && ! manager->TryLock (true))
        return;
    if (manager != nullptr)
        preset = manager->GetCurrentPreset();
    // Gives the manager's lock back on each return below. It is declared before `held` and so
    // destroyed after it: the two locks are released in the reverse of the order in which they
    // were taken.
    const struct Release
    {
        VXDPresetFilterManager* manager;
        ~Release()
        {
            if (manager != nullptr)
                manager->TryLock (false);
        }
    } release { manager };
    TopPanelPage::SetKitPreset (preset);
    if (preset == nullptr)
        return;
    const juce::ScopedLock held (listLock);
    // Compared by id, not by pointer. The same project loaded again still refreshes the instrument
    // line, icons, drum names and save button, but keeps its marks, criteria and selections,
    // because the method returns before those are reset.
    const bool same = preset->GetId() == currentProjectId;
    currentProject = preset;
    currentProjectId = preset->GetId();
    ShowCurrentInstrument();
    // The library project is looked up again by its id: the old pointer may
    // name a project the library no longer holds.
    if (libraryProject != nullptr && libraryProject != currentProject)
        if (manager == nullptr || manager->FindPreset (libraryProjectId) != libraryProject)
            libraryProject = nullptr;
    // With no library project, the library half's icons act on the current one.
    NorvellPreset* kitSource = libraryProject != nullptr ? libraryProject : currentProject;
    VXDPreset* current = CurrentProjectOf();
    for (int i = 0; i < drumCount; ++i)
    {
        const int icon = (int) Read (ParameterIds::drumIcon + i);
        libraryDrumIcons[(size_t) i]->SetPreset (kitSource);
        currentDrumIcons[(size_t) i]->SetPreset (currentProject);
        libraryDrumIcons[(size_t) i]->SetIcon (icon, 1.0f);
        currentDrumIcons[(size_t) i]->SetIcon (icon, 1.0f);
        // Only an empty name is filled in, so a name the track already has is kept. In a project
        // called "Demo" the new name is "Demo ", then the abbreviation of the drum that the icon
        // stands for.
        if (current != nullptr && current->GetTrackAttribute (i, "Drum_name").isEmpty())
            current->SetTrackAttribute (i, "Drum_name", current->GetName() + " " + LibraryKitText::DrumAbbreviation (icon), false);
    }
    // Outside sound designer mode a factory project cannot be saved over; in that mode the button
    // is left as it is.
    if (! SoundDesignerMode())
        actionButtons[(size_t) LibraryButton::save]->setEnabled (preset->IsUser());
    if (same)
        return;
    // Another project is current from here on, so the notes of what was rendered are dropped along
    // with the marks they led to. They must be empty before BuildPatternNames runs, since it sets
    // the pattern marks from renderedPatterns.
    renderedPatterns.clear();
    renderedBanks.clear();
    for (int p = 0; p < VXDLibraryList::markCount; ++p)
        patternEditList->SetPatternMark (p, false);
    for (int b = 0; b < bankCount; ++b)
        bankEditList->SetPatternMark (b, false);
    patternEditList->SetRows (BuildPatternNames (true));
    if (manager != nullptr)
        manager->ClearCriteria (true);
    SelectCurrentProjectRow();
    // When the lookup by row left no library project, the current one takes that place, but only
    // if it is the manager's default preset.
    if (libraryProject == nullptr && manager != nullptr && manager->GetDefaultPreset() != nullptr
        && currentProjectId == manager->GetDefaultPreset()->GetId())
    {
        libraryProject = currentProject;
        libraryProjectId = currentProjectId;
    }
    bankEditList->selectRow (0);
    patternEditList->selectRow (0);
    // Comes last, as it reads currentProject and currentProjectId and rebuilds the project list
    // from them.
    RefreshCurrentProject();
}

int VXDLibraryAllView::GetSelectedProjectIndex() const
{
    // Turns the selected row into a project index through the table that FillProjectList built.
    // With indexes 4, 7 and 9, row 1 gives 7, no selection gives -1, and a row past the table
    // gives 0.
    const int row = projectList->getSelectedRow (0);
    if (row < 0)
        return -1;
    return row < (int) projects.indexes.size() ? projects.indexes[(size_t) row] : 0;
}

void VXDLibraryAllView::LoadSelectedProject()
{
    // Only the project index is set, and the other fields keep their defaults. The planner turns
    // the selection into requests, which go out through the GUI interface; an index of -1 is
    // handed on for the planner to deal with.
    LibrarySelection selection;
    selection.projectIndex = GetSelectedProjectIndex();
    if (gui != nullptr)
        LibraryRequests::Send (*gui, LibraryLoadPlanner (manager).Project (selection));
}

void VXDLibraryAllView::SelectFirstProject()
{
    // This is also the delete panel's callback, and the deleted project may have been the last one
    // listed, hence the test for an empty list.
    if (projectList->getNumRows() > 0)
        projectList->selectRow (0, true, true);
}

void VXDLibraryAllView::FillProjectList()
{
    if (manager == nullptr)
        return;
    // Held until the rows, the icons and the covers agree with the new `projects`.
    // RefreshCurrentProject already holds this lock when it calls here, and UpdateCovers takes it
    // again; that works because JUCE's ScopedLock uses a CriticalSection, which the same thread
    // may enter repeatedly.
    const juce::ScopedLock held (listLock);
    VXDPresetManager* presetManager = services.presetManager;
    // The two toggles decide which projects get a row. The picture lookup returns an empty image
    // when there is no preset manager.
    projects = LibraryProjectRows::Build (*manager, userToggle->getToggleState(), factoryToggle->getToggleState(),
                                          [presetManager] (NorvellPreset* preset) {
                                              return presetManager != nullptr ? presetManager->FindOwnAuthorImage (preset, false)
                                                                              : juce::Image();
                                          });
    projectList->SetRowIcons (projects.pictures);
    projectList->SetRows (projects.names);
    // The old mark goes first and comes back only if the current project passes the toggles. With
    // the user toggle off, a current user project has no row to mark.
    projectList->SetCurrentRow (-1);
    if (currentProject != nullptr
        && LibraryProjectRows::Passes (*currentProject, userToggle->getToggleState(), factoryToggle->getToggleState()))
        projectList->SetCurrentRow (projects.RowOf (*manager, currentProjectId));
    UpdateCovers (false);
}

void VXDLibraryAllView::SelectCurrentProjectRow()
{
    if (manager == nullptr)
        return;
    const juce::ScopedLock held (listLock);
    // When the toggles hide the current project it has no row, and the selection, the cover and
    // the library project all stay as they were.
    const int row = projects.RowOf (*manager, currentProjectId);
    if (row < 0)
        return;
    if (coverFlow != nullptr && coverFlowReady)
    {
        coverFlow->SetCurrentProjectIndex (row);
        coverFlow->SelectCover (row);
    }
    projectList->SetCurrentRow (row);
    // Deselecting first makes the next call a real change even if the row was already selected;
    // JUCE's list box otherwise skips a row that is already selected.
    projectList->deselectAllRows();
    projectList->selectRow (row);
    // Set here directly as well, so pointer and id are right whether or not the selection led to
    // ListSelectionChanged.
    libraryProject = projects.ProjectOf (*manager, row);
    libraryProjectId = libraryProject != nullptr ? libraryProject->GetId() : juce::String();
}

void VXDLibraryAllView::UpdateCovers (bool select)
{
    // Nothing is drawn before CoverFlowReady has set the flag, and that method fills the list
    // again to make up for the covers left out until then.
    if (coverFlow == nullptr || ! coverFlowReady || manager == nullptr)
        return;
    const juce::ScopedLock held (listLock);
    coverFlow->ClearCovers();
    resized();
    int currentRow = -1;
    for (int row = 0; row < (int) projects.indexes.size(); ++row)
    {
        NorvellPreset* preset = projects.ProjectOf (*manager, row);
        if (preset == nullptr)
            continue;
        const bool current = preset->GetId() == currentProjectId;
        if (current)
            currentRow = row;
        const juce::Image cover = LibraryCoverPicture::Make (projects.pictures[(size_t) row], current, preset->GetName());
        coverFlow->AddCover (preset->GetAttribute ("PresetAuthor"), preset->GetName(), cover);
    }
    // A current project among the covers is made the flow's current one, and its cover is selected
    // only if the caller asks for that. Without one, the cover of the list's selected row is
    // chosen and the current index becomes -1.
    if (currentRow >= 0)
    {
        coverFlow->SetCurrentProjectIndex (currentRow);
        if (select)
            coverFlow->SelectCover (currentRow);
        return;
    }
    if (const int selected = projectList->getSelectedRow (0); selected >= 0)
        coverFlow->SelectCover (selected);
    coverFlow->SetCurrentProjectIndex (-1);
}

void VXDLibraryAllView::RefreshCurrentProject()
{
    const juce::ScopedLock held (listLock);
    // The manager's project wins over the stored pointer. SetKitPreset and
    // HandleFilterManagerEvent call this method with the manager's lock held, and a new caller
    // needs it too, because a loader replaces the project under that lock.
    if (manager != nullptr)
        if (NorvellPreset* own = manager->GetCurrentPreset(); own != nullptr && own != currentProject)
        {
            currentProject = own;
            currentProjectId = own->GetId();
        }
    if (currentProject == nullptr)
        return;
    const bool designer = SoundDesignerMode();
    const bool user = currentProject->IsUser();
    projectName.setText (currentProject->GetName(), juce::dontSendNotification);
    const juce::String kit = LibraryKitText::KitName (*currentProject);
    currentKitLine.SetTexts (kit + " ", "Kit | ", DescribeCurrentGenerators());
    // Set without a notification, as is the author below: the screen listens to both labels, and a
    // refresh must not reach it as if the user had edited the text.
    kitName.setText (kit, juce::dontSendNotification);
    // The kit name goes by the stored factory attribute, whereas the author and the combos go by
    // IsUser.
    kitName.setEnabled (designer || currentProject->GetAttribute (NorvellPreset::factoryUserKey) != NorvellPreset::factoryValue);
    ShowLibraryInstrument();
    author.setText (currentProject->GetAttribute ("PresetAuthor"), juce::dontSendNotification);
    if (! designer)
        author.setEnabled (user);
    authorPicture = services.presetManager != nullptr ? services.presetManager->FindOwnAuthorImage (currentProject, false) : juce::Image();
    factoryMark->setToggleState (currentProject->GetAttribute (NorvellPreset::factoryUserKey) == NorvellPreset::factoryValue,
                                 juce::dontSendNotification);
    // On for exactly this value; any other, or none, leaves the mark off.
    libraryMark->setToggleState (currentProject->GetAttribute ("VexelByGenreVersion") == "KTL", juce::dontSendNotification);
    juce::StringArray styles, banks;
    if (manager != nullptr)
    {
        manager->GetAttributeValues ("Style", styles);
        manager->GetAttributeValues ("Bank", banks);
    }
    // Without a manager the lists of known values are empty, and the combo is filled from the
    // project's own value and the entry for a new one.
    LibraryComboItems::Fill (styleCombo, styles, "New Style", currentProject->GetAttribute ("Style"));
    LibraryComboItems::Fill (bankCombo, banks, "New Bank", VXDPresetAttributes::GetBankName (*currentProject));
    if (! designer)
    {
        styleCombo.setEnabled (user);
        bankCombo.setEnabled (user);
    }
    // Has to follow the update of currentProject and its id at the top, because the marked row and
    // the current cover are found through them.
    FillProjectList();
    repaint();
}

void VXDLibraryAllView::RefreshLibraryKit()
{
    if (libraryProject == nullptr)
        return;
    auto* project = dynamic_cast<VXDPreset*> (libraryProject);
    for (int i = 0; i < drumCount; ++i)
    {
        // The library project need not be loaded, so its drums are read from its stored attributes
        // and not from the parameters. A preset of another type gives an empty text, and the icon
        // is then chosen from that and the drum's number.
        const juce::String drum = project != nullptr ? project->GetTrackAttribute (i, "Drum") : juce::String();
        libraryDrumIcons[(size_t) i]->SetPreset (libraryProject);
        libraryDrumIcons[(size_t) i]->SetIcon (LibraryKitText::LibraryIconOf (drum, i), 1.0f);
    }
    libraryKitLine.SetTexts (LibraryKitText::KitName (*libraryProject) + " Kit | ", DescribeKitGenerators(), {});
    ShowLibraryInstrument();
}

void VXDLibraryAllView::ShowLibraryInstrument()
{
    if (libraryProject == nullptr)
        return;
    auto* project = dynamic_cast<VXDPreset*> (libraryProject);
    const juce::String generator = project != nullptr ? project->GetTrackAttribute (libraryDrum, "Generator") : juce::String();
    const auto line = LibraryKitText::InstrumentLine (*libraryProject, libraryDrum, generator);
    libraryInstrumentLine.SetTexts (line[0], line[1], line[2]);
}

void VXDLibraryAllView::ShowCurrentInstrument()
{
    if (currentProject == nullptr)
        return;
    // The current project's generator comes from the live parameter, so the line follows the
    // engine in use now. ShowLibraryInstrument reads the stored "Generator" attribute instead.
    const juce::String engine = LibraryKitText::EngineName ((int) Read (ParameterIds::generatorCode + currentDrum));
    const auto line = LibraryKitText::InstrumentLine (*currentProject, currentDrum, engine);
    currentInstrumentLine.SetTexts (line[0], line[1], line[2]);
}

juce::String VXDLibraryAllView::DescribeCurrentGenerators() const
{
    std::array<int, drumCount> types {};
    for (int drum = 0; drum < drumCount; ++drum)
        types[(size_t) drum] = (int) Read (ParameterIds::generatorCode + drum);
    return LibraryKitText::DescribeEngineTypes (types);
}

juce::String VXDLibraryAllView::DescribeKitGenerators() const { return LibraryKitText::DescribeGenerators (libraryProject); }

juce::StringArray VXDLibraryAllView::BuildPatternNames (bool edit)
{
    // Both halves share patternNames, so it holds the names of whichever half asked last.
    VXDLibraryList& banks = edit ? (VXDLibraryList&) *bankEditList : *bankList;
    const int selected = banks.getSelectedRow (0);
    patternNames = LibraryKitText::PatternNames (selected >= 0 && selected < bankCount ? bankLetters[selected] : "A");
    if (edit)
        for (int p = 0; p < LibraryKitText::patternCount; ++p)
        {
            // A pattern's key is its bank's row times patternCount plus its own number: pattern 3
            // in bank row 2 has 2 * patternCount + 3. With no bank selected the row is -1 and each
            // key is negative, below those of the real banks. An empty stored text counts as not
            // rendered.
            const auto found = renderedPatterns.find (selected * LibraryKitText::patternCount + p);
            patternEditList->SetPatternMark (p, found != renderedPatterns.end() && found->second.isNotEmpty());
        }
    return patternNames;
}

//==============================================================================
void VXDLibraryAllView::ListSelectionChanged (int row, const char* dragId)
{
    {
        // The lock covers this test only. While the project list is empty, because it has not been
        // filled yet or the toggles hide everything, a selection in any of the lists is ignored.
        const juce::ScopedLock held (listLock);
        if (projectList->getNumRows() == 0)
            return;
    }
    // Made a String so that the ids are compared by their text; comparing the bare pointers would
    // compare addresses.
    const juce::String id (dragId);
    if (id == LibraryListRules::patternsEditId || id == LibraryListRules::patternsId)
    {
        // A pattern means something only within a bank, so choosing one in either half selects the
        // first bank wherever none is selected.
        if (bankEditList->getSelectedRow (0) < 0)
        {
            bankEditList->selectRow (0);
            editBank = 0;
        }
        if (bankList->getSelectedRow (0) < 0)
            bankList->selectRow (0);
    }
    else if (id == LibraryListRules::bankId || id == LibraryListRules::bankEditId)
    {
        const bool edit = id == LibraryListRules::bankEditId;
        const juce::StringArray names = BuildPatternNames (edit);
        (edit ? (VXDLibraryList&) *patternEditList : *patternList).SetRows (names);
        // The selected row is -1 when nothing is selected; editBank then becomes 0, so it is not
        // negative.
        if (edit)
            editBank = juce::jmax (0, bankEditList->getSelectedRow (0));
    }
    else if (id == LibraryListRules::projectId)
    {
        libraryProject = manager != nullptr ? projects.ProjectOf (*manager, row) : nullptr;
        // Kept with the pointer because SetKitPreset later looks this id up to find out whether
        // the pointer still names a project of the library.
        libraryProjectId = libraryProject != nullptr ? libraryProject->GetId() : juce::String();
        RefreshLibraryKit();
        if (libraryProject != nullptr)
            actionButtons[(size_t) LibraryButton::deleteProject]->setEnabled (libraryProject->IsUser());
        if (coverFlow != nullptr && coverFlowReady)
            coverFlow->SelectCover (row);
    }
}

void VXDLibraryAllView::HandleFilterManagerEvent (int type, int, int, NorvellPreset*)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (manager == nullptr || type < 1 || type > 13 || type == 4 || type == 10)
        return;
    // A loader holds the lock while it works: its events are dropped.
    if (! manager->TryLock (true))
        return;
    // These three types refresh the screen from the manager's project whatever it is. The
    // remaining accepted types first check whether another project has become current, which needs
    // the full switch in SetKitPreset.
    if (type == 3 || type == 11 || type == 12)
        RefreshCurrentProject();
    else
    {
        // A loaded kit or chunk (9) clears the criteria through SetKitPreset,
        // and only when it made another project current: the same project
        // loaded again (the instance's start) must not clear the criteria
        // that a menu has just set for the load it is sending.
        NorvellPreset* own = manager->GetCurrentPreset();
        if (own == currentProject)
            RefreshCurrentProject();
        else if (own != nullptr)
            SetKitPreset (own);
    }
    // Pairs with the TryLock above. SetKitPreset takes and releases the lock once more inside this
    // one, so a return added between the two calls would leave it held.
    manager->TryLock (false);
}

void VXDLibraryAllView::parameterChanged (int id, float value)
{
    // Follows bank and pattern changes made elsewhere. The float is cut to a whole row, so 2.7
    // selects row 2, and a value past the last row leaves the selection alone.
    if (id == ParameterIds::currentBank && (int) value >= 0 && (int) value < bankEditList->getNumRows())
        bankEditList->selectRow ((int) value);
    else if (id == ParameterIds::currentPattern && (int) value >= 0 && (int) value < patternEditList->getNumRows())
        patternEditList->selectRow ((int) value);
    // The export progress (3823) belongs to the screen's renders.
}

void VXDLibraryAllView::guiMessageReceived (int type, NJGuiMessage* message)
{
    // Messages of another class, or without strings, end here, so the first string can be read
    // below without a further test.
    auto* texts = dynamic_cast<NJGuiMessageWithMultipleString*> (message);
    if (texts == nullptr || texts->GetStrings().isEmpty())
        return;
    if (type == NJGuiMessageType::progress)
    {
        // The progress travels as the bit pattern of a float inside an integer, not as a converted
        // number: 0.5 arrives as 1056964608. A message without an integer gives the bits of -1.0,
        // so statusProgress becomes -1.
        statusProgress = std::bit_cast<float> ((uint32_t) texts->GetIntOr (0, (int32_t) std::bit_cast<uint32_t> (-1.0f)));
        status.setText (LibraryKitText::StatusText (texts->GetStrings()[0], statusProgress), juce::dontSendNotification);
        // The repainted area reaches 10 below the label, because paint() draws the bar from 10
        // under the label's top and 10 high, which can go past its lower edge.
        repaint (status.getBounds().withHeight (status.getHeight() + 10));
    }
    else if (type == NJGuiMessageType::librarySelection && manager != nullptr)
    {
        // The first string is a project id. An unknown id gives null and selects nothing, and so
        // does a project that the toggles keep out of the rows.
        NorvellPreset* preset = manager->FindPreset (texts->GetStrings()[0]);
        for (int row = 0; row < (int) projects.indexes.size(); ++row)
            if (preset != nullptr && projects.ProjectOf (*manager, row) == preset)
                projectList->selectRow (row);
        const int drum = texts->GetIntOr (0, -1);
        // Sent at once so that buttonClicked runs before this returns and updates libraryDrum and
        // the instrument line. A message without a number gives -1, which leaves the drum as it
        // is.
        if (drum >= 0 && drum < drumCount)
            libraryDrumButtons[(size_t) drum]->setToggleState (true, juce::sendNotificationSync);
    }
}

void VXDLibraryAllView::buttonClicked (juce::Button* button)
{
    if (button == userToggle.get() || button == factoryToggle.get())
    {
        FillProjectList();
        return;
    }
    for (int n = 0; n < drumCount; ++n)
    {
        // The on state is tested because JUCE can report a click for the key that the radio group
        // turns off as well; only the key that went on may set the drum.
        if (button == libraryDrumButtons[(size_t) n].get() && button->getToggleState())
        {
            libraryDrum = n;
            ShowLibraryInstrument();
            return;
        }
        if (button == currentDrumButtons[(size_t) n].get() && button->getToggleState())
        {
            currentDrum = n;
            ShowCurrentInstrument();
            return;
        }
    }
    // The slot number is the action. The two designer marks have no slot, so a click on one falls
    // through without doing anything here.
    for (int b = 0; b < (int) actionButtons.size(); ++b)
        if (button == actionButtons[(size_t) b].get())
            ProjectActionClicked (b);
}

void VXDLibraryAllView::ProjectActionClicked (int button)
{
    switch ((LibraryButton) button)
    {
        case LibraryButton::exit: ShowCoverFlow (true); break;
        case LibraryButton::saveAs:
            if (currentProject != nullptr && manager != nullptr)
            {
                // The panel is offered a name that the manager has made unique from the current
                // one.
                saveAsPanel->Prepare (manager->GetUniqueName (currentProject->GetName()), true, false);
                saveAsPanel->setVisible (true);
            }
            break;
        case LibraryButton::deleteProject:
            // Nothing is deleted here: the panel asks first, and its OK deletes the project. The
            // user test is repeated although the button is disabled for factory projects, because
            // that state is only updated when a library project is selected.
            if (libraryProject != nullptr && libraryProject->IsUser())
            {
                deletePanel->Prepare (libraryProject, libraryProject->GetName());
                deletePanel->setVisible (true);
            }
            break;
        default:
            // Import, export, save, import to library, new project and
            // change image are the screen's project actions, not wired yet.
            break;
    }
}

//==============================================================================
void VXDLibraryAllView::setVisible (bool shouldBeVisible)
{
    juce::Component::setVisible (shouldBeVisible);
    // In cover flow mode the flow's component is attached and detached along with the screen.
    // coverFlowMode itself stays as it is, so showing the screen again brings the flow back.
    if (coverFlowMode && coverFlow != nullptr)
    {
        juce::Component& flow = coverFlow->GetComponent();
        if (shouldBeVisible)
            addAndMakeVisible (flow);
        else
        {
            flow.setVisible (false);
            removeChildComponent (&flow);
        }
    }
    // Runs on hiding as well as on showing, so a selection made while browsing returns to the
    // current project's row if it has one.
    SelectCurrentProjectRow();
}

void VXDLibraryAllView::ShowCoverFlow (bool on)
{
    // Remembered so that setVisible knows whether to attach the flow when the screen is shown
    // again.
    coverFlowMode = on;
    if (coverFlow != nullptr)
    {
        juce::Component& flow = coverFlow->GetComponent();
        if (on)
            addAndMakeVisible (flow);
        else
        {
            flow.setVisible (false);
            removeChildComponent (&flow);
        }
    }
    // Without a cover flow the upper half stands in for it.
    currentPanel.setVisible (! on || coverFlow == nullptr);
    // paint() leaves out the upper background and the author's picture while the flow is visible,
    // so a change of mode needs a full repaint.
    repaint();
}

void VXDLibraryAllView::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;
    const LibraryScreenLayout layout (getWidth());
    // Asks the component itself and not coverFlowMode, so the upper half is painted whenever the
    // flow is absent or hidden.
    const bool flowShown = coverFlow != nullptr && coverFlow->GetComponent().isVisible();
    if (! flowShown)
        g.drawImageAt (upperBackground, layout.upperBackground.x, layout.upperBackground.y);
    g.drawImageAt (lowerBackground, layout.lowerBackground.x, layout.lowerBackground.y);
    if (! flowShown)
    {
        g.setOpacity (authorDimmed ? 0.5f : 1.0f);
        if (authorPicture.isValid())
            g.drawImage (authorPicture, layout.authorPicture.toFloat(), juce::RectanglePlacement::stretchToFit);
        else
        {
            g.setColour (juce::Colours::black);
            g.fillRect (layout.authorPicture);
        }
        g.setOpacity (1.0f);
    }
    // The width is worked out from the label's width and the last progress received; a result of 0
    // or less draws no bar.
    if (const int bar = LibraryKitText::StatusBarWidth (status.getWidth(), statusProgress); bar > 0)
    {
        g.setColour (highlight.withAlpha (0.3f));
        g.fillRect (status.getX(), status.getY() + 10, bar, 10);
    }
}

void VXDLibraryAllView::resized()
{
    // The places come from LibraryScreenLayout, worked out from the width alone. Parts given only
    // a top left position keep the size they already have; the others get full bounds. The
    // children must exist by now, and UpdateCovers calls this too, to place the flow before it
    // adds covers.
    const LibraryScreenLayout layout (getWidth());
    currentPanel.setBounds (layout.panel);
    actionButtons[(size_t) LibraryButton::changeImage]->setTopLeftPosition (layout.changeImage);
    factoryMark->setTopLeftPosition (layout.factoryMark);
    factoryMarkCaption.setBounds (layout.factoryMarkCaption);
    libraryMark->setTopLeftPosition (layout.libraryMark);
    libraryMarkCaption.setBounds (layout.libraryMarkCaption);
    projectName.setBounds (layout.projectName);
    author.setBounds (layout.author);
    byLabel.setBounds (layout.byLabel);
    styleCombo.setBounds (layout.style);
    styleEditor->setBounds (layout.style);
    bankCombo.setBounds (layout.bank);
    bankEditor->setBounds (layout.bank);
    projectList->setBounds (layout.projectList);
    bankList->setBounds (layout.bankList);
    patternList->setBounds (layout.patternList);
    // The layout decides where the two toggles go, while their size stays their own.
    factoryToggle->setBounds (layout.factoryToggle.withSize (factoryToggle->getWidth(), factoryToggle->getHeight()));
    userToggle->setBounds (layout.userToggle.withSize (userToggle->getWidth(), userToggle->getHeight()));
    factoryCaption.setBounds (layout.factoryCaption);
    userCaption.setBounds (layout.userCaption);
    status.setBounds (layout.status);
    bankEditList->setBounds (layout.bankEditList);
    patternEditList->setBounds (layout.patternEditList);
    actionButtons[(size_t) LibraryButton::import]->setTopLeftPosition (layout.import);
    actionButtons[(size_t) LibraryButton::exportProject]->setTopLeftPosition (layout.exportProject);
    actionButtons[(size_t) LibraryButton::save]->setTopLeftPosition (layout.save);
    actionButtons[(size_t) LibraryButton::saveAs]->setTopLeftPosition (layout.saveAs);
    actionButtons[(size_t) LibraryButton::exit]->setTopLeftPosition (layout.exit);
    actionButtons[(size_t) LibraryButton::importToLibrary]->setBounds (layout.importToLibrary);
    actionButtons[(size_t) LibraryButton::newProject]->setBounds (layout.newProject);
    actionButtons[(size_t) LibraryButton::deleteProject]->setBounds (layout.deleteProject);
    if (coverFlow != nullptr)
        coverFlow->GetComponent().setBounds (layout.coverFlow);
    libraryKitLine.setBounds (layout.libraryKitLine);
    kitName.setBounds (layout.kitName);
    currentKitLine.setBounds (layout.currentKitLine);
    currentKitIcon->setTopLeftPosition (layout.currentKitIcon);
    libraryKitIcon->setTopLeftPosition (layout.libraryKitIcon);
    libraryInstrumentLine.setBounds (layout.libraryInstrumentLine);
    currentInstrumentLine.setBounds (layout.currentInstrumentLine);
    for (int n = 0; n < drumCount; ++n)
    {
        // The drum icons and keys have fixed places that depend on the drum's number and not on
        // the screen's width.
        libraryDrumIcons[(size_t) n]->setBounds (LibraryScreenLayout::LibraryDrumIcon (n));
        libraryDrumButtons[(size_t) n]->setBounds (LibraryScreenLayout::LibraryDrumButton (n));
        currentDrumIcons[(size_t) n]->setBounds (LibraryScreenLayout::CurrentDrumIcon (n));
        currentDrumButtons[(size_t) n]->setBounds (LibraryScreenLayout::CurrentDrumButton (n));
    }
}

bool VXDLibraryAllView::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    // Keys without a text character, such as the arrows, are handed back so that the list can move
    // its selection with them.
    if (origin != projectList.get() || key.getTextCharacter() == 0)
        return false;
    const juce::String typed = juce::String::charToString (key.getTextCharacter());
    // The search starts at the top each time and ignores case: "b" selects the first project whose
    // name starts with b or B, and pressing it again finds the same row. With no match the key is
    // reported as unused.
    for (int row = 0; row < projects.names.size(); ++row)
        if (projects.names[row].startsWithIgnoreCase (typed))
        {
            projectList->selectRow (row);
            return true;
        }
    return false;
}

bool VXDLibraryAllView::isInterestedInDragSource (const SourceDetails& details)
{
    return details.description.toString() == LibraryListRules::projectId;
}

void VXDLibraryAllView::itemDropped (const SourceDetails& details)
{
    // The whole screen is a target for project rows, but only a drop inside the author area of the
    // current layout counts. The position is relative to the screen, as the layout's area is.
    if (isInterestedInDragSource (details) && LibraryScreenLayout (getWidth()).authorDropArea.contains (details.localPosition))
        ProjectDropped();
}

void VXDLibraryAllView::CoverFlowReady()
{
    // Set before the two calls, because both leave the cover flow out while the flag is false. The
    // list is filled first, since the row to select is looked up in the rebuilt table.
    coverFlowReady = true;
    FillProjectList();
    SelectCurrentProjectRow();
}

void VXDLibraryAllView::CoverChosen (int index, bool doubleClicked)
{
    // The row is selected before a double click loads, because LoadSelectedProject takes its
    // project from the list's selection and not from the cover's index.
    if (index >= 0 && index < projectList->getNumRows())
        projectList->selectRow (index);
    if (doubleClicked)
        LoadSelectedProject();
}

} // namespace NORVELL_VEXEL
