#pragma once

#include "FilterSelection.h"
#include "VXDAllBrowserFiltersList.h"
#include "VXDPresetBrowserList.h"

#include "VXD/storage/NorvellPresetFilterManagerListener.h"

namespace NORVELL_VEXEL
{
class BrowserFilterSource;
class VXDBrowserToggleButton;

/** A tag filter column: every value of one preset attribute as a toggle
    button; the tags switched on are the selected values of the criterion the
    column keeps under its key in the page's filter manager. */
class VXDFilterBrowserList : public VXDPresetBrowserList,
                             public NorvellPresetFilterManagerListener,
                             public juce::Button::Listener,
                             public VXDAllBrowserFiltersList
{
public:
    VXDFilterBrowserList (BrowserFilterSource& filterManager, const juce::String& attribute, int key);
    ~VXDFilterBrowserList() override;

    int getNumRows() override { return values.size(); }
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool isRowSelected, juce::Component* existing) override;

    void buttonClicked (juce::Button* button) override;
    void HandleFilterManagerEvent (int, int, int, NorvellPreset*) override {}

    /** Nothing selected; with `reload` the values are read again and every
        row is visited so the visible buttons show off. */
    void Reset (bool reload);
    void ClearSelection();

    int GetNumItems() override { return values.size(); }
    juce::String GetItemText() override;
    juce::Component* GetComponent() override { return this; }

    /** The row's toggle button, or null while the row has none (scrolled out of view). */
    VXDBrowserToggleButton* GetRowButton (int row);
    const juce::StringArray& GetValues() const noexcept { return values; }
    const juce::StringArray& GetSelectedValues() const noexcept { return selection.GetTags(); }
    const juce::String& GetAttributeName() const noexcept { return attributeName; }
    int GetKey() const noexcept { return key; }

private:
    void ReportSelection();

    BrowserFilterSource& filterManager;
    juce::StringArray values;
    FilterSelection selection;
    juce::String attributeName;
    int key;
};

} // namespace NORVELL_VEXEL
