#pragma once

#include "FavoriteFolders.h"
#include "SampleFileFilter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace NORVELL_VEXEL
{
class AudioSamplePreviewComponent;

/** The browser's disk page: the audio files of a folder and the folders in
    it, scanned on a thread of their own, beside the sample preview of the
    selected file. A double click confirms the file. */
class VXDSampleBrowserComponent : public juce::Component, private juce::FileBrowserListener, private juce::ListBoxModel
{
public:
    static constexpr const char* stateTag = "Sample_properties";
    static constexpr const char* listStateTag = "DerivedList";
    static constexpr const char* treeStateTag = "Tree_properties";
    static constexpr int favouritesHeight = 110;

    VXDSampleBrowserComponent (AudioSamplePreviewComponent& preview, juce::FileBrowserListener& listener);
    ~VXDSampleBrowserComponent() override;

    /** The listed folder (a missing one lists the home folder). */
    void SetDirectory (const juce::File& folder);
    const juce::File& GetDirectory() const noexcept { return directory; }
    juce::File GetSelectedFile() const;
    /** Selects a listed file as the user would (auto preview included). */
    void SelectFile (const juce::File& file);

    std::unique_ptr<juce::XmlElement> BuildPageState() const;
    void RestorePageState (const juce::XmlElement* sampleProperties);

    /** Jog: turns move the selection, a push's release opens a folder or confirms a file. */
    void HandleControllerParameter (int id, float value);

    juce::FileTreeComponent& GetTree() noexcept { return tree; }
    FavoriteFolders& GetFavorites() noexcept { return favourites; }
    juce::ListBox& GetFavoritesList() noexcept { return favouritesList; }
    /** A favourites row clicked: its folder is listed; the right button offers to add the listed folder or remove the row's. */
    void FavoriteClicked (int row, bool rightButton);
    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void selectionChanged() override;
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File& file) override;
    void browserRootChanged (const juce::File&) override {}
    int getNumRows() override { return favourites.GetFolders().size(); }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override { FavoriteClicked (row, e.mods.isPopupMenu()); }
    void backgroundClicked (const juce::MouseEvent& e) override { FavoriteClicked (-1, e.mods.isPopupMenu()); }

    AudioSamplePreviewComponent& preview;
    juce::FileBrowserListener& listener;
    SampleFileFilter filter;
    juce::TimeSliceThread listThread { "VXDFileListComponent" };
    juce::DirectoryContentsList contents { &filter, listThread };
    juce::FileTreeComponent tree { contents };
    FavoriteFolders favourites;
    juce::ListBox favouritesList { "Favorites", this };
    juce::File directory;
    bool restoring = false;
};

} // namespace NORVELL_VEXEL
