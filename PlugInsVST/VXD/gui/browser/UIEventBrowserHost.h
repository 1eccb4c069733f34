#pragma once

#include "BrowserPageHost.h"
#include "SamplePreviewHost.h"

namespace NORVELL_VEXEL
{
class VXDUIEventManager;

/** The browser's pages and its sample preview as they reach the instance:
    through its GUI event manager (not owned). */
class UIEventBrowserHost : public BrowserPageHost, public SamplePreviewHost
{
public:
    explicit UIEventBrowserHost (VXDUIEventManager& eventManager) noexcept : eventManager (eventManager) {}

    float GetParameter (int id) override;
    /** Pages: sent to the engine; the echo comes back to the window. */
    void SetParameter (int id, float value) override;
    void ShowStatus (const juce::String& text, bool a, bool b, int c, int d) override;

    void SendPreviewObject (uint32_t handle) override;
    void PreviewInstrumentNote() override;
    void LoadPreviewedSample (const juce::File& file) override;
    void ReloadPendingSamples() override {}
    juce::String GetLayerSamplePath (int, int) override { return {}; }

private:
    VXDUIEventManager& eventManager;
};

} // namespace NORVELL_VEXEL
