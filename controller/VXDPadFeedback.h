#pragma once

namespace NORVELL_VEXEL
{
class VXDPanelLights;

/** What the pads' lights show of a parameter change: the tracks' mutes and
    solos, the selected drum, the half of the tracks the pads show and the
    pad mode. */
class VXDPadFeedback
{
public:
    explicit VXDPadFeedback (VXDPanelLights& panelLights) noexcept : lights (panelLights) {}

    /** True when the id is one of the pads'. */
    bool Handle (int id, float value);

private:
    void MuteOrSoloChanged (bool solo, int track, float value);
    void SelectedDrumChanged (float value);
    void ShownHalfChanged (bool on);
    void PadModeChanged (int mode);

    VXDPanelLights& lights;
};

} // namespace NORVELL_VEXEL
