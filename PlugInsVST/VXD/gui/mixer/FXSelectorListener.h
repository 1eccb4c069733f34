#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
/** What a mixer strip asks of the mixer view about its effect slots. */
class FXSelectorListener
{
public:
    virtual ~FXSelectorListener() = default;
    virtual void OpenFxEditor (int strip, int slot) = 0;
    virtual juce::String GetFxName (int strip, int slot) = 0;
    virtual void SetFxBypassed (bool bypassed, int strip, int slot) = 0;
    virtual bool IsFxEnabled (int strip, int slot) = 0;
    virtual uint8_t GetFxType (int strip, int slot) = 0;
};

} // namespace NORVELL_VEXEL
