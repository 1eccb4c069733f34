#pragma once

#include "VXDPresetBrowserComponent.h"

namespace NORVELL_VEXEL
{
class AudioPreviewComponent;
class InstrumentPreviewHost;
class VXDPreset;

/** The browser's instrument page: the library's instruments, filtered by
    library tag, bank, generator and drum category, and a preview panel. An
    instrument selected is auditioned in the current slot; leaving the page
    or the slot brings the slot's own instrument back. */
class VXDInstrumentBrowserComponent : public VXDPresetBrowserComponent
{
public:
    static constexpr const char* stateTag = "instrument_properties";
    static constexpr int generatorKey = 5;
    static constexpr int drumKey = 6;
    static constexpr int rowHeight = 22;

    VXDInstrumentBrowserComponent (BrowserFilterSource& filterManager, BrowserPageHost& host, VXDBrowserListener& listener,
                                   InstrumentPreviewHost& preview);
    ~VXDInstrumentBrowserComponent() override;

    /** The drum column follows the slot; it is never saved. */
    bool IsEntrySaved (int key) const override { return key != drumKey; }
    /** 3116 (the slot changed): the panel's slot and the drum column follow. */
    void HandleControllerParameter (int id, float value) override;
    std::unique_ptr<juce::XmlElement> BuildPageState (const juce::String& tag) override;

    /** The drum column shows the category of slot `slot`'s instrument. */
    void SelectDrumOfSlot (int slot);
    /** The window leaves the page: an audition is given back. */
    void LeavePage();
    /** A row selected: it is the item the panel auditions and describes. */
    void ShowInstrument (int index, const juce::String& name);
    void ShowInstrumentInfo (VXDPreset& preset);
    /** The saved page (filters, selection, panel), then the drum column for the current slot. */
    void RestoreState (const BrowserSettingsFile& settings);
    /** The window's delayed audition of the row selected, into the slot the panel shows. */
    void AuditionSelected (int index);

    AudioPreviewComponent& GetPreviewPanel() noexcept { return *panel; }
    bool IsPreviewPending() const noexcept { return previewPending; }
    int CurrentSlot();

    void resized() override;

private:
    std::unique_ptr<AudioPreviewComponent> panel;
    bool previewPending = false;
};

} // namespace NORVELL_VEXEL
