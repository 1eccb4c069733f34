// Fuzzes the reader of the small controller's settings files (".vxmini"): a
// file is either refused, with nothing taken from it, or read; what is read
// writes back as a file that reads again to the same contents.

#include "FuzzSeeds.h"
#include "vexelmini-studio/VexelMiniSettings.h"
#include "vexelmini-studio/VexelMiniSettingsFile.h"

#include <cstdlib>

using namespace NORVELL_MINI;

namespace
{
/** What a file writes: items with a number, every value present (absent ones as 0). */
VexelMiniSettings::Contents Written (const VexelMiniSettings::Contents& contents)
{
    VexelMiniSettings::Contents written;
    for (auto [id, values] : contents.items)
    {
        if (values[VexelMiniSettings::num - VexelMiniSettings::firstParameter] == VexelMiniSettings::noValue)
            continue;
        for (auto& value : values)
            value = value == VexelMiniSettings::noValue ? 0 : value;
        written.items[id] = values;
    }
    written.globals[VexelMiniSettings::padVelocityCurve] = 0;
    written.globals[VexelMiniSettings::knobAccelerationCurve] = 0;
    for (const auto& [number, value] : contents.globals)
        written.globals[number] = value;
    return written;
}

void Add (std::vector<std::vector<uint8_t>>& seeds, const VexelMiniSettings& settings)
{
    const juce::String text = VexelMiniSettingsFile::WriteText (settings.GetContents());
    const auto* begin = reinterpret_cast<const uint8_t*> (text.toRawUTF8());
    seeds.emplace_back (begin, begin + text.getNumBytesAsUTF8());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // An exact copy, so a read past the input's end is caught.
    std::vector<uint8_t> input (data, data + size);
    VexelMiniSettings::Contents contents;
    if (VexelMiniSettingsFile::Parse (input.data(), input.size(), contents).failed())
    {
        if (! contents.items.empty() || ! contents.globals.empty())
            std::abort();
        return 0;
    }
    for (const auto& [id, values] : contents.items)
    {
        if (id < 0 || id > VexelMiniSettingsFile::maximumItemId)
            std::abort();
        for (const int value : values)
            if (value < 0 || value > VexelMiniSettingsFile::maximumValue)
                std::abort();
    }
    const juce::String text = VexelMiniSettingsFile::WriteText (contents);
    VexelMiniSettings::Contents again;
    if (VexelMiniSettingsFile::Parse (text.toRawUTF8(), text.getNumBytesAsUTF8(), again).failed())
        std::abort();
    if (again.items != Written (contents).items || again.globals != Written (contents).globals)
        std::abort();
    return 0;
}

void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    VexelMiniSettings fresh;
    Add (seeds, fresh);
    VexelMiniSettings edited;
    for (int id = 0; id < 76; ++id)
    {
        edited.SetItemValue (VexelMiniSettings::mode, id, id % 15);
        edited.SetItemValue (VexelMiniSettings::chan, id, id % 20);
        edited.SetItemValue (VexelMiniSettings::modeOption, id, (id % 2) * 64);
    }
    edited.SetItemValue (VexelMiniSettings::num, 200, 7);
    edited.SetGlobal (VexelMiniSettings::padVelocityCurve, 3);
    edited.SetGlobal (VexelMiniSettings::knobAccelerationCurve, 2);
    Add (seeds, edited);
}
