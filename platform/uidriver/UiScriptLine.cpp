/*
 * Turns script text into timed lines: the first word is checked as the time, the rest are kept as
 * words and parsed further only when they name a UI driver command. ParseAll drops lines without
 * words, so code that takes its result may read words[0] of each line.
 */
#include "UiScriptLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace platform
{
std::string UiScriptLine::Describe() const
{
    if (ui.has_value())
        return ui->ToLine();
    std::string text;
    for (const auto& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

bool UiScriptLine::Parse (const std::string& text, UiScriptLine& line, std::string& error)
{
    line = {};
    // The cut is made at the first # even inside a word, so "5 key a#b" is read as "5 key a".
    // Without a # the whole text stays.
    std::istringstream stream (text.substr (0, text.find ('#')));
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back (word);
    if (words.empty())
        return true;

    // strtol reports overflow through errno and does not clear it, so an old value would look like
    // a bad time. A time such as "12ms" is refused because end then stops at the m.
    errno = 0;
    char* end = nullptr;
    const long time = std::strtol (words[0].c_str(), &end, 10);
    if (words.size() < 2 || errno != 0 || *end != 0 || time < 0 || time > maxTimeMs)
    {
        error = "a line starts with its time in milliseconds (0 to " + std::to_string (maxTimeMs) + "), then its command: \"" + text
              + "\"";
        return false;
    }
    line.timeMs = (int) time;
    line.words.assign (words.begin() + 1, words.end());
    if (UiCommand::IsCommandName (line.words[0]))
    {
        UiCommand command;
        std::string why;
        if (! UiCommand::Parse (line.words, command, why))
        {
            error = why + ": \"" + text + "\"";
            return false;
        }
        line.ui = command;
    }
    return true;
}

bool UiScriptLine::ParseAll (const std::vector<std::string>& texts, std::vector<UiScriptLine>& lines, std::string& error)
{
    lines.clear();
    for (const auto& text : texts)
    {
        UiScriptLine line;
        if (! Parse (text, line, error))
            return false;
        if (! line.words.empty())
            lines.push_back (std::move (line));
    }
    std::stable_sort (lines.begin(), lines.end(), [] (const UiScriptLine& a, const UiScriptLine& b) { return a.timeMs < b.timeMs; });
    return true;
}

} // namespace platform
