/*
 * Builds a small name prompt from a text field, a message label and two buttons, and passes button
 * presses to its listener. Showing the panel enables the buttons and asks for keyboard focus;
 * hiding it disables them again. A press goes to the listener, whose answer decides whether the
 * panel hides.
 */
#include "VXDSaveAsPresetPanel.h"

#include "LibraryPanelPainting.h"

#include "VXD/gui/shell/VXDLookAndFeel.h"
#include "VXD/gui/widgets/TextEditorFactory.h"

namespace NORVELL_VEXEL
{
VXDSaveAsPresetPanel::VXDSaveAsPresetPanel (VXDSaveAsPresetPanelListener* owner)
    : listener (owner), nameEditor (TextEditorFactory::CreateTextEditor ({}))
{
    nameEditor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::white.withAlpha (0.75f));
    addAndMakeVisible (*nameEditor);
    if (VXDLookAndFeel* lookAndFeel = VXDLookAndFeel::GetInstance())
        message.setFont (lookAndFeel->GetMainFont().withHeight (11.0f));
    message.setColour (juce::Label::textColourId, juce::Colours::black);
    addAndMakeVisible (message);
    cancelButton.addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    okButton.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    for (VXDDialogButton* button : { &cancelButton, &okButton })
    {
        // A disabled JUCE button ignores its shortcuts too, so Escape and Return do nothing here
        // until visibilityChanged enables the buttons.
        button->setEnabled (false);
        button->addListener (this);
        addAndMakeVisible (*button);
    }
}

VXDSaveAsPresetPanel::~VXDSaveAsPresetPanel()
{
    cancelButton.removeListener (this);
    okButton.removeListener (this);
}

void VXDSaveAsPresetPanel::paint (juce::Graphics& g) { LibraryPanelPainting::Paint (g, getWidth(), getHeight()); }

void VXDSaveAsPresetPanel::resized()
{
    const int w = getWidth();
    nameEditor->setBounds (6, 7, w - 12, 20);
    message.setBounds (6, 26, w - 12, 20);
    okButton.setBounds (20, 45, 50, 15);
    cancelButton.setBounds (70, 45, 50, 15);
}

void VXDSaveAsPresetPanel::visibilityChanged()
{
    const bool shown = isVisible();
    okButton.setEnabled (shown);
    cancelButton.setEnabled (shown);
    // isVisible covers only the panel's own flag; JUCE can give focus only to a component whose
    // parents are on screen as well.
    if (shown && isShowing())
        grabKeyboardFocus();
}

void VXDSaveAsPresetPanel::buttonClicked (juce::Button* button)
{
    // With no one to ask, either button just closes the panel.
    if (listener == nullptr)
    {
        setVisible (false);
        return;
    }
    // The owner may keep the panel open to show why the name will not do.
    if (listener->SaveAsPresetPanelButton (button == &okButton))
        setVisible (false);
}

} // namespace NORVELL_VEXEL
