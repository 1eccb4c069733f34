#pragma once

#include "VXDMixerView.h"

#include "VXD/gui/shell/TopPanelPage.h"

namespace NORVELL_VEXEL
{
/** The top panel's mixer page: the mixer view filling the page. It lives as
    long as the top panel, so its meters and strips keep their state while
    another page is shown. */
class MixerPage : public TopPanelPage
{
public:
    explicit MixerPage (NJGuiInterface* gui);

    void SetKitPreset (NorvellPreset* preset) override;

    VXDMixerView& GetMixer() noexcept { return mixerView; }

    void resized() override;

private:
    VXDMixerView mixerView;
};

} // namespace NORVELL_VEXEL
