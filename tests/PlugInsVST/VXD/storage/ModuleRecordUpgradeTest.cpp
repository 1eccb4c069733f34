/*
 * Checks how module records stored in older versions are converted to the current layout. A test
 * builds an old record whose words show their own position, lets UpgradeModuleRecord write it over
 * a record of current defaults, and compares every word of the result, not just the changed ones.
 * Most cases are rows of a table run through Check. Further tests cover sources that end early and
 * destinations that are too short.
 */
#include "VXD/storage/ModuleRecordUpgrade.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordDefaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
namespace K = ModuleKinds;

// A record of the current length with the current defaults. Conversions write on top of it, so a
// word they leave alone keeps its default.
std::vector<int16_t> Defaults (int kind, int number, int level)
{
    std::vector<int16_t> record ((size_t) ModuleRecordDefaults::GetRecordWords (kind), 0);
    ModuleRecordDefaults::Write (kind, number, level, record);
    return record;
}

/** A stored record of `words` words: header (level, version, kind, number, length), then word i = base + i. */
std::vector<int16_t> OldRecord (int kind, int number, int level, int version, int words, int base)
{
    // `words` must be at least 3 to hold the header. The version goes in the high byte of word 0
    // and the kind in that of word 1: level 2 with version 3 gives 0x0302. Since word i holds base
    // + i, a value found in the result tells which old word it came from.
    std::vector<int16_t> record ((size_t) words);
    record[0] = (int16_t) (level | (version << 8));
    record[1] = (int16_t) (number | (kind << 8));
    record[2] = (int16_t) words;
    for (int w = 3; w < words; ++w)
        record[(size_t) w] = (int16_t) (base + w);
    return record;
}

// One conversion and the result it must give. With `converts` false and no expected words, the row
// demands that the destination keeps its defaults.
struct Rule
{
    const char* name;
    int kind, number, level, stored, current;
    std::vector<int16_t> source;
    bool converts;
    /** Words the result must hold; every other word must equal `otherwise` (the defaults unless given). */
    std::map<int, int> expected;
    std::function<int (int word)> otherwise = nullptr;
};

// A word's wanted value comes from `expected` first, then from `otherwise`, and last from the
// destination before the call. Wanted values are cast to int16_t, as the records hold them, so the
// tables can use plain int expressions such as 84 << 8.
void Check (const Rule& rule)
{
    std::vector<int16_t> destination = Defaults (rule.kind, rule.number, rule.level);
    const std::vector<int16_t> before = destination;
    EXPECT_EQ (UpgradeModuleRecord (rule.kind, rule.level, rule.number, rule.stored, rule.current, rule.source, destination),
               rule.converts) << rule.name;
    for (size_t w = 0; w < destination.size(); ++w)
    {
        const auto found = rule.expected.find ((int) w);
        const int want = found != rule.expected.end() ? found->second
                       : rule.otherwise != nullptr ? rule.otherwise ((int) w) : before[w];
        EXPECT_EQ (destination[w], (int16_t) want) << rule.name << ", word " << w;
    }
}
} // namespace

TEST (ModuleRecordUpgradeTest, EachKindConvertsItsOlderVersions)
{
    const std::vector<int16_t> kernelV2 = [] {
        auto r = OldRecord (K::globalKernelSettings, 0, 2, 2, 26, 100);
        // Replaces the 104 that the numbering would put here, so the tempo conversion gets a
        // realistic input.
        r[4] = 120;  // beats per minute
        return r;
    }();
    // 65 words: 4 in front, 20 slices of 3, and the peak switch in word 64. The current layout has
    // 4 words for each slice, which moves the switch to word 84.
    const std::vector<int16_t> mixerV2 = OldRecord (K::mixer20, 1, 2, 2, 65, 1000);
    // 28 words: 8 in front and 4 outputs of 5. Widened to 8 words for each output, the record
    // becomes 40 long.
    const std::vector<int16_t> keyboardV4 = OldRecord (K::keyboard, 0, 0, 4, 28, 200);
    // 24 slots of 14 words after the first 4, 340 in all; with 15 words for each slot the current
    // record has 364.
    const std::vector<int16_t> progSpecV3 = OldRecord (K::progSpec, 0, 1, 3, 4 + 24 * 14, 0);

    // Rows with base 0 read most directly, as a copied value is the number of its old word:
    // envelope v1 wants 12 in words 16 and 19, so both come from old word 12. Other rows use a
    // base so that copied words stand out from constants that the conversion fills in.
    const Rule rules[] = {
        { "kernel settings v2: tempo from bpm, no choke groups", K::globalKernelSettings, 0, 2, 2, 4, kernelV2, true,
          { { 0, 2 | 4 << 8 }, { 2, 26 }, { 4, 6166 } },
          [&] (int w) { return w >= 10 && w <= 25 ? 0 : (int) kernelV2[(size_t) w]; } },
        { "kernel settings v3: copied whole", K::globalKernelSettings, 0, 2, 3, 4, OldRecord (K::globalKernelSettings, 0, 2, 3, 26, 300),
          true, { { 0, 2 | 4 << 8 }, { 2, 26 } }, [] (int w) { return w == 1 ? 64 << 8 : 300 + w; } },
        { "mixer v2: three-word slices widened", K::mixer20, 1, 2, 2, 3, mixerV2, true,
          { { 3, 0 }, { 16, 1013 }, { 17, 1014 }, { 18, 1015 }, { 19, 0 }, { 4, 1004 }, { 7, 0 }, { 84, 1064 } },
          [&] (int w) {
              if (w < 3)
                  return (int) Defaults (K::mixer20, 1, 2)[(size_t) w];
              if (w == 84)
                  return 1064;
              // Turns a new word number back into the old one. Word 16 is slice 3, field 0, and
              // comes from old word 4 + 3 * 3 = 13, so it holds 1013. The fourth field of each
              // slice is new and starts at 0. Word 3 does not fit this formula and is given in the
              // row's expected words.
              const int slice = (w - 4) / 4, field = (w - 4) % 4;
              return field == 3 ? 0 : 1000 + 4 + 3 * slice + field;
          } },
        { "mixer v1 numbered 0 measures its peak", K::mixer20, 0, 2, 1, 3, OldRecord (K::mixer20, 0, 2, 1, 85, 0), true,
          { { 0, 2 | 3 << 8 }, { 84, 1 } }, [] (int w) { return w == 1 ? 33 << 8 : w == 2 ? 85 : w; } },
        { "mixer v1 numbered 2 does not", K::mixer20, 2, 2, 1, 3, OldRecord (K::mixer20, 2, 2, 1, 85, 0), true,
          { { 0, 2 | 3 << 8 }, { 84, 0 } }, [] (int w) { return w == 1 ? (33 << 8) | 2 : w == 2 ? 85 : w; } },
        { "keyboard v4: outputs widened to eight words", K::keyboard, 0, 0, 4, 5, keyboardV4, true, {},
          [] (int w) {
              if (w == 0) return 5 << 8;
              if (w == 1) return 2 << 8;
              if (w == 2) return 40;
              if (w < 8) return 200 + w;
              // Word 18 is output 1, field 2, and comes from old word 8 + 5 + 2 = 15, so it holds
              // 215. Fields 5 to 7 did not exist before and get the fixed values 1, 60 and 0.
              const int output = (w - 8) / 8, field = (w - 8) % 8;
              return field < 5 ? 200 + 8 + 5 * output + field : field == 5 ? 1 : field == 6 ? 60 : 0;
          } },
        { "vca v2: level and out gain", K::vca, 1, 0, 2, 4, OldRecord (K::vca, 1, 0, 2, 8, 50), true,
          { { 0, 4 << 8 }, { 2, 10 }, { 8, 16256 }, { 9, 8128 } }, [] (int w) { return w == 1 ? 0x0701 : 50 + w; } },
        { "vca v3: out gain only", K::vca, 0, 0, 3, 4, OldRecord (K::vca, 0, 0, 3, 9, 50), true,
          { { 0, 4 << 8 }, { 2, 10 }, { 9, 8128 } }, [] (int w) { return w == 1 ? 0x0700 : 50 + w; } },
        { "oscillator v2: wave outs and internal pwm", K::oscillator, 2, 0, 2, 3, OldRecord (K::oscillator, 2, 0, 2, 20, 10),
          true, { { 0, 3 << 8 }, { 2, 23 }, { 13, 11 }, { 14, 11 }, { 15, 11 }, { 20, 0 }, { 21, 8128 }, { 22, 8128 } },
          [] (int w) { return w == 1 ? 0x0302 : 10 + w; } },
        { "oscillator v1 has no rule", K::oscillator, 0, 0, 1, 3, OldRecord (K::oscillator, 0, 0, 1, 20, 10), false, {} },
        { "envelope v1: slopes from the attack slope", K::envelope, 0, 0, 1, 4, OldRecord (K::envelope, 0, 0, 1, 17, 0), true,
          { { 0, 4 << 8 }, { 2, 20 }, { 16, 12 }, { 17, 0 }, { 18, 0 }, { 19, 12 } },
          [] (int w) { return w == 1 ? 0x0600 : w; } },
        { "envelope v3: decay slope from the release slope", K::envelope, 0, 0, 3, 4, OldRecord (K::envelope, 0, 0, 3, 19, 0),
          true, { { 0, 4 << 8 }, { 2, 20 }, { 19, 16 } }, [] (int w) { return w == 1 ? 0x0600 : w; } },
        { "sample server v1: attack end and release start split", K::sampleServerSettings, 3, 0, 1, 3,
          OldRecord (K::sampleServerSettings, 3, 0, 1, 9, 0), true,
          { { 0, 3 << 8 }, { 1, 0x3b03 }, { 2, 10 }, { 6, 5 }, { 7, 8 }, { 9, 8128 } }, [] (int w) { return w; } },
        { "cv modulator v1: am offset", K::cvModulator, 1, 0, 1, 2, OldRecord (K::cvModulator, 1, 0, 1, 9, 0), true,
          { { 0, 2 << 8 }, { 1, 0x4901 }, { 2, 10 }, { 9, 8128 } }, [] (int w) { return w; } },
        { "sample oscillator v1: sample parameter counts", K::sampleOscillator, 0, 0, 1, 2,
          OldRecord (K::sampleOscillator, 0, 0, 1, 15, 0), true,
          { { 0, 2 << 8 }, { 1, 0x4b00 }, { 2, 15 }, { 11, 3 }, { 12, 3 }, { 13, 0 }, { 14, 0 } }, [] (int w) { return w; } },
        { "prog spec v3: slots widened with mode 0", K::progSpec, 0, 1, 3, 4, progSpecV3, true, {},
          [] (int w) {
              if (w == 0) return 1 | 4 << 8;
              if (w == 1) return 84 << 8;
              if (w == 2) return 364;
              if (w == 3) return 3;
              // Word 18 is field 14 of slot 0, the added mode, and holds 0. Word 19 starts slot 1
              // and comes from old word 4 + 14 = 18, so from here on the old and new positions
              // drift apart by one for each slot.
              const int slot = (w - 4) / 15, field = (w - 4) % 15;
              return field == 14 ? 0 : 4 + 14 * slot + field;
          } },
        { "top spec v1: valid taken, soft clip off", K::topSpec, 0, 2, 1, 2, OldRecord (K::topSpec, 0, 2, 1, 25, 700), true,
          { { 0, 2 | 2 << 8 }, { 1, 85 << 8 }, { 2, 25 }, { 3, 703 }, { 24, 0 } } },
        { "program header has no rule", K::programHeader, 0, 1, 0, 1, OldRecord (K::programHeader, 0, 1, 0, 27, 0), false, {} },
        { "beat repeater lies outside the converted kinds", K::beatRepeater, 0, 2, 1, 2,
          OldRecord (K::beatRepeater, 0, 2, 1, 12, 0), false, {} },
    };
    for (const Rule& rule : rules)
        Check (rule);
}

TEST (ModuleRecordUpgradeTest, ShortSourcesAreReadOnlyAsFarAsTheyReach)
{
    // Exact-size sources: a word taken from beyond one would be a read past its end.
    const Rule rules[] = {
        { "kernel settings v2 of header and valid word only", K::globalKernelSettings, 0, 2, 2, 4,
          OldRecord (K::globalKernelSettings, 0, 2, 2, 4, 0), true,
          { { 0, 2 | 4 << 8 }, { 1, 64 << 8 }, { 2, 26 }, { 3, 3 } } },
        { "keyboard v4 cut inside its second output", K::keyboard, 0, 0, 4, 5, OldRecord (K::keyboard, 0, 0, 4, 15, 200), true,
          {}, [] (int w) {
              const std::vector<int16_t> defaults = Defaults (K::keyboard, 0, 0);
              if (w == 0) return 5 << 8;
              if (w == 1) return (int) defaults[1];
              if (w == 2) return 40;
              if (w < 8) return 200 + w;
              // The source has 15 words, so it ends after field 1 of output 1. Word 17 still comes
              // from old word 14 and holds 214; word 18 would need old word 15 and keeps its
              // default.
              const int output = (w - 8) / 8, field = (w - 8) % 8, from = 8 + 5 * output + field;
              // Tested before the source's length, because these fields are not read from it:
              // outputs missing from the source get them too.
              if (field >= 5) return field == 5 ? 1 : field == 6 ? 60 : 0;
              return from < 15 ? 200 + from : (int) defaults[(size_t) w];
          } },
        { "mixer v2 without its peak switch", K::mixer20, 0, 2, 2, 3, OldRecord (K::mixer20, 0, 2, 2, 10, 0), true, {},
          [] (int w) {
              const std::vector<int16_t> defaults = Defaults (K::mixer20, 0, 2);
              if (w == 3) return 0;
              if (w >= 4 && w < 84 && (w - 4) % 4 == 3) return 0;
              // The source has 10 words, which is two whole slices. Word 10 comes from old word 9,
              // the last one; word 12 would need old word 10 and keeps its default.
              if (w >= 4 && w < 84 && 4 + 3 * ((w - 4) / 4) + (w - 4) % 4 < 10) return 4 + 3 * ((w - 4) / 4) + (w - 4) % 4;
              return (int) defaults[(size_t) w];
          } },
        { "sample server v1 of six words", K::sampleServerSettings, 0, 0, 1, 3,
          OldRecord (K::sampleServerSettings, 0, 0, 1, 6, 0), true, { { 0, 3 << 8 }, { 2, 10 }, { 3, 3 }, { 4, 4 }, { 5, 5 }, { 9, 8128 } } },
        { "prog spec v3 of two slots", K::progSpec, 0, 1, 3, 4, OldRecord (K::progSpec, 0, 1, 3, 4 + 28, 0), true, {},
          [] (int w) {
              const std::vector<int16_t> defaults = Defaults (K::progSpec, 0, 1);
              if (w == 0) return 1 | 4 << 8;
              if (w == 2) return 364;
              if (w == 3) return 3;
              if (w == 1) return (int) defaults[1];
              const int slot = (w - 4) / 15, field = (w - 4) % 15;
              // All 24 slots get mode 0, not just the two that the source holds.
              if (field == 14) return 0;
              return slot < 2 ? 4 + 14 * slot + field : (int) defaults[(size_t) w];
          } },
    };
    for (const Rule& rule : rules)
        Check (rule);
}

// One word too few must stop the conversion before its first write, as a half-converted record
// would mix two layouts.
TEST (ModuleRecordUpgradeTest, ADestinationShorterThanTheNewRecordIsLeftAlone)
{
    struct Case
    {
        int kind, stored, current, words;
    };
    // `words` is the length of the current record for each kind, not of the stored one.
    const Case cases[] = { { K::globalKernelSettings, 2, 4, 26 }, { K::mixer20, 2, 3, 85 }, { K::progSpec, 3, 4, 364 },
                           { K::keyboard, 4, 5, 40 }, { K::topSpec, 1, 2, 25 } };
    for (const Case& c : cases)
    {
        const std::vector<int16_t> source = OldRecord (c.kind, 0, 0, c.stored, c.words, 0);
        // Filled with 77 rather than the defaults, so that writing a default value would show as
        // well.
        std::vector<int16_t> destination ((size_t) c.words - 1, 77);
        EXPECT_FALSE (UpgradeModuleRecord (c.kind, 0, 0, c.stored, c.current, source, destination)) << c.kind;
        EXPECT_EQ (destination, std::vector<int16_t> ((size_t) c.words - 1, 77)) << c.kind;
    }
}
