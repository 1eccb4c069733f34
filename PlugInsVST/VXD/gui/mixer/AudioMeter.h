#pragma once

#include "AudioMeterLevel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** A level meter of the mixer and the toolbar: it shows the last level it
    was given and falls back on its owner's meter ticks. Subclasses paint
    the level. */
class AudioMeter : public juce::Component
{
public:
    AudioMeter() { setOpaque (true); }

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

private:
    AudioMeterLevel level;
};

} // namespace NORVELL_VEXEL
