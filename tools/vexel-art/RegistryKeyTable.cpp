/*
 * Turns an image id of the controller picture into the key it shows, the state of that key and the
 * look to paint it with. Ids 80 to 179 follow a regular pattern and are worked out by arithmetic;
 * the others come from a constant table with one row per run of consecutive ids. Find clears the
 * result, tries the arithmetic first, then walks the table until a row fits both id and model. The
 * offset of the id within its run picks the state from an order array. Nothing is kept between
 * calls.
 */
#include "RegistryKeyTable.h"

namespace vexel_tools
{
namespace
{
using S = KeyState;
using Shape = KeyLook::Shape;
using Light = KeyLook::Light;

// State orders of the groups, by offset from the group's first id.
constexpr S orderOnDownOverNormal[5] = { S::on, S::down, S::over, S::normal, S::onDown };
// Differs from the order above in two places: pressed and on-pressed trade positions. A row given
// the wrong one of the two would still look right at rest and swap its pictures while held.
constexpr S orderOnOnDownOverNormal[5] = { S::on, S::onDown, S::over, S::normal, S::down };
// The resting picture comes first here, so the group's first id is the unlit key and not the lit
// one as in the two orders above.
constexpr S orderNormalOverDown[5] = { S::normal, S::over, S::down, S::on, S::onDown };
// Bank and pattern keys: on, pressed, normal, (unused), on-pressed.
constexpr S orderPatternKeys[5] = { S::on, S::down, S::normal, S::disabled, S::onDown };
// Browser buttons, four ids: normal, over, pressed, toggled on.
constexpr S orderBrowser[4] = { S::normal, S::over, S::down, S::on };

// One run of consecutive ids that show the same key, one id per state.
struct Group
{
    // The run covers first up to first + count - 1, so { 339, 4 } holds 339 to 342.
    int first;
    int count;
    // Indexed by id minus first without a further check, so the array needs at least count
    // entries; orderBrowser has four and suits rows with a count of 4 at most.
    const S* order;
    Shape shape;
    Light light;
    const char* legend;
    KeyIcon icon;
    bool overlay;
    bool chrome;
    int model; // -1 both models
};

// The ranges do not overlap, so the order of the rows does not affect the result. A row placed
// within 80 to 179 would never be reached, because FindPatternKey answers those ids first. Ids in
// the gaps, such as 285 to 294 or 363 and 364, belong to no key. FILTER, ROLLER and SLICER have
// two rows each, the second with the overlay flag set.
constexpr Group groups[] = {
    { 28, 5, orderOnDownOverNormal, Shape::pad, Light::backlit, "", KeyIcon::none, false, false, -1 },
    { 33, 5, orderOnOnDownOverNormal, Shape::tab, Light::strip, "1-8", KeyIcon::none, false, false, -1 },
    { 38, 5, orderOnOnDownOverNormal, Shape::tab, Light::strip, "9-16", KeyIcon::none, false, false, -1 },
    { 43, 5, orderOnOnDownOverNormal, Shape::tab, Light::strip, "ALL", KeyIcon::none, false, false, -1 },
    { 48, 5, orderOnOnDownOverNormal, Shape::tab, Light::strip, "LIBRARY", KeyIcon::none, false, false, -1 },
    { 53, 5, orderOnOnDownOverNormal, Shape::tab, Light::strip, "MIXER", KeyIcon::none, false, false, -1 },
    { 58, 5, orderOnOnDownOverNormal, Shape::tab, Light::strip, "SEQUENCER", KeyIcon::none, false, false, -1 },
    { 63, 5, orderOnOnDownOverNormal, Shape::tab, Light::strip, "PREFS", KeyIcon::none, false, false, -1 },
    { 68, 5, orderOnOnDownOverNormal, Shape::tab, Light::strip, "SONG", KeyIcon::none, false, false, -1 },
    { 73, 5, orderOnOnDownOverNormal, Shape::tab, Light::strip, "STUDIO", KeyIcon::none, false, false, -1 },
    { 180, 5, orderOnDownOverNormal, Shape::rounded, Light::strip, "SONG", KeyIcon::none, false, false, -1 },
    { 185, 5, orderOnOnDownOverNormal, Shape::rounded, Light::lensAbove, "BANK", KeyIcon::none, false, false, -1 },
    { 190, 5, orderOnDownOverNormal, Shape::rounded, Light::strip, "ACCENT", KeyIcon::none, false, false, -1 },
    { 195, 5, orderOnDownOverNormal, Shape::rounded, Light::strip, "ERASE", KeyIcon::none, false, false, -1 },
    { 200, 5, orderOnDownOverNormal, Shape::rounded, Light::strip, "PAGE", KeyIcon::right, false, false, -1 },
    { 205, 5, orderOnOnDownOverNormal, Shape::rounded, Light::backlit, "FILTER", KeyIcon::none, false, false, -1 },
    { 210, 5, orderOnOnDownOverNormal, Shape::rounded, Light::backlit, "FILTER", KeyIcon::none, true, false, -1 },
    { 215, 5, orderOnDownOverNormal, Shape::rounded, Light::strip, "SHIFT", KeyIcon::none, false, false, -1 },
    { 220, 5, orderOnDownOverNormal, Shape::rounded, Light::strip, "LOOP", KeyIcon::none, false, false, -1 },
    { 225, 5, orderOnOnDownOverNormal, Shape::rounded, Light::lensAbove, "MUTE", KeyIcon::none, false, false, -1 },
    { 230, 5, orderOnDownOverNormal, Shape::rounded, Light::backlit, "", KeyIcon::playPause, false, false, -1 },
    { 235, 5, orderOnDownOverNormal, Shape::rounded, Light::backlit, "", KeyIcon::record, false, false, -1 },
    { 240, 5, orderOnDownOverNormal, Shape::rounded, Light::strip, "PAGE", KeyIcon::left, false, false, -1 },
    { 245, 5, orderOnOnDownOverNormal, Shape::rounded, Light::backlit, "ROLLER", KeyIcon::none, false, false, -1 },
    { 250, 5, orderOnOnDownOverNormal, Shape::rounded, Light::backlit, "ROLLER", KeyIcon::none, true, false, -1 },
    { 255, 5, orderOnOnDownOverNormal, Shape::rounded, Light::lensAbove, "SELECT", KeyIcon::none, false, false, -1 },
    { 260, 5, orderOnOnDownOverNormal, Shape::rounded, Light::backlit, "SLICER", KeyIcon::none, false, false, -1 },
    { 265, 5, orderOnOnDownOverNormal, Shape::rounded, Light::backlit, "SLICER", KeyIcon::none, true, false, -1 },
    { 270, 5, orderOnOnDownOverNormal, Shape::rounded, Light::lensAbove, "SOLO", KeyIcon::none, false, false, -1 },
    { 275, 5, orderOnDownOverNormal, Shape::rounded, Light::backlit, "", KeyIcon::stop, false, false, -1 },
    { 280, 5, orderOnDownOverNormal, Shape::rounded, Light::backlit, "TAP", KeyIcon::none, false, false, -1 },
    // the small controller's own keys
    { 295, 5, orderOnOnDownOverNormal, Shape::rounded, Light::lensAbove, "PATTERN", KeyIcon::none, false, false, 1 },
    { 300, 5, orderOnOnDownOverNormal, Shape::rounded, Light::lensAbove, "BANK", KeyIcon::none, false, false, 1 },
    { 305, 5, orderNormalOverDown, Shape::rounded, Light::lensAbove, "STEP", KeyIcon::none, false, false, 1 },
    { 310, 5, orderNormalOverDown, Shape::rounded, Light::lensAbove, "TUNE", KeyIcon::none, false, false, 1 },
    { 315, 5, orderOnDownOverNormal, Shape::rounded, Light::strip, "COPY", KeyIcon::none, false, false, 1 },
    { 320, 5, orderOnOnDownOverNormal, Shape::rounded, Light::backlit, "INST FLT", KeyIcon::none, false, false, 1 },
    { 325, 5, orderOnOnDownOverNormal, Shape::rounded, Light::backlit, "SENDS", KeyIcon::none, false, false, 1 },
    { 330, 5, orderOnOnDownOverNormal, Shape::rounded, Light::backlit, "PAN/LVL", KeyIcon::none, false, false, 1 },
    // the browser window's buttons
    { 339, 4, orderBrowser, Shape::tab, Light::strip, "CLEAR", KeyIcon::none, false, true, -1 },
    { 343, 4, orderBrowser, Shape::tab, Light::strip, "DISK", KeyIcon::none, false, true, -1 },
    { 347, 4, orderBrowser, Shape::tab, Light::strip, "OPEN", KeyIcon::none, false, true, -1 },
    { 351, 4, orderBrowser, Shape::tab, Light::strip, "INSTR", KeyIcon::none, false, true, -1 },
    { 355, 4, orderBrowser, Shape::tab, Light::strip, "KIT", KeyIcon::none, false, true, -1 },
    { 359, 4, orderBrowser, Shape::tab, Light::strip, "PROJ", KeyIcon::none, false, true, -1 },
    { 365, 4, orderBrowser, Shape::tab, Light::strip, "CANCEL", KeyIcon::none, false, true, -1 },
};

/** The bank and pattern keys of the pattern recall ring: banks A to D from
    160, patterns 1 to 9 from 115 and patterns 10 to 16 from 80. */
bool FindPatternKey (int id, RegistryKeyTable::Entry& entry)
{
    // Returns before touching entry, so Find can go on to the table with a cleared one.
    if (id < 80 || id > 179)
        return false;
    // Rounds the id down to the first of its five. One formula serves the three ranges because 115
    // and 160 both lie a multiple of five above 80. Id 163 gives 163 - 83 % 5 = 160, offset 3.
    const int first = id - (id - 80) % 5;
    entry.state = orderPatternKeys[id - first];
    if (first >= 160)
    {
        // Each bank takes five ids: 160 to 164 are A, and 175 to 179 are D.
        entry.look.shape = Shape::rounded;
        entry.look.light = Light::strip;
        entry.look.legend = juce::String::charToString ((juce::juce_wchar) ('A' + (first - 160) / 5));
        // The four bank keys stand closer than their pictures are tall: a smaller cap keeps them apart.
        entry.look.area = { 6.0f, 5.0f, 41.0f, 32.0f };
    }
    else
    {
        // Zero-based pattern number; the legend adds one. The lower ids hold the higher patterns:
        // 117 has first 115 and gives pattern 0, legend 1, while 92 has first 90 and gives 9 + 2 =
        // 11, legend 12.
        const int pattern = first >= 115 ? (first - 115) / 5 : 9 + (first - 80) / 5;
        entry.look.shape = Shape::round;
        entry.look.light = Light::ring;
        entry.look.legend = juce::String (pattern + 1);
    }
    return true;
}
} // namespace

// The model matters for table rows that name one; the bank and pattern keys are found for both.
bool RegistryKeyTable::Find (int model, int id, Entry& entry)
{
    // Clears what an earlier call left behind, so a caller may reuse one entry. When the id is not
    // found the entry holds its defaults.
    entry = {};
    if (FindPatternKey (id, entry))
        return true;
    for (const Group& group : groups)
    {
        if (id < group.first || id >= group.first + group.count)
            continue;
        // A row for the other model counts as no match, and the search goes on. Id 295 is thus the
        // PATTERN key for model 1 and no key for model 0.
        if (group.model >= 0 && group.model != model)
            continue;
        // Id 36 falls in the row starting at 33: offset 3 of its order is the normal state.
        entry.state = group.order[id - group.first];
        entry.look.shape = group.shape;
        entry.look.light = group.light;
        entry.look.legend = group.legend;
        entry.look.icon = group.icon;
        entry.look.overlay = group.overlay;
        entry.chrome = group.chrome;
        return true;
    }
    return false;
}

} // namespace vexel_tools
