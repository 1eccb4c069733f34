// Fuzzes the reader of template files (".vmc"): a file is either refused,
// with the template left as it was, or read; what is read writes back as the
// same bytes and reads again to the same template.

#include "FuzzSeeds.h"
#include "vexel-studio/MidiControlTemplate.h"
#include "vexel-studio/TemplateFileFormat.h"

#include <cstdlib>
#include <cstring>

using namespace NORVELL_STUDIO;

namespace
{
juce::MemoryBlock Bytes (MidiControlTemplate& midiTemplate)
{
    return TemplateFileFormat::Write (midiTemplate, TemplateFileFormat::GetNameTableEntries());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    MidiControlTemplate midiTemplate;
    const juce::MemoryBlock before = Bytes (midiTemplate);
    // An exact copy, so a read past the input's end is caught.
    std::vector<uint8_t> input (data, data + size);
    if (TemplateFileFormat::Read (midiTemplate, input.data(), input.size()).failed())
    {
        if (! (Bytes (midiTemplate) == before))
            std::abort();
        return 0;
    }
    const juce::MemoryBlock written = Bytes (midiTemplate);
    if (written.getSize() != (size_t) TemplateFileFormat::fileSize)
        std::abort();
    MidiControlTemplate again;
    if (TemplateFileFormat::Read (again, written.getData(), written.getSize()).failed() || ! (Bytes (again) == written))
        std::abort();
    // Reading never moves a control off its kind, id or context.
    for (int id = 0; id < ControlTables::knobCount; ++id)
        if (midiTemplate.GetKnob (id).GetId() != id || midiTemplate.GetKnob (id).GetCurrentIndex() != 0)
            std::abort();
    return 0;
}

void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    const auto add = [&seeds] (MidiControlTemplate& t) {
        const juce::MemoryBlock bytes = Bytes (t);
        const auto* begin = static_cast<const uint8_t*> (bytes.getData());
        seeds.emplace_back (begin, begin + bytes.getSize());
    };
    MidiControlTemplate fresh;
    add (fresh);
    MidiControlTemplate edited;
    for (int id = 0; id < ControlTables::knobCount; ++id)
        for (int r = 0; r < edited.GetKnob (id).GetRecordCount(); ++r)
        {
            auto& record = *edited.GetKnob (id).GetRecord (r);
            record.messageType = 2;
            record.channel = (uint8_t) (id % 16);
            record.SetNumber (id + r);
            record.SetMinimum (r);
            record.SetAcceleration (r % 3);
        }
    edited.GetPad (3).GetSelectRecord()->messageType = 1;
    add (edited);
}
