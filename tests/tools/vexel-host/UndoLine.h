#pragma once

#include <cstdlib>
#include <string>

namespace vexel_test
{
/** The number a script's "undo" line gives after `key=`, -1 without one. */
inline int UndoField (const std::string& line, const std::string& key)
{
    const auto at = line.find (" " + key + "=");
    return at == std::string::npos ? -1 : std::atoi (line.c_str() + at + key.size() + 2);
}

/** The quoted text a script's "undo" line gives after `key=`; "(none)" without one. */
inline std::string UndoText (const std::string& line, const std::string& key)
{
    const auto at = line.find (" " + key + "=\"");
    if (at == std::string::npos)
        return "(none)";
    const auto from = at + key.size() + 3;
    return line.substr (from, line.find ('"', from) - from);
}
} // namespace vexel_test
