// Fuzzes the MIDI file import into a pattern: whatever the bytes, the import
// either refuses them and leaves the pattern as it was, or gives a pattern
// whose header the sequencer can play (resolution 0-10, length 1-64, a time
// signature with beats) and whose trigs lie on the 16 tracks within the
// length. Any crash, overrun, hang or broken invariant stops the run.

#include "FuzzSeeds.h"
#include "VXD/commands/MidiExportHost.h"
#include "VXD/commands/MidiPatternExporter.h"
#include "VXD/commands/MidiPatternImporter.h"
#include "VXD/formats/Pattern.h"

#include <cstdlib>
#include <cstring>
#include <memory>

using namespace NORVELL_VEXEL;

namespace
{
void Require (bool condition)
{
    if (! condition)
        std::abort();
}

class NoMapping : public MidiExportHost
{
public:
    int GetControllerForParameter (int id) override { return id % 3 == 0 ? id % 128 : -1; }
    juce::File GetExportFolder() override { return {}; }
};

std::unique_ptr<Pattern> Marked()
{
    auto pattern = std::make_unique<Pattern>();
    std::memset (pattern.get(), 0x5a, sizeof (Pattern));
    return pattern;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto reference = Marked();
    for (int map = 0; map < 3; ++map)
    {
        auto pattern = Marked();
        MidiPatternImporter importer;
        juce::MemoryInputStream in (data, size, false);
        if (! importer.Import (*pattern, in, map))
        {
            Require (std::memcmp (pattern.get(), reference.get(), sizeof (Pattern)) == 0);
            continue;
        }
        const PatternHeader& h = pattern->header;
        Require (h.resolution <= PatternHeader::maxResolution);
        Require (h.length >= 1 && h.length <= Pattern::stepCount);
        Require (h.numerator >= 1 && h.denominator >= 1 && h.denominator <= MidiPatternImporter::maxDenominator);
        for (int t = 0; t < Pattern::trackCount; ++t)
            for (int s = h.length; s < Pattern::stepCount; ++s)
                Require (pattern->steps[t][s].velocity == 0);
        const auto results = importer.GetResults();
        Require (results.bars >= 0 && results.numerator >= 0);
    }
    return 0;
}

void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    NoMapping host;
    for (int variant = 0; variant < 3; ++variant)
    {
        auto pattern = std::make_unique<Pattern>();
        for (auto& track : pattern->steps)
            for (auto& step : track)
                step.Reset();
        pattern->header.SetDefaults();
        pattern->header.resolution = (uint8_t) (variant * 3 + 2);
        for (int t = 0; t < Pattern::trackCount; t += variant + 1)
            for (int s = 0; s < 16; s += 3)
            {
                pattern->steps[t][s].velocity = (uint8_t) (40 + s * 5);
                pattern->steps[t][s].shift = (uint8_t) (s * 17);
                pattern->steps[t][s].SetLaneMask (1u);
                pattern->steps[t][s].SetValue (0, 0, 0.5f);
            }
        juce::MidiFile file;
        file.setTicksPerQuarterNote (MidiPatternExporter::ticksPerQuarter);
        file.addTrack (MidiPatternExporter::MakeSequence (host, MidiPatternExporter::allTracks, *pattern));
        juce::MemoryOutputStream out;
        file.writeTo (out);
        const auto* bytes = static_cast<const uint8_t*> (out.getData());
        seeds.emplace_back (bytes, bytes + out.getDataSize());
    }
}
