/*
 * Gives the shared snapshot action what a kit load covers: tracks 0 to 15 plus the global records.
 */
#include "VXDLoadKitAction.h"

namespace NORVELL_VEXEL
{
namespace
{
std::vector<int> AllTracks()
{
    std::vector<int> tracks;
    for (int t = 0; t < 16; ++t)
        tracks.push_back (t);
    return tracks;
}
} // namespace

VXDLoadKitAction::VXDLoadKitAction (VXDUIEventManager& manager) : VXDSnapshotLoadAction (manager, AllTracks(), true, "Load Kit") {}

} // namespace NORVELL_VEXEL
