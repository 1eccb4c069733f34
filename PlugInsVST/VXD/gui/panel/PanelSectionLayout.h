#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** Where the panel frame puts the sections of this folder on each model
    (0 full-size 890 x 665, 1 small 888 x 559), and where it draws the
    controller picture. A rectangle of width 0 means "at this top-left, in
    the section's own size"; an empty one, that the model has no such
    section. */
class PanelSectionLayout
{
public:
    enum Section
    {
        instrumentSelect,
        patternRecall,
        screen,
        jogWheel,
        instrumentEdit,
        sequencer,
        stepStrip,
        smallStepModes,
        mainSection,
        livePad,
        sectionCount
    };

    static juce::Rectangle<int> PanelSize (int model) noexcept
    {
        return model == 1 ? juce::Rectangle<int> (888, 559) : juce::Rectangle<int> (890, 665);
    }
    static juce::Point<int> PictureAt() noexcept { return { 11, 8 }; }
    static juce::Rectangle<int> Bounds (int model, Section section) noexcept;
    /** The live pad section's height: 112 on the full-size panel, 139 on the small one. */
    static int LivePadHeight (int model) noexcept;
    /** The small panel has no instrument edit section. */
    static bool Has (int model, Section section) noexcept
    {
        return ! (model == 1 && section == instrumentEdit) && ! (model != 1 && section == smallStepModes);
    }

    PanelSectionLayout() = delete;
};

} // namespace NORVELL_VEXEL
