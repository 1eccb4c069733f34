#pragma once

#include "VXD/gui/library/coverflow/VXDCoverFlowListener.h"

#include <utility>
#include <vector>

namespace vexel_test
{
/** The library screen's side of the cover flow, as a test sees it. */
struct RecordingCoverFlowListener : public NORVELL_VEXEL::VXDCoverFlowListener
{
    void EditClicked() override { ++edits; }
    void LoadClicked() override { ++loads; }
    void CoverFlowReady() override { ++ready; }
    void CoverChosen (int index, bool doubleClicked) override { chosen.emplace_back (index, doubleClicked); }

    int edits = 0;
    int loads = 0;
    int ready = 0;
    std::vector<std::pair<int, bool>> chosen;
};

} // namespace vexel_test
