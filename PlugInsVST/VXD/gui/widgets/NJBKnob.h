#pragma once

#include "NJKnob.h"

namespace NORVELL_VEXEL
{
/** The knob drawn from a film strip: one column of frames stacked
    vertically, one frame per position, centred in the knob; a light sheen on
    the frame while the mouse is over it. Only the strip's opaque pixels
    (those of the first frame) take clicks. */
class NJBKnob : public NJKnob
{
public:
    /** Alpha above which a strip pixel takes clicks. */
    static constexpr int hitAlpha = 126;

    /** The knob is the strip's width by its frame height. */
    NJBKnob (NJGuiInterface* gui, int parameterId, const juce::Image& filmstrip, int frameCount);

    const juce::Image& GetFilmstrip() const noexcept { return filmstrip; }
    int GetFrameCount() const noexcept { return frameCount; }
    int GetFrameHeight() const noexcept { return frameCount > 0 ? filmstrip.getHeight() / frameCount : 0; }
    /** The frame the knob shows now. */
    int GetShownFrame() const noexcept;

    void paint (juce::Graphics&) override;
    bool hitTest (int x, int y) override;

protected:
    void SetFilmstrip (const juce::Image& strip);

private:
    juce::Image filmstrip;
    int frameCount;
};

} // namespace NORVELL_VEXEL
