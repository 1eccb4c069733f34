#pragma once

#include "VXDDialogButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace NORVELL_VEXEL
{
/** Told when the preset panel's OK or Cancel is pressed; true closes the panel. */
class VXDSaveAsPresetPanelListener
{
public:
    virtual ~VXDSaveAsPresetPanelListener() = default;
    virtual bool SaveAsPresetPanelButton (bool okPressed) = 0;
};

/** Asks for the name of a user effect preset; its owner (an effect panel)
    decides what the name means and puts its messages under the field. */
class VXDSaveAsPresetPanel : public juce::Component, private juce::Button::Listener
{
public:
    explicit VXDSaveAsPresetPanel (VXDSaveAsPresetPanelListener* listener);
    ~VXDSaveAsPresetPanel() override;

    void SetMessage (const juce::String& text) { message.setText (text, juce::dontSendNotification); }
    juce::String GetMessage() const { return message.getText(); }
    juce::String GetPresetName() const { return nameEditor->getText(); }
    juce::TextEditor& GetNameEditor() noexcept { return *nameEditor; }
    juce::Button& GetOkButton() noexcept { return okButton; }
    juce::Button& GetCancelButton() noexcept { return cancelButton; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

private:
    void buttonClicked (juce::Button*) override;

    VXDSaveAsPresetPanelListener* listener;
    std::unique_ptr<juce::TextEditor> nameEditor;
    juce::Label message { "Project style", "Name :" };
    VXDDialogButton cancelButton { "Cancel" }, okButton { "OK" };
};

} // namespace NORVELL_VEXEL
