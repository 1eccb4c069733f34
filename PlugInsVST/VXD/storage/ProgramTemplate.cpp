/*
 * Builds the blob of a track program from nothing, following one of three fixed designs.
 * TemplateWriter puts the head into a buffer when it is constructed, a design's function then adds
 * connections, records, positions and assignments, and Finish adds the closing records and hands
 * the bytes over. Writing runs straight forward, so the order of calls is the order in the blob
 * and nothing already written is changed. The designs name modules by instance number, which the
 * writer turns into level, kind and number where the stored form wants them.
 */
#include "ProgramTemplate.h"

#include "VXD/modules/handlers/ParameterWord.h"
#include "AssignmentSlot.h"
#include "BlobWriter.h"
#include "ProgramBlob.h"
#include "ProgramRecordLayout.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordDefaults.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/connections/ConnectionRecord.h"
#include "VXD/modules/connections/ConnectionWord.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace NORVELL_VEXEL
{
namespace
{
namespace K = ModuleKinds;

// The instances the templates use.
constexpr int keyboard = 0;
constexpr int envelope0 = 14;
constexpr int envelope1 = 15;
constexpr int vca0 = 20;
constexpr int vca1 = 21;
constexpr int bodShift0 = 30;
constexpr int bodShift1 = 31;
constexpr int firstSampleServer = 32;
constexpr int sampleServers = 6;
constexpr int sampleOscillator = 41;
constexpr int samplePlayer = 45;
constexpr int programHeader = 47;
constexpr int firstEffect = 49;
constexpr int progSpec = 55;
constexpr int firstZone = 1080;
constexpr int firstGroup = 1144;
constexpr int instrument = 1152;

constexpr int full = ParameterWord::fullScale;
constexpr int half = 8128;

// Output port codes: the port kind in the high byte, the output in the low one.
constexpr int trigOut = 0x400;
constexpr int velocityOut = 0x305;
constexpr int envelopeOut = 0x000;
constexpr int audioOut0 = 0x100;
constexpr int audioOut1 = 0x101;
constexpr int audioOut2 = 0x102;

// One changed word of a default record, counted from the record's first word, header included.
struct WordSet
{
    int word;
    int value;
};

// One cable of a design, between instances; it carries the full amount unless a design says
// otherwise.
struct Connection
{
    int source;
    // A port code as defined above: Connections splits 0x305 into port kind 3 and output 5.
    int output;
    int destination;
    int input;
    int amount = full;
};

struct Position
{
    int instance;
    int x;
    int y;
};

/** A slot of an assignable parameter: Type 1 drives `word` of `instance`,
    Type 2 the amount of the connection from `instance` (output 0) into input
    `input` of `destination`. */
struct Assignment
{
    int parameter;
    int slot;
    int type;
    int instance;
    int word;
    // The driven value at the two ends of the parameter's travel. `start` may be the larger one,
    // which makes the value fall as the parameter rises.
    int start;
    int end;
    // Stays -1 for an assignment to a module word; Assignments then leaves the slot's destination
    // words at their defaults.
    int destination = -1;
    int input = 0;
};

// Collects one program in a buffer large enough for a blob with every record present. It is meant
// for one program only: Finish gives the buffer away, so it has to be the last call.
class TemplateWriter
{
public:
    explicit TemplateWriter (int trackNumber) : bytes (ProgramBlob::maxBytes, 0), writer (bytes), track (trackNumber)
    {
        ProgramBlob::WriteHead (writer, ProgramBlob::currentVersion);
    }

    /** The instance's default, present, with the changes. */
    void Record (int instance, std::initializer_list<WordSet> changes = {})
    {
        std::vector<int16_t> record = Defaults (instance);
        // A change past the end of the record is dropped without notice, so a mistyped word number
        // shows only as a missing setting.
        for (const WordSet& change : changes)
            if (change.word >= 0 && change.word < (int) record.size())
                record[(size_t) change.word] = (int16_t) change.value;
        writer.PutWords (record);
    }

    /** A default record with changes made by the caller. */
    static std::vector<int16_t> Defaults (int instance)
    {
        // The layout gives the size in bytes, so the keyboard's 80 become 40 words, and the vector
        // then shrinks to the length the defaults report. The instance must be one with a record,
        // because the header words are used right after.
        std::vector<int16_t> record ((size_t) ProgramRecordLayout::GetRecordBytes (instance) / 2, 0);
        record.resize ((size_t) ModuleRecordDefaults::WriteForInstance (instance, record));
        // Long headers mark presence with a bit in word 1, set here without disturbing the word's
        // other bits. Records with the other header get word 3 cleared instead, except effects,
        // which keep the value their default has.
        if (ModuleRecordHeader::IsLong (record.data()))
            record[1] = (int16_t) ((uint16_t) record[1] | ModuleRecordHeader::presentBit);
        else if (ModuleInstanceTable::GetKind (instance) != K::effect)
            record[3] = 0;
        return record;
    }

    void PutWords (const std::vector<int16_t>& words) { writer.PutWords (words); }

    /** The connections in stored form; with `variant` the velocity connection
        goes in at `variantIndex` of the list. */
    void Connections (std::initializer_list<Connection> connections, bool variant = false, size_t variantIndex = 0)
    {
        std::vector<Connection> list (connections);
        // An index past the end appends. The insertion has to come before the header is written,
        // because the header's length depends on the count: six connections make 3 + 8 * 6 = 51
        // words, seven make 59.
        if (variant)
            list.insert (list.begin() + (std::ptrdiff_t) std::min (variantIndex, list.size()),
                         Connection { keyboard, velocityOut, envelope0, 5 });
        ProgramBlob::WriteConnectionsHeader (writer, (int) list.size());
        for (const Connection& c : list)
        {
            ConnectionEntry entry;
            MakeConnectionWord (entry, c.output >> 8, c.source, c.output & 0xff, 0, c.destination, c.input, c.amount, 0,
                                ConnectionWord::modeWithOffset, 0);
            int16_t words[ConnectionRecord::wordCount] {};
            ConnectionRecord::Encode (entry, words);
            writer.PutWords (words);
        }
    }

    // The five words follow the order in which ProgramPositions reads an entry. A design should
    // list at most 20 positions, as a program keeps no more.
    void Positions (std::initializer_list<Position> positions)
    {
        ProgramBlob::WritePositionsHeader (writer, (int) positions.size());
        for (const Position& p : positions)
        {
            writer.PutWord (ModuleInstanceTable::GetLevel (p.instance));
            writer.PutWord (ModuleInstanceTable::GetKind (p.instance));
            writer.PutWord (ModuleInstanceTable::GetNumber (p.instance));
            writer.PutWord (p.x);
            writer.PutWord (p.y);
        }
    }

    // Starts from the default record of instance 55 and fills only the slots listed, so an empty
    // list still stores that record. Slot numbers are used as they come, without a range check.
    void Assignments (std::initializer_list<Assignment> assignments)
    {
        std::vector<int16_t> record = Defaults (progSpec);
        for (const Assignment& a : assignments)
        {
            int16_t* slot = record.data() + AssignmentSlot::FirstWordOf (a.parameter, a.slot);
            slot[AssignmentSlot::type] = (int16_t) a.type;
            // The target is the program's own track, which is why a template has to be built for a
            // given track and cannot simply be copied to another.
            slot[AssignmentSlot::target] = (int16_t) track;
            slot[AssignmentSlot::moduleLevel] = (int16_t) ModuleInstanceTable::GetLevel (a.instance);
            slot[AssignmentSlot::moduleKind] = (int16_t) ModuleInstanceTable::GetKind (a.instance);
            slot[AssignmentSlot::moduleInstance] = (int16_t) ModuleInstanceTable::GetNumber (a.instance);
            slot[AssignmentSlot::parameterId] = (int16_t) a.word;
            slot[AssignmentSlot::start] = (int16_t) a.start;
            slot[AssignmentSlot::end] = (int16_t) a.end;
            if (a.destination >= 0)
            {
                slot[AssignmentSlot::destinationLevel] = (int16_t) ModuleInstanceTable::GetLevel (a.destination);
                slot[AssignmentSlot::destinationKind] = (int16_t) ModuleInstanceTable::GetKind (a.destination);
                slot[AssignmentSlot::destinationInstance] = (int16_t) ModuleInstanceTable::GetNumber (a.destination);
                slot[AssignmentSlot::destinationInputPort] = (int16_t) a.input;
            }
        }
        writer.PutWords (record);
    }

    /** The two empty insert effects and the program header every template ends with. */
    std::vector<uint8_t> Finish()
    {
        Record (firstEffect);
        Record (firstEffect + 1);
        Record (programHeader, { { 3, 0 }, { 4, 4 }, { 18, 1 } });
        // The buffer was made at full size, so it is cut to the bytes written; after a failed
        // write it becomes empty, and no partial program gets out.
        bytes.resize (writer.Failed() ? 0 : writer.GetPosition());
        // `bytes` is a member, not a local variable, so without the explicit move the return would
        // copy it.
        return std::move (bytes);
    }

private:
    // Must stay declared before `writer`: members are constructed in this order, and the writer is
    // built on the buffer.
    std::vector<uint8_t> bytes;
    BlobWriter writer;
    int track;
};

// Word of an amplifier record that the designs set to 0 for the first amplifier and to full scale
// for the second.
constexpr int panWord = 7;

// The barest design: both amplifiers and the keyboard without a single cable or assignment. The
// empty connection list still writes its header, with a length of 3 words.
void Analog (TemplateWriter& t)
{
    t.Connections ({});
    t.Record (keyboard);
    t.Record (vca0, { { panWord, 0 } });
    t.Record (vca1, { { panWord, full } });
    t.Positions ({ { keyboard, 60, 260 }, { envelope0, 530, 170 }, { vca0, 630, 200 }, { vca1, 630, 300 } });
    t.Assignments ({});
}

// Envelope words.
constexpr int attackTime = 8, decayTime = 9, releaseTime = 10, sustainLevel = 11, attackSlope = 12, noSustain = 18;

// The sample oscillator feeds its two outputs to one amplifier each. The keyboard triggers it
// together with envelope0, whose output goes to input 1 of both amplifiers. With `variant` the
// velocity connection lands at index 6, which is the end of the six listed here.
void PhysicalModel (TemplateWriter& t, bool variant)
{
    t.Connections ({ { keyboard, trigOut, envelope0, 0 },
                     { envelope0, envelopeOut, vca0, 1 },
                     { envelope0, envelopeOut, vca1, 1 },
                     { sampleOscillator, audioOut0, vca0, 0 },
                     { sampleOscillator, audioOut1, vca1, 0 },
                     { keyboard, trigOut, sampleOscillator, 0 } },
                   variant, 6);
    t.Record (keyboard);
    t.Record (sampleOscillator, { { 7, half } });
    // Instances 32 to 37, all with the same settings.
    for (int n = 0; n < sampleServers; ++n)
        t.Record (firstSampleServer + n, { { 7, full }, { 8, full }, { 9, full } });
    t.Record (envelope0, { { decayTime, full }, { releaseTime, full }, { sustainLevel, full }, { noSustain, 1 } });
    t.Record (vca0, { { panWord, 0 } });
    t.Record (vca1, { { panWord, full } });
    t.Positions ({ { keyboard, 60, 260 }, { sampleOscillator, 200, 200 }, { envelope0, 500, 100 }, { vca0, 630, 200 },
                   { vca1, 630, 300 } });
    // Three parameters with one slot each, all on the sample oscillator. Words 13 and 14 run from
    // 0 to 5, not over the full scale as word 7 does.
    t.Assignments ({ { 0, 0, AssignmentSlot::moduleParameterType, sampleOscillator, 7, 0, full },
                     { 1, 0, AssignmentSlot::moduleParameterType, sampleOscillator, 13, 0, 5 },
                     { 2, 0, AssignmentSlot::moduleParameterType, sampleOscillator, 14, 0, 5 } });
}

// The sample player's two outputs run side by side, each through its own bodShift instance into
// its own amplifier. envelope0 goes to both amplifiers and envelope1 to both bodShift instances,
// so settings for one side are repeated for the other. With `variant` the velocity connection goes
// in at index 3, just after the keyboard's three trigger connections.
void Sample (TemplateWriter& t, bool variant)
{
    // Lower end for the assigned decay and release times; the attack time may go down to 0.
    constexpr int decayFloor = 2032;
    // The two cables from envelope1 are stored with amount 0, so they exist but add nothing until
    // parameter 3 raises them. They must be present, since its assignments address existing
    // connections.
    t.Connections ({ { keyboard, trigOut, envelope0, 0 },
                     { keyboard, trigOut, envelope1, 0 },
                     { keyboard, trigOut, samplePlayer, 0 },
                     { envelope0, envelopeOut, vca0, 1 },
                     { envelope0, envelopeOut, vca1, 1 },
                     { envelope1, envelopeOut, bodShift0, 1, 0 },
                     { envelope1, envelopeOut, bodShift1, 1, 0 },
                     { samplePlayer, audioOut0, bodShift0, 0 },
                     { samplePlayer, audioOut1, bodShift1, 0 },
                     { bodShift0, audioOut2, vca0, 0 },
                     { bodShift1, audioOut2, vca1, 0 } },
                   variant, 3);
    t.Record (keyboard);
    t.Record (samplePlayer, { { 4, 0 } });
    t.Record (envelope0, { { decayTime, full }, { releaseTime, full }, { sustainLevel, full }, { noSustain, 1 },
                           { attackSlope, full } });
    t.Record (envelope1, { { decayTime, 812 }, { releaseTime, 812 }, { sustainLevel, half }, { attackSlope, full },
                           { noSustain, 1 } });
    for (int shifter : { bodShift0, bodShift1 })
        t.Record (shifter, { { 9, 3 }, { 10, half }, { 11, full } });
    t.Record (vca0, { { panWord, 0 } });
    t.Record (vca1, { { panWord, full } });
    t.Positions ({ { keyboard, 200, 400 }, { samplePlayer, 400, 200 }, { envelope1, 400, 600 }, { envelope0, 600, 400 },
                   { bodShift0, 600, 200 }, { bodShift1, 600, 600 }, { vca0, 800, 200 }, { vca1, 800, 600 } });
    constexpr int M = AssignmentSlot::moduleParameterType;
    constexpr int C = AssignmentSlot::connectionAmountType;
    // Parameters 2 to 5 use two slots so that one control moves a pair: decay with release, or the
    // left and right instances together. Parameter 5 runs from full down to 0, and its start
    // agrees with the full value stored in word 11 of both records above.
    t.Assignments ({ { 0, 0, M, samplePlayer, 5, 0, full },
                     { 1, 0, M, envelope0, attackTime, 0, full },
                     { 2, 0, M, envelope0, decayTime, decayFloor, full },
                     { 2, 1, M, envelope0, releaseTime, decayFloor, full },
                     { 3, 0, C, envelope1, 0, 0, full, bodShift0, 1 },
                     { 3, 1, C, envelope1, 0, 0, full, bodShift1, 1 },
                     { 4, 0, M, envelope1, decayTime, decayFloor, full },
                     { 4, 1, M, envelope1, releaseTime, decayFloor, full },
                     { 5, 0, M, bodShift0, 11, full, 0 },
                     { 5, 1, M, bodShift1, 11, full, 0 } });
    t.Record (instrument);
    // Zone slots follow the group's twenty words of matrix values.
    t.Record (firstGroup, { { 4 + 20, 0 } });
    // The zone's fifth byte (its play mode) sits in the low byte of word 6.
    std::vector<int16_t> zone = TemplateWriter::Defaults (firstZone);
    // Record can replace only whole words, so the zone is prepared by hand to keep the high byte:
    // 0x1204, for instance, would become 0x1203.
    zone[6] = (int16_t) (((uint16_t) zone[6] & 0xff00) | 3);
    t.PutWords (zone);
}
} // namespace

// An empty result means either a generator outside the range or a failed write, so callers need to
// test for it before using the bytes. `variant` has no effect on the analog design, and `track` is
// stored in the assignment slots as given.
std::vector<uint8_t> ProgramTemplate::Build (int generator, bool variant, int track)
{
    if (generator < analog || generator > sample)
        return {};
    TemplateWriter t (track);
    switch (generator)
    {
        case analog:        Analog (t); break;
        case physicalModel: PhysicalModel (t, variant); break;
        // The range check above leaves this branch to the sample design; a new generator needs a
        // case of its own and a wider check.
        default:            Sample (t, variant); break;
    }
    return t.Finish();
}

} // namespace NORVELL_VEXEL
