#pragma once

#include "InstrumentEditView.h"

namespace NORVELL_VEXEL
{
/** The instrument edit view while the instrument editors are not built:
    the studio page's frame stays empty where it lies; the drum and kit
    asked for are kept. */
class EmptyInstrumentEditView : public InstrumentEditView
{
public:
    EmptyInstrumentEditView() { setInterceptsMouseClicks (false, false); }

    void SetKitPreset (NorvellPreset* preset) override { kitPreset = preset; }
    void SetCurrentInstrument (int drum) override { instrument = drum; }
    int GetCurrentInstrument() const override { return instrument; }
    NorvellPreset* GetKitPreset() const noexcept { return kitPreset; }

private:
    int instrument = 0;
    NorvellPreset* kitPreset = nullptr;
};

} // namespace NORVELL_VEXEL
