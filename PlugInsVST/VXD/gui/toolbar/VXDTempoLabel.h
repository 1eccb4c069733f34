#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** The tempo field of an instance that runs its own transport: a
    double-click edits it (up to six characters of digits and a point), and
    an edit is dropped when the field loses the focus. */
class VXDTempoLabel : public juce::Label
{
public:
    static constexpr int maxCharacters = 6;
    static constexpr const char* allowedCharacters = "0123456789.\n";

    explicit VXDTempoLabel (NJGuiInterface* gui);

    void textWasEdited() override;

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    NJGuiInterface* gui;
};

} // namespace NORVELL_VEXEL
