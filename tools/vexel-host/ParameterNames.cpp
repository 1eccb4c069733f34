/*
 * Looks a parameter up by comparing normalised names, and accepts a result only if it is
 * unambiguous. The pointer that Find returns points into the object's own list, so it is good only
 * as long as the object lives.
 */
#include "ParameterNames.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace vexel_host
{
std::string ParameterNames::Normalised (const std::string& name)
{
    std::istringstream words (name);
    std::string out;
    for (std::string word; words >> word;)
    {
        // The cast matters: tolower is undefined for the negative values that a plain char can
        // have.
        for (auto& c : word)
            c = (char) std::tolower ((unsigned char) c);
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

const PlugInQueries::Parameter* ParameterNames::Find (const std::string& name, std::string& error) const
{
    const auto wanted = Normalised (name);
    std::vector<const PlugInQueries::Parameter*> found;
    if (! wanted.empty())
        for (const auto& p : parameters)
            if (Normalised (p.name) == wanted)
                found.push_back (&p);
    // With a hostCount of 100, matches 5 and 300 give 5, the single host parameter. Matches 5 and
    // 7 are both the host's, so the name is refused and the error lists both ids.
    const auto host = std::count_if (found.begin(), found.end(), [this] (const auto* p) { return p->id < hostCount; });
    if (host == 1)
        return *std::find_if (found.begin(), found.end(), [this] (const auto* p) { return p->id < hostCount; });
    if (found.size() == 1)
        return found.front();
    if (found.empty())
    {
        error = "no parameter is named \"" + name + "\" (--list-controls lists the host's parameters by name)";
        return nullptr;
    }
    error = "\"" + name + "\" names " + std::to_string (found.size()) + " parameters (ids";
    for (const auto* p : found)
        error += " " + std::to_string (p->id);
    error += "): give its id";
    return nullptr;
}

} // namespace vexel_host
