// Reads arbitrary bytes as a sequence of stored module records, walks them and
// loads each into a module state of exactly the size its kind's handlers
// declare, then runs every SET column of the kind over it. The sanitizer
// catches any read past a record or write past a state; the walk and the
// loads must end.

#include "FuzzSeeds.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/ModuleRecordWalker.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace NORVELL_VEXEL;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    std::vector<int16_t> words (size / 2);
    if (! words.empty())
        std::memcpy (words.data(), data, words.size() * 2);

    const ModuleHandlerContext context = ModuleHandlerContext::ForRate (96000.0f);
    ModuleRecordWalker walker (words.data(), words.size());
    ModuleRecordView record;
    while (walker.Next (record))
    {
        const int stateWords = ModuleParameterHandlers::GetStateWordCount (record.kind);
        if (stateWords <= 0)
            continue;
        // Exactly the declared size, so that a write past it is an overflow the sanitizer sees.
        std::vector<uint8_t> state ((size_t) stateWords * 4);
        ModuleStateWords view = ModuleStateWords::OfImage (state.data(), state.size());
        ModuleParameterHandlers::LoadRecord (record.words, record.lengthWords, view, context);
        for (int column = 0; column < record.lengthWords && column < 300; ++column)
        {
            ParameterReport report;
            ModuleParameterHandlers::Set (record.kind, record.words[column], column, report, view, context);
        }
    }
    return 0;
}

void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    std::vector<int16_t> all;
    for (int kind = 0; kind < ModuleParameterHandlers::kindCount; ++kind)
    {
        if (! ModuleParameterHandlers::HasLoadHandler (kind))
            continue;
        // A kind whose record has no fixed length (-1) seeds a bare header.
        const int words = std::max (ModuleKindTable::GetWordCount (kind), 0);
        std::vector<int16_t> record;
        if (ModuleKindTable::UsesLongHeader (kind))
        {
            record.assign ((size_t) (4 + words / 2), 0);
            ModuleRecordHeader::WriteLong (record.data(), 1, 1, kind, 0, true, (int) record.size() * 2);
        }
        else
        {
            record.assign ((size_t) (3 + words), 0);
            ModuleRecordHeader::WriteShort (record.data(), 0, ModuleKindTable::GetVersion (kind), kind, 0, (int) record.size());
        }
        for (size_t i = ModuleRecordHeader::GetHeaderWords (record.data()); i < record.size(); ++i)
            record[i] = (int16_t) ((i * 1237) % 16257);
        seeds.emplace_back (reinterpret_cast<const uint8_t*> (record.data()),
                            reinterpret_cast<const uint8_t*> (record.data() + record.size()));
        all.insert (all.end(), record.begin(), record.end());
    }
    seeds.emplace_back (reinterpret_cast<const uint8_t*> (all.data()), reinterpret_cast<const uint8_t*> (all.data() + all.size()));
}
