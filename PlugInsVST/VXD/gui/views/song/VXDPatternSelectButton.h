#pragma once

#include "SelectKeyPictures.h"

#include "VXD/gui/widgets/NJSwitchButton.h"

namespace NORVELL_VEXEL
{
/** A pattern key of the pattern circle: the pattern it names is the chosen
    bank's pattern of its index; dragged onto the song chain it places that
    pattern. It blinks while its pattern plays. */
class VXDPatternSelectButton : public NJSwitchButton
{
public:
    static constexpr const char* dragDescription = "SONGPatternDrag";
    static constexpr int radioGroup = 2;

    VXDPatternSelectButton (NJGuiInterface* gui, int index);

    void SetBlink (bool on);
    bool IsBlinking() const noexcept { return blinking; }
    int GetIndex() const noexcept { return index; }
    int GetPatternId() const noexcept { return patternId; }
    void SetPatternId (int id) noexcept { patternId = id; }
    bool IsDragging() const noexcept { return dragging; }

    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paintOverChildren (juce::Graphics&) override;

private:
    int index;
    int patternId;
    SelectKeyPictures keyPictures;
    bool blinking = false;
    bool dragging = false;
};

} // namespace NORVELL_VEXEL
