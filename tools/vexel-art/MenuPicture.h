#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vexel_tools
{
/** A popup menu drawn as the toolkit's look and feel draws it on screen, its
    submenus opened to its right one beside the other, for a contact sheet
    (a menu's own window cannot be snapshotted without a display). */
class MenuPicture
{
public:
    static juce::Image Draw (const juce::PopupMenu& menu, juce::LookAndFeel& lookAndFeel);

private:
    static juce::Image DrawOne (const juce::PopupMenu& menu, juce::LookAndFeel& lookAndFeel, int highlighted);
};
} // namespace vexel_tools
