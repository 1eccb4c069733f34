/*
 * Holds one track's program twice over: 16-bit record words in one stored image, and an engine
 * image with module headers, sample object values and the connection entries. Loading builds or
 * reads a blob, resets the program to defaults, then lets Parse lay the blob's records over them,
 * so whatever a blob leaves out keeps its default. Parse finishes with values derived from the
 * records: the default decay pair, the assignment values and the module count. Serialize goes the
 * other way and writes the current version. Editing calls reach records through Slot, which does
 * the bounds checks, and adding or removing a module recounts the modules.
 */
#include "VXDProgramPreset.h"

#include "VXD/modules/handlers/ParameterWord.h"
#include "BlobFraming.h"
#include "BlobWriter.h"
#include "ModuleRecordUpgrade.h"
#include "ProgramBlob.h"
#include "ProgramTemplate.h"
#include "StoredRecordReader.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleRecordDefaults.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/connections/ConnectionRecord.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/modules/handlers/ModuleHandlerContext.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/handlers/ModuleStateWords.h"

#include <algorithm>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
namespace K = ModuleKinds;

// Presence word of a record with a short header: -1 means absent, any other value present. A long
// header keeps its length in this same word, so the header form has to be tested before the word
// is read or written.
constexpr int validWord = 3;
constexpr int notPresent = -1;
constexpr int programHeaderInstance = 47;
constexpr int playModeWord = 4;
constexpr int playModeAfterRead = 5;
constexpr int firstEffectInstance = 49;
constexpr int progSpecInstance = 55;
constexpr int firstSampleObject = 56;
constexpr int vcaPairFirst = 20;
constexpr int vcaPairSecond = 21;
constexpr int vcaOutGainWord = 9;
constexpr int envelopeNoSustainWord = 18;
constexpr int maxRecordWords = 512;

// Old blobs numbered the inputs of the stereo filter one lower from port 3 on.
constexpr int lastVersionWithOldFilterPorts = 1;
constexpr int oldFilterPort = 3;
constexpr int newFilterPort = 4;

// The pair a program without a third assignable parameter gets: envelope 0's decay and release.
constexpr int defaultPairParameter = 2;
// A first slot that still names this kind is treated like a free one and gets the default pair.
constexpr int oldSampleServerKind = K::sampleServerSettings;
constexpr int defaultPairStart = 2032;
constexpr int fullScale = ParameterWord::fullScale;
constexpr int decayTimeWord = 9;
constexpr int releaseTimeWord = 10;

// Pitch targets of the assignable parameters.
constexpr int coarseTuneWord = 10;
constexpr int pitchFactorWord = 7;
constexpr int playerPitchWord = 5;

int HeaderWords (const int16_t* record) noexcept { return ModuleRecordHeader::GetHeaderWords (record); }
} // namespace

// A track outside 1 to 16 falls back to 1. The record pointers must be in place before the first
// Read, since Reset and Parse reach the records through them.
VXDProgramPreset::VXDProgramPreset (int trackNumber)
    : track (trackNumber >= 1 && trackNumber <= 16 ? trackNumber : 1),
      storedImage (ProgramRecordLayout::imageBytes / 2, 0),
      connections (this)
{
    for (int instance = 0; instance <= lastInstance; ++instance)
        if (ProgramRecordLayout::HasRecord (instance))
        {
            // Offsets and sizes come in bytes and are halved to index 16-bit words: byte offset 40
            // is word 20. The pointers lead into storedImage, which therefore must not be resized
            // afterwards; refilling it in place is fine.
            recordTable[(size_t) instance] = storedImage.data() + ProgramRecordLayout::GetOffset (instance) / 2;
            recordWords[(size_t) instance] = (uint16_t) (ProgramRecordLayout::GetRecordBytes (instance) / 2);
        }
    // The connection table works directly on the engine image's entries, so it has to be attached
    // before Read adds the first connections.
    connections.AttachEntries (engineImage.GetConnectionEntries(), 0);
    InitEngineHeaders();
    // A null stream loads the built-in sample template, so a new object starts as a playable
    // default program instead of bare zeros.
    Read (nullptr);
}

VXDProgramPreset::~VXDProgramPreset() = default;

// The bounds check the record methods rely on: a bad instance number, or an instance without a
// record, gives an empty span, and callers test for that instead of checking the number again.
std::span<int16_t> VXDProgramPreset::Slot (int instance) noexcept
{
    if (instance < 0 || instance > lastInstance || recordTable[(size_t) instance] == nullptr)
        return {};
    return { recordTable[(size_t) instance], (size_t) recordWords[(size_t) instance] };
}

// Unlike the constructor, an invalid number leaves the current track in place. The engine headers
// carry the track, so they are written again after a change.
void VXDProgramPreset::SetTrack (int newTrack) noexcept
{
    if (newTrack < 1 || newTrack > 16)
        return;
    track = newTrack;
    InitEngineHeaders();
}

void VXDProgramPreset::InitEngineHeaders() noexcept
{
    for (int instance = 0; instance <= lastInstance; ++instance)
        if (ModuleInstance* record = engineImage.GetRecord (instance))
        {
            // Init comes first; kind, level and number are then set from the instance table,
            // narrowed to the widths of the header fields.
            record->Init (track, instance, nullptr);
            record->kind = (uint8_t) ModuleInstanceTable::GetKind (instance);
            record->level = (uint8_t) ModuleInstanceTable::GetLevel (instance);
            record->number = (uint16_t) ModuleInstanceTable::GetNumber (instance);
        }
}

// ---------------------------------------------------------------------------
// Whole programs

void VXDProgramPreset::InitRecord (int instance) noexcept
{
    // The defaults of the instance's kind, which its kind name selects.
    const std::span<int16_t> slot = Slot (instance);
    // Reset calls this for the whole range of instance numbers, including those without a record,
    // which are passed over here.
    if (! slot.empty())
        ModuleRecordDefaults::WriteForInstance (instance, slot);
}

// Works on the engine image alone, for the instances from 56 up; the stored records are not
// touched.
void VXDProgramPreset::ResetSampleObjects() noexcept
{
    // Every object of a kind starts from the same values: load the kind's
    // default record once and copy its values to all of them.
    int16_t defaults[maxRecordWords];
    std::vector<uint8_t> values;
    int loadedKind = -1;
    for (int instance = firstSampleObject; instance <= lastInstance; ++instance)
    {
        ModuleInstance* record = engineImage.GetRecord (instance);
        const int kind = ModuleInstanceTable::GetKind (instance);
        if (record == nullptr)
            continue;
        // Holds one kind's values at a time. Neighbours of the same kind share them, and a change
        // of kind loads again, so the result does not depend on how the table is ordered, only the
        // amount of work does.
        if (kind != loadedKind)
        {
            loadedKind = kind;
            // Zeroed first, so a kind without a default record gives its objects zeros and not the
            // values of the kind before. The capacity is in bytes and the state words take four
            // each: 64 bytes make 16 words.
            values.assign (record->dspCapacity, 0);
            const int words = ModuleRecordDefaults::WriteForInstance (instance, defaults);
            if (words > 0)
                ModuleParameterHandlers::LoadRecord (defaults, words,
                                                     ModuleStateWords (values.data(), (int) values.size() / 4, nullptr),
                                                     ModuleHandlerContext {});
        }
        // The values are sized by the first object of the run, so the smaller of both sizes bounds
        // the copy.
        std::memcpy (record->dspValues, values.data(), std::min<size_t> (values.size(), record->dspCapacity));
    }
}

// Brings the program to defaults; it must run before Parse, which adds connections and overwrites
// only what the blob holds. With keepVersion the old version stays until Parse has read one, and
// remains if Parse rejects the blob.
void VXDProgramPreset::Reset (bool keepVersion) noexcept
{
    if (! keepVersion)
        version = ProgramBlob::currentVersion;
    for (int instance = 0; instance <= lastInstance; ++instance)
        InitRecord (instance);
    positions.Clear();
    connections.ClearTable();
    // Clears the full capacity of the engine's array, not just the entries that were in use.
    std::fill_n (engineImage.GetConnectionEntries(), ConnectionManager::maxConnections, ConnectionEntry {});
    ResetSampleObjects();
    // UpdateAssignmentValue leaves a value alone when its target cannot be found, so without this
    // a value of the former program would live on in the new one.
    for (auto& values : assignmentValues)
        values.fill (0.0f);
    CountModules();
}

// The blob is built before anything is cleared, so a generator that yields none returns -1 and
// leaves the current program as it was. Otherwise the result is that of Parse.
int VXDProgramPreset::ResetToGenerator (int generator)
{
    const std::vector<uint8_t> blob = ProgramTemplate::Build (generator, true, track);
    if (blob.empty())
        return -1;
    // Zeroes the records under the defaults, so no word of the former program can remain where a
    // default writes nothing. The fill keeps the storage in place, and with it the record
    // pointers.
    std::fill (storedImage.begin(), storedImage.end(), int16_t { 0 });
    Reset (false);
    return Parse (blob);
}

// Takes the same steps as ResetToGenerator with the sample template, whose variant the caller
// picks, and returns what Parse returns.
int VXDProgramPreset::ResetToSampleInstrument (bool variant)
{
    const std::vector<uint8_t> blob = ProgramTemplate::Build (ProgramTemplate::sample, variant, track);
    std::fill (storedImage.begin(), storedImage.end(), int16_t { 0 });
    Reset (false);
    return Parse (blob);
}

// Returns 0 on success, -1 when the framing cannot be read, or the error code of Parse. A framing
// failure leaves the program unchanged, because Reset runs only once the whole blob is in memory.
int VXDProgramPreset::Read (juce::InputStream* stream)
{
    std::vector<uint8_t> blob;
    size_t length = 0;
    if (stream == nullptr)
    {
        blob = ProgramTemplate::Build (ProgramTemplate::sample, true, track);
        length = blob.size();
    }
    else if (! BlobFraming::Read (*stream, ProgramBlob::maxStoredBytes, ProgramBlob::minReadBuffer, blob, length))
    {
        return -1;
    }
    Reset (true);
    // Passes just the length that was read, since the buffer may be larger than the blob.
    return Parse (std::span<const uint8_t> (blob.data(), length));
}

// Returns 0, or -1 when the program could not be serialized or the stream refused it. Serialize
// also raises the version held in memory to the current one, so a write changes the object too.
int VXDProgramPreset::Write (juce::OutputStream& stream)
{
    const std::vector<uint8_t> blob = Serialize();
    return ! blob.empty() && BlobFraming::Write (stream, blob) ? 0 : -1;
}

// ---------------------------------------------------------------------------
// The blob

int VXDProgramPreset::Parse (std::span<const uint8_t> blob) noexcept
{
    // Nothing has been applied at this point. The callers have already run Reset, so after this
    // error the program stands at its defaults.
    if (blob.size() < ProgramBlob::headBytes || ! ProgramBlob::HasMagic (blob))
        return wrongMagic;
    // Has to be known before the records are read, because ApplyConnections renumbers ports
    // according to it.
    version = blob[ProgramBlob::magicBytes];

    StoredRecordReader reader (blob, ProgramBlob::headBytes, StoredRecordReader::HeaderForms::shortOrLong);
    StoredRecord record;
    while (reader.Next (record))
    {
        // A stored record names its module by level, kind and number. One that the instance table
        // does not know is skipped, and reading goes on with the next.
        const int instance = ModuleInstanceTable::FindInstance (record.level, record.kind, record.number);
        if (instance < 0 || instance > lastInstance)
            continue;
        // Taken per record, as short and long headers differ in size: a header of 8 bytes means
        // skipping 4 words.
        const size_t headerWords = (size_t) record.headerBytes / 2;
        switch (record.kind)
        {
            case K::connections:
                ApplyConnections (reader.GetWords (record).subspan (headerWords));
                break;
            case K::floatingCoords:
                // The stored length counts the header too, so it is taken off before dividing into
                // entries: 20 words with an 8-byte header leave 32 bytes of entries.
                positions.Read (reader.GetWords (record).subspan (headerWords),
                                (record.lengthWords * 2 - record.headerBytes) / ProgramBlob::positionEntryBytes);
                break;
            case K::programHeader:
                // The stored header is not taken: the program keeps its own.
                break;
            default:
                // The header form decides where the length and the parameters lie. A record stored
                // in the other form would land on the wrong words, so it is passed over and the
                // defaults stay.
                if (record.longHeader == ModuleKindTable::UsesLongHeader (record.kind))
                    ApplyRecord (instance, reader.GetWords (record), record.version);
                break;
        }
    }

    // A read program plays in the mode of read programs, whether its blob had a header or not.
    SetRecordWord (programHeaderInstance, playModeWord, playModeAfterRead);
    // Needs the assignment slots as read from the blob, and must come before the values below,
    // which are looked up through those slots.
    SetDefaultDecayParameter();
    // Done after the loop because a slot may point at any record or connection, and these can come
    // later in the blob than the slot itself.
    for (int parameter = 0; parameter < AssignmentSlot::parameterCount; ++parameter)
        for (int slot = 0; slot < AssignmentSlot::slotsPerParameter; ++slot)
            UpdateAssignmentValue (parameter, slot);
    CountModules();
    // Records applied before the reader stopped stay in the program; the code tells the caller
    // that the result is partial.
    return reader.Failed() ? damagedRecords : 0;
}

// Lays one stored record, header included, over the defaults already in the instance's slot.
void VXDProgramPreset::ApplyRecord (int instance, std::span<const int16_t> source, int storedVersion) noexcept
{
    const std::span<int16_t> destination = Slot (instance);
    if (destination.empty())
        return;
    const int kind = ModuleInstanceTable::GetKind (instance);
    const int currentVersion = ModuleKindTable::GetVersion (kind);
    const bool isLong = ModuleRecordHeader::IsLong (destination.data());
    const int headerWords = HeaderWords (destination.data());
    // Kept aside because the copy or upgrade below may overwrite it. The length sits in word 3 of
    // a long header and word 2 of a short one.
    const int16_t ownLength = destination[isLong ? 3 : 2];

    if (storedVersion == currentVersion)
    {
        // Words 0 and 1 (version, level, kind, number; the present bit of a
        // long header) as stored, the parameter words as far as the record reaches.
        destination[0] = source[0];
        destination[1] = source[1];
        // The shorter side sets the end. With 30 stored words and a slot of 40, words 30 to 39
        // keep their defaults; with 50 stored words the last 10 are dropped.
        const size_t end = std::min (source.size(), destination.size());
        for (size_t w = (size_t) headerWords; w < end; ++w)
            destination[w] = source[w];
    }
    else
    {
        // Any other version comes here, newer ones as well as older ones. The destination still
        // holds the defaults of the current version at this point.
        UpgradeModuleRecord (kind, ModuleInstanceTable::GetLevel (instance), ModuleInstanceTable::GetNumber (instance),
                             storedVersion, currentVersion, source, destination);
    }
    // A record always states its own length, so what is written back is what it holds.
    destination[isLong ? 3 : 2] = ownLength;
}

void VXDProgramPreset::ApplyConnections (std::span<const int16_t> words) noexcept
{
    // Counts whole records, so a partial one at the end is dropped. The cap keeps the copy within
    // the fixed buffer below, which is there because the blob is read-only and ports may have to
    // be changed.
    const int count = (int) std::min<size_t> (words.size() / ConnectionRecord::wordCount, ConnectionManager::maxConnections);
    int16_t records[ConnectionManager::maxConnections * ConnectionRecord::wordCount];
    std::copy_n (words.begin(), (size_t) count * ConnectionRecord::wordCount, records);
    if (version <= lastVersionWithOldFilterPorts)
        for (int i = 0; i < count; ++i)
        {
            int16_t* record = records + i * ConnectionRecord::wordCount;
            // The low byte of word 4 is the kind of the destination and that of word 5 its input
            // port. The high byte of word 5 is carried over: 0x0103 becomes 0x0104.
            const bool intoStereoFilter = ((uint16_t) record[4] & 0xff) == K::stereoFilter;
            if (intoStereoFilter && ((uint16_t) record[5] & 0xff) == oldFilterPort)
                record[5] = (int16_t) (((uint16_t) record[5] & 0xff00) | newFilterPort);
        }
    connections.AddConnectionsFromRecords (records, count * ConnectionRecord::wordCount, count, true, 0,
                                           engineImage.GetConnectionEntries());
}

// Fills both slots of the pair from the state of the first alone: when that one is free or names
// the old kind, the second is overwritten whatever it held.
void VXDProgramPreset::SetDefaultDecayParameter() noexcept
{
    int16_t* first = SlotWords (defaultPairParameter, 0);
    if (first == nullptr)
        return;
    if (first[AssignmentSlot::type] != AssignmentSlot::freeType && first[AssignmentSlot::moduleKind] != oldSampleServerKind)
        return;
    const int words[2] = { decayTimeWord, releaseTimeWord };
    for (int slot = 0; slot < 2; ++slot)
    {
        int16_t* s = SlotWords (defaultPairParameter, slot);
        // Sets the slot to its defaults first, so fields not assigned below do not keep words of
        // the former assignment.
        ModuleRecordDefaults::InitAssignmentSlot (std::span<int16_t> (s, AssignmentSlot::words));
        s[AssignmentSlot::type] = AssignmentSlot::moduleParameterType;
        s[AssignmentSlot::target] = (int16_t) track;
        s[AssignmentSlot::moduleLevel] = voiceLevel;
        s[AssignmentSlot::moduleKind] = K::envelope;
        s[AssignmentSlot::moduleInstance] = 0;
        s[AssignmentSlot::parameterId] = (int16_t) words[slot];
        // Both slots sweep the same range, from 2032 up to full scale: slot 0 on word 9 of
        // envelope 0, slot 1 on word 10.
        s[AssignmentSlot::start] = defaultPairStart;
        s[AssignmentSlot::end] = fullScale;
    }
}

// Writes into a buffer of the largest size and trims it at the end. An empty result means the
// program did not fit, which Write reports as -1.
std::vector<uint8_t> VXDProgramPreset::Serialize()
{
    std::vector<uint8_t> bytes (ProgramBlob::maxBytes, 0);
    BlobWriter writer (bytes);
    version = ProgramBlob::currentVersion;
    ProgramBlob::WriteHead (writer, version);

    auto writeRecord = [&] (int instance)
    {
        const std::span<int16_t> slot = Slot (instance);
        const bool isLong = ModuleRecordHeader::IsLong (slot.data());
        for (size_t w = 0; w < slot.size(); ++w)
        {
            // The length the record holds, whatever an edit put into its length word.
            if (isLong && w == 3)
                writer.PutWord ((int) slot.size() * 2);
            else if (! isLong && w == 2)
                writer.PutWord ((int) slot.size());
            else
                writer.PutWord (slot[w]);
        }
    };

    // Voice modules are written only when present, so a removed module leaves no trace in the blob
    // although its words are still in the slot.
    for (int instance = 0; instance <= lastVoiceInstance; ++instance)
        if (IsPresent (instance))
            writeRecord (instance);

    // The remaining instances follow in number order. Connections and positions have no plain
    // record to copy; they are built from their tables when their own number comes up.
    for (int instance = lastVoiceInstance + 1; instance <= lastInstance; ++instance)
    {
        if (instance == ProgramRecordLayout::connectionsInstance)
        {
            const int count = connections.GetConnectionCount();
            int16_t records[ConnectionManager::maxConnections * ConnectionRecord::wordCount];
            const int written = WriteConnectionRecords (connections.GetEntries(), count, records, (int) std::size (records));
            // The header takes the number actually written, not the number in the table, so that
            // it matches the words that follow.
            ProgramBlob::WriteConnectionsHeader (writer, written);
            writer.PutWords (std::span<const int16_t> (records, (size_t) written * ConnectionRecord::wordCount));
        }
        else if (instance == ProgramRecordLayout::positionsInstance)
        {
            int16_t entries[ProgramPositions::maxPositions * ProgramPositions::entryWords];
            const int written = positions.Write (entries);
            ProgramBlob::WritePositionsHeader (writer, written);
            writer.PutWords (std::span<const int16_t> (entries, (size_t) written * ProgramPositions::entryWords));
        }
        else
        {
            const std::span<int16_t> slot = Slot (instance);
            if (! slot.empty() && ModuleRecordHeader::IsValid (slot.data()))
                writeRecord (instance);
        }
    }

    jassert (! writer.Failed());
    bytes.resize (writer.Failed() ? 0 : writer.GetPosition());
    return bytes;
}

// ---------------------------------------------------------------------------
// Modules and connections

bool VXDProgramPreset::IsPresent (int instance) const noexcept
{
    if (instance < 0 || instance > lastInstance || recordTable[(size_t) instance] == nullptr)
        return false;
    const int16_t* record = recordTable[(size_t) instance];
    // A long header carries presence as a flag of its own, the bit RemoveModule clears; a short
    // one uses the presence word.
    return ModuleRecordHeader::IsLong (record) ? ModuleRecordHeader::IsValid (record) : record[validWord] != notPresent;
}

// Counts afresh over the voice instances, so the result stays right when a module is added twice
// or removed while absent. AddModule tests its limit against this number.
int VXDProgramPreset::CountModules() noexcept
{
    moduleCount = 0;
    for (int instance = 0; instance <= lastVoiceInstance; ++instance)
        if (IsPresent (instance))
            ++moduleCount;
    return moduleCount;
}

// Returns -1 when the program is full or the instance has no record. Adding a module that is
// already present sets it back to its defaults.
int VXDProgramPreset::AddModule (int instance, int validValue, int x, int y) noexcept
{
    if (moduleCount >= maxModules || Slot (instance).empty())
        return -1;
    InitRecord (instance);
    // Must follow InitRecord, which would overwrite it. A long header refuses this value, so there
    // the presence is whatever the default record states.
    SetValidWord (instance, validValue);
    if (ModuleInstanceTable::GetKind (instance) == K::envelope)
        SetRecordWord (instance, envelopeNoSustainWord, 1);
    // A coordinate of -1, in either direction, means no position was given, and any stored one is
    // left as it is.
    if (x != -1 && y != -1)
        SetModulePosition (instance, x, y);
    CountModules();
    return 0;
}

int VXDProgramPreset::RemoveModule (int instance) noexcept
{
    const std::span<int16_t> slot = Slot (instance);
    if (moduleCount == 0 || slot.empty())
        return -1;
    // Only the presence mark changes; the parameter words stay in the slot until AddModule writes
    // defaults over them.
    if (ModuleRecordHeader::IsLong (slot.data()))
        slot[1] = (int16_t) ((uint16_t) slot[1] & ~ModuleRecordHeader::presentBit);
    else
        slot[validWord] = notPresent;
    // Takes out the connections and the position too, so that neither table still refers to the
    // absent module.
    connections.RemoveConnectionsOfModule (instance);
    RemoveModulePosition (instance);
    CountModules();
    return 0;
}

int VXDProgramPreset::AddConnection (int source, int output, int destination, int input, int amount, int mode) noexcept
{
    PortKind portKind {};
    // The kind of the source module and the output decide the type of the connection; an output
    // that kind does not have gives -1.
    if (! ModuleKindTable::GetOutputPortKind (ModuleInstanceTable::GetKind (source), output, portKind))
        return -1;
    return connections.AddConnection ((int) portKind, source, output, 0, destination, input, amount, 0, mode);
}

int VXDProgramPreset::RemoveConnection (int source, int output, int destination, int input) noexcept
{
    return connections.RemoveConnection (source, output, 0, destination, input);
}

// The first match in table order wins. The result is the VCA's number within its kind, not its
// instance number, or -1 when no envelope feeds a VCA.
int VXDProgramPreset::FindEnvelopeVca() const noexcept
{
    const ConnectionEntry* entries = connections.GetEntries();
    for (int i = 0; i < connections.GetConnectionCount(); ++i)
    {
        const int source = ConnectionWord::GetSourceInstance (entries[i].word);
        const int destination = ConnectionWord::GetDestinationInstance (entries[i].word);
        if (ModuleInstanceTable::GetKind (source) == K::envelope && ModuleInstanceTable::GetKind (destination) == K::vca)
            return ModuleInstanceTable::GetNumber (destination);
    }
    return -1;
}

int16_t* VXDProgramPreset::GetEffectRecord (int slot) noexcept
{
    // Slots 0 and 1 are instances 49 and 50; any other slot gives null.
    return slot == 0 || slot == 1 ? Slot (firstEffectInstance + slot).data() : nullptr;
}

// ---------------------------------------------------------------------------
// Positions

void VXDProgramPreset::ClearModulePositions() noexcept { positions.Clear(); }

bool VXDProgramPreset::RemoveModulePosition (int instance) noexcept
{
    if (instance < 0 || instance > lastInstance)
        return false;
    // Positions are keyed by level, kind and number, as in the blob, so instance numbers are
    // translated here and in the two methods below.
    return positions.Remove (ModuleInstanceTable::GetLevel (instance), ModuleInstanceTable::GetKind (instance),
                             ModuleInstanceTable::GetNumber (instance));
}

bool VXDProgramPreset::SetModulePosition (int instance, int x, int y) noexcept
{
    if (instance < 0 || instance > lastInstance)
        return false;
    return positions.Set (ModuleInstanceTable::GetLevel (instance), ModuleInstanceTable::GetKind (instance),
                          ModuleInstanceTable::GetNumber (instance), x, y);
}

bool VXDProgramPreset::GetModulePosition (int instance, int& x, int& y) const noexcept
{
    // Set before the range check, so a bad instance number yields -1, -1, the pair AddModule takes
    // as no position.
    x = -1;
    y = -1;
    if (instance < 0 || instance > lastInstance)
        return false;
    return positions.Get (ModuleInstanceTable::GetLevel (instance), ModuleInstanceTable::GetKind (instance),
                          ModuleInstanceTable::GetNumber (instance), x, y);
}

// ---------------------------------------------------------------------------
// Record words

int16_t* VXDProgramPreset::GetRecord (int instance, int& lengthWords) noexcept
{
    const std::span<int16_t> slot = Slot (instance);
    lengthWords = (int) slot.size();
    return slot.empty() ? nullptr : slot.data();
}

const int16_t* VXDProgramPreset::GetRecord (int instance, int& lengthWords) const noexcept
{
    // The cast is sound because the other overload only looks the record up, and the pointer goes
    // out as const again.
    return const_cast<VXDProgramPreset*> (this)->GetRecord (instance, lengthWords);
}

int16_t* VXDProgramPreset::GetRecordWord (int instance, int word) noexcept
{
    const std::span<int16_t> slot = Slot (instance);
    return word >= 0 && (size_t) word < slot.size() ? &slot[(size_t) word] : nullptr;
}

// Stores the low 16 bits of the value; false when the word does not exist. The gain is mirrored
// for writes made through here, both ways between instances 20 and 21, whereas ApplyRecord copies
// its words directly.
bool VXDProgramPreset::SetRecordWord (int instance, int word, int value) noexcept
{
    int16_t* target = GetRecordWord (instance, word);
    if (target == nullptr)
        return false;
    *target = (int16_t) value;
    // The two VCAs of a track share their output gain.
    if (word == vcaOutGainWord && (instance == vcaPairFirst || instance == vcaPairSecond))
        if (int16_t* other = GetRecordWord (instance == vcaPairFirst ? vcaPairSecond : vcaPairFirst, word))
            *other = (int16_t) value;
    return true;
}

bool VXDProgramPreset::SetRecordWordAndEngine (int instance, int word, int value,
                                               std::span<const EngineRecordWords::Word> engineWords) noexcept
{
    // The stored word goes first: if it does not exist, the engine record is left untouched and
    // the two do not drift apart.
    if (! SetRecordWord (instance, word, value))
        return false;
    EngineRecordWords::Write (GetEngineRecord (instance), engineWords);
    return true;
}

bool VXDProgramPreset::SetValidWord (int instance, int value) noexcept
{
    const std::span<int16_t> slot = Slot (instance);
    // Refuses long headers, where this word is the length and a presence value would corrupt it.
    if (slot.size() <= (size_t) validWord || ModuleRecordHeader::IsLong (slot.data()))
        return false;
    if (slot[validWord] != (int16_t) value)
        slot[validWord] = (int16_t) value;
    return true;
}

// ---------------------------------------------------------------------------
// Assignable parameters

int16_t* VXDProgramPreset::SlotWords (int parameter, int slot) noexcept
{
    if (! AssignmentSlot::IsSlot (parameter, slot))
        return nullptr;
    // Checks the slot's first word only. Callers index onward from the pointer, so the record has
    // to hold the whole slot.
    return GetRecordWord (progSpecInstance, AssignmentSlot::FirstWordOf (parameter, slot));
}

const int16_t* VXDProgramPreset::GetAssignmentSlot (int parameter, int slot) const noexcept
{
    return const_cast<VXDProgramPreset*> (this)->SlotWords (parameter, slot);
}

float VXDProgramPreset::GetAssignmentValue (int parameter, int slot) const noexcept
{
    return AssignmentSlot::IsSlot (parameter, slot) ? assignmentValues[(size_t) parameter][(size_t) slot] : 0.0f;
}

// Reads what the slot's target holds now, a record word or a connection's amount, and keeps it
// scaled. A free slot or a missing target returns early and leaves the former value standing.
void VXDProgramPreset::UpdateAssignmentValue (int parameter, int slot) noexcept
{
    const int16_t* s = SlotWords (parameter, slot);
    if (s == nullptr)
        return;
    int raw = 0;
    if (s[AssignmentSlot::type] == AssignmentSlot::moduleParameterType)
    {
        const int instance = ModuleInstanceTable::FindInstance (s[AssignmentSlot::moduleLevel], s[AssignmentSlot::moduleKind],
                                                                s[AssignmentSlot::moduleInstance]);
        // An unknown module needs no test of its own here: a negative instance gives an empty
        // slot, and so a null word.
        const int16_t* word = GetRecordWord (instance, s[AssignmentSlot::parameterId]);
        if (word == nullptr)
            return;
        raw = *word;
    }
    else if (s[AssignmentSlot::type] == AssignmentSlot::connectionAmountType)
    {
        const int source = ModuleInstanceTable::FindInstance (s[AssignmentSlot::moduleLevel], s[AssignmentSlot::moduleKind],
                                                              s[AssignmentSlot::moduleInstance]);
        const int destination = ModuleInstanceTable::FindInstance (s[AssignmentSlot::destinationLevel],
                                                                   s[AssignmentSlot::destinationKind],
                                                                   s[AssignmentSlot::destinationInstance]);
        if (source < 0 || destination < 0)
            return;
        // A connection has no fixed place, so it is searched by its two endpoints each time
        // instead of by a stored index.
        const int index = connections.IndexOfEndpoints (source, s[AssignmentSlot::sourceOutputPort], 0, destination,
                                                        s[AssignmentSlot::destinationInputPort]);
        if (index < 0)
            return;
        raw = connections.GetEntries()[index].amount;
    }
    else
    {
        return;
    }
    assignmentValues[(size_t) parameter][(size_t) slot] = (float) raw * rawToValue;
}

namespace
{
/** 1 for an oscillator's coarse tune, 2 for the sample pitch words, 0 for anything else. */
int PitchTargetOf (const int16_t* slot) noexcept
{
    if (slot[AssignmentSlot::type] != AssignmentSlot::moduleParameterType)
        return 0;
    const int kind = slot[AssignmentSlot::moduleKind];
    const int word = slot[AssignmentSlot::parameterId];
    if (kind == K::oscillator && word == coarseTuneWord)
        return 1;
    if ((kind == K::sampleOscillator && word == pitchFactorWord) || (kind == K::samplePlayer && word == playerPitchWord))
        return 2;
    return 0;
}
} // namespace

// Slot 0 sets the result, and the others must be free or aim at some pitch word. Coarse tune in
// slot 0 with a sample pitch in slot 1 gives 1; a free slot 0 gives 0 whatever follows.
int VXDProgramPreset::GetPitchAssignmentKind (int parameter) const noexcept
{
    const int16_t* first = GetAssignmentSlot (parameter, 0);
    if (first == nullptr)
        return 0;
    const int kind = PitchTargetOf (first);
    for (int slot = 1; slot < AssignmentSlot::slotsPerParameter; ++slot)
    {
        const int16_t* s = GetAssignmentSlot (parameter, slot);
        if (s[AssignmentSlot::type] != AssignmentSlot::freeType && PitchTargetOf (s) == 0)
            return 0;
    }
    return kind;
}

// Appends to text and adds to count without clearing either, so a caller can gather several
// parameters in one report and has to set count before the first call.
int VXDProgramPreset::ReportPitchAssignment (int parameter, juce::String& text, bool& notPitch, int& count,
                                             bool verbose) const
{
    notPitch = GetPitchAssignmentKind (parameter) == 0;
    for (int slot = 0; slot < AssignmentSlot::slotsPerParameter; ++slot)
    {
        const int16_t* s = GetAssignmentSlot (parameter, slot);
        if (s == nullptr || s[AssignmentSlot::type] != AssignmentSlot::moduleParameterType)
            continue;
        const int kind = s[AssignmentSlot::moduleKind];
        const int word = s[AssignmentSlot::parameterId];
        const bool coarse = kind == K::oscillator && word == coarseTuneWord;
        const bool samplePitch = kind == K::sampleOscillator && word == pitchFactorWord;
        // Sample player pitch is not listed here, although GetPitchAssignmentKind accepts it as a
        // pitch target.
        if (! coarse && ! samplePitch)
            continue;
        const bool notDefault = s[AssignmentSlot::start] != 0 && s[AssignmentSlot::end] != fullScale;
        if (notDefault)
            ++count;
        if (verbose)
        {
            text << (coarse ? "\t\tPitch Oscill Coarse " : "\t\tPitch Sample Osc");
            text << (parameter == 0 ? "P0 " : " ");
            text << (notDefault ? " -> Pitch Range: " : " ");
            text << (slot == 0 ? "sP0 " : " ");
            if (notDefault && parameter != 0)
                text << "Range not default on pitch not in param 0";
            text << juce::String (s[AssignmentSlot::start]) << "-" << juce::String (s[AssignmentSlot::end]) << "\n";
        }
    }
    if (verbose)
        text << juce::String (count) << "\n";
    return count;
}

void VXDProgramPreset::ToggleSampleMap() noexcept
{
    // Swaps 0 and 1. With a single map in use there is nothing to switch to, so the call has no
    // effect.
    if (bothSampleMapsInUse)
        activeSampleMap = 1 - activeSampleMap;
}

} // namespace NORVELL_VEXEL
