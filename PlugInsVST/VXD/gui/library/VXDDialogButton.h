#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** A text button of the library's panels, drawn by the dialog look and feel. */
class VXDDialogButton : public juce::TextButton
{
public:
    explicit VXDDialogButton (const juce::String& name);
    ~VXDDialogButton() override;
};

} // namespace NORVELL_VEXEL
