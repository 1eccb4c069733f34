#pragma once

#include "BrowserFilterState.h"
#include "VXDAllBrowserFiltersList.h"
#include "VXDProjectPresetBrowserList.h"

#include <map>
#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
class BrowserFilterSource;
class BrowserPageHost;
class BrowserSettingsFile;
class VXDBrowserButton;
class VXDBrowserListener;
class VXDBrowserToggleButton;
class VXDFilterBrowserList;
class VXDSelectableButton;

/** A browser page of presets: the filter manager's filtered list beside tag
    columns and "Factory (all)", "User (all)" and "Clear (all)". The mouse
    picks and confirms; from the controller the jog wheel scrolls the list,
    or, in filter mode, walks a cursor over every tag and button, with two
    lines on the controller's screen. The page saves its filter state and
    selection and applies them again when the browser opens. */
class VXDPresetBrowserComponent : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr int factoryAllKey = 2;
    static constexpr int userAllKey = 3;
    static constexpr int clearAllKey = 4;

    VXDPresetBrowserComponent (BrowserFilterSource& filterManager, BrowserPageHost& host, VXDBrowserListener& listener,
                               int pageValue);
    ~VXDPresetBrowserComponent() override;

    virtual bool IsEntrySaved (int) const { return true; }

    /** The controller's pad mode (3124), jog turn (3790) and push (3791). */
    virtual void HandleControllerParameter (int id, float value);

    virtual std::unique_ptr<juce::XmlElement> BuildPageState (const juce::String& tag);
    void RestorePageState (const BrowserSettingsFile& settings, const juce::String& tag);
    std::unique_ptr<juce::XmlElement> BuildFilterState();

    void visibilityChanged() override;
    void buttonClicked (juce::Button* button) override;

    VXDProjectPresetBrowserList& GetList() noexcept { return list; }
    VXDAllBrowserFiltersList* GetEntry (int key) const;
    VXDSelectableButton* GetJogCursor() const noexcept { return jogCursor; }
    int GetJogPosition() const noexcept { return jogPosition; }
    bool WasShown() const noexcept { return shown; }
    VXDBrowserToggleButton& GetFactoryAll() noexcept { return *factoryAll; }
    VXDBrowserToggleButton& GetUserAll() noexcept { return *userAll; }
    VXDBrowserButton& GetClearAll() noexcept { return *clearAll; }

protected:
    /** A column entered under `key`, owned and shown. */
    VXDFilterBrowserList& AddColumn (int key, std::unique_ptr<VXDFilterBrowserList> column);
    /** The jog's walking order of entry keys; the counts follow from the entries. */
    void SetJogOrder (std::vector<int> keys);
    void SetJogCursor (VXDSelectableButton* cursor) noexcept { jogCursor = cursor; }

    BrowserFilterSource& filterManager;
    BrowserPageHost& host;
    VXDBrowserListener& listener;

private:
    void ApplyAllButton (int buttonKey, int columnKey);
    void ClearAll();
    std::vector<BrowserFilterState::Entry> DescribeEntries();
    std::vector<int> JogCounts() const;
    VXDSelectableButton* GetEntryButton (int key, int row);
    void MoveFilterCursor (int key, int row, int p, int direction);
    void ShowFilterCursorText (int key, int row, int p, int direction);
    void JogToRow (int row, int direction);

    std::map<int, VXDAllBrowserFiltersList*> entries;
    std::vector<std::unique_ptr<juce::Component>> ownedEntries;
    std::vector<int> jogOrder;
    VXDSelectableButton* jogCursor = nullptr;
    VXDBrowserToggleButton* factoryAll = nullptr;
    VXDBrowserToggleButton* userAll = nullptr;
    VXDBrowserButton* clearAll = nullptr;
    int jogPosition = 0;
    VXDProjectPresetBrowserList list;
    bool pushHeld = false;
    bool shown = false;
    int lastJogDirection = 1;
};

} // namespace NORVELL_VEXEL
