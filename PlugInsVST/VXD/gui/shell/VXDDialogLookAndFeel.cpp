#include "VXDDialogLookAndFeel.h"

namespace NORVELL_VEXEL
{
VXDDialogLookAndFeel* VXDDialogLookAndFeel::instance = nullptr;

VXDDialogLookAndFeel* VXDDialogLookAndFeel::CreateInstance()
{
    if (instance == nullptr)
        instance = new VXDDialogLookAndFeel();
    return instance;
}

void VXDDialogLookAndFeel::DeleteInstance()
{
    delete instance;
    instance = nullptr;
}

VXDDialogLookAndFeel::VXDDialogLookAndFeel()
{
    const juce::Colour orange (255, 153, 0);
    const juce::Colour paleBlue (191, 223, 255);
    const juce::Colour blue (122, 172, 222);
    setColour (juce::Label::textColourId, orange.withAlpha (0.7f));
    setColour (juce::ComboBox::textColourId, paleBlue);
    setColour (juce::PopupMenu::backgroundColourId, juce::Colours::white.withAlpha (0.0f));
    setColour (juce::PopupMenu::textColourId, juce::Colours::black);
    setColour (juce::PopupMenu::highlightedTextColourId, blue);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colours::black.withAlpha (0.5f));
    setColour (juce::ProgressBar::foregroundColourId, orange);
    setColour (juce::ListBox::backgroundColourId, juce::Colour (15, 29, 42));
    setColour (juce::ListBox::textColourId, paleBlue);
    setColour (juce::ListBox::outlineColourId, juce::Colours::black.withAlpha (0.0f));
    setColour (juce::TextEditor::highlightColourId, orange);
    setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, orange.withAlpha (0.5f));
    setColour (juce::DirectoryContentsDisplayComponent::textColourId, blue.withAlpha (0.7f));
    setColour (juce::FileChooserDialogBox::titleTextColourId, paleBlue);
    setColour (juce::TextButton::textColourOffId, paleBlue.withAlpha (0.85f));
}

} // namespace NORVELL_VEXEL
