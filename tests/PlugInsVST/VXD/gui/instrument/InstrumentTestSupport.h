/*
 * Gives the instrument editors' tests their fakes: an in-memory source of sample records, a sample
 * editor that logs field changes, and a GUI interface that hands out that sample editor. A test
 * fills in the records before the view reads them, then works the view and looks at the logged
 * fields and messages. Records are laid out with the byte offsets of VXDSampleInstrumentEditor, so
 * the code that reads them runs unchanged.
 */
#pragma once

#include "VXD/commands/SampleEditorListener.h"
#include "VXD/commands/VXDSampleInstrumentEditor.h"
#include "VXD/gui/instrument/LayerRecords.h"

#include "tests/support/RecordingGuiInterface.h"

#include <cstring>
#include <map>
#include <vector>

namespace vexel_test
{
/** Records of sample instruments kept in memory: zone 1080 of a track with
    its slots, and sample records with a range and a direction. */
class FakeLayerSamples : public NORVELL_VEXEL::LayerSampleSource
{
public:
    using E = NORVELL_VEXEL::VXDSampleInstrumentEditor;

    void SetSlot (int track, int slot, int sampleNumber, uint8_t mode = 0)
    {
        // operator[] creates the record on first use. Later calls keep the slots set earlier but
        // overwrite the mode, which goes back to 0 when the argument is left out.
        auto& zone = records[{ track, E::firstZone }];
        if (zone.empty())
        {
            zone.assign ((size_t) (E::zoneFirstSlotByte / 2 + E::zoneSlotCount), -1);
            std::memset (zone.data(), 0, (size_t) E::zoneFirstSlotByte);
        }
        reinterpret_cast<uint8_t*> (zone.data())[E::zoneSelectionModeByte] = mode;
        zone[(size_t) (E::zoneFirstSlotByte / 2 + slot)] = (int16_t) sampleNumber;
    }

    void SetSample (int track, int sampleNumber, float start, float end, bool reversed, const juce::File& file = {})
    {
        auto& sample = records[{ track, E::firstSample + sampleNumber }];
        sample.assign ((size_t) (E::sampleEndByte / 2 + 2), 0);
        auto* bytes = reinterpret_cast<uint8_t*> (sample.data());
        std::memcpy (bytes + E::sampleStartByte, &start, 4);
        std::memcpy (bytes + E::sampleEndByte, &end, 4);
        bytes[E::sampleRangeFlagByte] = reversed ? 2 : 1;
        files[{ track, E::firstSample + sampleNumber }] = file;
    }

    // The pointer leads into the stored vector, so it holds only until that record is assigned
    // again. An unknown record gives null and a length of 0.
    const int16_t* GetRecord (int track, int instance, int& lengthWords) override
    {
        const auto found = records.find ({ track, instance });
        lengthWords = found != records.end() ? (int) found->second.size() : 0;
        return found != records.end() ? found->second.data() : nullptr;
    }

    juce::File GetSampleFile (int track, int instance) override
    {
        const auto found = files.find ({ track, instance });
        return found != files.end() ? found->second : juce::File();
    }

    std::map<std::pair<int, int>, std::vector<int16_t>> records;
    std::map<std::pair<int, int>, juce::File> files;
};

/** Sample editing that records the fields it is asked to set. */
class RecordingSampleEditor : public NORVELL_VEXEL::SampleEditorListener
{
public:
    struct Field
    {
        int level, track, sample, field;
        double value;
    };

    int AddSampleInstrumentItem (int, const NORVELL_VEXEL::SampleInstrumentItem&, int) override { return -1; }
    void RemoveSampleInstrumentItem (int, const NORVELL_VEXEL::SampleInstrumentItem&) override {}
    void MoveSampleInstrumentItem (int, const NORVELL_VEXEL::SampleInstrumentItem&, const juce::Array<int>&,
                                   const NORVELL_VEXEL::SampleInstrumentItem&, int) override
    {
    }
    // Only logs the change and reports success; the records stay as they were, so a test cannot
    // read the new value back from them.
    bool SetSampleInstrumentItemField (int level, NORVELL_VEXEL::SampleInstrumentItem& item, int field, double value) override
    {
        fields.push_back ({ level, item.track, item.sample, field, value });
        return true;
    }

    std::vector<Field> fields;
};

/** The editor interface of the instrument editors' tests, with sample editing. */
class InstrumentGui : public RecordingGuiInterface
{
public:
    NORVELL_VEXEL::SampleEditorListener* GetSampleEditorListener() override { return &sampleEditor; }

    // Returns pointers to the recorded messages in their recorded order. They hold only while
    // those elements stay in place, so ask again after further sends.
    std::vector<const SentMessage*> MessagesOf (int type) const
    {
        std::vector<const SentMessage*> found;
        for (const auto& m : messages)
            if (m.type == type)
                found.push_back (&m);
        return found;
    }

    RecordingSampleEditor sampleEditor;
};

} // namespace vexel_test
