/*
 * Shows the tempo in a dimmed highlight colour and turns a finished edit into a change of the
 * tempo parameter. Typed text passes the editor's character filter, and textWasEdited then has
 * TempoText convert it and hands the number to the interface.
 */
#include "VXDTempoLabel.h"

#include "TempoText.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/shell/VXDLookAndFeel.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
VXDTempoLabel::VXDTempoLabel (NJGuiInterface* editor) : juce::Label ("seq_tempo", {}), gui (editor)
{
    setEditable (false, true, true);
    setJustificationType (juce::Justification::centredLeft);
    if (VXDLookAndFeel* lookAndFeel = VXDLookAndFeel::GetInstance())
    {
        setFont (lookAndFeel->GetMainFont().withHeight (16.0f));
        const juce::Colour h = lookAndFeel->GetHighlightColour();
        // Each channel is divided by 1.2 and cut to a whole number, so 240 becomes 200 and 255
        // becomes 212.
        setColour (juce::Label::textColourId, juce::Colour ((juce::uint8) (int) (h.getRed() / 1.2), (juce::uint8) (int) (h.getGreen() / 1.2),
                                                            (juce::uint8) (int) (h.getBlue() / 1.2)));
    }
}

juce::TextEditor* VXDTempoLabel::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    editor->setInputRestrictions (maxCharacters, allowedCharacters);
    editor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    return editor;
}

// JUCE calls this for edits by the user and not for setText, so a tempo the toolbar displays is
// not sent back.
void VXDTempoLabel::textWasEdited()
{
    if (gui != nullptr)
        gui->SetParameter (NJGuiInterface::set, ParameterIds::tempo, TempoText::ValueOfEntry (getText()), true, 1, 1);
}

} // namespace NORVELL_VEXEL
