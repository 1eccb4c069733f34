#pragma once

#include "VXD/modules/handlers/ParameterWord.h"
#include "AssignmentSlot.h"
#include "EngineRecordWords.h"
#include "ProgramPositions.h"
#include "ProgramPreset.h"
#include "ProgramRecordLayout.h"
#include "SamplePathMap.h"

#include "VXD/kernel/ProgramImage.h"
#include "VXD/modules/connections/ConnectionManager.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace NORVELL_VEXEL
{
/** One track's program: the stored records of its module instances at their
    fixed places, its connections, the positions of its modules in the
    module-graph editor, its six assignable parameters, its sample maps and
    its engine image, with the program blob that stores it and the edits the
    rest of the plug-in makes to it.

    Blobs come from files, so the reader bounds everything it takes from them:
    every record by the blob (a short length or one past the end stops the
    walk), every copy by the record it lands in, connections by the 80 of the
    table, positions by the program's 20 and assignment targets by the record
    they name. Made and used on the message and loader threads; nothing here
    runs on the audio thread. A program is large (some 300 KB): keep it on the
    heap. */
class VXDProgramPreset : public ProgramPreset
{
public:
    static constexpr int maxModules = 20;
    static constexpr int lastVoiceInstance = 45;
    static constexpr int lastInstance = ProgramRecordLayout::lastInstance;
    static constexpr float rawToValue = ParameterWord::scale;
    /** Parse results beside 0. */
    static constexpr int wrongMagic = -1;
    static constexpr int damagedRecords = -2;

    /** A program of track 1 to 16 (others are taken as 1), holding the Sample template. */
    explicit VXDProgramPreset (int track = 1);
    ~VXDProgramPreset() override;

    VXDProgramPreset (const VXDProgramPreset&) = delete;
    VXDProgramPreset& operator= (const VXDProgramPreset&) = delete;

    // ProgramPreset
    int GetTrack() const noexcept override { return track; }
    void ClearModulePositions() noexcept override;
    bool RemoveModulePosition (int instance) noexcept override;
    bool SetModulePosition (int instance, int x, int y) noexcept override;
    bool GetModulePosition (int instance, int& x, int& y) const noexcept override;
    int16_t* GetRecord (int instance, int& lengthWords) noexcept override;
    int GetConnectionCount() const noexcept override { return connections.GetConnectionCount(); }
    ConnectionEntry* GetEngineConnections() noexcept override { return engineImage.GetConnectionEntries(); }
    ConnectionManager& GetConnectionManager() noexcept override { return connections; }
    ModuleInstance* GetEngineRecord (int instance) noexcept override { return engineImage.GetRecord (instance); }
    /** The stored length is bounded (a legal program is at most some 70 KB); a
        stream that cannot deliver the blob leaves the program as it was. */
    int Read (juce::InputStream* stream) override;
    int Write (juce::OutputStream& stream) override;

    const int16_t* GetRecord (int instance, int& lengthWords) const noexcept;

    /** Track 1 to 16; others are ignored. */
    void SetTrack (int track) noexcept;
    /** The blob version of the last read; 6 after a reset or a write. */
    int GetVersion() const noexcept { return version; }
    int GetModuleCount() const noexcept { return moduleCount; }
    const juce::String& GetName() const noexcept { return name; }
    void SetName (const juce::String& newName) { name = newName; }

    // Whole programs.
    /** Every record to its kind's default, no positions and no connections,
        the sample objects of the engine image re-initialised; the version
        becomes 6 unless kept. */
    void Reset (bool keepVersion) noexcept;
    /** Becomes the built-in program of generator 1 (analog), 2 (physical
        model) or 3 (sample); -1 for other generators, the program unchanged. */
    int ResetToGenerator (int generator);
    /** Becomes the Sample program; `variant` adds velocity to envelope 0. */
    int ResetToSampleInstrument (bool variant);

    /** Reads a blob over the reset program (see the class comment): 0, -1 for
        a wrong magic (the program stays reset), -2 when a damaged record
        stopped the walk (the records before it are read). */
    int Parse (std::span<const uint8_t> blob) noexcept;
    /** The program's blob: the present records in instance order, the
        connection list and the positions. At most ProgramBlob::maxBytes. */
    std::vector<uint8_t> Serialize();

    // Modules and connections.
    /** Makes an instance present from its defaults with `validValue` as its
        valid word, an envelope without sustain, at (x, y) unless either is -1.
        -1 when 20 modules are present or the instance has no record. */
    int AddModule (int instance, int validValue, int x, int y) noexcept;
    /** Makes an instance absent and drops its connections and position; -1
        when no module is present or the instance has no record. */
    int RemoveModule (int instance) noexcept;
    /** Output `output` of `source` into input `input` of `destination`: the
        connection's index, or -1 (80 connections, or an end that does not exist). */
    int AddConnection (int source, int output, int destination, int input, int amount = 16256, int mode = 0) noexcept;
    /** The connection's former index, or -1 when there was none. */
    int RemoveConnection (int source, int output, int destination, int input) noexcept;
    /** Present voice-level records (instances 0 to 45); updates the module count. */
    int CountModules() noexcept;
    /** The number of the VCA the first envelope-to-VCA connection drives, or -1. */
    int FindEnvelopeVca() const noexcept;
    /** The stored record of insert effect 0 or 1; null for other slots. */
    int16_t* GetEffectRecord (int slot) noexcept;

    // Record words.
    /** Writes word `word` of an instance's record; the two VCAs share word 9
        (out gain). False when the instance or the word is not there. */
    bool SetRecordWord (int instance, int word, int value) noexcept;
    /** SetRecordWord, then up to four words of the instance's engine record,
        ending at the first index 0. */
    bool SetRecordWordAndEngine (int instance, int word, int value, std::span<const EngineRecordWords::Word> engineWords) noexcept;
    /** The address of a word of an instance's record; null above instance
        1152 and past the record. */
    int16_t* GetRecordWord (int instance, int word) noexcept;
    /** The first of the 15 words of assignment slot 0 to 3 of assignable
        parameter 0 to 5 in the program's VXDProgSpec record; null outside. */
    int16_t* SlotWords (int parameter, int slot) noexcept;
    /** Sets the valid word of a short-header record when it differs; false
        for long-header records and instances without one. */
    bool SetValidWord (int instance, int value) noexcept;

    // Assignable parameters.
    float GetAssignmentValue (int parameter, int slot) const noexcept;
    /** Takes the slot's value from what it drives: a record word (Type 1) or
        a connection amount (Type 2), as a fraction of 16256. A slot whose
        target cannot be found keeps its value. */
    void UpdateAssignmentValue (int parameter, int slot) noexcept;
    /** 1 when slot 0 drives an oscillator's coarse tune, 2 when it drives the
        sample oscillator's pitch factor or the sample player's pitch, else 0;
        0 also when another used slot of the parameter drives anything else. */
    int GetPitchAssignmentKind (int parameter) const noexcept;
    /** Counts (into `count`) the slots of a parameter whose pitch range is not
        the default, for the debug dump; verbose mode appends a line per pitch
        slot and the count to `text`. Returns the count. */
    int ReportPitchAssignment (int parameter, juce::String& text, bool& notPitch, int& count, bool verbose) const;
    /** The words of one assignment slot; null outside 6 x 4. */
    const int16_t* GetAssignmentSlot (int parameter, int slot) const noexcept;

    // Sample maps.
    SamplePathMap& GetSampleMap (int index) noexcept { return sampleMaps[(size_t) (index == 1 ? 1 : 0)]; }
    SamplePathMap& GetActiveSampleMap() noexcept { return sampleMaps[(size_t) activeSampleMap]; }
    int GetActiveSampleMapIndex() const noexcept { return activeSampleMap; }
    void SetBothSampleMapsInUse (bool inUse) noexcept { bothSampleMapsInUse = inUse; }
    /** When both maps are in use, makes the other one active. */
    void ToggleSampleMap() noexcept;

    const ProgramPositions& GetPositions() const noexcept { return positions; }
    ProgramImage& GetEngineImage() noexcept { return engineImage; }

private:
    void InitRecord (int instance) noexcept;
    void ResetSampleObjects() noexcept;
    void InitEngineHeaders() noexcept;
    void ApplyRecord (int instance, std::span<const int16_t> source, int storedVersion) noexcept;
    void ApplyConnections (std::span<const int16_t> record) noexcept;
    void SetDefaultDecayParameter() noexcept;
    std::span<int16_t> Slot (int instance) noexcept;
    bool IsPresent (int instance) const noexcept;

    uint8_t version = 6;
    int track = 1;
    int moduleCount = 0;
    std::vector<int16_t> storedImage;
    std::array<int16_t*, ProgramRecordLayout::instanceCount> recordTable {};
    std::array<uint16_t, ProgramRecordLayout::instanceCount> recordWords {};
    ProgramImage engineImage;
    ProgramPositions positions;
    std::array<SamplePathMap, 2> sampleMaps;
    int activeSampleMap = 0;
    bool bothSampleMapsInUse = false;
    ConnectionManager connections;
    std::array<std::array<float, AssignmentSlot::slotsPerParameter>, AssignmentSlot::parameterCount> assignmentValues {};
    juce::String name;
};

} // namespace NORVELL_VEXEL
