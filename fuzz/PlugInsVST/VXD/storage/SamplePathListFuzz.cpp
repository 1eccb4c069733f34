// Any bytes as the sample-path list of a data part: the list is refused, or
// read into sixteen slots whose entries name Samples of a program and tracks
// of the project; what a slot lost is counted, never read past its slot.

#include "FuzzSeeds.h"
#include "VXD/storage/ChunkMemoryStream.h"
#include "VXD/storage/SamplePathList.h"

#include <cstdlib>

using namespace NORVELL_VEXEL;
using L = SamplePathList;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::MemoryInputStream in (data, size, false);
    L::Slots slots;
    juce::String error;
    if (! L::Read (in, slots, error))
    {
        if (error.isEmpty())
            std::abort(); // a refusal says why
        return 0;
    }
    for (const auto& slot : slots)
    {
        if (slot.track < 0 || slot.track >= L::slotCount || slot.entriesLeftOut < 0
            || slot.entries.size() > (size_t) L::sampleInstanceCount)
            std::abort();
        if (slot.IsDamaged() == slot.DescribeDamage().isEmpty())
            std::abort();
        for (const auto& entry : slot.entries)
            if (entry.instance < L::firstSampleInstance || entry.instance >= L::firstSampleInstance + L::sampleInstanceCount)
                std::abort();
    }
    return 0;
}

// Seeds: lists the writer makes, empty and with entries (relative, factory and
// plain) on several tracks.
void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    const juce::File folder ("/library/User/Groove");
    SamplePathMap kick, hats;
    kick[56] = { -1, "/library/User/Groove/Audio/Drum1/Layer1/kick.wav", true, false };
    kick[57] = { -1, "/srv/samples/kick-soft.wav", false, false };
    hats[60] = { -1, "/library/Factory/Kit/hat.aif", false, true };
    std::array<const SamplePathMap*, L::slotCount> none {}, some {};
    some[0] = &kick;
    some[5] = &hats;
    some[15] = &kick;
    for (const auto* maps : { &none, &some })
    {
        ChunkMemoryStream out;
        if (L::Write (out, *maps, folder) == 0)
            seeds.emplace_back (out.GetData(), out.GetData() + out.GetSize());
    }
}
