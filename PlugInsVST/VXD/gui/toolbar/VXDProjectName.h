#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** The current project's name in the toolbar, in the highlight colour; a
    click opens the library browser on its projects page. */
class VXDProjectName : public juce::Label
{
public:
    explicit VXDProjectName (NJGuiInterface* gui);

    void mouseUp (const juce::MouseEvent&) override;

private:
    NJGuiInterface* gui;
};

} // namespace NORVELL_VEXEL
