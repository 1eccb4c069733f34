#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <utility>
#include <vector>

namespace NORVELL_VEXEL
{
/** A browser page's filter state in its settings ("active_buttons"): which
    tags of its columns and which "(all)" buttons are on, and which of them a
    restore clicks. The page describes its entries; this decides the rest. */
class BrowserFilterState
{
public:
    static constexpr const char* tag = "active_buttons";

    enum class Kind
    {
        column,
        allButton,
        clearButton
    };

    /** A row of a column (or the one row of a button): its text, whether its button exists now, and whether it is on. */
    struct Row
    {
        juce::String text;
        bool exists = true;
        bool on = false;
    };

    struct Entry
    {
        int key = 0;
        Kind kind = Kind::column;
        bool saved = true;
        std::vector<Row> rows;
    };

    /** One element per saved entry, in the order given (ascending keys);
        under it one child per row on, named by a counter running over the
        whole element. "Clear (all)" writes nothing. */
    static std::unique_ptr<juce::XmlElement> Build (const std::vector<Entry>& entries);

    /** The (entry key, row) buttons a restore clicks, in clicking order: for
        each entry the saved names, each matching the first existing row of
        that text; names no row has are dropped. */
    static std::vector<std::pair<int, int>> ClicksToRestore (const juce::XmlElement& activeButtons,
                                                             const std::vector<Entry>& entries);

    BrowserFilterState() = delete;
};

} // namespace NORVELL_VEXEL
