#pragma once

#include "VXDBrowserToggleButton.h"

namespace NORVELL_VEXEL
{
/** A toggle button whose lower corners are square (the "(all)" buttons stand on a column). */
class VXDNonRoundedBrowserToggleButton : public VXDBrowserToggleButton
{
public:
    using VXDBrowserToggleButton::VXDBrowserToggleButton;

protected:
    void PaintBackgroundExtra (juce::Graphics& g) override;
};

} // namespace NORVELL_VEXEL
