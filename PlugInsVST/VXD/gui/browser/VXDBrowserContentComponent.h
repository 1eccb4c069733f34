/*
 * Keeps one current page, one selected row and one jog focus for the whole browser, whichever page
 * reports them. The listener overrides take events from the pages, the selector and the file list,
 * and end either in this state or in a click on a button. The window's owner reads the state back
 * once the window has finished, so the object has to live until then.
 */
#pragma once

#include "BrowserSettingsFile.h"
#include "VXDBrowserListener.h"
#include "VXDBrowserSelector.h"
#include "VXDBrowserSelectorListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace NORVELL_VEXEL
{
class AudioSamplePreviewComponent;
class BrowserFilterSource;
class BrowserPageHost;
class InstrumentPreviewHost;
class VXDInstrumentBrowserComponent;
class VXDProjectBrowserComponent;
class VXDSampleBrowserComponent;

/** The browser window's content: the page selector, the project (and kit),
    instrument and disk pages, "Open" and "Cancel", and the controller's
    jog wheel routed to the page or the selector. */
class VXDBrowserContentComponent : public juce::Component,
                                   public juce::FileBrowserListener,
                                   public VXDBrowserSelectorListener,
                                   public VXDBrowserListener,
                                   private juce::MultiTimer
{
public:
    // The first two values index longPress and must stay 0 and 1; the third must not be used as an
    // index.
    enum TimerId
    {
        selectLongPressTimer = 0,
        longPressTimer = 1,
        instrumentPreviewTimer = 2
    };
    // Milliseconds the push must be held, with no other parameter arriving, to count as long.
    static constexpr int longPressMs = 1000;
    // Milliseconds a row must stay selected before it is auditioned.
    static constexpr int instrumentPreviewMs = 500;

    // Copied by value into the component; the objects behind the pointers remain the caller's and
    // must outlive the pages that use them.
    struct Services
    {
        BrowserFilterSource* projects = nullptr;
        BrowserFilterSource* instruments = nullptr;
        BrowserPageHost* host = nullptr;
        AudioSamplePreviewComponent* preview = nullptr;
        /** The instrument page's auditions and their restore. */
        InstrumentPreviewHost* instrumentPreview = nullptr;
        juce::File settingsFile;
    };

    VXDBrowserContentComponent (const juce::String& title, const Services& services, juce::Button::Listener& buttonListener, int page);
    // Defined in the source file, where the page types are complete, as their unique_ptr members
    // need for deletion.
    ~VXDBrowserContentComponent() override;

    void SelectPage (int page);
    // Takes the controller's values and also the echo of a page button's click.
    void HandleControllerParameter (int id, float value);
    void RestorePageStates();
    std::unique_ptr<juce::XmlElement> BuildBrowserProperties();
    void SaveBrowserProperties();

    int GetCurrentPage() const noexcept { return currentPage; }
    // -1 until a row is reported. It is not reset on a page change, so read it together with
    // GetCurrentPage().
    int GetSelectedItemIndex() const noexcept { return selectedItem; }
    juce::File GetSelectedFile() const;
    BrowserSettingsFile& GetSettings() noexcept { return settings; }
    juce::TextButton& GetOpenButton() noexcept { return openButton; }
    juce::TextButton& GetCancelButton() noexcept { return cancelButton; }
    VXDBrowserSelector& GetSelector() noexcept { return selector; }
    VXDProjectBrowserComponent& GetProjectPage() noexcept { return *projectPage; }
    VXDInstrumentBrowserComponent& GetInstrumentPage() noexcept { return *instrumentPage; }
    VXDSampleBrowserComponent& GetDiskPage() noexcept { return *diskPage; }
    /** Public so that tests run the timers without waiting. */
    void OnTimer (int timerId);

    // VXDBrowserListener.
    void CancelRequested() override { cancelButton.triggerClick(); }
    void ItemChosen (int index) override;
    void RowSelected (int index, const juce::String& name, bool byUser) override;
    void PresetSelected (VXDPreset* preset, int page) override;
    // VXDBrowserSelectorListener.
    void PageSelected (int page) override;
    // juce::FileBrowserListener.
    void selectionChanged() override {}
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    // A double click in the file list acts like "Open"; the file itself is fetched later through
    // GetSelectedFile().
    void fileDoubleClicked (const juce::File&) override { openButton.triggerClick(); }
    void browserRootChanged (const juce::File&) override {}

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void timerCallback (int timerId) override { OnTimer (timerId); }
    void RouteJogEvent (int id, float value);
    void ForwardToPage (int id, float value);

    Services services;
    std::unique_ptr<VXDProjectBrowserComponent> projectPage;
    std::unique_ptr<VXDSampleBrowserComponent> diskPage;
    std::unique_ptr<VXDInstrumentBrowserComponent> instrumentPage;
    juce::TextButton openButton { "Open" };
    juce::TextButton cancelButton { "Cancel" };
    VXDBrowserSelector selector;
    BrowserSettingsFile settings;
    int currentPage = 0;
    int selectedItem = -1;
    // Whether the last hold ran its full time, per hold timer; cleared at each push.
    bool longPress[2] {};
    // 1 sends jog events to the page, 0 to the selector.
    int jogFocus = 1;
};

} // namespace NORVELL_VEXEL
