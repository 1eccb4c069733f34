/*
 * Puts the library screen into one component that is also the listener for its lists, buttons,
 * labels, drops, parameters, filter manager events and gui messages, so what the user does and
 * what the instance reports both arrive as calls on this class. Two sides are kept apart
 * throughout: members with "current" in their name and members with "library" in their name have
 * separate project pointers, drum numbers, icons and text lines. The load click and a project drop
 * both end in LoadSelectedProject, which works from the list selection and takes no argument. The
 * getters hand out the real widgets and maps, not copies.
 */
#pragma once

#include "LibraryProjectRows.h"
#include "VXD3ColorsColorLabel.h"
#include "VXDLabelProject.h"
#include "VXDLibraryListDropTarget.h"
#include "VXDLibraryListListener.h"
#include "VXDProjectDroppedListener.h"

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/instrument/VXDLabel.h"
#include "VXD/gui/shell/ContentServices.h"
#include "VXD/gui/shell/NJListenerRegistration.h"
#include "VXD/gui/shell/TopPanelPage.h"
#include "VXD/gui/views/studio/DrumSetIconDropTarget.h"
#include "VXD/gui/views/studio/VXDDrumsDroppedListener.h"
#include "VXD/gui/widgets/NJSwitchButton.h"
#include "VXD/storage/NorvellPresetFilterManagerListener.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
// Forward declarations are enough here because these types appear only behind pointers, references
// and unique_ptr. The source file that defines the constructor and destructor has to include their
// full headers.
class LibraryCoverFlowView;
class VXDDeletePanel;
class VXDPreset;
class VXDSaveAsPanel;

/** The library screen, the top panel's library page. Its upper half is the
    current project (picture, name, author, style and bank, its bank and
    pattern edit lists, its sixteen instruments); its lower half the library
    (the projects, the banks and patterns of the one selected, its
    instruments), with the project buttons on the left. In cover-flow mode
    the cover flow of all projects takes the upper half's place. It fills
    its lists from the current-project filter manager and follows the
    manager's events, the instance's current bank and pattern and the
    progress messages. Message thread only. */
class VXDLibraryAllView : public TopPanelPage,
                          public juce::Label::Listener,
                          public juce::Button::Listener,
                          public juce::ComboBox::Listener,
                          public VXDLibraryListListener,
                          public juce::DragAndDropContainer,
                          public NJParameterListener,
                          public VXDDrumsDroppedListener,
                          public VXDProjectDroppedListener,
                          public NorvellPresetFilterManagerListener,
                          public juce::DragAndDropTarget,
                          public juce::KeyListener,
                          public NJGuiMessageListener
{
public:
    // Sizes the four per-instrument arrays at the end of the class, so a drum number runs from 0
    // to 15 wherever one is passed in or stored.
    static constexpr int drumCount = 16;
    // Has to agree with the number of entries in bankLetters, which holds one letter per bank.
    static constexpr int bankCount = 4;

    explicit VXDLibraryAllView (const ContentServices& services);
    // Must be defined where LibraryCoverFlowView, VXDSaveAsPanel and VXDDeletePanel are complete
    // types. Defaulting it in this header would not compile, because unique_ptr needs the full
    // type to delete its object.
    ~VXDLibraryAllView() override;

    // What the top panel calls.
    void SetKitPreset (NorvellPreset* preset) override;
    int GetSelectedProjectIndex() const;
    void SelectFirstProject();
    void setVisible (bool shouldBeVisible) override;
    void ShowCoverFlow (bool on);

    // Filling (also used by the screen's actions).
    void FillProjectList();
    void SelectCurrentProjectRow();
    void UpdateCovers (bool select);
    void RefreshCurrentProject();
    void RefreshLibraryKit();
    void ShowLibraryInstrument();
    void ShowCurrentInstrument();
    juce::StringArray BuildPatternNames (bool edit);
    juce::String DescribeCurrentGenerators() const;
    juce::String DescribeKitGenerators() const;

    // What the cover flow calls.
    void CoverFlowReady();
    void CoverChosen (int index, bool doubleClicked);
    // Editing means leaving the cover flow: the upper half goes back to the current project, and
    // no project is loaded by this call.
    void EditClicked() { ShowCoverFlow (false); }
    void LoadClicked() { LoadSelectedProject(); }

    // State for the screen's actions and for tests.
    NorvellPreset* GetCurrentProject() const noexcept { return currentProject; }
    // Both project pointers start as null, so a caller has to test the result before using it. The
    // caller gets a plain pointer and no ownership.
    NorvellPreset* GetLibraryProject() const noexcept { return libraryProject; }
    int GetEditBank() const noexcept { return editBank; }
    int GetLibraryDrum() const noexcept { return libraryDrum; }
    int GetCurrentDrum() const noexcept { return currentDrum; }
    // Starts at -1, so a reader must be ready for a value below zero and not treat it as a
    // fraction straight away.
    float GetStatusProgress() const noexcept { return statusProgress; }
    bool IsCoverFlowMode() const noexcept { return coverFlowMode; }
    const LibraryProjectRows& GetProjectRows() const noexcept { return projects; }
    // Returns the map itself, so entries added or erased through this reference change the
    // screen's own record. The same holds for the banks below.
    std::map<int, juce::String>& GetRenderedPatterns() noexcept { return renderedPatterns; }
    std::map<int, juce::String>& GetRenderedBanks() noexcept { return renderedBanks; }

    // These list getters dereference a unique_ptr, so they may be called only once the children
    // have been created. Before that there is no object to refer to.
    VXDLibraryList& GetProjectList() noexcept { return *projectList; }
    VXDLibraryList& GetBankList() noexcept { return *bankList; }
    VXDLibraryList& GetPatternList() noexcept { return *patternList; }
    VXDLibraryListDropTarget& GetBankEditList() noexcept { return *bankEditList; }
    VXDLibraryListDropTarget& GetPatternEditList() noexcept { return *patternEditList; }
    juce::Component& GetCurrentProjectPanel() noexcept { return currentPanel; }
    NJSwitchButton& GetUserToggle() noexcept { return *userToggle; }
    NJSwitchButton& GetFactoryToggle() noexcept { return *factoryToggle; }
    NJSwitchButton& GetFactoryMarkToggle() noexcept { return *factoryMark; }
    // The number is the position in actionButtons and is not range checked. It must be at least 0
    // and below the vector's size, since a negative value turns into a huge index through the
    // cast.
    NJSwitchButton& GetActionButton (int button) noexcept { return *actionButtons[(size_t) button]; }
    // The drum getters from here on index fixed arrays without a check, so drum must lie between 0
    // and drumCount - 1; 16 is already past the end.
    NJSwitchButton& GetLibraryDrumButton (int drum) noexcept { return *libraryDrumButtons[(size_t) drum]; }
    NJSwitchButton& GetCurrentDrumButton (int drum) noexcept { return *currentDrumButtons[(size_t) drum]; }
    DrumSetIcon& GetLibraryDrumIcon (int drum) noexcept { return *libraryDrumIcons[(size_t) drum]; }
    DrumSetIconDropTarget& GetCurrentDrumIcon (int drum) noexcept { return *currentDrumIcons[(size_t) drum]; }
    VXD3ColorsColorLabel& GetLibraryKitLine() noexcept { return libraryKitLine; }
    VXD3ColorsColorLabel& GetCurrentKitLine() noexcept { return currentKitLine; }
    VXD3ColorsColorLabel& GetLibraryInstrumentLine() noexcept { return libraryInstrumentLine; }
    VXD3ColorsColorLabel& GetCurrentInstrumentLine() noexcept { return currentInstrumentLine; }
    juce::Label& GetProjectNameLabel() noexcept { return projectName; }
    juce::Label& GetAuthorLabel() noexcept { return author; }
    juce::Label& GetKitNameLabel() noexcept { return kitName; }
    juce::Label& GetStatusLabel() noexcept { return status; }
    juce::ComboBox& GetStyleCombo() noexcept { return styleCombo; }
    juce::ComboBox& GetBankCombo() noexcept { return bankCombo; }
    VXDDeletePanel& GetDeletePanel() noexcept { return *deletePanel; }
    // Returns a pointer, unlike the delete panel's getter, because the result is null whenever no
    // save-as panel is held. Test it on each use and do not keep it, as the screen owns the panel.
    VXDSaveAsPanel* GetSaveAsPanel() noexcept { return saveAsPanel.get(); }

    void paint (juce::Graphics&) override;
    void resized() override;

    // juce::KeyListener (the project list's keys)
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    using juce::Component::keyPressed;

    // juce::DragAndDropTarget: a project dropped on the author picture.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    // NorvellPresetFilterManagerListener
    void HandleFilterManagerEvent (int type, int a, int b, NorvellPreset* preset) override;
    // NJParameterListener
    void parameterChanged (int id, float value) override;
    // NJGuiMessageListener
    void guiMessageReceived (int type, NJGuiMessage* message) override;
    // VXDLibraryListListener
    void ListSelectionChanged (int row, const char* dragId) override;

    // juce listeners
    void buttonClicked (juce::Button* button) override;
    // The base listener declares this as pure virtual, so the empty body is needed for the class
    // to be instantiated. The combo box callback below is empty for the same reason.
    void labelTextChanged (juce::Label*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}

    // VXDProjectDroppedListener
    void ProjectDropped() override { LoadSelectedProject(); }

private:
    void CreateChildren();
    std::unique_ptr<NJSwitchButton> MakeButton (int pictureButton, juce::Component& parent);
    std::unique_ptr<NJSwitchButton> MakePowerToggle (juce::Component& parent, bool visible);
    VXDPreset* CurrentProjectOf() const;
    float Read (int id) const;
    bool SoundDesignerMode() const;
    // Takes the juce::ListBox base, so one helper can serve the screen's different list classes.
    int SelectedRow (juce::ListBox& list) const;
    /** Loads the project selected in the library list (LOAD, a cover
        double-clicked, a project dropped on the name or picture). */
    void LoadSelectedProject();
    void ProjectActionClicked (int button);

    // Held by value although the constructor receives a reference, so the caller's ContentServices
    // object need not outlive the screen.
    ContentServices services;
    // This pointer and the manager below have no default value, so the constructor must set both
    // before anything reads them.
    NJGuiInterface* gui;
    VXDPresetFilterManager* manager;
    NorvellPreset* currentProject = nullptr;
    juce::String currentProjectId;
    NorvellPreset* libraryProject = nullptr;
    juce::String libraryProjectId;
    LibraryProjectRows projects;
    int editBank = 0;
    juce::StringArray patternNames;
    // Indexed from zero: index 0 gives "A" and index 3 gives "D". Adding a bank means changing
    // this list and bankCount together.
    const juce::StringArray bankLetters { "A", "B", "C", "D" };
    // The library side and the current project each keep their own chosen instrument, both
    // starting at the first. Changing one must not be taken as changing the other.
    int libraryDrum = 0;
    int currentDrum = 0;
    juce::Image authorPicture, upperBackground, lowerBackground;
    // The screen starts in cover-flow mode while coverFlowReady is still false, so code must not
    // take the mode flag as proof that the cover flow can be used.
    bool coverFlowMode = true;
    bool coverFlowReady = false;
    bool authorDimmed = false;
    float statusProgress = -1.0f;
    std::map<int, juce::String> renderedPatterns, renderedBanks;
    juce::CriticalSection listLock;

    // Declared ahead of the widgets below. Members are destroyed in reverse order, so this panel
    // outlives them and can be the parent of any of them.
    juce::Component currentPanel;
    VXDLabel author { "AuthorName", {} };
    juce::Label byLabel { "byLabel", "By:" };
    std::unique_ptr<NJSwitchButton> changeImage, factoryMark, libraryMark;
    juce::ComboBox styleCombo { "Style" }, bankCombo { "Bank" };
    std::unique_ptr<juce::TextEditor> styleEditor, bankEditor;
    std::unique_ptr<VXDLibraryList> projectList, bankList, patternList;
    std::unique_ptr<NJSwitchButton> userToggle, factoryToggle;
    /** The status line: a plain label, never edited. */
    juce::Label status { "Search", {} };
    std::unique_ptr<VXDLibraryListDropTarget> bankEditList, patternEditList;
    // Receives this while the members declared after it do not exist yet. The label may store the
    // pointer in its constructor but must not call back through it there.
    VXDLabelProject projectName { "ProjectName", this };
    /** Indexed by vexel_resources::LibraryButton. */
    std::vector<std::unique_ptr<NJSwitchButton>> actionButtons;
    // Owned here but of an incomplete type in this header, so inline methods may pass the pointer
    // around but cannot call anything on it.
    std::unique_ptr<LibraryCoverFlowView> coverFlow;
    std::unique_ptr<DrumSetIcon> libraryKitIcon;
    std::unique_ptr<DrumSetIconDropTarget> currentKitIcon;
    std::array<std::unique_ptr<DrumSetIcon>, drumCount> libraryDrumIcons;
    std::array<std::unique_ptr<NJSwitchButton>, drumCount> libraryDrumButtons;
    std::array<std::unique_ptr<DrumSetIconDropTarget>, drumCount> currentDrumIcons;
    std::array<std::unique_ptr<NJSwitchButton>, drumCount> currentDrumButtons;
    // These two lines and kitName below all carry the component name "KitName". Tell them apart by
    // address, since a lookup by name would be ambiguous.
    VXD3ColorsColorLabel libraryKitLine { "KitName" }, currentKitLine { "KitName" };
    VXDLabel kitName { "KitName", {} };
    VXD3ColorsColorLabel libraryInstrumentLine { "InstrumentName" }, currentInstrumentLine { "InstrumentNameEdit" };
    juce::Label userCaption { "UserLibLabel", "User" }, factoryCaption { "Factory", "Factory" };
    juce::Label factoryMarkCaption { "Fact", "Fact" }, libraryMarkCaption { "KTL", "KTL" };
    std::unique_ptr<VXDSaveAsPanel> saveAsPanel;
    std::unique_ptr<VXDDeletePanel> deletePanel;
    // Kept as the last member so that it is destroyed first. Whatever a registration does on
    // destruction then happens while the widgets and state above still exist.
    std::vector<NJListenerRegistration> registrations;
};

} // namespace NORVELL_VEXEL
