/*
 * Checks how stored module records become state words. The main test builds a record for each
 * table row, loads it into one state image, replays the listed columns through Set into another,
 * and compares the two word by word. Further tests pin down where Load departs from Set, how older
 * record versions are read, which records are refused, and that loading stays within the stated
 * state size. The last test covers the filter's effective resonance and stage weights. In these
 * records a column number is the index into the 16-bit words, and parameters of short-header
 * records start at 3.
 */
#include "HandlerTestSupport.h"

#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/filters/FilterModule.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using namespace NORVELL_VEXEL;
using vexel_test::MakeShortRecord;
using vexel_test::StateImage;

namespace
{
const ModuleHandlerContext context = ModuleHandlerContext::ForRate (48000.0f);

/** A continuous raw value 0..16256 that differs from column to column. */
int Continuous (int column, int seed) { return (column * 2731 + seed * 977 + 311) % 16257; }

// One row of the comparison. Columns that hold a switch, type or note number belong in `fixed`,
// since the others are filled with arbitrary values up to 16256. A state word belongs in
// `exceptions` only if Load and Set are meant to differ there, because the comparison then skips
// it.
struct LoadCase
{
    const char* what;
    int kind;
    int version;
    /** Columns of the record with a fixed value; every other column gets a continuous one. */
    std::map<int, int> fixed;
    /** The SET sequence over the same columns that LOAD must equal. */
    std::vector<int> setOrder;
    /** State words in which LOAD and SET may differ. */
    std::vector<int> exceptions;
    // Shifts the continuous values. With seed 1, column 8 gets (21848 + 977 + 311) % 16257 = 6879.
    int seed = 1;
};

// Both ends are included, and a `first` above `last` gives an empty list.
std::vector<int> Range (int first, int last)
{
    std::vector<int> columns;
    for (int column = first; column <= last; ++column)
        columns.push_back (column);
    return columns;
}

// Keeps order and duplicates, which matters because the result is replayed as a sequence of Set
// calls.
std::vector<int> Join (std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}

std::vector<LoadCase> Cases()
{
    std::map<int, int> keyboardNotes;
    for (int range = 0; range < 4; ++range)
    {
        // Each range takes eight columns, so range 2 starts at column 24. Offsets 3 and 6 are left
        // out and get continuous values.
        const int first = 8 + 8 * range;
        keyboardNotes[first] = 24 + range;
        keyboardNotes[first + 1] = 96 + range;
        keyboardNotes[first + 2] = 60;
        keyboardNotes[first + 4] = range % 2;
        keyboardNotes[first + 5] = 12;
        // The opposite of the switch at offset 4 in each range, so exchanging the two would show
        // in the comparison.
        keyboardNotes[first + 7] = (range + 1) % 2;
    }
    std::map<int, int> mixerSwitches;
    for (int input = 0; input < 20; ++input)
    {
        // Each input takes four columns from 4 on, the first of them continuous. The next two stay
        // 0, because Load turns them on only at full scale, which WhereLoadDiffersFromSet checks
        // separately.
        mixerSwitches[5 + 4 * input] = 0;
        mixerSwitches[6 + 4 * input] = 0;
        mixerSwitches[7 + 4 * input] = input % 17;
    }
    mixerSwitches[84] = 1;
    std::map<int, int> springTypes { { 7, 3 }, { 8, 1 } };
    // The types sit in the odd columns 21 to 31; the even columns between them stay continuous.
    for (int spring = 0; spring < 6; ++spring)
        springTypes[21 + 2 * spring] = spring % 3;
    // Column 5 has a value here but is left out of the row's Set order, so state word 7, which
    // Load fills from it, is listed as an exception.
    std::map<int, int> chokes { { 5, -4 }, { 7, 1 }, { 8, 1 }, { 9, 2 } };
    for (int track = 0; track < 16; ++track)
        chokes[10 + track] = 0x10 + track;

    const std::vector<int> oscillatorOrder { 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22 };
    const std::map<int, int> oscillatorSwitches { { 11, 1 }, { 13, 11 }, { 14, 0 }, { 15, 3 }, { 16, 1 }, { 17, 0 }, { 20, 1 } };
    auto oscillator = [&] (const char* what, int model, int range, int wave1)
    {
        // Works on a copy of the shared switches, so the model, range and first wave of one row do
        // not leak into the next.
        std::map<int, int> fixed = oscillatorSwitches;
        fixed[5] = model;
        fixed[7] = range;
        fixed[12] = wave1;
        // Word 17 is exempt because Load puts a level constant there that depends on the model;
        // WhereLoadDiffersFromSet checks its values.
        return LoadCase { what, 3, 3, fixed, oscillatorOrder, { 17 } };
    };
    // The order matters. Type and subtype are set on both sides of the model, and the model comes
    // once more at the end so that its work runs on the final values, as Load applies the model
    // defaults last.
    const std::vector<int> filterOrder { 11, 12, 5, 11, 12, 7, 8, 9, 10, 5 };
    auto filter = [&] (const char* what, int model, int type, int subtype)
    {
        // Words 14 to 17 are exempt because Load fills them from record columns that the Set order
        // does not contain. Their loaded values are checked in WhereLoadDiffersFromSet.
        return LoadCase { what, 4, 2, { { 5, model }, { 11, type }, { 12, subtype }, { 15, 1 }, { 17, 1 } }, filterOrder,
                          { 14, 15, 16, 17 } };
    };

    // Each row gives name, kind, version, fixed columns, Set order and exempt words. Columns
    // missing from the Set order still hold values in the record, so in a row without exceptions
    // Load must not let them change a state word. The stereo filter row shows this: columns 10 and
    // 11 are filled but never set.
    return {
        { "keyboard", 2, 5, keyboardNotes, Join ({ { 7 }, Range (8, 39) }), {} },
        oscillator ("oscillator model 0", 0, 1, 0),
        oscillator ("oscillator model 2", 2, 3, 1),
        oscillator ("oscillator model 3 wide", 3, 0, 8),
        oscillator ("oscillator model 7", 7, -3, 7),
        filter ("filter model 0", 0, 1, 0),
        filter ("filter model 1", 1, 4, 0),
        filter ("filter model 2 subtype", 2, 3, 1),
        filter ("filter model 3", 3, 5, 0),
        filter ("filter model 7 type 2", 7, 2, 0),
        filter ("filter model 7 type 4", 7, 4, 0),
        { "envelope", 6, 4, { { 3, 0 }, { 15, 1 }, { 18, 0 } }, Join ({ { 3 }, Range (8, 19) }), {} },
        { "envelope long times", 6, 4, { { 3, 3 }, { 15, 0 }, { 18, 1 } }, Join ({ { 3 }, Range (8, 19) }), {} },
        { "envelope bipolar", 6, 4, { { 3, 2 }, { 15, 0 }, { 18, 0 } }, Join ({ { 3 }, Range (8, 19) }), {} },
        { "vca", 7, 4, {}, { 7, 8, 9 }, { 13 } },
        { "lfo", 8, 1, { { 3, 0 }, { 6, 3 }, { 7, 1 }, { 9, 2 }, { 11, 1 } }, { 3, 8, 9, 10, 11, 12, 13, 14 }, { 17 } },
        { "lfo fast mode", 8, 1, { { 3, 2 }, { 9, 4 }, { 11, 0 } }, { 3, 8, 9, 10, 11, 12, 13, 14 }, { 17 } },
        { "minimixer", 9, 2, {}, Range (7, 11), {} },
        { "ringmod", 13, 1, {}, { 7, 13 }, {} },
        { "bodshift", 14, 1, { { 9, 2 } }, { 9, 10, 11 }, {} },
        { "bodshift octaves", 14, 1, { { 9, 0 } }, { 9, 10, 11 }, {} },
        { "mixer20", 33, 3, mixerSwitches, Range (4, 84), {} },
        { "multimode filter", 51, 1, { { 3, 1 }, { 7, 0 } }, Range (3, 7), {} },
        { "global levels", 55, 1, {}, Range (4, 6), {} },
        { "sample server settings", 59, 3, { { 4, 1 } }, Range (4, 9), {} },
        { "global settings", 64, 4, chokes, Join ({ { 4 }, Range (6, 25) }), { 7 } },
        { "cv modulator", 73, 2, {}, Range (7, 9), {} },
        { "stereo filter", 74, 1, { { 9, 2 } }, { 7, 8, 9 }, {} },
        { "dual stereo filter", 5, 1, { { 9, 1 }, { 11, 1 }, { 16, 2 }, { 18, 0 } }, Join ({ Range (7, 11), Range (14, 18) }), {} },
        { "sample oscillator", 75, 2, { { 10, 2 }, { 11, 1 }, { 12, 2 }, { 13, 3 }, { 14, 4 } }, { 7, 10, 11, 12, 13, 14 }, {} },
        { "karplus strong", 82, 1, { { 10, 1 } }, Range (7, 10), {} },
        { "spring mass", 83, 1, springTypes, Range (7, 31), {} },
        { "top spec", 85, 2, { { 24, 1 } }, { 4, 24 }, {} },
        { "beat repeater", 87, 2, { { 8, 3 }, { 9, 2 }, { 10, 5 }, { 11, 1 } }, Range (7, 11), {} },
        { "sample player", 104, 1, {}, { 5 }, {} },
    };
}

std::vector<int16_t> RecordOf (const LoadCase& c)
{
    // A negative word count is raised to 0, which leaves a record of only the three header words.
    const int words = std::max (ModuleKindTable::GetWordCount (c.kind), 0);
    std::vector<int16_t> record = MakeShortRecord (c.kind, c.version, words);
    for (int column = 3; column < (int) record.size(); ++column)
    {
        const auto fixed = c.fixed.find (column);
        // The cast keeps negative settings such as the oscillator range -3, since the record words
        // are signed.
        record[(size_t) column] = (int16_t) (fixed != c.fixed.end() ? fixed->second : Continuous (column, c.seed));
    }
    return record;
}

// For these kinds Load writes the record's version into the state header. For the other kinds in
// the table the comparison expects the version byte to stay 0.
bool StoresVersion (int kind) { return kind == 3 || kind == 75 || kind == 82 || kind == 83 || kind == 104; }
} // namespace

TEST (ModuleParameterLoad, LoadEqualsTheMatchingSetSequence)
{
    for (const LoadCase& c : Cases())
    {
        SCOPED_TRACE (c.what);
        const std::vector<int16_t> record = RecordOf (c);

        StateImage loaded;
        loaded.Fill (0);
        ASSERT_TRUE (ModuleParameterHandlers::Load (c.kind, record.data(), (int) record.size(), loaded.View(), context));

        StateImage set;
        set.Fill (0);
        // This has to precede the Set calls, because Set can depend on the stored version: a
        // version-2 oscillator ignores its outputs 2 to 4.
        if (StoresVersion (c.kind))
            set.SetVersion (c.version);
        // Replays exactly the values in the record, repeated columns included, so both images are
        // fed from the same source.
        for (int column : c.setOrder)
        {
            ParameterReport report;
            ModuleParameterHandlers::Set (c.kind, record[(size_t) column], column, report, set.View(), context);
        }
        if (c.kind == 7)
        {
            ParameterReport report;
            ModuleParameterHandlers::Set (c.kind, 1, 224, report, set.View(), context);  // LOAD switches the amplifier on
        }

        EXPECT_EQ (loaded.GetVersion(), set.GetVersion());
        // Words 0 to 5 are the 24-byte header, of which only the version is compared.
        for (int word = 6; word < loaded.GetWordCount(); ++word)
        {
            if (std::find (c.exceptions.begin(), c.exceptions.end(), word) != c.exceptions.end())
                continue;
            // The bits are compared, so even a last-place rounding difference between Load and Set
            // fails; the floats are only printed for reading.
            EXPECT_EQ (loaded.Bits (word), set.Bits (word)) << "word " << word << ": " << loaded.Float (word) << " / " << set.Float (word);
        }
        // Makes sure the test image is large enough for the kind. The stated count includes the
        // six header words.
        EXPECT_LE (ModuleParameterHandlers::GetStateWordCount (c.kind), loaded.GetWordCount());
    }
}

TEST (ModuleParameterLoad, WhereLoadDiffersFromSet)
{
    // Filter: gain and pole come in divided twice by full scale; the gain is then replaced by the model's.
    {
        std::vector<int16_t> record = MakeShortRecord (4, 2, 15);
        record[5] = 1;            // model 1
        record[13] = 16256;       // gain
        record[14] = 8128;        // pole
        record[15] = 1;
        record[16] = 4064;
        record[17] = 1;
        StateImage state;
        ASSERT_TRUE (ModuleParameterHandlers::Load (4, record.data(), (int) record.size(), state.View(), context));
        // The stored gain would have come in as 1 / 16256; 1.7 is the value model 1 puts in its
        // place.
        EXPECT_FLOAT_EQ (state.Float (13), 1.7f);
        // Half of full scale divided once more by full scale: 0.5 / 16256, about 0.0000308.
        EXPECT_FLOAT_EQ (state.Float (14), 8128.0f / 16256.0f / 16256.0f);
        EXPECT_EQ (state.Int (15), 1);
        EXPECT_FLOAT_EQ (state.Float (16), 0.25f);
        EXPECT_EQ (state.Int (17), 1);
        EXPECT_FLOAT_EQ (state.Float (18), 0.2f) << "the model defaults run last";
    }
    // Oscillator: the level constant per model.
    for (auto [model, level] : { std::pair { 0, 0.2973f }, { 7, 0.2973f }, { 8, 0.0078125f }, { 9, 0.25f } })
    {
        std::vector<int16_t> record = MakeShortRecord (3, 3, 20);
        // The other parameter columns stay 0, so the expected level can only come from the model.
        record[5] = (int16_t) model;
        StateImage state;
        ASSERT_TRUE (ModuleParameterHandlers::Load (3, record.data(), (int) record.size(), state.View(), context));
        EXPECT_FLOAT_EQ (state.Float (17), level) << model;
    }
    // Vca: switched on by every load.
    {
        std::vector<int16_t> record = MakeShortRecord (7, 4, 7);
        StateImage state;
        ASSERT_TRUE (ModuleParameterHandlers::Load (7, record.data(), (int) record.size(), state.View(), context));
        // The record's parameters are all 0, so the 1 does not come from a column.
        EXPECT_EQ (state.Int (13), 1);
    }
    // Lfo: "feedback info" in the low half and "message_rate" in the high half of word 17.
    {
        std::vector<int16_t> record = MakeShortRecord (8, 1, 16);
        record[6] = 9;
        record[7] = 1;
        StateImage state;
        ASSERT_TRUE (ModuleParameterHandlers::Load (8, record.data(), (int) record.size(), state.View(), context));
        // Column 6 goes to the high half and column 7 to the low half: 9 and 1 give 0x00090001.
        EXPECT_EQ (state.Bits (17), (9u << 16) | 1u);
    }
    // Mixer20: only a full-scale word switches mute and solo on.
    {
        std::vector<int16_t> record = MakeShortRecord (33, 3, 82);
        // Columns 5 and 6 arrive in words 9 and 8, in exchanged order. The 1 in column 6 is not
        // full scale, so word 8 stays 0. Column 9 is the same switch of the next input and lands
        // four words on, in word 13.
        record[5] = 16256;
        record[6] = 1;
        record[9] = 16256;
        StateImage state;
        ASSERT_TRUE (ModuleParameterHandlers::Load (33, record.data(), (int) record.size(), state.View(), context));
        EXPECT_EQ (state.Int (9), 1);
        EXPECT_EQ (state.Int (8), 0);
        EXPECT_EQ (state.Int (13), 1);
    }
    // Stereo filter: drive and bypass are not loaded; a negative type gives 0.
    {
        std::vector<int16_t> record = MakeShortRecord (74, 1, 11);
        record[9] = -2;
        record[10] = 16256;
        record[11] = 1;
        StateImage state;
        // Preset values that differ from what columns 10 and 11 would give, so an accidental load
        // of drive or bypass shows. The type word is preset to 4 to prove that it is overwritten
        // with 0.
        state.SetFloat (10, 0.3f);
        state.SetInt (9, 0);
        state.SetInt (8, 4);
        ASSERT_TRUE (ModuleParameterHandlers::Load (74, record.data(), (int) record.size(), state.View(), context));
        EXPECT_EQ (state.Int (8), 0);
        EXPECT_FLOAT_EQ (state.Float (10), 0.3f);
        EXPECT_EQ (state.Int (9), 0);
    }
    // Sample server settings: fade points clamped to 0..1 on load.
    {
        std::vector<int16_t> record = MakeShortRecord (59, 3, 7);
        // 20000 / 16256 is about 1.23 and is held at 1; -100 gives about -0.006 and is held at 0.
        record[5] = 20000;
        record[6] = -100;
        StateImage state;
        ASSERT_TRUE (ModuleParameterHandlers::Load (59, record.data(), (int) record.size(), state.View(), context));
        EXPECT_FLOAT_EQ (state.Float (7), 1.0f);
        EXPECT_FLOAT_EQ (state.Float (8), 0.0f);
    }
    // Global settings: the transpose is loaded, not only shown.
    {
        std::vector<int16_t> record = MakeShortRecord (64, 4, 23);
        record[5] = -5;
        StateImage state;
        ASSERT_TRUE (ModuleParameterHandlers::Load (64, record.data(), (int) record.size(), state.View(), context));
        EXPECT_EQ (state.Int (7), -5);
    }
}

TEST (ModuleParameterLoad, KeyboardRecordsBeforeVersion4CarrySixColumnsPerRange)
{
    std::vector<int16_t> record = MakeShortRecord (2, 3, 37);
    for (int range = 0; range < 4; ++range)
    {
        // Six columns per range here, so the ranges start at 8, 14, 20 and 26.
        const int first = 8 + 6 * range;
        record[(size_t) first] = (int16_t) (10 + range);      // min note
        record[(size_t) first + 1] = (int16_t) (100 + range); // max note
        record[(size_t) first + 2] = (int16_t) (50 + range);  // pivot
        record[(size_t) first + 3] = 4064;                    // slope
        record[(size_t) first + 4] = (int16_t) (range & 1);   // enable bend
        record[(size_t) first + 5] = 24;                      // bend range
    }
    StateImage state;
    // The pattern is 1.0f. It shows that word 8 is left alone and that the 0 expected in each
    // range's third word is really written.
    state.Fill (0x3f800000u);
    // The packed note words start clear, so that the bits read back below cannot be remains of the
    // fill pattern.
    state.SetBits (9, 0);
    state.SetBits (12, 0);
    state.SetBits (15, 0);
    state.SetBits (18, 0);
    ASSERT_TRUE (ModuleParameterHandlers::Load (2, record.data(), (int) record.size(), state.View(), context));
    for (int range = 0; range < 4; ++range)
    {
        SCOPED_TRACE (range);
        // Each range has three state words, the first of them packed: minimum note, maximum note
        // and pivot in the low three bytes, then the bend switch and the slope switch in bits 24
        // and 25. For range 1, bits 0 to 25 read 0x0333650B, that is notes 11, 101 and 51 with
        // both switches on.
        const uint32_t notes = state.Bits (9 + 3 * range);
        EXPECT_EQ (notes & 0xff, (uint32_t) (10 + range));
        EXPECT_EQ ((notes >> 8) & 0xff, (uint32_t) (100 + range));
        EXPECT_EQ ((notes >> 16) & 0xff, (uint32_t) (50 + range));
        EXPECT_EQ ((notes >> 24) & 1, (uint32_t) (range & 1));
        EXPECT_EQ ((notes >> 25) & 1, 1u) << "old records use two slopes";
        EXPECT_FLOAT_EQ (state.Float (10 + 3 * range), 0.25f);
        EXPECT_FLOAT_EQ (state.Float (11 + 3 * range), 0.0f);
    }
    EXPECT_FLOAT_EQ (state.Float (8), 1.0f) << "the trig state is not loaded";

    // The same record as version 4 reads eight columns per range.
    record[0] = (int16_t) ((4 << 8) | 0);
    StateImage wide;
    ASSERT_TRUE (ModuleParameterHandlers::Load (2, record.data(), (int) record.size(), wide.View(), context));
    // Under version 4, range 1 begins at column 16, which holds the old layout's pivot of 51.
    // Reading it by the old layout would give 11.
    EXPECT_EQ (wide.Bits (12) & 0xff, (uint32_t) record[16]);
}

TEST (ModuleParameterLoad, OscillatorRecordsBeforeVersion3HaveOneOutputAndNoInternalPwm)
{
    std::vector<int16_t> record = MakeShortRecord (3, 2, 20);
    record[5] = 0;
    record[12] = 1;
    record[13] = 2;
    record[14] = 3;
    record[15] = 4;
    // Columns 13 to 15 and 20 to 22 hold values that version 2 must pass over. The outputs then
    // read 11 and the PWM words get fixed values in place of what is stored.
    record[20] = 1;
    record[21] = 16256;
    record[22] = 16256;
    StateImage state;
    ASSERT_TRUE (ModuleParameterHandlers::Load (3, record.data(), (int) record.size(), state.View(), context));
    EXPECT_EQ (state.GetVersion(), 2);
    EXPECT_EQ (state.Int (12), 1);
    for (int word : { 13, 14, 15 })
        EXPECT_EQ (state.Int (word), 11) << word;
    EXPECT_EQ (state.Int (24), 0);
    EXPECT_FLOAT_EQ (state.Float (25), 1.121076f) << "the PWM rate law of 0.5";
    EXPECT_FLOAT_EQ (state.Float (26), 0.5f);

    // A version-2 module ignores SET on outputs 2 to 4, version 3 takes them.
    ParameterReport report;
    // The version that Load left in the state decides this, not an argument of Set. The ignored
    // call also leaves the report empty.
    ModuleParameterHandlers::Set (3, 0, 14, report, state.View(), context);
    EXPECT_EQ (state.Int (14), 11);
    EXPECT_EQ (report.GetCount(), 0);

    record[0] = (int16_t) (3 << 8);
    // The same columns now count in full: full scale in column 21 gives a rate of 50 in place of
    // the fixed 1.121076.
    ASSERT_TRUE (ModuleParameterHandlers::Load (3, record.data(), (int) record.size(), state.View(), context));
    EXPECT_EQ (state.GetVersion(), 3);
    EXPECT_EQ (state.Int (13), 2);
    EXPECT_EQ (state.Int (15), 4);
    EXPECT_EQ (state.Int (24), 1);
    EXPECT_FLOAT_EQ (state.Float (25), 50.0f);
    EXPECT_FLOAT_EQ (state.Float (26), 1.0f);
}

TEST (ModuleParameterLoad, EnvelopeVersionsFillTheSlopesTheyLack)
{
    std::vector<int16_t> record = MakeShortRecord (6, 1, 17);
    // Slopes scale to 10 at full scale, so 4064 gives 4064 / 16256 * 10 = 2.5. The three slopes
    // differ, which makes it visible where a missing one is taken from.
    record[12] = 4064;   // attack slope 2.5
    record[16] = 12192;  // release slope 7.5 (not in version 1)
    record[17] = 16256;  // delay (not in version 1)
    record[19] = 16256;  // decay slope 10 (not before version 4)

    struct Expect { int version; float release; float delay; float decay; };
    // Version 1 uses the attack slope 2.5 for release and decay and has no delay. Version 3 reads
    // its own release slope and gives it to the decay as well. Version 4 reads all three.
    for (const Expect& e : { Expect { 1, 2.5f, 0.0f, 2.5f }, Expect { 3, 7.5f, 1500.0f, 7.5f }, Expect { 4, 7.5f, 1500.0f, 10.0f } })
    {
        SCOPED_TRACE (e.version);
        // The version sits in the high byte of the first word, so one record can serve all the
        // versions.
        record[0] = (int16_t) (e.version << 8);
        StateImage state;
        // Fills with 2.0f, so the delay of 0 in version 1 has to be written and not merely left.
        state.Fill (0x40000000u);
        ASSERT_TRUE (ModuleParameterHandlers::Load (6, record.data(), (int) record.size(), state.View(), context));
        EXPECT_FLOAT_EQ (state.Float (11), 2.5f);
        EXPECT_FLOAT_EQ (state.Float (15), e.release);
        EXPECT_FLOAT_EQ (state.Float (16), e.delay);
        EXPECT_FLOAT_EQ (state.Float (18), e.decay);
    }
}

TEST (ModuleParameterLoad, BadRecordsAreRefusedOrReadOnlyWithinTheirLength)
{
    StateImage state;
    state.Fill (0x11111111u);
    const StateImage untouched = state;
    const std::vector<int16_t> full = MakeShortRecord (3, 3, 20);

    EXPECT_FALSE (ModuleParameterHandlers::Load (3, nullptr, 23, state.View(), context));
    // A short header is three words, so a length of 2 cannot hold one.
    EXPECT_FALSE (ModuleParameterHandlers::Load (3, full.data(), 2, state.View(), context));
    EXPECT_FALSE (ModuleParameterHandlers::Load (3, full.data(), -5, state.View(), context));
    const std::vector<int16_t> longForm = vexel_test::MakeLongRecord (3, 0, 40);
    EXPECT_FALSE (ModuleParameterHandlers::Load (3, longForm.data(), (int) longForm.size(), state.View(), context));
    EXPECT_FALSE (ModuleParameterHandlers::Load (22, full.data(), (int) full.size(), state.View(), context)) << "no handler";
    // A refused load must leave the whole image as it was, header bytes included.
    EXPECT_EQ (state.bytes, untouched.bytes);

    // A record that ends early reads its missing columns as 0; nothing past it is touched.
    std::vector<int16_t> shortRecord (40, 16256);
    vexel_test::StateImage result;
    // The header and the length passed below both say 8 words. The vector goes on with 16256 after
    // that, so a read past the end would show up as a nonzero word.
    NORVELL_VEXEL::ModuleRecordHeader::WriteShort (shortRecord.data(), 0, 3, 3, 0, 8);
    ASSERT_TRUE (ModuleParameterHandlers::Load (3, shortRecord.data(), 8, result.View(), context));
    EXPECT_EQ (result.Int (16), 0) << "column 16 lies past the record";
    EXPECT_EQ (result.Int (6), 16256) << "column 5 is inside it";
}

TEST (ModuleParameterLoad, LoadRecordTakesTheKindFromTheHeader)
{
    std::vector<int16_t> record = MakeShortRecord (6, 4, 17);
    record[8] = 16256;
    StateImage state;
    ASSERT_TRUE (ModuleParameterHandlers::LoadRecord (record.data(), (int) record.size(), state.View(), context));
    EXPECT_FLOAT_EQ (state.Float (7), 13800.0f);

    const std::vector<int16_t> unknown = MakeShortRecord (120, 1, 4);
    EXPECT_FALSE (ModuleParameterHandlers::LoadRecord (unknown.data(), (int) unknown.size(), state.View(), context));
    EXPECT_FALSE (ModuleParameterHandlers::LoadRecord (record.data(), 2, state.View(), context));
    EXPECT_FALSE (ModuleParameterHandlers::LoadRecord (nullptr, 10, state.View(), context));

    const std::vector<int16_t> sample = vexel_test::MakeLongRecord (100, 3, 48);
    // The long header takes four words, one more than the three passed here, although three would
    // do for a short header.
    EXPECT_FALSE (ModuleParameterHandlers::LoadRecord (sample.data(), 3, state.View(), context)) << "shorter than its long header";
    EXPECT_TRUE (ModuleParameterHandlers::LoadRecord (sample.data(), (int) sample.size(), state.View(), context));
}

TEST (ModuleParameterLoad, EveryKindWithALoadHandlerFitsItsStateWordCount)
{
    for (int kind = 0; kind < ModuleParameterHandlers::kindCount; ++kind)
    {
        // A kind that cannot be loaded must not accept Set either.
        if (! ModuleParameterHandlers::HasLoadHandler (kind))
        {
            EXPECT_FALSE (ModuleParameterHandlers::HasSetHandler (kind)) << kind;
            continue;
        }
        EXPECT_TRUE (ModuleKindTable::HasLoadHandler (kind)) << kind;
        EXPECT_EQ (ModuleParameterHandlers::HasSetHandler (kind), ModuleKindTable::HasSetHandler (kind)) << kind;

        // A state of exactly the stated size takes a whole record without writing past it.
        const int words = ModuleParameterHandlers::GetStateWordCount (kind);
        ASSERT_GT (words, 6) << kind;
        // Sixteen marker bytes follow the state. The view is given only the first 4 * words bytes,
        // so a write beyond the stated size changes a marker.
        std::vector<uint8_t> bytes ((size_t) (4 * words + 16), 0xCD);
        ModuleStateWords view = ModuleStateWords::OfImage (bytes.data(), (size_t) (4 * words));
        const bool longForm = ModuleKindTable::UsesLongHeader (kind);
        // The effect container's record has no fixed word count: it is as long as its slot's.
        const int parameterWords = kind == ModuleKinds::effect ? EffectSlotRecord::lengthWords - 3
                                                               : ModuleKindTable::GetWordCount (kind);
        std::vector<int16_t> record = longForm ? vexel_test::MakeLongRecord (kind, 0, 2 * parameterWords)
                                               : MakeShortRecord (kind, ModuleKindTable::GetVersion (kind), parameterWords);
        // Starts after the header, which is four words in the long form and three in the short
        // one. Switch and type columns get these values too, such as 185 in column 5, so large
        // selectors are tried as well.
        for (size_t i = longForm ? 4 : 3; i < record.size(); ++i)
            record[i] = (int16_t) (i * 37 % 16257);
        EXPECT_TRUE (ModuleParameterHandlers::Load (kind, record.data(), (int) record.size(), view, context)) << kind;
        for (size_t i = (size_t) (4 * words); i < bytes.size(); ++i)
            ASSERT_EQ (bytes[i], 0xCD) << "kind " << kind << " wrote past its state";
    }
}

TEST (FilterModel, EffectiveResonanceFollowsModelTypeAndSubtype)
{
    // `factor` is the multiple of the stored resonance: model 0 with type 1 and resonance 0.5 must
    // give 3.3 * 0.5 = 1.65.
    struct Case { int model; int type; int subtype; float factor; };
    const Case cases[] = {
        { 0, 0, 0, 2.9f }, { 0, 1, 0, 3.3f }, { 0, 5, 0, 3.2f }, { 1, 0, 0, 1.3f }, { 1, 3, 0, 2.2f },
        { 2, 0, 1, 1.8f }, { 2, 2, 0, 1.0f }, { 2, 2, 1, 0.0f }, { 3, 1, 0, 2.9f }, { 7, 0, 0, 2.0f },
        { 7, 1, 0, 2.0f }, { 6, 0, 0, 0.0f },
    };
    for (const Case& c : cases)
    {
        StateImage state;
        state.SetInt (6, c.model);
        state.SetInt (11, c.type);
        state.SetInt (12, c.subtype);
        state.SetFloat (8, 0.5f);
        auto view = state.View();
        EXPECT_FLOAT_EQ (FilterModule::GetEffectiveResonance (view), c.factor * 0.5f) << c.model << " " << c.type;
        // The return value must agree with the query above, which is asked first, while the state
        // holds only the four inputs.
        EXPECT_FLOAT_EQ (FilterModule::ComputeModelGains (view), c.factor * 0.5f);
    }
    StateImage seven;
    seven.SetInt (6, 7);
    seven.SetInt (11, 3);
    seven.SetFloat (8, 0.5f);
    EXPECT_FLOAT_EQ (FilterModule::GetEffectiveResonance (seven.View()), 0.01f);

    // The stage weights of the selected set.
    seven.SetInt (20, 5);
    const float* weights = FilterModule::GetStageWeights (seven.View());
    EXPECT_EQ (weights[1], -4.0f);
    EXPECT_EQ (weights[2], 6.0f);
    seven.SetInt (20, 99);
    // Compares addresses, not weights: the function must return the first row of the table itself,
    // so an index of 99 does not reach past it.
    EXPECT_EQ (FilterModule::GetStageWeights (seven.View()), FilterModule::stageWeights[0]) << "a bad set number reads set 0";
}
