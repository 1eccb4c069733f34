/*
 * Writes a track's connection table as text, one line of seven tab-separated fields per
 * connection: instance, kind name and port of the source, the same three of the destination, then
 * the amount.
 */
#include "HostConnectionQuery.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPresetChunkManager.h"

#include <cstdio>

namespace NORVELL_VEXEL
{
namespace
{
// The instance number is checked before its kind is looked up; a bad number, a null name and an
// empty name each give "?".
juce::String KindName (int instance)
{
    const char* name = ModuleInstanceTable::IsInstance (instance) ? GetModuleKindName (ModuleInstanceTable::GetKind (instance)) : nullptr;
    return name != nullptr && *name != 0 ? juce::String (name) : juce::String ("?");
}
} // namespace

// A track with no connections returns true and adds nothing. The false results come before the
// first line is added, so the string is then unchanged.
bool HostConnectionQuery::Answer (int track, juce::String& answer) const
{
    if (chunks == nullptr || track < 1 || track > ParameterIds::trackCount)
        return false;
    const ConnectionManager* table = chunks->GetTrackConnectionManager (track);
    if (table == nullptr)
        return false;
    const ConnectionEntry* entries = table->GetEntries();
    for (int i = 0; i < table->GetConnectionCount(); ++i)
    {
        const uint32_t word = entries[i].word;
        const int source = ConnectionWord::GetSourceInstance (word), destination = ConnectionWord::GetDestinationInstance (word);
        char amount[32];
        // The amount is printed as a share of fullAmount, so half of it reads 0.5.
        std::snprintf (amount, sizeof (amount), "%.6g", entries[i].amount / (double) ConnectionWord::fullAmount);
        answer << source << "\t" << KindName (source) << "\t" << ConnectionWord::GetSourcePort (word) << "\t" << destination << "\t"
               << KindName (destination) << "\t" << ConnectionWord::GetDestinationPort (word) << "\t" << amount << "\n";
    }
    return true;
}

} // namespace NORVELL_VEXEL
