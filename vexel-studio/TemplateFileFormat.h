#pragma once

#include "MidiControlTemplate.h"

#include <juce_core/juce_core.h>

namespace NORVELL_STUDIO
{
/** The bytes of a template file (".vmc"), which are also what is sent to the
    controller: the 28-byte header, the control groups (a 2-byte group header
    and 8-byte records: switches but the six context selectors, knobs, pads
    with their select record, the touch pad), then four name tables of 8-byte
    name slots. Every template written has the same layout: 2992 bytes, the
    name tables at 1600, 2040, 2664 and 2984. */
class TemplateFileFormat
{
public:
    static constexpr int groupHeaderSize = 2;
    static constexpr int groupsSize = 1572;
    /** A file must hold the header and every group; the name tables are never read. */
    static constexpr int minimumReadSize = TemplateHeader::size + groupsSize;
    static constexpr int fileSize = 2992;
    /** Bigger files are no template and are refused unread. */
    static constexpr int64_t maximumFileSize = 64 * 1024;

    // The group headers' second byte: record count above, control kind below.
    static constexpr uint8_t switchGroup = 0x10;
    static constexpr uint8_t knobGroup = 0x11;
    static constexpr uint8_t trackKnobGroup = 0x81;
    /** Announces 4 records although 5 follow: readers go by the fixed layout. */
    static constexpr uint8_t padGroup = 0x42;
    static constexpr uint8_t touchPadGroup = 0x63;

    /** The whole file. Stores the name tables' offsets into the template's header first. */
    static juce::MemoryBlock Write (MidiControlTemplate& midiTemplate, const juce::StringArray& names);

    /** Reads a file's bytes into the template: the header as it stands, then
        the stored fields of every record. A file too short to hold every
        group is refused with a message that says so, and the template is
        left as it was. Kinds, ids and contexts never change. */
    static juce::Result Read (MidiControlTemplate& midiTemplate, const void* data, size_t size);

    /** The name tables' names in file order: the 55 switches, each knob once
        per record, each pad five times, the touch pad once. */
    static juce::StringArray GetNameTableEntries();

    TemplateFileFormat() = delete;
};

} // namespace NORVELL_STUDIO
