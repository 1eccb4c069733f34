#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class VXDPresetFilterManager;
class VXDPresetManager;
class VXDUIEventManager;

/** The small panel in which a project is saved under a new name, or a new
    project is started from the default one. A name a user project already
    has is refused. It stays in the editor until the next one replaces it. */
class VXDSaveAsPanel : public juce::Component, private juce::Button::Listener, private juce::TextEditor::Listener
{
public:
    static constexpr const char* existsTitle = "Preset exists";
    static constexpr const char* invalidTitle = "Invalid name";

    VXDSaveAsPanel (NJGuiInterface* gui, VXDPresetFilterManager* filterManager, VXDPresetManager* presetManager,
                    VXDUIEventManager* eventManager);
    ~VXDSaveAsPanel() override;

    void Prepare (const juce::String& name, bool showCancel, bool createNew);
    /** The confirmation: true when the project was saved or started. */
    bool Confirm();

    juce::String GetTitle() const { return title.getText(); }
    juce::TextEditor& GetNameField() noexcept { return nameField; }
    bool IsCreatingNew() const noexcept { return createNew; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override { Confirm(); }

    NJGuiInterface* gui;
    VXDPresetFilterManager* filterManager;
    VXDPresetManager* presetManager;
    VXDUIEventManager* eventManager;
    juce::Label title;
    juce::TextEditor nameField;
    juce::TextButton okButton { "Ok" }, cancelButton { "Cancel" };
    bool createNew = false;
};

} // namespace NORVELL_VEXEL
