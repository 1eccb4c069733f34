/*
 * Builds a track row's lane menu from callbacks that report each lane's name, enabled state and
 * data, so it needs no access to the pattern store itself. Fixed lanes become top-level items, and
 * each insert's lanes are worked out from its effect kind and put in a submenu.
 */
#include "LaneMenu.h"

#include "LaneTable.h"

#include "VXD/modules/effects/EffectKnobTable.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int mixKnob = 11;

MenuItems::Item ItemOf (const LaneMenu::Source& source, int lane)
{
    juce::String text = source.name (lane);
    if (! source.enabled (lane))
        text << LaneMenu::disabledSuffix;
    // The id is shifted by one so that lane 0 gets 1, leaving 0 to mean a dismissed menu, which
    // LaneOf turns into -1.
    return { lane + 1, text, source.hasData (lane), {} };
}
} // namespace

std::vector<int> LaneMenu::EffectLanes (int kind, int firstLane)
{
    std::vector<int> lanes;
    const int knobs = GetEffectKnobCount (kind, true);
    if (knobs <= 0)
        return lanes;
    // The mix lane sits at a fixed offset of 11 from the insert's first lane, whatever the
    // effect's knob count; knob k is at offset k.
    lanes.push_back (firstLane + mixKnob);
    for (int k = 0; k < knobs; ++k)
        if (IsEffectKnobAutomatable (kind, k))
            lanes.push_back (firstLane + k);
    return lanes;
}

MenuItems LaneMenu::Build (const Source& source)
{
    MenuItems menu;
    for (const int lane : { LaneTable::velocityLane, LaneTable::repeatLane, LaneTable::stepPositionLane })
        menu.items.push_back (ItemOf (source, lane));
    for (int lane = 0; lane < LaneTable::firstFx1Lane; ++lane)
        menu.items.push_back (ItemOf (source, lane));
    const struct
    {
        const char* title;
        int kind;
        int firstLane;
    } inserts[] = { { "FX1", source.insert1Kind, LaneTable::firstFx1Lane }, { "FX2", source.insert2Kind, LaneTable::firstFx2Lane } };
    for (const auto& insert : inserts)
    {
        const std::vector<int> lanes = EffectLanes (insert.kind, insert.firstLane);
        // An insert whose effect has no knobs gets no submenu at all, rather than an empty one.
        if (lanes.empty())
            continue;
        std::vector<MenuItems::Item> sub;
        for (const int lane : lanes)
            sub.push_back (ItemOf (source, lane));
        menu.AddSubmenu (insert.title, std::move (sub));
    }
    return menu;
}

} // namespace NORVELL_VEXEL
