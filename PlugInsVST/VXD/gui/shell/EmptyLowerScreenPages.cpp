/*
 * Remembers the page asked for and toggles its one child, the preferences panel, which is visible
 * only on its own page.
 */
#include "EmptyLowerScreenPages.h"

namespace NORVELL_VEXEL
{
EmptyLowerScreenPages::EmptyLowerScreenPages (NJGuiInterface* gui, NorvellPresetManager* presetManager)
    : preferencesPanel (gui, presetManager)
{
    addChildComponent (preferencesPanel);
}

void EmptyLowerScreenPages::Show (int page)
{
    shownPage = page;
    preferencesPanel.setVisible (page == preferences);
}

} // namespace NORVELL_VEXEL
