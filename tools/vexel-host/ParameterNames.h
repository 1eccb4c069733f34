#pragma once

#include "PlugInQueries.h"

#include <string>
#include <vector>

namespace vexel_host
{
/** Finds a parameter by the name the plug-in gives it now, as a user writes
    it in a script: spaces around and between words and the case of letters
    aside, so "1 bd vol" finds " 1 BD Vol". */
class ParameterNames
{
public:
    /** Ids below `hostCount` are the host's parameters (its controls from index 2 on). */
    ParameterNames (std::vector<PlugInQueries::Parameter> parameters, int hostCount)
        : parameters (std::move (parameters)), hostCount (hostCount)
    {
    }

    /** The one parameter of that name, a host parameter before any other (the
        selected drum's "1 BD Vol" is the host's "1 BD Vol" too); null with the
        reason when none or several have it. */
    const PlugInQueries::Parameter* Find (const std::string& name, std::string& error) const;

    /** The form names are compared in. */
    static std::string Normalised (const std::string& name);

private:
    std::vector<PlugInQueries::Parameter> parameters;
    int hostCount;
};

} // namespace vexel_host
