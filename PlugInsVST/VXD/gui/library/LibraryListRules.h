#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** What the library lists decide without a display: which list a drag id
    names, which drags an edit list takes, which row a pattern drag moving
    over the pattern edit list selects, and how a row is drawn (icon place,
    text colour, row height). */
class LibraryListRules
{
public:
    // The lists' drag ids, also the descriptions of drags that start from them.
    static constexpr const char* projectId = "VXD_PROJECT";
    static constexpr const char* bankId = "VXD_BANK";
    static constexpr const char* patternsId = "VXD_PATTERNS";
    static constexpr const char* bankEditId = "VXD_BANK_EDIT";
    static constexpr const char* patternsEditId = "VXD_PATTERNS_EDIT";

    static constexpr int noKind = -1;
    static constexpr int noRow = -1;
    /** The last drag y an edit list keeps while no drag is over it. */
    static constexpr int noDragY = 1000;
    /** Row height before the first paint, and without a background picture. */
    static constexpr int initialRowHeight = 36;
    static constexpr int rowHeightWithoutPicture = 40;
    static constexpr float textHeight = 10.0f;

    /** 0 projects, 1 banks, 2 patterns, 3 bank edit, 4 pattern edit; noKind for any other text. */
    static int KindOf (const juce::String& dragId);
    /** The id for a kind, or an empty text. */
    static const char* IdOf (int kind) noexcept;

    /** Whether the edit list of id `listId` takes a drag described `description`. */
    static bool Accepts (const juce::String& listId, const juce::String& description);

    /** The row a pattern drag moving to `y` over the pattern edit list
        selects: the next row when it moved down by more than 5 pixels within
        20 of the bottom edge, the row before when it moved more than 5 within
        20 of the top; noRow otherwise (and always within 3 of the bottom). */
    static int PatternDragTarget (int lastY, int y, int listHeight, int row, int rowCount) noexcept;

    /** The row height a background picture of that height asks for. */
    static int WantedRowHeight (int pictureHeight) noexcept;
    /** Where a row icon is drawn: 34 x 34 at (5, 2), grown to 36 x 36 at (4, 1) under the mouse. */
    static juce::Rectangle<int> IconBounds (bool hovered) noexcept;
    /** The text colour, first match winning: hovered, current, selected, else the highlight. */
    static juce::Colour TextColour (bool hovered, bool current, bool selected, bool projectList, juce::Colour highlight);

    LibraryListRules() = delete;
};

} // namespace NORVELL_VEXEL
