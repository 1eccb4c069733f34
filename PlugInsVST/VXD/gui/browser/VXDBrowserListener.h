#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class VXDPreset;

/** How the browser's pages report to the window. */
class VXDBrowserListener
{
public:
    virtual ~VXDBrowserListener() = default;

    virtual void CancelRequested() = 0;
    /** A row confirmed (double click, jog push): the window clicks "Open". */
    virtual void ItemChosen (int index) = 0;
    virtual void RowSelected (int index, const juce::String& name, bool byUser) = 0;
    virtual void PresetSelected (VXDPreset* preset, int page) = 0;
};

} // namespace NORVELL_VEXEL
