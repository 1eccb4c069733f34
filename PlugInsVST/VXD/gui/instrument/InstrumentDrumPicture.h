#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class NorvellPreset;

/** The large drum of the instrument edit view: pressed, it plays the
    instrument (its owner hears the click, on mouse-down, with the height of
    the press); released, it sends GUI message 21 for the drum. In
    sound-designer mode a right click opens the drum's sound-designer menu. It shows the
    instrument's type as a drum pad with the type's name, drawn once per
    change into a picture. */
class InstrumentDrumPicture : public juce::Button
{
public:
    static constexpr int pictureSize = 110;

    explicit InstrumentDrumPicture (NJGuiInterface* gui);

    void SetDrumIndex (int drum) noexcept { drumIndex = drum; }
    /** The project whose drum icons the sound-designer menu sets. */
    void SetPreset (NorvellPreset* kit) noexcept { preset = kit; }
    int GetDrumIndex() const noexcept { return drumIndex; }
    /** The instrument type 0 to 18 and its opacity. */
    void SetIcon (int instrumentType, float opacity);
    int GetIconType() const noexcept { return iconType; }
    const juce::Image& GetPicture() const noexcept { return picture; }
    /** The y of the last press, inside the picture. */
    int GetPressY() const noexcept { return pressY; }

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;

private:
    void Redraw();

    NJGuiInterface* gui;
    NorvellPreset* preset = nullptr;
    int drumIndex = 0;
    bool menuClick = false; ///< the press opened the sound-designer menu: its release plays nothing
    int iconType = 0;
    float iconOpacity = 1.0f;
    int pressY = 0;
    juce::Image picture;
};

} // namespace NORVELL_VEXEL
