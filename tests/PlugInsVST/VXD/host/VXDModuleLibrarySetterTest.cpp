/*
 * Checks how the shared module library setter turns one raw word of a module record into a shown
 * value and a unit. Default records for the global instances stand in for a project, and
 * ModuleInstanceTable gives the kind that picks the handlers. The first test formats the results
 * and compares the texts; the second checks that a refused call returns false and leaves both
 * outputs as they were.
 */
#include "VXD/host/VXDModuleLibrarySetter.h"

#include "VXD/host/ParameterValueFormatter.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/ModuleRecordDefaults.h"

#include <gtest/gtest.h>

#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
/** The records the global instances' kinds start from. */
class DefaultGlobalRecords
{
public:
    // Each record is written into a zeroed buffer of 1024 words and then cut to the length that
    // WriteForInstance reports. A result of zero or less leaves an empty record, which Get hands
    // out as null.
    DefaultGlobalRecords()
    {
        for (int instance = first; instance <= last; ++instance)
        {
            std::vector<int16_t> record (1024, 0);
            const int words = ModuleRecordDefaults::WriteForInstance (instance, record);
            record.resize ((size_t) (words > 0 ? words : 0));
            records[(size_t) (instance - first)] = std::move (record);
        }
    }

    // The instance must lie between first and last, as it is not checked here. The pointer is
    // valid as long as this object lives.
    const int16_t* Get (int instance, int& lengthWords) const
    {
        const std::vector<int16_t>& record = records[(size_t) (instance - first)];
        lengthWords = (int) record.size();
        return record.empty() ? nullptr : record.data();
    }

private:
    static constexpr int first = 1153, last = 1174;
    std::vector<int16_t> records[last - first + 1];
};
} // namespace

TEST (VXDModuleLibrarySetter, ShowsAWordAsTheKindsHandlersDo)
{
    // Global records as a fresh project keeps them; each word is shown by the
    // kind's SET handler over the state its LOAD handler made, with the unit
    // the handler gives (0 decibels, 1 hertz, 9 on/off).
    const DefaultGlobalRecords records;
    struct Case
    {
        const char* what;
        int instance, column, raw;
        std::string text;
    };
    // Levels are raw words with 16256 as full scale: 0.88 x 16256 is cut to 14305 and shows as 0
    // decibels. Switches are plain 0 or 1.
    const Case cases[] = {
        { "main volume at 0.88", 1169, 5, (int) (0.88f * 16256.0f), "  0 db" },
        { "main volume at 0", 1169, 5, 0, "-90 db" },
        { "master low-pass at the bottom", 1172, 7, 0, "  20Hz" },
        { "master low-pass bypassed", 1172, 11, 1, "ON" },
        { "a mute off", 1161, 5, 0, "OFF" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        int length = 0;
        const int16_t* record = records.Get (c.instance, length);
        ASSERT_NE (record, nullptr);
        // Neither start value is an expected result, so an output the setter failed to write would
        // show up in the text.
        float shown = -1.0f;
        int unit = -1;
        ASSERT_TRUE (VXDModuleLibrarySetter::GetShared().ShowModuleParameter (ModuleInstanceTable::GetKind (c.instance), record,
                                                                              length, c.raw, c.column, nullptr, shown, unit));
        EXPECT_EQ (ParameterValueFormatter::Format (unit, shown).toStdString(), c.text);
    }
}

TEST (VXDModuleLibrarySetter, RefusesWhatNoHandlerCanShow)
{
    const DefaultGlobalRecords records;
    int length = 0;
    const int16_t* levels = records.Get (1169, length);
    ASSERT_NE (levels, nullptr);
    const int levelsKind = ModuleInstanceTable::GetKind (1169);
    int destinationLength = 0;
    const int16_t* destination = records.Get (1170, destinationLength);
    ASSERT_NE (destination, nullptr);

    struct Case
    {
        const char* what;
        int kind;
        const int16_t* record;
        int words;
    };
    // The rows about records change one thing against a call with the levels record; the first row
    // has a complete record but a kind that cannot show it.
    const Case cases[] = {
        { "a kind without a SET handler (the fake destination)", ModuleInstanceTable::GetKind (1170), destination,
          destinationLength },
        { "no record", levelsKind, nullptr, length },
        { "an empty record", levelsKind, levels, 0 },
        { "a record cut inside its header", levelsKind, levels, 2 },
        { "no kind", -1, levels, length },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Arbitrary marks that must survive the refused call.
        float shown = 7.0f;
        int unit = 7;
        EXPECT_FALSE (VXDModuleLibrarySetter::GetShared().ShowModuleParameter (c.kind, c.record, c.words, 100, 5, nullptr, shown, unit));
        EXPECT_EQ (shown, 7.0f) << "unchanged";
        EXPECT_EQ (unit, 7);
    }
}
