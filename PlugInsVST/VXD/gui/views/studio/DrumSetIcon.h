#pragma once

#include "DrumNoteListening.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class NorvellPreset;
class VXDDrumsDroppedListener;

/** The 32 x 32 picture of a drum (or, with icon index 0, of a kit): it
    lights while its drum's MIDI note is held, grows by a pixel on each side
    under the mouse, and can be dragged onto another icon of its kind, with
    Ctrl to swap instead of copy. Message thread only. */
class DrumSetIcon : public juce::ImageButton, protected DrumNoteListening
{
public:
    static constexpr const char* drumsDescription = "VXD_DRUMS";
    static constexpr const char* kitDescription = "VXD_KIT";
    static constexpr int copyMode = 2;
    static constexpr int swapMode = 3;
    static constexpr int size = 32;
    static constexpr int grownSize = 34;

    DrumSetIcon (NJGuiInterface* gui, int drum, const juce::String& name, int iconIndex, VXDDrumsDroppedListener* listener,
                 float hitTestThreshold, bool noteListening);

    /** Loads the small picture for the index (nothing more when none is found). */
    void SetIcon (int iconIndex, float normalOpacity);
    /** Keeps the preset; the same preset again reloads the picture. */
    void SetPreset (NorvellPreset* preset);
    void SetDrum (int drum) { DrumNoteListening::SetDrum (drum); }
    void SetReleaseMessage (bool on) noexcept { releaseMessage = on; }

    int GetDrum() const noexcept { return DrumNoteListening::GetDrum(); }
    int GetIconIndex() const noexcept { return iconIndex; }
    int GetDragMode() const noexcept { return dragMode; }
    bool IsDragging() const noexcept { return dragging; }
    /** The description a drag from this icon carries. */
    juce::String GetDragDescription() const { return iconIndex != 0 ? drumsDescription : kitDescription; }
    /** The folder the pictures are read from; the resources folder's "Icons" unless set. */
    void SetIconsFolder (const juce::File& folder) { iconsFolder = folder; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

protected:
    void paintButton (juce::Graphics& g, bool over, bool down) override;
    virtual bool IsDropTarget() const noexcept { return false; }
    VXDDrumsDroppedListener* GetDroppedListener() const noexcept { return droppedListener; }

private:
    void NoteChanged (bool down) override;
    void Grow (bool grown);

    NJGuiInterface* gui;
    int iconIndex;
    VXDDrumsDroppedListener* droppedListener;
    NorvellPreset* preset = nullptr;
    float hitTestThreshold;
    bool releaseMessage = false;
    bool dragging = false;
    int dragMode = 0;
    bool isGrown = false;
    juce::File iconsFolder;
};

} // namespace NORVELL_VEXEL
