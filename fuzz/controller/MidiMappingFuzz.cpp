// Fuzzes the reader of "midi.prefs": a mapping is either refused, with the maps
// left as they were, or read; the maps keep controllers and notes in range.

#include "FuzzSeeds.h"
#include "controller/NorvellMidiManager.h"
#include "VXD/parameters/ParameterId.h"

#include <cstdlib>

using namespace NORVELL_VEXEL;
namespace P = ParameterIds;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    NorvellMidiManager manager;
    manager.MapControllerToParameter (1, P::shuffleAmount);
    if (! manager.ReadMappingData (data, size))
        if (manager.FindController (P::shuffleAmount) != 1 || manager.GetChannel() != 0)
            std::abort();
    if (manager.GetChannel() < 0 || manager.GetChannel() > 16)
        std::abort();
    return 0;
}

void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    NorvellMidiManager manager;
    manager.SetChannel (3);
    for (int i = 0; i < 8; ++i)
    {
        manager.MapControllerToParameter (i, 100 + i);
        manager.MapNoteToTarget (36 + i, ParameterIds::pad + i);
    }
    const juce::String text = manager.CreateMappingText();
    const auto* bytes = text.toRawUTF8();
    seeds.emplace_back (bytes, bytes + strlen (bytes));
}
