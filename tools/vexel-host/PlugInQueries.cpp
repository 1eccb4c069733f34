/*
 * Asks the plug-in questions through its TestQuery routine and turns the text answers into typed
 * results. Every public query goes through Ask, which splits an answer into lines and
 * tab-separated fields; the query then checks the number of fields and parses the numbers. A
 * record of the wrong shape fails the whole query, and results handed back with false are not to
 * be used.
 */
#include "PlugInQueries.h"

#include <cstdlib>
#include <sstream>

namespace vexel_host
{
namespace
{
constexpr int32_t firstCapacity = 1 << 16;
/** No answer of a plug-in is this long. */
constexpr int32_t maxAnswerBytes = 16 << 20;

// The whole text must be a number: "12x" stops at the x and is refused. Empty text needs its own
// test, because strtod then stops at the terminator as if all had been read.
bool ToDouble (const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod (text.c_str(), &end);
    return ! text.empty() && *end == 0;
}
} // namespace

// An empty answer succeeds with no records. The list queries pass that on as an empty list, while
// those that expect a single record fail on it.
bool PlugInQueries::Ask (const std::vector<int32_t>& words, std::vector<std::vector<std::string>>& records) const
{
    records.clear();
    std::vector<char> text ((size_t) firstCapacity);
    for (;;)
    {
        const auto length = routines.TestQuery (process, words.data(), (int32_t) words.size(), text.data(), (int32_t) text.size());
        if (length < 0 || length >= maxAnswerBytes)
            return false;
        // The length has to be smaller than the buffer, which leaves room for a terminator. With
        // 65536 bytes, an answer of 65535 is taken; one of 65536 is asked for again with 65537.
        // The loop repeats if the answer has grown in between, up to the limit above.
        if (length < (int32_t) text.size())
        {
            text.resize ((size_t) length);
            break;
        }
        text.assign ((size_t) length + 1, 0);
    }

    std::istringstream lines (std::string (text.begin(), text.end()));
    for (std::string line; std::getline (lines, line);)
    {
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t tab; (tab = line.find ('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back (line.substr (start, tab - start));
        // What follows the last tab is a field too, even when empty: "a", tab, "b", tab gives
        // three fields, so an empty last column still counts.
        fields.push_back (line.substr (start));
        records.push_back (std::move (fields));
    }
    return true;
}

// An id narrows the query by a second word; allIds sends the query word alone. The list is cleared
// only once the plug-in has answered, so a refused query leaves the caller's list as it was.
bool PlugInQueries::Parameters (std::vector<Parameter>& parameters, int id) const
{
    std::vector<std::vector<std::string>> records;
    if (! Ask (id == allIds ? std::vector<int32_t> { kPlugInQueryParameters } : std::vector<int32_t> { kPlugInQueryParameters, id },
               records))
        return false;
    parameters.clear();
    for (const auto& r : records)
    {
        Parameter p;
        double number = 0.0;
        if (r.size() != 4 || ! ToDouble (r[0], number) || ! ToDouble (r[1], p.lowest) || ! ToDouble (r[2], p.highest))
            return false;
        p.id = (int) number;
        // Kept as the plug-in wrote it, spaces included; ParameterNames does the normalising when
        // it compares.
        p.name = r[3];
        parameters.push_back (std::move (p));
    }
    return true;
}

bool PlugInQueries::Projects (std::vector<Project>& projects) const
{
    std::vector<std::vector<std::string>> records;
    if (! Ask ({ kPlugInQueryProjects }, records))
        return false;
    projects.clear();
    for (const auto& r : records)
    {
        if (r.size() != 3)
            return false;
        projects.push_back ({ r[0], r[1], r[2] == "user" });
    }
    return true;
}

// Takes exactly one record of four numbers. The count and the flag arrive as numbers as well, so
// they are parsed as doubles first; any value but 0 means that the host's tempo is followed.
bool PlugInQueries::SongOfProject (Song& song) const
{
    std::vector<std::vector<std::string>> records;
    double entries = 0.0, follows = 0.0;
    if (! Ask ({ kPlugInQuerySong }, records) || records.size() != 1 || records[0].size() != 4)
        return false;
    const auto& r = records[0];
    if (! ToDouble (r[0], entries) || ! ToDouble (r[1], song.quarterNotes) || ! ToDouble (r[2], song.projectBpm)
        || ! ToDouble (r[3], follows))
        return false;
    song.entries = (int) entries;
    song.followsHostTempo = follows != 0.0;
    return true;
}

bool PlugInQueries::Effects (int kindParameter, std::vector<Effect>& effects) const
{
    std::vector<std::vector<std::string>> records;
    if (! Ask ({ kPlugInQueryEffects, kindParameter }, records))
        return false;
    effects.clear();
    for (const auto& r : records)
    {
        Effect e;
        if (r.size() != 2 || ! ToDouble (r[0], e.value))
            return false;
        e.name = r[1];
        effects.push_back (std::move (e));
    }
    return true;
}

// The checks run from left to right, so records[0] is reached only when there is one. The history
// is assigned in one go at the end and stays untouched on failure.
bool PlugInQueries::Undo (UndoHistory& history) const
{
    std::vector<std::vector<std::string>> records;
    double undoable = 0.0, redoable = 0.0;
    if (! Ask ({ kPlugInQueryUndo }, records) || records.size() != 1 || records[0].size() != 3 || ! ToDouble (records[0][0], undoable)
        || ! ToDouble (records[0][1], redoable))
        return false;
    history = { (int) undoable, (int) redoable, records[0][2] };
    return true;
}

// The answer has two fields and the value is the second; the first is not looked at.
bool PlugInQueries::Value (int id, double& value) const
{
    std::vector<std::vector<std::string>> records;
    return Ask ({ kPlugInQueryValue, id }, records) && records.size() == 1 && records[0].size() == 2 && ToDouble (records[0][1], value);
}

// Seven fields per connection: number, kind and port of the source, the same three for the
// destination, then the amount. The kinds, fields 1 and 4, stay text; the others must parse as
// numbers.
bool PlugInQueries::Connections (int track, std::vector<Connection>& connections) const
{
    std::vector<std::vector<std::string>> records;
    if (! Ask ({ kPlugInQueryConnections, track }, records))
        return false;
    connections.clear();
    for (const auto& r : records)
    {
        Connection c;
        double source = 0, sourcePort = 0, destination = 0, destinationPort = 0;
        if (r.size() != 7 || ! ToDouble (r[0], source) || ! ToDouble (r[2], sourcePort) || ! ToDouble (r[3], destination)
            || ! ToDouble (r[5], destinationPort) || ! ToDouble (r[6], c.amount))
            return false;
        c.source = (int) source;
        c.sourceKind = r[1];
        c.sourcePort = (int) sourcePort;
        c.destination = (int) destination;
        c.destinationKind = r[4];
        c.destinationPort = (int) destinationPort;
        connections.push_back (std::move (c));
    }
    return true;
}

} // namespace vexel_host
