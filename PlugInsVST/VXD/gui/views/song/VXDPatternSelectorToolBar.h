#pragma once

#include "PatternCircleLayout.h"
#include "VXDBankSelectButton.h"
#include "VXDPatternSelectButton.h"

#include <array>
#include <memory>

namespace NORVELL_VEXEL
{
/** The song page's pattern circle: four bank keys and sixteen pattern keys
    around the circle. Choosing a bank makes the pattern keys name that
    bank's patterns; the playing pattern's keys blink. */
class VXDPatternSelectorToolBar : public juce::Component, public juce::Button::Listener
{
public:
    explicit VXDPatternSelectorToolBar (NJGuiInterface* gui);
    ~VXDPatternSelectorToolBar() override;

    void BlinkPattern (bool on, int entry, bool exclusive);

    VXDBankSelectButton& GetBank (int bank) noexcept { return *banks[(size_t) juce::jlimit (0, 3, bank)]; }
    VXDPatternSelectButton& GetPattern (int pattern) noexcept { return *patterns[(size_t) juce::jlimit (0, 15, pattern)]; }

    void buttonClicked (juce::Button*) override;
    void resized() override;

private:
    std::array<std::unique_ptr<VXDBankSelectButton>, PatternCircleLayout::bankCount> banks;
    std::array<std::unique_ptr<VXDPatternSelectButton>, PatternCircleLayout::patternCount> patterns;
};

} // namespace NORVELL_VEXEL
