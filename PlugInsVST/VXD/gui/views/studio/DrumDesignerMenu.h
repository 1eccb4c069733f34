#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class NorvellPreset;

/** The sound-designer menu of a drum's picture: a right click in
    sound-designer mode (parameter 3828 not 0) offers the drum's patch (the
    module-graph editor, GUI message 13), its icon and its sample
    instrument. Shared by every picture of a drum that offers it, so each
    offers the same items and does the same. Message thread only. */
class DrumDesignerMenu
{
public:
    enum MenuItem
    {
        editPatch = 1,
        setIcon = 2,
        unsetIcon = 3,
        editSampleInstrument = 4
    };
    static constexpr const char* chooseIconTitle = "PleaseChoose icon file";

    static juce::PopupMenu Build();
    /** For a popup click in sound-designer mode: shows the menu at `target`,
        performs the choice and answers true; otherwise false (the click is
        the picture's own). */
    static bool HandleClick (const juce::MouseEvent& event, juce::Component& target, NJGuiInterface* gui, NorvellPreset* preset,
                             int drum, const juce::File& iconsFolder);
    /** What a choice does, for `drum` (0-15) of `preset`. */
    static void Perform (int item, NJGuiInterface* gui, NorvellPreset* preset, int drum, const juce::File& iconsFolder);
};

} // namespace NORVELL_VEXEL
