#pragma once

#include "VXDPathButton.h"

#include "VXD/storage/NorvellPresetManagerListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NorvellPresetManager;

/** The preferences row of the library folder: its button shows the folder
    the folder finder reports; a click chooses another folder, asks to
    confirm, stores it and has the library rescanned. Nothing is copied or
    moved; the old folder keeps its files. */
class VXDLibraryPathPropertyComponent : public juce::PropertyComponent,
                                        private juce::Button::Listener,
                                        private NorvellPresetManagerListener
{
public:
    static constexpr const char* chooserTitle = "Please choose the new folder for library";
    static constexpr const char* confirmTitle = "Move Library?";
    static constexpr const char* confirmMessage = "Do you want to set this directory as your new library folder?";

    /** `presetManager` may be null (no rescan, no refresh on library changes). */
    VXDLibraryPathPropertyComponent (NorvellPresetManager* presetManager, int height);
    ~VXDLibraryPathPropertyComponent() override;

    VXDPathButton& GetButton() noexcept { return button; }
    /** The chooser, the confirmation, the store and the rescan of a click. */
    void ChooseLibraryFolder();

    void refresh() override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override { ChooseLibraryFolder(); }
    void HandlePresetManagerEvent (int type, int a, int b, NorvellPreset* preset) override;

    NorvellPresetManager* presetManager;
    VXDPathButton button;
};

} // namespace NORVELL_VEXEL
