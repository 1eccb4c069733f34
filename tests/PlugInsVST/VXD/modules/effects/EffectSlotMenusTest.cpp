/*
 * Checks the effect menus by recording what the builders send to a menu target and comparing it
 * with expected text. MenuRecorder turns each item and submenu call into one string, and TypeMenu
 * collects those of the kind list. The first test holds that list to literal text; the second then
 * measures the whole slot menu against TypeMenu, so it proves the structure around the list and
 * not the list itself.
 */
#include "VXD/modules/effects/EffectMenuTarget.h"
#include "VXD/modules/effects/EffectSlotMenus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
/** Writes every call down as one line. */
class MenuRecorder : public EffectMenuTarget
{
public:
    void AddItem (int itemId, const char* text, bool enabled, bool ticked) override
    {
        // The disabled mark comes before the tick, and since no expected line carries it, a
        // greyed-out item fails the comparison.
        lines.push_back (std::to_string (itemId) + " " + text + (enabled ? "" : " (disabled)") + (ticked ? " *" : ""));
    }
    void BeginSubMenu (const char* text) override { lines.push_back (std::string ("[") + text); }
    // The closing bracket is a line of its own, so a submenu ended too early or not at all shows
    // up as a difference.
    void EndSubMenu() override { lines.push_back ("]"); }

    std::vector<std::string> lines;
};

std::vector<std::string> TypeMenu (int channel, int current, int base)
{
    MenuRecorder menu;
    BuildEffectTypeMenu (channel, current, menu, base);
    return menu.lines;
}
} // namespace

TEST (EffectSlotMenus, EachSlotClassListsItsKindsWithTheCurrentOneTicked)
{
    // An item's id is the base plus the kind's number: kind 24 on base 1000 reads "1024 Chorus *".
    EXPECT_EQ (TypeMenu (3, 24, 1000),
               (std::vector<std::string> { "1022 -", "1023 Crush", "1024 Chorus *", "1063 Comp", "1028 Delay", "1032 Dist",
                                           "1034 Param EQ", "1040 Phaser", "1088 Destroy", "1089 Flanger", "1090 SpPan",
                                           "1091 SubGen", "1092 Limiter", "1094 A.Chorus", "1095 A.Delay", "1096 PS.Chorus",
                                           "1097 Leslie", "1098 VocFlt", "1099 Graph EQ" }));
    EXPECT_EQ (TypeMenu (17, 10, 0),
               (std::vector<std::string> { "22 -", "28 Delay", "30 Plate", "10 Reverb *", "88 Destroy", "89 Flanger",
                                           "90 SpPan", "91 SubGen", "92 Limiter", "94 A.Chorus", "95 A.Delay",
                                           "96 PS.Chorus", "97 Leslie", "98 VocFlt", "99 Graph EQ" }));
    // A small base makes ids look like other kinds' numbers: 40 here is Plate, kind 30 plus 10.
    EXPECT_EQ (TypeMenu (18, 63, 10),
               (std::vector<std::string> { "32 -", "33 Crush", "73 Comp *", "42 Dist", "44 Param EQ", "40 Plate",
                                           "20 Reverb", "98 Destroy", "99 Flanger", "100 SpPan", "101 SubGen",
                                           "102 Limiter", "104 A.Chorus", "105 A.Delay", "106 PS.Chorus", "107 Leslie",
                                           "108 VocFlt", "109 Graph EQ" }));
    EXPECT_TRUE (TypeMenu (19, 22, 0).empty()) << "no slot, no kinds";
}

TEST (EffectSlotMenus, AnEmptySlotOffersKindsOnlyAnyOtherSlotSwitchesAndChanges)
{
    MenuRecorder empty;
    BuildEffectSlotMenu (16, 22, true, empty, 500);
    EXPECT_EQ (empty.lines, TypeMenu (16, 22, 500)) << "no Disable or Enable item for an empty slot";

    for (const bool enabled : { true, false })
    {
        MenuRecorder menu;
        BuildEffectSlotMenu (18, 99, enabled, menu, 500);
        // The switch item takes base + 1, clear of the kinds' ids, the lowest of which would be
        // 510 here.
        std::vector<std::string> expected { enabled ? "501 Disable" : "501 Enable", "[Change" };
        for (const std::string& line : TypeMenu (18, 99, 500))
            expected.push_back (line);
        expected.push_back ("]");
        EXPECT_EQ (menu.lines, expected);
    }
}
