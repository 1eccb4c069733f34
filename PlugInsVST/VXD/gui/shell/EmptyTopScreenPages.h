#pragma once

#include "TopScreenView.h"

namespace NORVELL_VEXEL
{
/** The upper screen's pages while the studio views are not built: the
    screen's frame stays empty, and the page asked for is remembered. */
class EmptyTopScreenPages : public TopScreenView
{
public:
    EmptyTopScreenPages() { setInterceptsMouseClicks (false, false); }

    void ShowStudio() override { shownPage = studio; }
    void ShowMixer() override { shownPage = mixer; }
    void ShowLibrary() override { shownPage = library; }
    void ShowStudioEditLayout() override { shownPage = studioEditLayout; }
    void SetKitPreset (NorvellPreset* preset) override { kitPreset = preset; }

    int GetShownPage() const noexcept { return shownPage; }
    NorvellPreset* GetKitPreset() const noexcept { return kitPreset; }

private:
    int shownPage = studio;
    NorvellPreset* kitPreset = nullptr;
};

} // namespace NORVELL_VEXEL
