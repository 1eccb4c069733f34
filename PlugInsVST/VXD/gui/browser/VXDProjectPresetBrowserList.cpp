/*
 * Shows the names the filter manager lets through and reports selections and double clicks to the
 * listener. A criteria event for the page in view leads to RefreshList, which fetches the names
 * again and reselects the remembered one. That name, not the row number, carries the selection
 * across filter changes, since row numbers shift.
 */
#include "VXDProjectPresetBrowserList.h"

#include "BrowserColours.h"
#include "BrowserFilterSource.h"
#include "BrowserPageHost.h"
#include "BrowserParameterIds.h"
#include "VXDBrowserListener.h"

#include "VXD/gui/shell/VXDLookAndFeel.h"

namespace NORVELL_VEXEL
{
VXDProjectPresetBrowserList::VXDProjectPresetBrowserList (BrowserFilterSource& manager, BrowserPageHost& pageHost,
                                                          VXDBrowserListener& browserListener, int page)
    : filterManager (manager), host (pageHost), listener (browserListener), pageValue (page)
{
    font = VXDLookAndFeel::GetInstance() != nullptr ? VXDLookAndFeel::GetInstance()->GetMainFont() : juce::Font();
    font.setHeight (textHeight);
    listBox.setRowHeight (22);
    filterManager.AddListener (this);
    if (names.isEmpty())
        filterManager.GetFilteredNames (names);
    listBox.updateContent();
}

VXDProjectPresetBrowserList::~VXDProjectPresetBrowserList()
{
    // Unregistered first, so no filter event reaches a list being destroyed. The list box belongs
    // to the base class and outlives this part, so it must let go of its model too.
    filterManager.RemoveListener (this);
    listBox.setModel (nullptr);
}

void VXDProjectPresetBrowserList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // The rows together make one rounded box.
    const auto* rowComponent = listBox.getComponentForRowNumber (row);
    const int rowY = rowComponent != nullptr ? rowComponent->getY() : listBox.getRowPosition (row, true).getY();
    juce::Path clip;
    clip.addRoundedRectangle (0.0f, (float) -rowY, (float) getWidth(), (float) getHeight(), BrowserColours::cornerSize);
    g.reduceClipRegion (clip);
    if (selected)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (148, 118, 76), (float) width / 2.0f, 0.0f, juce::Colour (147, 122, 86),
                                                 (float) width / 2.0f, (float) height, false));
        g.fillRect (0, 0, width, height);
    }
    g.setColour (selected ? BrowserColours::selectedRowText : BrowserColours::rowText);
    g.setFont (font);
    g.drawFittedText (GetItemName (row), 2, 0, width - 4, height, juce::Justification::centredLeft, 1, 0.7f);
}

// JUCE passes -1 when nothing is selected; it is stored but not reported. RefreshList clears
// byUser while it reselects, so the listener can tell a restored selection from a chosen one.
void VXDProjectPresetBrowserList::selectedRowsChanged (int row)
{
    selectedIndex = row;
    if (row >= 0 && row < names.size())
        listener.RowSelected (row, names[row], byUser);
}

void VXDProjectPresetBrowserList::listBoxItemClicked (int, const juce::MouseEvent&)
{
    rememberedName = GetItemName (selectedIndex);
}

void VXDProjectPresetBrowserList::listBoxItemDoubleClicked (int row, const juce::MouseEvent&) { listener.ItemChosen (row); }

void VXDProjectPresetBrowserList::HandleFilterManagerEvent (int type, int, int, NorvellPreset*)
{
    if (type != criteriaChanged)
        return;
    const int page = (int) host.GetParameter (BrowserParameterIds::jogWheelMode);
    // Page value 0 answers to modes 0 and 1; a list with another value answers only to its own.
    if (page == pageValue || (pageValue == 0 && (page == 0 || page == 1)))
        RefreshList();
}

void VXDProjectPresetBrowserList::RefreshList()
{
    // Deselecting first makes JUCE report the reselection even if the row number is unchanged.
    listBox.deselectAllRows();
    byUser = false;
    names.clear();
    filterManager.GetFilteredNames (names);
    listBox.updateContent();
    // With "B" remembered, names A, B, C give row 1. If the filter leaves A and C the result is -1
    // and nothing is selected, but the name is kept, so B is selected again once it returns.
    selectedIndex = names.indexOf (rememberedName);
    if (selectedIndex >= 0)
    {
        listBox.selectRow (selectedIndex, false, true);
        listBox.scrollToEnsureRowIsOnscreen (selectedIndex);
    }
    byUser = true;
    repaint();
}

} // namespace NORVELL_VEXEL
