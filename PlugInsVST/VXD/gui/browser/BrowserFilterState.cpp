/*
 * Turns a page's described buttons into XML and, on restore, turns that XML into a list of buttons
 * to click. Build records the text of the rows that are on, and ClicksToRestore looks those texts
 * up in the page's present rows, so a tag is found even after its row has moved. Neither touches a
 * button; the caller does the clicking.
 */
#include "BrowserFilterState.h"

namespace NORVELL_VEXEL
{
std::unique_ptr<juce::XmlElement> BrowserFilterState::Build (const std::vector<Entry>& entries)
{
    auto state = std::make_unique<juce::XmlElement> (tag);
    int counter = 0;
    for (const auto& entry : entries)
    {
        if (! entry.saved || entry.kind == Kind::clearButton)
            continue;
        // Created before the rows are looked at, so a saved entry with nothing on still leaves an
        // empty element.
        auto* element = state->createNewChildElement (juce::String (entry.key));
        for (const auto& row : entry.rows)
        {
            if (! row.exists || ! row.on)
                continue;
            // The counter is not reset between entries: if the first has two rows on, they are
            // named 0 and 1, and the next entry starts at 2.
            element->createNewChildElement (juce::String (counter++))->setAttribute ("name", row.text);
        }
    }
    return state;
}

std::vector<std::pair<int, int>> BrowserFilterState::ClicksToRestore (const juce::XmlElement& activeButtons,
                                                                      const std::vector<Entry>& entries)
{
    std::vector<std::pair<int, int>> clicks;
    for (const auto& entry : entries)
    {
        if (entry.kind == Kind::clearButton)
            continue;
        const auto* element = activeButtons.getChildByName (juce::String (entry.key));
        if (element == nullptr)
            continue;
        // A button of this kind has its text in row 0 and gets at most one click, without regard
        // to the row's exists flag.
        if (entry.kind == Kind::allButton)
        {
            for (const auto* child : element->getChildIterator())
                if (! entry.rows.empty() && child->getStringAttribute ("name") == entry.rows[0].text)
                {
                    clicks.emplace_back (entry.key, 0);
                    break;
                }
            continue;
        }
        // Clicks follow the order of the saved names, not that of the rows.
        for (const auto* child : element->getChildIterator())
        {
            const juce::String name = child->getStringAttribute ("name");
            for (int row = 0; row < (int) entry.rows.size(); ++row)
                if (entry.rows[(size_t) row].exists && entry.rows[(size_t) row].text == name)
                {
                    clicks.emplace_back (entry.key, row);
                    break;
                }
        }
    }
    return clicks;
}

} // namespace NORVELL_VEXEL
