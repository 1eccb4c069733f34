#pragma once

#include "SampleFileFilter.h"
#include "VXDSampleListComponent.h"

#include <memory>

namespace NORVELL_VEXEL
{
class VXDFileBrowserListener;

/** The disk page's file list: the folders and audio files of one folder,
    read on a thread of its own. Selections and double clicks reach the page;
    a right click offers the entry as a favourite. Saved as "DerivedList"
    (the folder and the file selected), which is selected again once the
    folder has been read. Message thread. */
class VXDFileListComponent : public juce::Component, public juce::FileBrowserListener, public juce::ChangeListener
{
public:
    static constexpr const char* stateTag = "DerivedList";

    VXDFileListComponent (VXDFileBrowserListener& page, const juce::File& folder, juce::KeyListener& keys);
    ~VXDFileListComponent() override;

    void SetDirectory (const juce::File& folder);
    const juce::File& GetDirectory() const noexcept { return contents.getDirectory(); }
    /** Shows the parent folder, when there is one. */
    void GoUp();
    void DeselectAll();
    /** A selected folder is shown; a selected file is reported as double-clicked. */
    void OpenSelected();
    juce::File GetSelectedFile() const;
    void SelectRow (int row);
    int GetNumRows() const { return contents.getNumFiles(); }
    juce::File GetFile (int row) const { return contents.getFile (row); }
    bool IsStillLoading() const { return contents.isStillLoading(); }

    std::unique_ptr<juce::XmlElement> SaveState() const;
    void RestoreState (const juce::XmlElement* state);

    VXDSampleListComponent& GetList() noexcept { return *list; }

    void resized() override { list->setBounds (getLocalBounds()); }
    void selectionChanged() override;
    void fileClicked (const juce::File& file, const juce::MouseEvent& e) override;
    void fileDoubleClicked (const juce::File& file) override;
    void browserRootChanged (const juce::File&) override {}
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    juce::TimeSliceThread thread { "VXDFileListComponent" };
    VXDFileBrowserListener& page;
    juce::File fileToReselect;
    SampleFileFilter filter;
    juce::DirectoryContentsList contents { &filter, thread };
    std::unique_ptr<VXDSampleListComponent> list;
};

} // namespace NORVELL_VEXEL
