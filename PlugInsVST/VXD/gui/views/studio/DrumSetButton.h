#pragma once

#include "DrumDesignerMenu.h"
#include "DrumNoteListening.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class NorvellPreset;

/** The large picture (224 x 125) of the drum the instrument edit view
    shows: it lights while the drum's MIDI note is held, and in
    sound-designer mode its popup edits the drum's patch, icon and sample
    instrument. Message thread only. */
class DrumSetButton : public juce::ImageButton, protected DrumNoteListening
{
public:
    /** The icon index that stops further changes. */
    static constexpr int lockedIcon = -1;
    enum MenuItem
    {
        editPatch = DrumDesignerMenu::editPatch,
        setIcon = DrumDesignerMenu::setIcon,
        unsetIcon = DrumDesignerMenu::unsetIcon,
        editSampleInstrument = DrumDesignerMenu::editSampleInstrument
    };
    static constexpr const char* chooseIconTitle = DrumDesignerMenu::chooseIconTitle;

    DrumSetButton (NJGuiInterface* gui, int drum, const juce::String& name, NorvellPreset* preset, bool rescaleImages,
                   float hitTestThreshold, bool noteListening);

    void SetIcon (int iconIndex, float normalOpacity);
    void SetPreset (NorvellPreset* newPreset) noexcept { preset = newPreset; }
    void SetDrumIndex (int drum) { DrumNoteListening::SetDrum (drum); }
    void SetReleaseMessage (bool on) noexcept { releaseMessage = on; }
    void SetIconsFolder (const juce::File& folder) { iconsFolder = folder; }
    int GetDrum() const noexcept { return DrumNoteListening::GetDrum(); }
    int GetIconIndex() const noexcept { return iconIndex; }

    /** What a sound-designer menu choice does (public so tests run it without the menu). */
    void PerformMenuItem (int item);

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

protected:
    void paintButton (juce::Graphics& g, bool over, bool down) override;

private:
    void NoteChanged (bool down) override { setToggleState (down, juce::dontSendNotification); }
    juce::File Folder() const;

    NJGuiInterface* gui;
    NorvellPreset* preset;
    int iconIndex = 0;
    bool rescaleImages;
    float hitTestThreshold;
    bool releaseMessage = false;
    juce::File iconsFolder;
};

} // namespace NORVELL_VEXEL
