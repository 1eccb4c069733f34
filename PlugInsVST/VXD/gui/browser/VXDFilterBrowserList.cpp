/*
 * Turns the values of one preset attribute into a column of toggle buttons and keeps a filter
 * criterion in step with them. A click updates the selection, which is then sent to the filter
 * manager under the column's key. The selection is the lasting record: buttons come and go as rows
 * scroll, and take their state from it each time.
 */
#include "VXDFilterBrowserList.h"

#include "BrowserFilterSource.h"
#include "VXDBrowserToggleButton.h"

namespace NORVELL_VEXEL
{
VXDFilterBrowserList::VXDFilterBrowserList (BrowserFilterSource& manager, const juce::String& attribute, int criterionKey)
    : filterManager (manager), attributeName (attribute), key (criterionKey)
{
    filterManager.SetFilterText (key, attributeName);
    // The criterion starts empty, whatever was stored under this key before.
    filterManager.SetFilterValues (key, {});
    filterManager.AddListener (this);
    filterManager.GetAttributeValues (attributeName, values);
    listBox.updateContent();
}

VXDFilterBrowserList::~VXDFilterBrowserList()
{
    filterManager.RemoveListener (this);
    // The row buttons belong to the list box, which goes before the values they name.
    listBox.setModel (nullptr);
}

// The list box hands over its old component, which must be returned or deleted here. A reused
// button may have served another row, so both its text and its state are set again, without a
// notification that would count as a click.
juce::Component* VXDFilterBrowserList::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    if (row < 0 || row >= values.size())
    {
        delete existing;
        return nullptr;
    }
    const juce::String& value = values[row];
    if (existing != nullptr)
    {
        if (auto* button = dynamic_cast<VXDBrowserToggleButton*> (existing))
        {
            button->setButtonText (value);
            button->setToggleState (selection.Contains (value), juce::dontSendNotification);
        }
        return existing;
    }
    auto* button = new VXDBrowserToggleButton (value);
    button->setToggleState (selection.Contains (value), juce::dontSendNotification);
    button->addListener (this);
    return button;
}

void VXDFilterBrowserList::buttonClicked (juce::Button* button)
{
    // The button's text is the tag itself, so no row number is needed.
    selection.Set (button->getButtonText(), button->getToggleState());
    ReportSelection();
}

void VXDFilterBrowserList::ReportSelection()
{
    // Passed as a copy, so a change to the selection during the call cannot alter the array being
    // read.
    const juce::StringArray copy (selection.GetTags());
    filterManager.SetFilterValues (key, copy);
}

void VXDFilterBrowserList::Reset (bool reload)
{
    selection.Clear();
    if (reload)
    {
        values.clear();
        filterManager.GetAttributeValues (attributeName, values);
        listBox.updateContent();
        // Each call drops the previous row, so with three values rows 0, 1 and 2 are visited and
        // row 2 stays selected.
        for (int row = 0; row < values.size(); ++row)
        {
            listBox.selectRow (row, false, true);
            listBox.scrollToEnsureRowIsOnscreen (row);
        }
    }
    else
    {
        ClearSelection();
    }
    // On the reload path this is the call that empties the criterion.
    ReportSelection();
}

void VXDFilterBrowserList::ClearSelection()
{
    // Cleared before updateContent, which makes the visible rows read the selection again and
    // switch their buttons off.
    selection.Clear();
    filterManager.SetFilterValues (key, {});
    listBox.deselectAllRows();
    listBox.updateContent();
}

juce::String VXDFilterBrowserList::GetItemText()
{
    const int row = listBox.getSelectedRow (0);
    return row >= 0 && row < itemTexts.size() ? itemTexts[row] : juce::String();
}

VXDBrowserToggleButton* VXDFilterBrowserList::GetRowButton (int row)
{
    return dynamic_cast<VXDBrowserToggleButton*> (listBox.getComponentForRowNumber (row));
}

} // namespace NORVELL_VEXEL
