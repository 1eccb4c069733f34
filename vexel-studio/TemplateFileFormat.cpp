/*
 * Turns a template into file bytes and back. Writing and reading both walk the controls through
 * ForEachGroup, so the group order is set in one place and the two directions cannot drift apart.
 * Write builds groups and name tables first and the header last, because the table offsets are
 * known only as the body grows. Read checks the size, takes the header, then steps through the
 * groups at fixed distances.
 */
#include "TemplateFileFormat.h"

namespace NORVELL_STUDIO
{
namespace
{
void AppendRecord (juce::MemoryOutputStream& out, const TemplateRecord& record)
{
    const auto bytes = record.Serialize();
    out.write (bytes.data(), bytes.size());
}

void AppendGroup (juce::MemoryOutputStream& out, int id, uint8_t kindAndCount)
{
    out.writeByte ((char) id);
    out.writeByte ((char) kindAndCount);
}

/** Calls `visit` with every record of the file, in file order. */
template <typename Visit>
void ForEachGroup (MidiControlTemplate& midiTemplate, Visit&& visit)
{
    // The six context selectors get no group here, yet they keep their slots in the switch name
    // table.
    for (int id = 0; id < ControlTables::switchCount; ++id)
        if (! ControlTables::IsContextSelector (id))
            visit (id, TemplateFileFormat::switchGroup, midiTemplate.GetSwitch (id), 1);
    for (int id = 0; id < ControlTables::knobCount; ++id)
    {
        const bool track = ControlTables::IsTrackKnob (id);
        visit (id, track ? TemplateFileFormat::trackKnobGroup : TemplateFileFormat::knobGroup, midiTemplate.GetKnob (id),
               ControlTables::GetKnobRecordCount (id));
    }
    // A pad group holds its four assignments, then its select record (index 4).
    for (int id = 0; id < ControlTables::padCount; ++id)
        visit (id, TemplateFileFormat::padGroup, midiTemplate.GetPad (id), ControlTables::padAssignments + 1);
    visit (ControlTables::touchPadGroupId, TemplateFileFormat::touchPadGroup, midiTemplate.GetTouchPad(), ControlTables::touchPadRecords);
}
} // namespace

// The order must match the tables Write cuts from this list: entries 0 to 54 are switches, 55 to
// 132 knobs, 133 to 172 pads and 173 the touch pad.
juce::StringArray TemplateFileFormat::GetNameTableEntries()
{
    juce::StringArray names;
    for (int id = 0; id < ControlTables::switchCount; ++id)
        names.add (ControlTables::GetSwitchName (id));
    for (int id = 0; id < ControlTables::knobCount; ++id)
        for (int r = 0; r < ControlTables::GetKnobRecordCount (id); ++r)
            names.add (ControlTables::GetKnobName (id));
    // The bound is inclusive: four assignments plus the select record give five names per pad.
    for (int id = 0; id < ControlTables::padCount; ++id)
        for (int r = 0; r <= ControlTables::padAssignments; ++r)
            names.add (ControlTables::GetPadName (id));
    names.add (ControlTables::GetTouchPadName());
    return names;
}

juce::MemoryBlock TemplateFileFormat::Write (MidiControlTemplate& midiTemplate, const juce::StringArray& names)
{
    juce::MemoryOutputStream body;
    ForEachGroup (midiTemplate, [&] (int id, uint8_t group, HWControl& control, int count) {
        AppendGroup (body, id, group);
        // Each record pointer is dereferenced unchecked, so a control must own at least `count`
        // records.
        for (int r = 0; r < count; ++r)
            AppendRecord (body, *control.GetRecord (r));
    });

    // The four tables, each announced in the header by its absolute offset.
    const int tableSizes[TemplateHeader::nameTableCount] = {
        ControlTables::switchCount, 78, ControlTables::padCount * (ControlTables::padAssignments + 1), 1
    };
    // Runs on through all four tables without a reset. The 78 must equal the number of knob names
    // in the list, or the pad and touch pad tables would start at the wrong name.
    int entry = 0;
    auto& header = midiTemplate.GetHeader();
    for (int table = 0; table < TemplateHeader::nameTableCount; ++table)
    {
        // The body lacks the header that will stand before it, hence the added 28: 1572 group
        // bytes put the first table at 1600, and its 55 slots of 8 bytes put the second at 2040.
        header.offsets[(size_t) table] = (uint16_t) (body.getDataSize() + TemplateHeader::size);
        for (int i = 0; i < tableSizes[table]; ++i, ++entry)
        {
            const auto slot = ControlTables::GetNameSlot (names[entry]);
            body.write (slot.data(), slot.size());
        }
    }

    juce::MemoryBlock file;
    // Serialized only now, since the loop above has just filled in the offsets.
    const auto headerBytes = header.Serialize();
    file.append (headerBytes.data(), headerBytes.size());
    file.append (body.getData(), body.getDataSize());
    return file;
}

juce::Result TemplateFileFormat::Read (MidiControlTemplate& midiTemplate, const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return juce::Result::fail ("The file is empty.");
    // This one check covers all the unchecked copies below: 1599 bytes are refused, 1600 are
    // enough even without name tables. Both refusals come before the template is touched.
    if (size < (size_t) minimumReadSize)
        return juce::Result::fail ("The file is cut short: it holds " + juce::String ((juce::int64) size)
                                   + " bytes, a template needs at least " + juce::String (minimumReadSize) + ".");

    const auto* bytes = static_cast<const uint8_t*> (data);
    midiTemplate.GetHeader().Deserialize (bytes);
    size_t position = TemplateHeader::size;
    ForEachGroup (midiTemplate, [&] (int, uint8_t, HWControl& control, int count) {
        position += groupHeaderSize; // the layout is fixed: the header's count is not trusted
        for (int r = 0; r < count; ++r)
        {
            TemplateRecord::Stored stored {};
            std::memcpy (stored.data(), bytes + position, stored.size());
            control.GetRecord (r)->Deserialize (stored);
            position += stored.size();
        }
    });
    // A debug check that the walk used up exactly the header and groups; it trips if the control
    // tables change without groupsSize. A switch group takes 2 + 8 bytes, a pad group 2 + 5 * 8.
    jassert (position == (size_t) minimumReadSize);
    return juce::Result::ok();
}

} // namespace NORVELL_STUDIO
