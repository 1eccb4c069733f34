#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** What a browser page asks of each of its filter columns and buttons alike,
    when the jog wheel walks them and when the page's state is saved. */
class VXDAllBrowserFiltersList
{
public:
    virtual ~VXDAllBrowserFiltersList() = default;

    virtual int GetNumItems() = 0;
    virtual juce::String GetItemText() = 0;
    virtual juce::Component* GetComponent() = 0;
};

} // namespace NORVELL_VEXEL
