#pragma once

#include "ConnectionEntry.h"

#include "VXD/modules/ModuleInstanceTable.h"

#include <cstddef>
#include <array>
#include <cstdint>

namespace NORVELL_VEXEL
{
/** The connection table of one track program: at most 80 connections kept
    sorted by their normalised key (destination first), and the graph analysis
    derived from it after every change of membership: the processing order,
    each instance's position in it, per-class module counts, used output ports,
    the first connection into each instance and the connections per input port.

    The storage side keeps one per track program preset and edits it; the
    kernel keeps one per engine program and follows the edits by index, so
    both copies stay equal. Each copy belongs to one thread. Nothing here
    allocates: the kernel runs it on the audio thread.

    The entries live in an array of 80 that the embedding object may own
    (AttachEntries, or the array handed to AddConnectionsFromRecords); until
    one is given the manager uses an array of its own. */
class ConnectionManager
{
public:
    static constexpr int maxConnections = 80;
    /** Processing order: at most 20 voice-level and 16 program-level modules,
        what the engine's per-voice and per-program tables hold. */
    static constexpr int maxOrdered = 36;
    static constexpr int maxVoiceOrdered = 20;
    static constexpr int maxProgramOrdered = 16;
    static constexpr int stateClassCount = 7;
    static constexpr uint8_t none = 255;
    static constexpr int remapBytes = 1184;
    /** Old order position -> new position after a rebuild; 255 = gone. */
    using RemapTable = std::array<uint8_t, remapBytes>;

    explicit ConnectionManager (void* owner = nullptr) noexcept;
    virtual ~ConnectionManager();

    ConnectionManager (const ConnectionManager&) = delete;
    ConnectionManager& operator= (const ConnectionManager&) = delete;

    // The virtual operations, in the order of the table both copies share.

    /** RebuildGraph without a remap table. */
    virtual int Rebuild() noexcept;

    /** Decodes `recordCount` stored records (8 words each) from word
        `firstWordIndex` of `records` (which holds `recordWords` words) into
        `entryArray` (room for 80), behind the entries still pending. Records
        that fail to decode (unknown instance, no such port) are skipped;
        records past the end of the words and beyond 80 pending are dropped.
        With `commit` the array becomes the table: sorted, sub-indexes 1 to 5
        cleared, sorted again and rebuilt. Returns 0, or -1 without an array. */
    virtual int AddConnectionsFromRecords (const int16_t* records, int recordWords, int recordCount, bool commit,
                                           int firstWordIndex, ConnectionEntry* entryArray) noexcept;

    /** Stores a ready-made entry at `index` (0 to the count), moving later
        entries up, and rebuilds with `remap`. Keeps no key order: the caller
        inserts where AddConnection placed it on the other copy. Returns the
        index, or -1 (table full, index out of range, no such endpoint). */
    virtual int InsertConnectionAt (int index, const ConnectionEntry& entry, RemapTable* remap) noexcept;

    /** Inserts a new connection (flag 0) before the first one whose key is not
        smaller, and rebuilds. Returns its index, or -1 when 80 are present or
        an end does not exist (instance outside 0 to 127, or a port its kind lacks). */
    virtual int AddConnection (int signalClass, int sourceInstance, int sourcePort, int subIndex,
                               int destinationInstance, int destinationPort, int amount, int value2,
                               int mode) noexcept;

    /** Removes the entry at `index`, moving later ones down, and rebuilds with
        `remap`. Returns the index, or -1 when there is no such entry. */
    virtual int RemoveConnectionAt (int index, RemapTable* remap) noexcept;

    /** Removes the first connection with these ends and rebuilds. Returns its
        former index, or -1. */
    virtual int RemoveConnection (int sourceInstance, int sourcePort, int subIndex, int destinationInstance,
                                  int destinationPort) noexcept;

    /** Replace one field of the entry at `index`; no rebuild. False when there is no such entry. */
    virtual bool SetAmountAt (int index, int amount) noexcept;
    virtual bool SetModeAt (int index, int mode) noexcept;
    virtual bool SetValue2At (int index, int value) noexcept;

    /** Replaces amount, second value and mode of the first connection with
        these ends; no rebuild. Returns its index, or -1. */
    virtual int SetConnectionAmount (int sourceInstance, int sourcePort, int subIndex, int destinationInstance,
                                     int destinationPort, int amount, int value2, int mode) noexcept;

    // ---------------------------------------------------------------------

    /** Back to the start state: no connections, effect mode 1. The entry array stays attached. */
    void ClearTable() noexcept;
    /** 4-bit track channel and effect mode; mode-is-one follows the mode. */
    void SetChannelAndMode (int channel, int mode) noexcept;

    /** Points the table at `array` (room for 80 entries; null: the manager's
        own) holding `count` entries (clamped to 0..80). Entries naming an end
        that does not exist are dropped from the array, as the record reader
        drops them, so both copies keep the same indexes. Returns the count
        kept; the caller rebuilds. */
    int AttachEntries (ConnectionEntry* array, int count) noexcept;

    /** Removes, last to first, every connection from or into `instance`.
        Returns how many went. */
    int RemoveConnectionsOfModule (int instance) noexcept;

    const ConnectionEntry* FindByKey (uint32_t key) const noexcept;
    int IndexOfKey (uint32_t key) const noexcept;
    int IndexOfEndpoints (int sourceInstance, int sourcePort, int subIndex, int destinationInstance,
                          int destinationPort) const noexcept;

    /** The graph analysis; with a table it also records where every instance
        that stays in the order moved. Returns 0. */
    int RebuildGraph (RemapTable* remap) noexcept;
    /** First connection per instance and connections per input (part of RebuildGraph). */
    void RebuildInputIndex() noexcept;

    // ---------------------------------------------------------------------
    // Reading the table and its analysis.

    void* GetOwner() const noexcept { return owner; }
    int GetConnectionCount() const noexcept { return connectionCount; }
    const ConnectionEntry* GetEntries() const noexcept { return entries; }
    ConnectionEntry* GetEntries() noexcept { return entries; }
    int GetPendingCount() const noexcept { return pendingCount; }

    int GetEffectMode() const noexcept { return effectMode; }
    int GetTrackChannel() const noexcept { return trackChannel; }
    bool IsModeOne() const noexcept { return modeIsOne != 0; }

    int GetTotalOrdered() const noexcept { return totalOrdered; }
    int GetKeyboardCount() const noexcept { return keyboardCount; }
    int GetEnvelopeCount() const noexcept { return envelopeCount; }
    int GetVcaCount() const noexcept { return vcaCount; }
    int GetVoiceCount() const noexcept { return voiceCount; }
    int GetProgramCount() const noexcept { return programCount; }
    int GetGlobalCount() const noexcept { return globalCount; }
    int GetPreviousVoiceCount() const noexcept { return previousVoiceCount; }
    int GetVoiceDestinationConnections() const noexcept { return voiceDestinationConnections; }
    int GetVoiceOrProgramConnections() const noexcept { return voiceOrProgramConnections; }
    /** Bit n: Vca instance 20 + n is a destination. */
    int GetVcaMask() const noexcept { return vcaMask; }
    /** True when the last rebuild met more modules than the order holds;
        those are left out of it (position 255). */
    bool IsOrderTruncated() const noexcept { return orderTruncated; }

    /** Instance at order position `position`, or 255. */
    int GetOrderEntry (int position) const noexcept;
    const uint8_t* GetOrder() const noexcept { return order.data(); }
    /** Position of an instance in the order, or 255 (also for non-instances). */
    int GetOrderPosition (int instance) const noexcept;
    /** Index of the first connection into an instance, or 255. */
    int GetFirstConnection (int instance) const noexcept;
    /** Connections into input slot `slot` (first input index of the destination + port). */
    int GetConnectionsPerInput (int slot) const noexcept;
    const int32_t* GetConnectionsPerInputTable() const noexcept { return connectionsPerInput.data(); }
    /** The remap table handed to the last rebuild, or null. */
    RemapTable* GetRemapBuffer() const noexcept { return remapBuffer; }

    int GetVoiceAudioOutputs() const noexcept { return voiceAudioOutputs; }
    int GetVoiceModulationOutputs() const noexcept { return voiceModulationOutputs; }
    int GetProgramAudioOutputs() const noexcept { return programAudioOutputs; }
    int GetProgramModulationOutputs() const noexcept { return programModulationOutputs; }
    int GetVoiceModulesPerClass (int stateClass) const noexcept;
    int GetProgramModulesPerClass (int stateClass) const noexcept;

private:
    /** The sources the connections name, each filed once in the order met,
        and the output ports read of each connectable instance. */
    struct GraphSources
    {
        static constexpr int connectable = ModuleInstanceTable::connectableCount;
        uint16_t audioMask[connectable] {};
        uint16_t modulationMask[connectable] {};
        bool keyboardIsSource = false;
        uint8_t envelopes[connectable] {}, vcas[connectable] {}, otherVoice[connectable] {}, program[connectable] {},
            global[connectable] {};
        int envelopeN = 0, vcaN = 0, otherVoiceN = 0, programN = 0, globalN = 0;
        uint8_t voiceDestinations = 0;   // connections into voice-level instances
        uint8_t voiceOrProgram = 0;      // connections into voice- or program-level instances
    };

    // The steps of RebuildGraph.
    /** Files the connections' sources by level and kind, the destination VCAs
        among them; the VCA mask follows. */
    void FileSources (GraphSources& sources) noexcept;
    /** The processing order from the filed sources; the number of instances placed. */
    int LayOutOrder (const GraphSources& sources) noexcept;
    bool Place (int instance, int stateClass, std::array<int32_t, stateClassCount>* perClass, int& placed, int limit,
                int& position) noexcept;
    void CountUsedOutputs (const GraphSources& sources) noexcept;
    void FillRemap (RemapTable& remap, const std::array<uint8_t, ModuleInstanceTable::instanceCount>& oldPosition,
                    int position) const noexcept;

    void ResetState() noexcept;
    int InsertAt (int index, const ConnectionEntry& entry) noexcept;
    void RemoveAt (int index) noexcept;

    void* owner;

    uint8_t effectMode = 1;
    uint8_t trackChannel = 0;
    uint8_t totalOrdered = 0;
    uint8_t keyboardCount = 0;
    uint8_t envelopeCount = 0;
    uint8_t vcaCount = 0;
    uint8_t voiceCount = 0;
    uint8_t programCount = 0;
    uint8_t globalCount = 0;
    uint8_t voiceDestinationConnections = 0;
    uint8_t voiceOrProgramConnections = 0;
    uint8_t vcaMask = 0;
    uint8_t modeIsOne = 0;
    bool orderTruncated = false;
    int32_t connectionCount = 0;
    std::array<uint8_t, ModuleInstanceTable::instanceCount> firstConnection {};
    std::array<uint8_t, maxOrdered> order {};
    std::array<uint8_t, ModuleInstanceTable::instanceCount> orderPosition {};
    ConnectionEntry* entries = nullptr;
    int32_t pendingCount = 0;
    std::array<int32_t, ModuleInstanceTable::inputSlotCapacity> connectionsPerInput {};
    RemapTable* remapBuffer = nullptr;
    int32_t previousVoiceCount = 0;
    uint16_t voiceAudioOutputs = 0;
    uint16_t voiceModulationOutputs = 0;
    std::array<int32_t, stateClassCount> voiceModulesPerClass {};
    uint16_t programAudioOutputs = 0;
    uint16_t programModulationOutputs = 0;
    std::array<int32_t, stateClassCount> programModulesPerClass {};

    std::array<ConnectionEntry, maxConnections> ownEntries {};
};

} // namespace NORVELL_VEXEL
