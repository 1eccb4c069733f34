#pragma once

#include "VXDPresetBrowserList.h"

#include "VXD/storage/NorvellPresetFilterManagerListener.h"

namespace NORVELL_VEXEL
{
class BrowserFilterSource;
class BrowserPageHost;
class VXDBrowserListener;

/** A page's list of the filter manager's filtered names: the selected row is
    reported to the window, a double click confirms it, and a refilter keeps
    the remembered item selected when it is still listed. */
class VXDProjectPresetBrowserList : public VXDPresetBrowserList, public NorvellPresetFilterManagerListener
{
public:
    static constexpr float textHeight = 15.0f;

    VXDProjectPresetBrowserList (BrowserFilterSource& filterManager, BrowserPageHost& host, VXDBrowserListener& listener,
                                 int pageValue);
    ~VXDProjectPresetBrowserList() override;

    int getNumRows() override { return names.size(); }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void selectedRowsChanged (int row) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void HandleFilterManagerEvent (int type, int a, int b, NorvellPreset* preset) override;

    void RefreshList();
    juce::String GetItemName (int index) const { return juce::isPositiveAndBelow (index, names.size()) ? names[index] : juce::String(); }
    int GetSelectedIndex() const noexcept { return selectedIndex; }
    void SetRememberedName (const juce::String& name) { rememberedName = name; }
    const juce::String& GetRememberedName() const noexcept { return rememberedName; }
    const juce::StringArray& GetNames() const noexcept { return names; }

private:
    BrowserFilterSource& filterManager;
    BrowserPageHost& host;
    juce::StringArray names;
    VXDBrowserListener& listener;
    int selectedIndex = 0;
    int pageValue;
    juce::String rememberedName;
    bool byUser = true;
    juce::Font font;
};

} // namespace NORVELL_VEXEL
