#pragma once

#include "BrowserPageHost.h"
#include "InstrumentPreviewHost.h"
#include "SamplePreviewHost.h"

namespace NORVELL_VEXEL
{
class NorvellPresetFilterManager;
class VXDUIEventManager;

/** The browser's pages and its previews as they reach the instance: through
    its GUI event manager and its current project's filter manager (neither
    owned). */
class UIEventBrowserHost : public BrowserPageHost, public SamplePreviewHost, public InstrumentPreviewHost
{
public:
    UIEventBrowserHost (VXDUIEventManager& eventManager, NorvellPresetFilterManager& currentProject) noexcept
        : eventManager (eventManager), currentProject (currentProject)
    {
    }

    float GetParameter (int id) override;
    /** Pages: sent to the engine; the echo comes back to the window. */
    void SetParameter (int id, float value) override;
    void ShowStatus (const juce::String& text, bool a, bool b, int c, int d) override;
    juce::String GetCurrentTrackAttribute (int track, const juce::String& key) override;

    void SendPreviewObject (uint32_t handle) override;
    void PreviewInstrumentNote() override;
    void LoadPreviewedSample (const juce::File& file) override;
    void ReloadPendingSamples() override;
    juce::String GetLayerSamplePath (int instrument, int layer) override;

    void SetPreviewSetting (int id, float value) override;
    void PlayInstrumentPreviewNote() override;
    void AuditionInstrument (int item, int slot) override;
    void RestoreAuditionedInstrument() override;

    /** The item an audition put into a slot and that is still there (-1: none). */
    int GetAuditionedItem() const noexcept { return auditionedItem; }
    void ForgetAudition() noexcept { auditionedItem = -1; }

private:
    VXDUIEventManager& eventManager;
    NorvellPresetFilterManager& currentProject;
    int auditionedItem = -1;
};

} // namespace NORVELL_VEXEL
