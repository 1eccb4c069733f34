/*
 * Runs a page of filter entries beside a preset list. Columns and buttons are reached by integer
 * key through one map, while a separate vector owns them; the jog order and the saved state use
 * the same keys. Mouse clicks arrive in buttonClicked, and controller events in
 * HandleControllerParameter, which moves either the list selection or the filter cursor, depending
 * on the pad mode. Saving describes the entries as rows with toggle states, and restoring replays
 * clicks. A derived page must add its columns and set the jog order before the filter cursor can
 * reach them.
 */
#include "VXDPresetBrowserComponent.h"

#include "BrowserJog.h"
#include "BrowserPageHost.h"
#include "BrowserParameterIds.h"
#include "BrowserSettingsFile.h"
#include "VXDBrowserButton.h"
#include "VXDBrowserListener.h"
#include "VXDFilterBrowserList.h"
#include "VXDNonRoundedBrowserToggleButton.h"

#include "VXD/gui/shell/ImageRegistry.h"

namespace NORVELL_VEXEL
{
namespace P = BrowserParameterIds;

namespace
{
juce::Image Picture (int id) { return ImageRegistry::GetImage (ImageKey::Of (id, 0, 0)); }
} // namespace

VXDPresetBrowserComponent::VXDPresetBrowserComponent (BrowserFilterSource& manager, BrowserPageHost& pageHost,
                                                      VXDBrowserListener& browserListener, int pageValue)
    : filterManager (manager), host (pageHost), listener (browserListener), list (manager, pageHost, browserListener, pageValue)
{
    auto factory = std::make_unique<VXDNonRoundedBrowserToggleButton> ("Factory (all)");
    auto user = std::make_unique<VXDNonRoundedBrowserToggleButton> ("User (all)");
    auto clear = std::make_unique<VXDBrowserButton> ("Clear (all)", Picture (342), Picture (339), Picture (340), Picture (341));
    factoryAll = factory.get();
    userAll = user.get();
    clearAll = clear.get();
    entries[factoryAllKey] = factoryAll;
    entries[userAllKey] = userAll;
    entries[clearAllKey] = clearAll;
    for (juce::Button* button : { (juce::Button*) factoryAll, (juce::Button*) userAll, (juce::Button*) clearAll })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
    ownedEntries.push_back (std::move (factory));
    ownedEntries.push_back (std::move (user));
    ownedEntries.push_back (std::move (clear));
    addAndMakeVisible (list);
}

VXDPresetBrowserComponent::~VXDPresetBrowserComponent() = default;

// Each key should be used once: a second column under the same key would replace the first in the
// map, while the first stayed owned and visible.
VXDFilterBrowserList& VXDPresetBrowserComponent::AddColumn (int key, std::unique_ptr<VXDFilterBrowserList> column)
{
    VXDFilterBrowserList& added = *column;
    entries[key] = column.get();
    addAndMakeVisible (added);
    ownedEntries.push_back (std::move (column));
    return added;
}

void VXDPresetBrowserComponent::SetJogOrder (std::vector<int> keys) { jogOrder = std::move (keys); }

VXDAllBrowserFiltersList* VXDPresetBrowserComponent::GetEntry (int key) const
{
    const auto found = entries.find (key);
    return found != entries.end() ? found->second : nullptr;
}

// A key without an entry counts as 0 items instead of being skipped, so index i here still belongs
// to jogOrder[i].
std::vector<int> VXDPresetBrowserComponent::JogCounts() const
{
    std::vector<int> counts;
    for (int key : jogOrder)
        counts.push_back (GetEntry (key) != nullptr ? GetEntry (key)->GetNumItems() : 0);
    return counts;
}

// The list ignores filter changes while the host reports another page, so it has to catch up when
// the page appears.
void VXDPresetBrowserComponent::visibilityChanged()
{
    if (! isVisible())
        return;
    shown = true;
    list.RefreshList();
}

void VXDPresetBrowserComponent::buttonClicked (juce::Button* button)
{
    if (button == factoryAll)
        ApplyAllButton (factoryAllKey, 0);
    else if (button == userAll)
        ApplyAllButton (userAllKey, 1);
    else if (button == clearAll)
        ClearAll();
}

// Gives the column the button's state, then clicks the row buttons that still differ. Factory
// (all) drives column 0 and User (all) column 1. In JUCE triggerClick only posts the click, so the
// rows' own handlers run after this method has returned.
void VXDPresetBrowserComponent::ApplyAllButton (int buttonKey, int columnKey)
{
    auto* toggle = dynamic_cast<VXDBrowserToggleButton*> (GetEntry (buttonKey));
    auto* column = dynamic_cast<VXDFilterBrowserList*> (GetEntry (columnKey));
    if (toggle == nullptr || column == nullptr)
        return;
    const bool state = toggle->getToggleState();
    column->Reset (state);
    for (int row = 0; row < column->GetNumItems(); ++row)
        if (auto* rowButton = column->GetRowButton (row); rowButton != nullptr && rowButton->getToggleState() != state)
            rowButton->triggerClick();
}

void VXDPresetBrowserComponent::ClearAll()
{
    for (const auto& [key, entry] : entries)
        if (auto* column = dynamic_cast<VXDFilterBrowserList*> (entry))
            column->ClearSelection();
    // No notification, because a click message would come back through buttonClicked and run
    // ApplyAllButton on the columns just cleared.
    factoryAll->setToggleState (false, juce::dontSendNotification);
    userAll->setToggleState (false, juce::dontSendNotification);
}

//==============================================================================
void VXDPresetBrowserComponent::HandleControllerParameter (int id, float value)
{
    // Jog and push events need the mode from the host; a pad mode event carries the new mode in
    // its own value, which is used below instead.
    const bool filterMode = (int) host.GetParameter (P::padMode) == P::filterPadMode;
    if (id == P::padMode)
    {
        if (jogCursor != nullptr)
            jogCursor->SetSelected ((int) value == P::filterPadMode);
        return;
    }
    if (! filterMode)
    {
        if (id == P::jogWheel)
        {
            if (const auto row = BrowserJog::ListTarget (list.GetListBox().getSelectedRow (0), value, list.getNumRows()))
                JogToRow (*row, (int) value);
        }
        else if (id == P::jogWheelPush)
        {
            if (value == 1.0f)
            {
                // A release chooses a row only after a press seen here, so letting go of a press
                // made in filter mode does not choose the selected row.
                pushHeld = true;
            }
            else if (value == 0.0f && pushHeld)
            {
                pushHeld = false;
                listener.ItemChosen (list.GetListBox().getSelectedRow (0));
            }
        }
        return;
    }
    const auto counts = JogCounts();
    if (id == P::jogWheel)
    {
        // The step is added to one running position over all jog stops; Locate turns the sum into
        // an index in jogOrder and a row within that entry. From position 6, a turn of -1 gives p
        // = 5.
        const int p = (int) ((float) jogPosition + value);
        lastJogDirection = (int) value;
        if (const auto located = BrowserJog::Locate (p, counts))
            MoveFilterCursor (jogOrder[(size_t) located->first], located->second, p, (int) value);
    }
    else if (id == P::jogWheelPush && value == 0.0f)
    {
        // Clear (all) is an action, not a state: it is clicked, and the push does not flip its
        // toggle as it does for the other buttons.
        if (clearAll->IsSelected())
        {
            clearAll->triggerClick();
            clearAll->setToggleState (false, juce::dontSendNotification);
        }
        else if (jogCursor != nullptr)
        {
            auto& button = jogCursor->GetButton();
            // The synchronous notification runs the click handlers, ApplyAllButton among them for
            // the two all-buttons, before the status text is rebuilt.
            button.setToggleState (! button.getToggleState(), juce::sendNotificationSync);
            if (const auto located = BrowserJog::Locate (jogPosition, counts))
                ShowFilterCursorText (jogOrder[(size_t) located->first], located->second, jogPosition, lastJogDirection);
        }
    }
}

void VXDPresetBrowserComponent::JogToRow (int row, int direction)
{
    auto& box = list.GetListBox();
    box.selectRow (row, false, true);
    box.scrollToEnsureRowIsOnscreen (row);
    // Remembered as a mouse click would do, so that RefreshList can find the row again after the
    // filter changes.
    list.SetRememberedName (list.GetItemName (row));
    const int neighbour = BrowserJog::Neighbour (row, direction, list.getNumRows());
    host.ShowStatus (BrowserJog::ListText (list.GetItemName (row), list.GetItemName (neighbour), direction), true, false, 1, 1);
}

VXDSelectableButton* VXDPresetBrowserComponent::GetEntryButton (int key, int row)
{
    if (auto* column = dynamic_cast<VXDFilterBrowserList*> (GetEntry (key)))
    {
        // Select and scroll first: a JUCE list box keeps components only for rows in or near view,
        // so a row further down may have no button to return until it is scrolled in.
        column->GetListBox().selectRow (row, false, true);
        column->GetListBox().scrollToEnsureRowIsOnscreen (row);
        return column->GetRowButton (row);
    }
    return dynamic_cast<VXDSelectableButton*> (GetEntry (key));
}

// The old cursor loses its mark before the new one gets it. The text is built from p as it
// arrives; only the stored position is wrapped, using the total of the current counts.
void VXDPresetBrowserComponent::MoveFilterCursor (int key, int row, int p, int direction)
{
    if (jogCursor != nullptr)
        jogCursor->SetSelected (false);
    jogCursor = GetEntryButton (key, row);
    if (jogCursor != nullptr)
        jogCursor->SetSelected (true);
    ShowFilterCursorText (key, row, p, direction);
    jogPosition = BrowserJog::Wrap (p, [this] {
        int total = 0;
        for (int c : JogCounts())
            total += c;
        return total;
    }());
}

// Shows the cursor's button and the one a further step would reach. In a five-row column, row 3
// with direction 1 looks at row 4; from row 4 the sum 5 is out of range, so Locate is asked for p
// + 1 in the jog order instead. If no button is found, the neighbour stays empty.
void VXDPresetBrowserComponent::ShowFilterCursorText (int key, int row, int p, int direction)
{
    if (jogCursor == nullptr)
        return;
    const auto markOf = [] (juce::Button& b) { return BrowserJog::Mark { b.getToggleState(), b.getButtonText() }; };
    std::optional<BrowserJog::Mark> neighbour;
    auto* entry = GetEntry (key);
    VXDSelectableButton* next = nullptr;
    if (entry != nullptr && row + direction >= 0 && row + direction < entry->GetNumItems())
    {
        if (auto* column = dynamic_cast<VXDFilterBrowserList*> (entry))
            next = column->GetRowButton (row + direction);
    }
    else if (const auto located = BrowserJog::Locate (p + direction, JogCounts()))
    {
        const int nextKey = jogOrder[(size_t) located->first];
        if (auto* column = dynamic_cast<VXDFilterBrowserList*> (GetEntry (nextKey)))
            next = column->GetRowButton (located->second);
        else
            next = dynamic_cast<VXDSelectableButton*> (GetEntry (nextKey));
    }
    if (next != nullptr)
        neighbour = markOf (next->GetButton());
    host.ShowStatus (BrowserJog::FilterText (markOf (jogCursor->GetButton()), neighbour, direction), true, false, 2, 2);
}

//==============================================================================
std::vector<BrowserFilterState::Entry> VXDPresetBrowserComponent::DescribeEntries()
{
    std::vector<BrowserFilterState::Entry> described;
    for (const auto& [key, entry] : entries)
    {
        BrowserFilterState::Entry e;
        e.key = key;
        e.saved = IsEntrySaved (key);
        if (auto* column = dynamic_cast<VXDFilterBrowserList*> (entry))
        {
            e.kind = BrowserFilterState::Kind::column;
            for (int row = 0; row < column->GetNumItems(); ++row)
            {
                // A row may have no button at the moment; it is still listed, as absent and off,
                // so that row numbers stay those of the column.
                auto* button = column->GetRowButton (row);
                e.rows.push_back ({ column->GetValues()[row], button != nullptr, button != nullptr && button->getToggleState() });
            }
        }
        else if (auto* button = dynamic_cast<juce::Button*> (entry->GetComponent()))
        {
            e.kind = key == clearAllKey ? BrowserFilterState::Kind::clearButton : BrowserFilterState::Kind::allButton;
            e.rows.push_back ({ button->getButtonText(), true, button->getToggleState() });
        }
        described.push_back (std::move (e));
    }
    return described;
}

std::unique_ptr<juce::XmlElement> VXDPresetBrowserComponent::BuildFilterState() { return BrowserFilterState::Build (DescribeEntries()); }

std::unique_ptr<juce::XmlElement> VXDPresetBrowserComponent::BuildPageState (const juce::String& tag)
{
    auto page = std::make_unique<juce::XmlElement> (tag);
    page->addChildElement (BuildFilterState().release());
    page->createNewChildElement ("last_selected_preset")->setAttribute ("name", list.GetItemName (list.GetListBox().getSelectedRow (0)));
    return page;
}

void VXDPresetBrowserComponent::RestorePageState (const BrowserSettingsFile& settings, const juce::String& tag)
{
    const auto page = settings.CopySavedPageElement (tag);
    if (page == nullptr || ! page->hasTagName (tag))
        return;
    if (const auto* active = page->getChildByName (BrowserFilterState::tag))
    {
        // The saved state and the entries as they are now give the clicks to make, so the filters
        // change by the same route as under the mouse. The clicks are posted and take effect after
        // this method returns.
        for (const auto& [key, row] : BrowserFilterState::ClicksToRestore (*active, DescribeEntries()))
        {
            if (auto* column = dynamic_cast<VXDFilterBrowserList*> (GetEntry (key)))
            {
                if (auto* button = column->GetRowButton (row))
                    button->triggerClick();
            }
            else if (auto* button = dynamic_cast<juce::Button*> (GetEntry (key)->GetComponent()))
            {
                button->triggerClick();
            }
        }
    }
    // Only the name is kept here; the row is selected by the next RefreshList that finds it among
    // the filtered names.
    if (const auto* last = page->getChildByName ("last_selected_preset"))
        list.SetRememberedName (last->getStringAttribute ("name"));
}

} // namespace NORVELL_VEXEL
