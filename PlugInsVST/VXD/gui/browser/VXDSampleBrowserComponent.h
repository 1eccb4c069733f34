#pragma once

#include "VXDFileBrowserListener.h"
#include "VXDFileListComponent.h"
#include "VXDFileTreeComponent.h"
#include "VXDListItemButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace NORVELL_VEXEL
{
class AudioSamplePreviewComponent;
class BrowserPageHost;

/** The browser's disk page: the folder tree (favourites and disks) on the
    left, the folders and audio files of one folder with ".." above them in
    the middle, and the sample preview of the selected file on the right.
    Mouse, keys and the controller's jog wheel walk it; a double click, or a
    jog push on a file, confirms the window. Message thread. */
class VXDSampleBrowserComponent : public juce::Component,
                                  public VXDFileBrowserListener,
                                  public juce::KeyListener,
                                  public juce::Button::Listener
{
public:
    static constexpr const char* stateTag = "Sample_properties";

    /** `preview` is not owned; `listener` hears a file double-clicked; `host` gives 3116, 3124 and 3866. */
    VXDSampleBrowserComponent (AudioSamplePreviewComponent& preview, juce::FileBrowserListener& listener, BrowserPageHost& host);
    ~VXDSampleBrowserComponent() override;

    void SetDirectory (const juce::File& folder) { fileList->SetDirectory (folder); }
    const juce::File& GetDirectory() const noexcept { return fileList->GetDirectory(); }
    juce::File GetSelectedFile() const { return fileList->GetSelectedFile(); }
    /** Selects a listed file as the user would, once its folder has been read (bounded wait). */
    void SelectFile (const juce::File& file);
    void GoToParent();

    std::unique_ptr<juce::XmlElement> BuildPageState() const;
    void RestorePageState (const juce::XmlElement* sampleProperties);

    /** 3116 (instrument), 3790 (jog turn) and 3791 (jog push). */
    void HandleControllerParameter (int id, float value);

    VXDFileTreeComponent& GetTree() noexcept { return *tree; }
    VXDFileListComponent& GetFileList() noexcept { return *fileList; }
    VXDListItemButton& GetParentButton() noexcept { return parentButton; }
    int GetJogPosition() const noexcept { return jogPosition; }

    // VXDFileBrowserListener.
    void FileSelected (const juce::File& file, juce::FileBrowserListener* sender, bool anyRowSelected, bool autoPlay) override;
    void FileDoubleClicked (const juce::File& file, juce::FileBrowserListener* sender) override;
    void AddToFavorites (const juce::File& file) override;

    bool keyPressed (const juce::KeyPress& key, juce::Component*) override;
    void buttonClicked (juce::Button* button) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void resized() override;

private:
    void HighlightParent (bool on);

    AudioSamplePreviewComponent& preview;
    juce::FileBrowserListener& contentListener;
    BrowserPageHost& host;
    std::unique_ptr<VXDFileTreeComponent> tree;
    std::unique_ptr<VXDFileListComponent> fileList;
    VXDListItemButton parentButton { ".." };
    int jogPosition = 0;
    bool pushPressed = false;
};

} // namespace NORVELL_VEXEL
