#pragma once

#include "VXDInstrumentEditView.h"

#include "VXD/gui/shell/ContentServices.h"
#include "VXD/gui/mixer/MixerTopScreenPages.h"

namespace NORVELL_VEXEL
{
/** The upper screen's pages until the studio page holds the instrument edit
    view: the studio's edit layout shows the edit view of the selected drum
    where the studio page puts it, the mixer page the mixer; the others stay
    empty frames. */
class InstrumentEditPages : public MixerTopScreenPages
{
public:
    explicit InstrumentEditPages (const ContentServices& services);

    void ShowStudio() override;
    void ShowMixer() override;
    void ShowLibrary() override;
    void ShowStudioEditLayout() override;
    void SetKitPreset (NorvellPreset* preset) override;

    VXDInstrumentEditView& GetEditView() noexcept { return editView; }

    void resized() override;

private:
    void ShowEditView (bool shown);

    NJGuiInterface* gui;
    VXDInstrumentEditView editView;
};

} // namespace NORVELL_VEXEL
