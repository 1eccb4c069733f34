#pragma once

#include "AudioMeterLevel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** A level meter of the mixer and the toolbar: it shows the last level it
    was given and falls back on its owner's meter ticks. It paints the
    bottom part of its bar picture that the level fills, on black;
    subclasses with another shape paint their own. */
class AudioMeter : public juce::Component
{
public:
    /** An invalid picture leaves painting to the subclass. */
    explicit AudioMeter (const juce::Image& bar = {}) : picture (bar) { setOpaque (true); }

    void SetLevelDb (int8_t db)
    {
        if (level.SetLevelDb (db))
            repaint();
    }
    /** One tick of the fall: a meter that moved repaints. */
    void Decay()
    {
        if (level.Decay())
            repaint();
    }
    float GetLevel() const noexcept { return level.GetLevel(); }
    /** The rows of a bar of `height` rows that a level fills (none before the first level). */
    static int ShownRows (int height, float shown) noexcept { return shown > 0.0f ? (int) ((float) height * shown) : 0; }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::black);
        if (! picture.isValid())
            return;
        const int h = picture.getHeight();
        const int rows = ShownRows (h, GetLevel());
        if (rows <= 0)
            return;
        // Clipped rather than cut: a cut picture would be a new image every frame.
        g.reduceClipRegion (0, h - rows, picture.getWidth(), rows);
        g.setOpacity (1.0f);
        g.drawImageAt (picture, 0, 0);
    }

private:
    juce::Image picture;
    AudioMeterLevel level;
};

} // namespace NORVELL_VEXEL
