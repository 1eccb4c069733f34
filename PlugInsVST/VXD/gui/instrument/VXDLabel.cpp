#include "VXDLabel.h"

#include "VXD/gui/widgets/TextEditorFactory.h"

namespace NORVELL_VEXEL
{
namespace
{
const juce::Colour editorText (122, 172, 222);
const juce::Colour orange (255, 153, 0);
} // namespace

VXDLabel::VXDLabel (const juce::String& componentName, const juce::String& text) : juce::Label (componentName, text)
{
    // Editing is ours, not the toolkit label's.
    setEditable (false, false, false);
}

VXDLabel::~VXDLabel()
{
    if (inPlaceEditor != nullptr)
        inPlaceEditor->removeListener (this);
}

void VXDLabel::mouseDoubleClick (const juce::MouseEvent&)
{
    if (isEnabled() && inPlaceEditor == nullptr)
        StartEditing();
}

void VXDLabel::StartEditing()
{
    savedText = getText();
    setText ({}, juce::dontSendNotification);

    inPlaceEditor = TextEditorFactory::CreateTextEditor ({});
    inPlaceEditor->setFont (getFont());
    inPlaceEditor->setText (savedText, false);
    inPlaceEditor->setSelectAllWhenFocused (true);
    inPlaceEditor->setColour (juce::TextEditor::textColourId, editorText);
    inPlaceEditor->setColour (juce::TextEditor::highlightColourId, orange.withAlpha (0.4f));
    inPlaceEditor->setColour (juce::CaretComponent::caretColourId, orange.withAlpha (0.6f));
    inPlaceEditor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    inPlaceEditor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    inPlaceEditor->setBounds (getLocalBounds());
    addAndMakeVisible (*inPlaceEditor);
    inPlaceEditor->addListener (this);
    inPlaceEditor->grabKeyboardFocus();
}

void VXDLabel::resized()
{
    juce::Label::resized();
    if (inPlaceEditor != nullptr)
        inPlaceEditor->setBounds (getLocalBounds());
}

void VXDLabel::textEditorReturnKeyPressed (juce::TextEditor&) { Finish (true); }
void VXDLabel::textEditorEscapeKeyPressed (juce::TextEditor&) { Finish (false); }
void VXDLabel::textEditorFocusLost (juce::TextEditor&) { Finish (true); }

void VXDLabel::Finish (bool keepTyped)
{
    if (inPlaceEditor == nullptr)
        return;
    // The editor goes before the listeners hear of the text: a listener may
    // move the focus, which would call back into this editor.
    std::unique_ptr<juce::TextEditor> editor = std::move (inPlaceEditor);
    editor->removeListener (this);
    const juce::String typed = editor->getText();
    const juce::String before = savedText;
    savedText.clear();
    removeChildComponent (editor.get());
    // Deleted after this callback returns: the editor is still on the stack.
    juce::MessageManager::callAsync ([gone = std::shared_ptr<juce::TextEditor> (editor.release())] {});
    if (keepTyped)
    {
        // The listeners hear of it even when the text did not change.
        setText (typed, juce::dontSendNotification);
        callChangeListeners();
    }
    else
        setText (before, juce::dontSendNotification);
}

} // namespace NORVELL_VEXEL
