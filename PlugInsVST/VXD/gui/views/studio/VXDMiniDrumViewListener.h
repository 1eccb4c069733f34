#pragma once

namespace NORVELL_VEXEL
{
/** What a drum strip asks of the studio page. */
class VXDMiniDrumViewListener
{
public:
    virtual ~VXDMiniDrumViewListener() = default;

    /** The strip's drum was chosen for editing (on) or let go (off). */
    virtual void InstrumentSelected (int drum, bool on) = 0;
    virtual void HighlightStrip (int drum, bool on) = 0;
    virtual void PresetDataChanged (int drum) = 0;
};

} // namespace NORVELL_VEXEL
