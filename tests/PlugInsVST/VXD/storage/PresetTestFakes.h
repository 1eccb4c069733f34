#pragma once

#include "VXD/storage/NorvellAttributeRegistry.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/NorvellPresetManagerInterface.h"
#include "VXD/storage/VXDPresetAttributes.h"
#include "VXD/storage/VXDPresetChunkInterface.h"

#include <string>
#include <vector>

namespace vexel_test
{
/** An owner of preset records with the project keys registered; it notes
    every notice it is given. */
class FakePresetOwner : public NORVELL_VEXEL::NorvellPresetManagerInterface
{
public:
    FakePresetOwner()
    {
        // Registration must come before the first key query, since IsMultiValued and IsSavedToXml
        // answer purely from this registry.
        NORVELL_VEXEL::VXDPresetAttributes::RegisterProjectKeys (registry);
        NORVELL_VEXEL::VXDPresetAttributes::RegisterBankFolderKey (registry);
    }

    void OnPresetModified (NORVELL_VEXEL::NorvellPreset*) override { notices.push_back ("modified"); }
    void OnPresetRenamed (NORVELL_VEXEL::NorvellPreset*) override { notices.push_back ("renamed"); }
    void OnPresetSaved (NORVELL_VEXEL::NorvellPreset*) override { notices.push_back ("saved"); }
    void OnPresetEvent9 (NORVELL_VEXEL::NorvellPreset*) override { notices.push_back ("event9"); }
    void OnModifiedFlagChanged (NORVELL_VEXEL::NorvellPreset*) override { notices.push_back ("flag"); }
    bool IsMultiValued (const juce::String& key) const override { return registry.IsMultiValued (key); }
    bool IsSavedToXml (const juce::String& key) const override { return registry.IsSavedToXml (key); }

    NORVELL_VEXEL::NorvellAttributeRegistry registry;
    std::vector<std::string> notices;
};

/** A data part of raw bytes: it writes `written` (or fails), keeps what it reads, notes
    every partial read with its arguments and the bytes it was given, and
    refuses a data part that starts with "BAD". */
class FakeProjectChunk : public NORVELL_VEXEL::VXDPresetChunkInterface
{
public:
    // A null stream counts as an empty data part: it is accepted and replaces what was read before
    // with nothing. A refused part returns early, so the bytes of the last accepted read stay in
    // place.
    bool ReadDataPart (juce::InputStream* stream, NORVELL_VEXEL::NorvellPreset*) override
    {
        juce::MemoryBlock bytes;
        if (stream != nullptr)
            stream->readIntoMemoryBlock (bytes);
        if (Refused (bytes))
            return false;
        read = bytes;
        return true;
    }
    bool WriteDataPart (juce::OutputStream& stream, NORVELL_VEXEL::NorvellPreset*) override
    {
        // With refuseWrites set the stream is not touched, so a failed write leaves no partial
        // bytes behind.
        return ! refuseWrites && stream.write (written.getData(), written.getSize());
    }
    bool ReadTrack (juce::InputStream& stream, int sourceTrack, int targetTrack, NORVELL_VEXEL::NorvellPreset*,
                    NORVELL_VEXEL::NorvellPreset*) override
    {
        // The log holds source before target, then the bytes: reading track 3 into 5 from a stream
        // holding abc gives "track 3 5 <abc>".
        return Note (stream, "track " + std::to_string (sourceTrack) + " " + std::to_string (targetTrack));
    }
    bool ResetTrack (int generatorKind, int track) override
    {
        // A reset has no stream, so its entry carries no bytes in angle brackets and it cannot be
        // refused.
        calls.push_back ("reset " + std::to_string (generatorKind) + " " + std::to_string (track));
        return true;
    }
    bool ReadKit (juce::InputStream& stream, NORVELL_VEXEL::NorvellPreset*, NORVELL_VEXEL::NorvellPreset*) override
    {
        return Note (stream, "kit");
    }
    bool ReadPatterns (juce::InputStream& stream) override { return Note (stream, "patterns"); }
    bool ReadBank (juce::InputStream& stream, int sourceBank, int targetBank) override
    {
        return Note (stream, "bank " + std::to_string (sourceBank) + " " + std::to_string (targetBank));
    }
    bool ReadPattern (juce::InputStream& stream, int sourceBank, int targetBank, int sourcePattern, int targetPattern) override
    {
        return Note (stream, "pattern " + std::to_string (sourceBank) + " " + std::to_string (targetBank) + " "
                                 + std::to_string (sourcePattern) + " " + std::to_string (targetPattern));
    }

    // The size 13 counts the characters without the terminating zero, so the zero is not written
    // out.
    juce::MemoryBlock written { "the data part", 13 };
    bool refuseWrites = false;
    juce::MemoryBlock read;
    std::vector<std::string> calls;

private:
    static bool Refused (const juce::MemoryBlock& bytes)
    {
        // The size is tested first because memcmp would otherwise read past a block shorter than
        // three bytes. Such short blocks, the empty one included, are accepted.
        return bytes.getSize() >= 3 && std::memcmp (bytes.getData(), "BAD", 3) == 0;
    }
    // Takes everything left in the stream and logs the call before judging the bytes, so a refused
    // read still appears in calls. A test can therefore tell a read that was refused from one that
    // was not attempted.
    bool Note (juce::InputStream& stream, const std::string& call)
    {
        juce::MemoryBlock bytes;
        stream.readIntoMemoryBlock (bytes);
        calls.push_back (call + " <" + bytes.toString().toStdString() + ">");
        return ! Refused (bytes);
    }
};

} // namespace vexel_test
