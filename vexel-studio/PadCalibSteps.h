#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>

namespace NORVELL_STUDIO
{
/** The strip of three squares under the pad being calibrated: dark squares
    for the three hits, green for each hit done, the current one orange and
    larger. */
class PadCalibSteps final : public juce::Component
{
public:
    static constexpr juce::uint32 emptyColour = 0xFF284B63; // 40, 75, 99
    static constexpr juce::uint32 doneColour = 0xFF9DE580;
    static constexpr juce::uint32 currentColour = 0xFFE3C780;

    /** Where the squares lie in a w x h strip: their size and three left edges. */
    struct Squares
    {
        int size = 0;
        std::array<int, 3> x {};
        int y = 1;
    };
    static Squares Layout (int width, int height) noexcept;

    void SetStep (int step);
    int GetStep() const noexcept { return step; }

    void paint (juce::Graphics& g) override;

private:
    uint8_t step = 0;
};

} // namespace NORVELL_STUDIO
