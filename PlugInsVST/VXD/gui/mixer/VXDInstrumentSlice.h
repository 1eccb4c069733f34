#pragma once

#include "VXDOutputSelectButton.h"
#include "VXDSlice.h"

namespace NORVELL_VEXEL
{
/** A track's strip (0 to 15): the base's controls with the two send knobs,
    the output routing button and the mute and solo pair. */
class VXDInstrumentSlice : public VXDSlice
{
public:
    /** Parameter value = knob position to this power. */
    static constexpr double sendShape = 0.3;

    VXDInstrumentSlice (NJGuiInterface* gui, FXSelectorListener* selector, int strip);

    void Refresh (NorvellPreset* kit) override;
    void SetCollapsed() override;

    void SetPan (float value);
    void SetSend1 (float value);
    void SetSend2 (float value);

    VXDMixerKnob& GetSendKnob (int send) noexcept { return send == 0 ? send1 : send2; }
    VXDOutputSelectButton& GetRoutingButton() noexcept { return routing; }

    void resized() override;

private:
    VXDMixerKnob send1, send2;
    VXDOutputSelectButton routing;
};

} // namespace NORVELL_VEXEL
