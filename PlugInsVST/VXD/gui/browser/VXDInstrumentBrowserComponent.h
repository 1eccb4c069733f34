#pragma once

#include "VXDPresetBrowserComponent.h"

namespace NORVELL_VEXEL
{
/** The browser's instrument page: the library's instruments, filtered by
    library tag, bank, generator and drum category. */
class VXDInstrumentBrowserComponent : public VXDPresetBrowserComponent
{
public:
    static constexpr const char* stateTag = "instrument_properties";
    static constexpr int generatorKey = 5;
    static constexpr int drumKey = 6;
    static constexpr int rowHeight = 22;

    VXDInstrumentBrowserComponent (BrowserFilterSource& filterManager, BrowserPageHost& host, VXDBrowserListener& listener);

    /** The drum column follows the slot; it is never saved. */
    bool IsEntrySaved (int key) const override { return key != drumKey; }

    void resized() override;
};

} // namespace NORVELL_VEXEL
