#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace NORVELL_VEXEL
{
/** The drum machine's own text label: a double-click edits its text in
    place, in the editor's colours. Return or a lost focus keeps the typed
    text (the label's listeners hear of it, even unchanged); Escape puts the
    old text back silently. Whoever owns it listens and stores the text. */
class VXDLabel : public juce::Label
{
public:
    VXDLabel (const juce::String& componentName, const juce::String& text);
    ~VXDLabel() override;

    bool IsEditingInPlace() const noexcept { return inPlaceEditor != nullptr; }
    juce::TextEditor* GetInPlaceEditor() const noexcept { return inPlaceEditor.get(); }

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void resized() override;

    // The in-place editor's listener is the toolkit label's own interface.
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

private:

    void StartEditing();
    void Finish (bool keepTyped);

    juce::String savedText;
    std::unique_ptr<juce::TextEditor> inPlaceEditor;
};

} // namespace NORVELL_VEXEL
