#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The popup over the whole editor while an audio export renders: a bar of
    the progress, "Rendering Audio" and, when asked, "hold until rendering
    is completed". Hidden at a progress of exactly 1 or -1. */
class AudioRendererPopUp : public juce::Component
{
public:
    static constexpr int textBlockHeight = 122;
    static constexpr int barHeight = 30;
    static constexpr int barInset = 60;

    AudioRendererPopUp();

    void SetProgress (float progress);
    float GetProgress() const noexcept { return progress; }
    void SetShowHoldLine (bool shown);
    bool GetShowHoldLine() const noexcept { return showHoldLine; }

    static bool IsShownAt (float progress) noexcept { return progress != 1.0f && progress != -1.0f; }
    /** The bar's width: the picture's width less 60, times the progress, at least 1. */
    static int BarWidth (int pictureWidth, float progress) noexcept;

    void paint (juce::Graphics&) override;
    void resized() override { LayOutTexts(); }

private:
    /** The texts' glyphs, made when the size or the hold line changes, not per frame. */
    void LayOutTexts();

    juce::Image background;
    juce::Colour barColour;
    juce::GlyphArrangement texts;
    float progress = -1.0f;
    bool showHoldLine = false;
};

} // namespace NORVELL_VEXEL
