#pragma once

#include "VXDMixerView.h"

#include "VXD/gui/shell/EmptyTopScreenPages.h"

namespace NORVELL_VEXEL
{
/** The upper screen's pages while only the mixer is built: the mixer page
    shows the mixer view, the other pages leave the frame empty (as the
    frames' stand-in does, which keeps the page asked for and the kit). The
    mixer lives as long as the pages, so its meters and strips keep their
    state while another page is shown. */
class MixerTopScreenPages : public EmptyTopScreenPages
{
public:
    explicit MixerTopScreenPages (NJGuiInterface* gui);

    void ShowStudio() override;
    void ShowMixer() override;
    void ShowLibrary() override;
    void ShowStudioEditLayout() override;
    void SetKitPreset (NorvellPreset* preset) override;

    VXDMixerView& GetMixer() noexcept { return mixerView; }

    void resized() override;

private:
    void ShowShownPage();

    VXDMixerView mixerView;
};

} // namespace NORVELL_VEXEL
