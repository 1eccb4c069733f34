/*
 * Edits an array of packed connections and recomputes from it which modules run and in what order.
 * Changes of membership go through InsertAt and RemoveAt and end in RebuildGraph; the setters for
 * amount, mode and second value leave the analysis alone because it reads none of them.
 * RebuildGraph files the modules by level and kind, lays them out, counts the outputs read and
 * indexes the inputs. These steps share a GraphSources on the stack and must run in that order.
 * Later steps index by instance and port unchecked, so the endpoints have to be valid before an
 * entry enters the table.
 */
#include "ConnectionManager.h"

#include "ConnectionEndpoints.h"
#include "ConnectionRecord.h"
#include "ConnectionSort.h"
#include "ConnectionWord.h"

#include "VXD/modules/ModuleKindTable.h"

#include <algorithm>
#include <bit>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int connectable = ModuleInstanceTable::connectableCount;

/** Level and kind of instances 0 to 127 (every connection end), looked up once. */
struct ConnectableFacts
{
    // Both are stored as bytes, so each level and kind in the run table must fit in 0 to 255.
    // Instances that no run covers keep 0 in both.
    uint8_t level[connectable] {};
    uint8_t kind[connectable] {};
};

// Spreads the runs over the connectable instances at compile time, so a rebuild reads two small
// arrays instead of searching the runs. A run that crosses the end is cut: with 128 connectable
// instances, a run of 20 starting at 120 fills 120 to 127 only.
constexpr ConnectableFacts BuildFacts()
{
    ConnectableFacts facts;
    for (const auto& run : ModuleInstanceTableData::runs)
        for (int n = 0; n < run.count && run.first + n < connectable; ++n)
        {
            facts.level[run.first + n] = (uint8_t) run.level;
            facts.kind[run.first + n] = (uint8_t) run.kind;
        }
    return facts;
}

constexpr ConnectableFacts facts = BuildFacts();

// A port for which the kind table reports no port kind counts as modulation in FileSources, since
// the lookup must succeed before the kind is tested.
bool IsBufferSource (int kind, int port) noexcept
{
    PortKind portKind {};
    return ModuleKindTable::GetOutputPortKind (kind, port, portKind) && ModuleKindTable::IsBufferPort (portKind);
}
} // namespace

ConnectionManager::ConnectionManager (void* ownerObject) noexcept
    : owner (ownerObject)
{
    // Set before ResetState, which leaves this pointer alone so that ClearTable keeps an attached
    // array.
    entries = ownEntries.data();
    ResetState();
}

ConnectionManager::~ConnectionManager() = default;

// Setting the count to 0 is what empties the table; the entries themselves stay in the array
// untouched. Records still pending from an uncommitted AddConnectionsFromRecords are forgotten as
// well.
void ConnectionManager::ResetState() noexcept
{
    effectMode = 1;
    trackChannel = 0;
    totalOrdered = keyboardCount = envelopeCount = vcaCount = 0;
    voiceCount = programCount = globalCount = 0;
    voiceDestinationConnections = voiceOrProgramConnections = 0;
    vcaMask = 0;
    modeIsOne = 0;
    orderTruncated = false;
    connectionCount = 0;
    // "None" rather than position 0, so the first rebuild's remap is right.
    firstConnection.fill (none);
    order.fill (none);
    orderPosition.fill (none);
    pendingCount = 0;
    connectionsPerInput.fill (0);
    remapBuffer = nullptr;
    previousVoiceCount = 0;
    voiceAudioOutputs = voiceModulationOutputs = 0;
    programAudioOutputs = programModulationOutputs = 0;
    voiceModulesPerClass.fill (0);
    programModulesPerClass.fill (0);
}

void ConnectionManager::ClearTable() noexcept
{
    ResetState();
}

// Does not rebuild. CountUsedOutputs reads the effect mode, so the program audio output count
// follows a new mode only at the next rebuild. The channel is masked, not clamped: 17 becomes 1.
void ConnectionManager::SetChannelAndMode (int channel, int mode) noexcept
{
    trackChannel = (uint8_t) (channel & 0xf);
    effectMode = (uint8_t) mode;
    modeIsOne = mode == 1 ? 1 : 0;
}

// Compacts the array in place and keeps the order it finds, without sorting. The analysis still
// describes the former table until the caller rebuilds.
int ConnectionManager::AttachEntries (ConnectionEntry* array, int count) noexcept
{
    entries = array != nullptr ? array : ownEntries.data();
    count = std::clamp (count, 0, maxConnections);
    // The write index never passes the read index, so no entry is overwritten before it is read.
    // With three entries of which the middle one is invalid, entry 2 moves to index 1 and 2 is
    // returned.
    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        const uint32_t word = entries[i].word;
        if (ConnectionEndpoints::AreValid (ConnectionWord::GetSourceInstance (word), ConnectionWord::GetSourcePort (word),
                                           ConnectionWord::GetDestinationInstance (word),
                                           ConnectionWord::GetDestinationPort (word)))
            entries[kept++] = entries[i];
    }
    connectionCount = kept;
    pendingCount = 0;
    return kept;
}

// -------------------------------------------------------------------------

int ConnectionManager::Rebuild() noexcept
{
    // Being virtual, an override is reached from AddConnection, RemoveConnection and a commit of
    // records, while InsertConnectionAt and RemoveConnectionAt call RebuildGraph directly to hand
    // on their remap table.
    return RebuildGraph (nullptr);
}

// The caller has checked that there is room and that the index lies in 0 to the count. The entry
// must not refer into the table itself, because the shift would change it before it is stored.
int ConnectionManager::InsertAt (int index, const ConnectionEntry& entry) noexcept
{
    // Runs from the top down so that each entry is copied up before its own slot is overwritten.
    for (int i = connectionCount; i > index; --i)
        entries[i] = entries[i - 1];
    entries[index] = entry;
    ++connectionCount;
    return index;
}

// Needs an index below the count. The former last slot keeps its old content, which now lies
// beyond the count and is no longer read.
void ConnectionManager::RemoveAt (int index) noexcept
{
    for (int i = index; i < connectionCount - 1; ++i)
        entries[i] = entries[i + 1];
    --connectionCount;
}

// Can be called several times to gather records and commits them on the last call. All calls of
// one batch need the same array, because the pending count is only an index into it. A commit
// without records takes over what is pending; with nothing pending it leaves an empty table.
int ConnectionManager::AddConnectionsFromRecords (const int16_t* records, int recordWords, int recordCount,
                                                  bool commit, int firstWordIndex, ConnectionEntry* entryArray) noexcept
{
    if (entryArray == nullptr)
        return -1;

    if (records != nullptr && recordWords > 0 && recordCount > 0 && firstWordIndex >= 0)
    {
        for (int i = 0; i < recordCount && pendingCount < maxConnections; ++i)
        {
            // Computed in 64 bits so that a large first index or record count cannot overflow.
            // With 8 words to a record and 20 words from index 0, records start at 0 and 8; the
            // next would need words up to 24, so the loop ends with two.
            const int64_t start = (int64_t) firstWordIndex + (int64_t) ConnectionRecord::wordCount * i;
            if (start + ConnectionRecord::wordCount > recordWords)
                break;
            // The count moves on only after a successful decode, so the next record reuses the
            // slot of one that failed.
            if (ConnectionRecord::Decode (records + start, entryArray[pendingCount]) == ConnectionRecord::DecodeResult::ok)
                ++pendingCount;
        }
    }

    if (! commit)
        return 0;

    entries = entryArray;
    connectionCount = pendingCount;
    pendingCount = 0;
    SortConnections (entries, connectionCount);
    // Sub-indexes 1 to 5 qualify sources that this engine no longer has.
    for (int i = 0; i < connectionCount; ++i)
    {
        const int subIndex = ConnectionWord::GetSubIndex (entries[i].word);
        if (subIndex >= 1 && subIndex <= 5)
            entries[i].word = ConnectionWord::WithSubIndex (entries[i].word, 0);
    }
    // The sub-index is one of the inputs of the key, so clearing it can change where an entry
    // belongs. AddConnection relies on the sorted order to find its insertion point.
    SortConnections (entries, connectionCount);
    Rebuild();
    return 0;
}

int ConnectionManager::InsertConnectionAt (int index, const ConnectionEntry& entry, RemapTable* remap) noexcept
{
    if (connectionCount >= maxConnections || index < 0 || index > connectionCount)
        return -1;
    const uint32_t word = entry.word;
    if (! ConnectionEndpoints::AreValid (ConnectionWord::GetSourceInstance (word), ConnectionWord::GetSourcePort (word),
                                         ConnectionWord::GetDestinationInstance (word),
                                         ConnectionWord::GetDestinationPort (word)))
        return -1;
    // Validated above because the rebuild uses the instances and ports as array indexes without
    // further checks.
    InsertAt (index, entry);
    RebuildGraph (remap);
    return index;
}

int ConnectionManager::AddConnection (int signalClass, int sourceInstance, int sourcePort, int subIndex,
                                      int destinationInstance, int destinationPort, int amount, int value2,
                                      int mode) noexcept
{
    if (connectionCount >= maxConnections)
        return -1;
    if (! ConnectionEndpoints::AreValid (sourceInstance, sourcePort, destinationInstance, destinationPort))
        return -1;

    ConnectionEntry entry;
    MakeConnectionWord (entry, signalClass, sourceInstance, sourcePort, subIndex, destinationInstance,
                        destinationPort, amount, value2, mode, 0);
    // Taken from the packed entry, so that it is compared in the same form as the keys of the
    // stored entries.
    const uint32_t key = ConnectionWord::GetKey (entry);

    // Before the first entry whose key is not smaller: a new connection stands
    // before existing ones with an equal key.
    int index = 0;
    // With stored keys 10, 20, 20, 30 and a new key 20 the loop stops at index 1. IndexOfKey
    // returns the first match, so a later search by endpoints finds the newest of several equal
    // connections.
    while (index < connectionCount && ConnectionWord::GetKey (entries[index]) < key)
        ++index;
    InsertAt (index, entry);
    Rebuild();
    return index;
}

// The analysis, and with it the remap table, is written after the entry has gone, so a module that
// only this connection kept in the order shows up as 255 there.
int ConnectionManager::RemoveConnectionAt (int index, RemapTable* remap) noexcept
{
    if (index < 0 || index >= connectionCount)
        return -1;
    RemoveAt (index);
    RebuildGraph (remap);
    return index;
}

int ConnectionManager::RemoveConnection (int sourceInstance, int sourcePort, int subIndex, int destinationInstance,
                                         int destinationPort) noexcept
{
    const int index = IndexOfEndpoints (sourceInstance, sourcePort, subIndex, destinationInstance, destinationPort);
    if (index < 0)
        return -1;
    RemoveAt (index);
    Rebuild();
    return index;
}

bool ConnectionManager::SetAmountAt (int index, int amount) noexcept
{
    if (index < 0 || index >= connectionCount)
        return false;
    // Stored in 16 bits without clamping; the caller keeps the value within the range of int16_t.
    entries[index].amount = (int16_t) amount;
    return true;
}

bool ConnectionManager::SetModeAt (int index, int mode) noexcept
{
    if (index < 0 || index >= connectionCount)
        return false;
    // Replaces the mode within the packed word, which the graph analysis does not look at, so no
    // rebuild is needed.
    entries[index].word = ConnectionWord::WithMode (entries[index].word, mode);
    return true;
}

bool ConnectionManager::SetValue2At (int index, int value) noexcept
{
    if (index < 0 || index >= connectionCount)
        return false;
    entries[index].value2 = (int16_t) value;
    return true;
}

int ConnectionManager::SetConnectionAmount (int sourceInstance, int sourcePort, int subIndex,
                                            int destinationInstance, int destinationPort, int amount, int value2,
                                            int mode) noexcept
{
    const int index = IndexOfEndpoints (sourceInstance, sourcePort, subIndex, destinationInstance, destinationPort);
    if (index < 0)
        return -1;
    entries[index].amount = (int16_t) amount;
    entries[index].value2 = (int16_t) value2;
    entries[index].word = ConnectionWord::WithMode (entries[index].word, mode);
    return index;
}

// A connection from the module to itself is removed and counted once. Each removal rebuilds on its
// own, so afterwards the previous voice count is the one before the last removal, not the one
// before this call.
int ConnectionManager::RemoveConnectionsOfModule (int instance) noexcept
{
    int removed = 0;
    // Runs backwards because a removal moves later entries down: going forwards, the entry that
    // slides into the freed index would be skipped.
    for (int i = connectionCount - 1; i >= 0; --i)
    {
        const uint32_t word = entries[i].word;
        if (ConnectionWord::GetSourceInstance (word) == instance || ConnectionWord::GetDestinationInstance (word) == instance)
        {
            RemoveConnectionAt (i, nullptr);
            ++removed;
        }
    }
    return removed;
}

// The pointer leads into the live array. An insertion or removal can put another connection in
// that place, so it should not be held across an edit.
const ConnectionEntry* ConnectionManager::FindByKey (uint32_t key) const noexcept
{
    const int index = IndexOfKey (key);
    return index >= 0 ? &entries[index] : nullptr;
}

// Searches from the front, since the first of several equal keys is wanted. This also works where
// InsertConnectionAt has placed an entry out of key order.
int ConnectionManager::IndexOfKey (uint32_t key) const noexcept
{
    for (int i = 0; i < connectionCount; ++i)
        if (ConnectionWord::GetKey (entries[i]) == key)
            return i;
    return -1;
}

int ConnectionManager::IndexOfEndpoints (int sourceInstance, int sourcePort, int subIndex, int destinationInstance,
                                         int destinationPort) const noexcept
{
    // Values that do not fit their fields name no connection (masking them
    // could match another one).
    if (! ModuleInstanceTable::IsConnectable (sourceInstance) || ! ModuleInstanceTable::IsConnectable (destinationInstance)
        || sourcePort < 0 || sourcePort > 15 || destinationPort < 0 || destinationPort > 15 || subIndex < 0
        || subIndex > 15)
        return -1;
    return IndexOfKey (ConnectionWord::MakeKey (sourceInstance, sourcePort, subIndex, destinationInstance, destinationPort));
}

// -------------------------------------------------------------------------

int ConnectionManager::RebuildGraph (RemapTable* remap) noexcept
{
    remapBuffer = remap;
    // Saved before LayOutOrder overwrites the voice count.
    previousVoiceCount = voiceCount;
    vcaMask = 0;
    voiceAudioOutputs = voiceModulationOutputs = programAudioOutputs = programModulationOutputs = 0;
    voiceModulesPerClass.fill (0);
    programModulesPerClass.fill (0);

    GraphSources sources;
    FileSources (sources);

    // A copy, because LayOutOrder clears the positions and FillRemap needs them as they were
    // before this rebuild.
    const std::array<uint8_t, ModuleInstanceTable::instanceCount> oldPosition = orderPosition;
    const int position = LayOutOrder (sources);
    // Has to follow LayOutOrder, whose Vca count enters the program audio outputs.
    CountUsedOutputs (sources);
    if (remap != nullptr)
        FillRemap (*remap, oldPosition, position);

    totalOrdered = (uint8_t) position;
    voiceDestinationConnections = sources.voiceDestinations;
    voiceOrProgramConnections = sources.voiceOrProgram;

    RebuildInputIndex();
    return 0;
}

// Collects what the order is made of: modules that are a source of some connection, plus
// voice-level Vcas that are a destination. Any other module that is only a destination gets no
// place in the order.
void ConnectionManager::FileSources (GraphSources& sources) noexcept
{
    // Every instance is filed the first time it is met, in sorted order.
    bool seen[connectable] {};
    for (int c = 0; c < connectionCount; ++c)
    {
        const uint32_t word = entries[c].word;
        const int destination = ConnectionWord::GetDestinationInstance (word);
        const int source = ConnectionWord::GetSourceInstance (word);
        const int sourcePort = ConnectionWord::GetSourcePort (word);

        const int destinationLevel = facts.level[destination];
        // A connection into a voice-level instance counts in both totals, which relies on the
        // level values rising from voice to program to global. At most 80 connections fit the byte
        // counters.
        if (destinationLevel == voiceLevel)
            ++sources.voiceDestinations;
        if (destinationLevel <= programLevel)
            ++sources.voiceOrProgram;

        // Vcas are filed as destinations too, since they may be the source of nothing. Marking one
        // as seen keeps it from being filed a second time if it turns up as a source later.
        // Destination 23 sets bit 3 of the mask, the value 8.
        if (facts.kind[destination] == ModuleKinds::vca && destination <= ModuleInstanceTable::lastVoiceInstance
            && ! seen[destination])
        {
            seen[destination] = true;
            sources.vcas[sources.vcaN++] = (uint8_t) destination;
            vcaMask = (uint8_t) (vcaMask | (1u << (destination - 20)));
        }

        // Done before the seen test, because a source already filed may be read at another port by
        // this connection.
        const int sourceKind = facts.kind[source];
        if (IsBufferSource (sourceKind, sourcePort))
            sources.audioMask[source] = (uint16_t) (sources.audioMask[source] | (1u << sourcePort));
        else
            sources.modulationMask[source] = (uint16_t) (sources.modulationMask[source] | (1u << sourcePort));

        if (seen[source])
            continue;
        seen[source] = true;

        switch (facts.level[source])
        {
            case voiceLevel:
                if (sourceKind == ModuleKinds::keyboard && ! sources.keyboardIsSource)
                    sources.keyboardIsSource = true;
                else if (sourceKind == ModuleKinds::envelope)
                    sources.envelopes[sources.envelopeN++] = (uint8_t) source;
                else
                    sources.otherVoice[sources.otherVoiceN++] = (uint8_t) source;
                break;
            case programLevel:
                sources.program[sources.programN++] = (uint8_t) source;
                break;
            default:
                sources.global[sources.globalN++] = (uint8_t) source;
                break;
        }
    }
}

// With the Keyboard, two Envelopes and one Vca, these take positions 0, 1 to 2 and 3, and the
// first other voice module gets 4. When the voice level overflows, the modules filed last are the
// ones left out.
int ConnectionManager::LayOutOrder (const GraphSources& sources) noexcept
{
    // Voice level (Keyboard, Envelopes, Vcas, the others), then program level,
    // then global level. A group that would overflow the engine's tables is
    // cut and reported.
    orderPosition.fill (none);
    order.fill (none);
    orderTruncated = false;
    int position = 0;
    int voicePlaced = 0, programPlaced = 0, globalPlaced = 0;

    const int keyboardClass = ModuleKindTable::GetStateClass (ModuleKinds::keyboard);
    const int envelopeClass = ModuleKindTable::GetStateClass (ModuleKinds::envelope);
    const int vcaClass = ModuleKindTable::GetStateClass (ModuleKinds::vca);

    keyboardCount = envelopeCount = vcaCount = 0;
    if (sources.keyboardIsSource && Place (0, keyboardClass, &voiceModulesPerClass, voicePlaced, maxVoiceOrdered, position))
        keyboardCount = 1;
    for (int i = 0; i < sources.envelopeN; ++i)
        if (Place (sources.envelopes[i], envelopeClass, &voiceModulesPerClass, voicePlaced, maxVoiceOrdered, position))
            ++envelopeCount;
    for (int i = 0; i < sources.vcaN; ++i)
        if (Place (sources.vcas[i], vcaClass, &voiceModulesPerClass, voicePlaced, maxVoiceOrdered, position))
            ++vcaCount;
    for (int i = 0; i < sources.otherVoiceN; ++i)
        Place (sources.otherVoice[i], ModuleKindTable::GetStateClass (facts.kind[sources.otherVoice[i]]), &voiceModulesPerClass,
               voicePlaced, maxVoiceOrdered, position);
    for (int i = 0; i < sources.programN; ++i)
        Place (sources.program[i], ModuleKindTable::GetStateClass (facts.kind[sources.program[i]]), &programModulesPerClass,
               programPlaced, maxProgramOrdered, position);
    // Global modules are not counted per class, hence no class and no table. They get the places
    // the other levels leave: with 20 voice and 16 program modules the order of 36 is full and
    // none fits.
    for (int i = 0; i < sources.globalN; ++i)
        Place (sources.global[i], -1, nullptr, globalPlaced, maxOrdered, position);

    voiceCount = (uint8_t) voicePlaced;
    programCount = (uint8_t) programPlaced;
    globalCount = (uint8_t) globalPlaced;
    return position;
}

// Keeps the order and the positions inverse to each other. The voice and program limits add up to
// the size of the order, so program modules always find room within their own limit. A refused
// module changes nothing but the truncation flag.
bool ConnectionManager::Place (int instance, int stateClass, std::array<int32_t, stateClassCount>* perClass, int& placed,
                               int limit, int& position) noexcept
{
    if (placed >= limit || position >= maxOrdered)
    {
        orderTruncated = true;
        return false;
    }
    order[(size_t) position] = (uint8_t) instance;
    orderPosition[(size_t) instance] = (uint8_t) position;
    ++position;
    ++placed;
    if (perClass != nullptr && stateClass >= 0 && stateClass < stateClassCount)
        ++(*perClass)[(size_t) stateClass];
    return true;
}

// Adds to totals that RebuildGraph has set to 0. Modules cut from the order still count here,
// since the masks cover every source the connections name.
void ConnectionManager::CountUsedOutputs (const GraphSources& sources) noexcept
{
    // Each port counts once, however many connections read it.
    for (int instance = 0; instance < connectable; ++instance)
    {
        // Connections that read ports 0, 2 and 2 again leave the mask 0b101, which counts as two
        // outputs.
        const int audio = std::popcount (sources.audioMask[instance]);
        const int modulation = std::popcount (sources.modulationMask[instance]);
        if (facts.level[instance] == voiceLevel)
        {
            voiceAudioOutputs = (uint16_t) (voiceAudioOutputs + audio);
            voiceModulationOutputs = (uint16_t) (voiceModulationOutputs + modulation);
        }
        else
        {
            // Global-level instances fall in here as well, so the program totals cover everything
            // that is not at voice level.
            programAudioOutputs = (uint16_t) (programAudioOutputs + audio);
            programModulationOutputs = (uint16_t) (programModulationOutputs + modulation);
        }
    }
    // In effect mode 1 each Vca placed as a destination adds two program audio outputs: three of
    // them add 6.
    if (effectMode == 1)
        programAudioOutputs = (uint16_t) (programAudioOutputs + 2 * vcaCount);
}

// Walks the new order and looks up where each module stood before. From the old order 0, 30, 20 to
// the new order 0, 20 the table reads 0, 255, 1. A module that was not in the old order has no old
// position and so leaves no trace in the table.
void ConnectionManager::FillRemap (RemapTable& remap, const std::array<uint8_t, ModuleInstanceTable::instanceCount>& oldPosition,
                                   int position) const noexcept
{
    remap.fill (none);
    for (int p = 0; p < position; ++p)
    {
        const uint8_t old = oldPosition[order[(size_t) p]];
        if (old != none)
            remap[old] = (uint8_t) p;
    }
}

// Needs the entries grouped by destination. If an instance came up in two separate runs, the later
// run would replace its first index.
void ConnectionManager::RebuildInputIndex() noexcept
{
    firstConnection.fill (none);
    connectionsPerInput.fill (0);
    // No instance has the number -1, so the first entry always starts a new group.
    int previous = -1;
    for (int c = 0; c < connectionCount; ++c)
    {
        const uint32_t word = entries[c].word;
        const int destination = ConnectionWord::GetDestinationInstance (word);
        // Sorted by destination, so an instance's connections are contiguous.
        if (destination != previous)
        {
            firstConnection[(size_t) destination] = (uint8_t) c;
            previous = destination;
        }
        // Inputs of all instances share one table, each instance holding a stretch of it. With a
        // first input index of 40, port 2 is counted in slot 42.
        const int slot = ModuleInstanceTable::GetFirstInputIndex (destination) + ConnectionWord::GetDestinationPort (word);
        ++connectionsPerInput[(size_t) slot];
    }
}

// Positions past the last placed module also give 255, because LayOutOrder fills the whole order
// with it first.
int ConnectionManager::GetOrderEntry (int position) const noexcept
{
    return position >= 0 && position < maxOrdered ? order[(size_t) position] : none;
}

int ConnectionManager::GetOrderPosition (int instance) const noexcept
{
    return ModuleInstanceTable::IsInstance (instance) ? orderPosition[(size_t) instance] : none;
}

int ConnectionManager::GetFirstConnection (int instance) const noexcept
{
    return ModuleInstanceTable::IsInstance (instance) ? firstConnection[(size_t) instance] : none;
}

// A slot outside the table reads as having no connections, so a caller cannot tell it from an
// unused input.
int ConnectionManager::GetConnectionsPerInput (int slot) const noexcept
{
    return slot >= 0 && slot < ModuleInstanceTable::inputSlotCapacity ? connectionsPerInput[(size_t) slot] : 0;
}

int ConnectionManager::GetVoiceModulesPerClass (int stateClass) const noexcept
{
    return stateClass >= 0 && stateClass < stateClassCount ? voiceModulesPerClass[(size_t) stateClass] : 0;
}

int ConnectionManager::GetProgramModulesPerClass (int stateClass) const noexcept
{
    return stateClass >= 0 && stateClass < stateClassCount ? programModulesPerClass[(size_t) stateClass] : 0;
}

} // namespace NORVELL_VEXEL
