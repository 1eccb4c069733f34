#pragma once

#include "VXD/gui/shell/VXDTopPanel.h"
#include "VXD/gui/views/studio/VXDStudioView.h"

namespace vexel_test
{
/** The page the editor's top panel shows, in the content component's
    numbering (the studio in its edit layout counts as that page). */
inline int ShownTopPage (NORVELL_VEXEL::TopScreenView& view)
{
    using NORVELL_VEXEL::TopScreenView;
    auto& panel = dynamic_cast<NORVELL_VEXEL::VXDTopPanel&> (view);
    if (panel.GetMixer().isVisible())
        return TopScreenView::mixer;
    if (panel.GetLibrary().isVisible())
        return TopScreenView::library;
    return panel.GetStudio().GetLayoutMode() == 2 ? TopScreenView::studioEditLayout : TopScreenView::studio;
}
} // namespace vexel_test
