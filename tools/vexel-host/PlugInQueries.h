#pragma once

#include "platform/rtas/PlugInHostInterface.h"

#include <string>
#include <vector>

namespace vexel_host
{
/** The plug-in's answers to the host's test queries, read into records. A
    plug-in that does not know a query answers nothing: each reader then
    returns false. Main thread. */
class PlugInQueries
{
public:
    PlugInQueries (const PlugInRoutines& routines, PlugInProcess* process) noexcept : routines (routines), process (process) {}

    struct Parameter
    {
        int id = 0;
        double lowest = 0.0;
        double highest = 0.0;
        std::string name;
    };

    struct Project
    {
        std::string name;
        std::string id;
        bool user = false;
    };

    struct Song
    {
        int entries = 0;
        double quarterNotes = 0.0;
        double projectBpm = 0.0;
        bool followsHostTempo = false;
    };

    struct UndoHistory
    {
        int undoable = 0;
        int redoable = 0;
        /** What an undo takes back next; empty for nothing. */
        std::string next;
    };

    struct Effect
    {
        double value = 0.0; // of the slot's kind parameter
        std::string name;
    };

    struct Connection
    {
        int source = 0;
        std::string sourceKind;
        int sourcePort = 0;
        int destination = 0;
        std::string destinationKind;
        int destinationPort = 0;
        double amount = 0.0;
    };

    /** Every parameter, or only the one of `id` (none when the plug-in has no such id). */
    bool Parameters (std::vector<Parameter>& parameters, int id = allIds) const;
    static constexpr int allIds = -1;
    bool Projects (std::vector<Project>& projects) const;
    bool SongOfProject (Song& song) const;
    /** The effects the slot of a kind parameter offers. */
    bool Effects (int kindParameter, std::vector<Effect>& effects) const;
    bool Undo (UndoHistory& history) const;
    /** A parameter's stored value; false for an id the plug-in does not have. */
    bool Value (int id, double& value) const;
    /** The connections of track 1 to 16's program. */
    bool Connections (int track, std::vector<Connection>& connections) const;

private:
    /** The answer's lines, each split at its tabs. */
    bool Ask (const std::vector<int32_t>& words, std::vector<std::vector<std::string>>& records) const;

    const PlugInRoutines& routines;
    PlugInProcess* process;
};

} // namespace vexel_host
