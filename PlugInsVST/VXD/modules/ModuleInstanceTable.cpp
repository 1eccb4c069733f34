/*
 * Expands the run list into flat per-instance arrays at compile time, so a lookup by instance
 * number needs only a range check and an array read. BuildTables first fills kind, level, number
 * and name from the runs, then walks the connectable instances and lays their input slots end to
 * end. The accessors start from that one constant and answer -1, 0 or an empty string outside
 * their range.
 */
#include "ModuleInstanceTable.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int nameWidth = ModuleInstanceTable::maxNameLength + 1;

struct InstanceTables
{
    uint8_t kind[ModuleInstanceTable::instanceCount] {};
    uint8_t level[ModuleInstanceTable::instanceCount] {};
    uint16_t number[ModuleInstanceTable::instanceCount] {};
    uint16_t runCount[ModuleInstanceTable::instanceCount] {};
    int16_t firstInput[ModuleInstanceTable::connectableCount] {};
    char name[ModuleInstanceTable::instanceCount][nameWidth] {};
    int usedInputSlots = 0;
};

constexpr void AppendText (char* out, int& length, const char* text)
{
    for (int i = 0; text[i] != 0; ++i)
    {
        // Keeps one byte free for the terminator, so 23 characters fit. The throw would be reached
        // while `tables` is evaluated as a constant, which turns an overlong name into a compile
        // error.
        if (length >= nameWidth - 1)
            throw "instance name too long";
        out[length++] = text[i];
    }
    out[length] = 0;
}

constexpr void AppendNumber (char* out, int& length, int value)
{
    char digits[8] {};
    int count = 0;
    do
    {
        // Digits come out lowest first: 1024 is collected as 4, 2, 0, 1 and reversed below.
        // Testing after the first pass gives 0 one digit.
        digits[count++] = (char) ('0' + value % 10);
        value /= 10;
    } while (value > 0);
    char text[8] {};
    for (int i = 0; i < count; ++i)
        text[i] = digits[count - 1 - i];
    AppendText (out, length, text);
}

constexpr InstanceTables BuildTables()
{
    InstanceTables tables;
    for (const auto& run : ModuleInstanceTableData::runs)
    {
        for (int n = 0; n < run.count; ++n)
        {
            const int instance = run.first + n;
            tables.kind[instance] = (uint8_t) run.kind;
            tables.level[instance] = (uint8_t) run.level;
            tables.number[instance] = (uint16_t) n;
            tables.runCount[instance] = (uint16_t) run.count;

            // The kind name alone for a single instance on its level, else the
            // kind name and the 1-based number.
            int length = 0;
            AppendText (tables.name[instance], length, ModuleKindTableData::kinds[(size_t) run.kind].name);
            if (run.count > 1)
            {
                AppendText (tables.name[instance], length, " ");
                AppendNumber (tables.name[instance], length, n + 1);
            }
        }
    }

    int slot = 0;
    for (int instance = 0; instance < ModuleInstanceTable::connectableCount; ++instance)
    {
        // Reads the kinds filled in by the loop above. An instance without inputs shares its start
        // with the next one: the keyboard (0) and the first oscillator (1) both start at slot 0.
        tables.firstInput[instance] = (int16_t) slot;
        slot += ModuleKindTableData::kinds[tables.kind[instance]].inputCount;
    }
    tables.usedInputSlots = slot;
    return tables;
}

constexpr InstanceTables tables = BuildTables();

static_assert (tables.usedInputSlots == ModuleInstanceTable::usedInputSlots);
// Nine oscillators with 4 inputs give 36, four filters with 4 bring it to 52, six envelopes with 6
// to 88.
static_assert (tables.firstInput[1] == 0 && tables.firstInput[10] == 36 && tables.firstInput[14] == 52
               && tables.firstInput[20] == 88 && tables.firstInput[49] == 173);
} // namespace

int ModuleInstanceTable::GetKind (int instance) noexcept
{
    return IsInstance (instance) ? tables.kind[instance] : -1;
}

int ModuleInstanceTable::GetLevel (int instance) noexcept
{
    return IsInstance (instance) ? tables.level[instance] : -1;
}

int ModuleInstanceTable::GetNumberByte (int instance) noexcept
{
    return IsInstance (instance) ? (tables.number[instance] & 0xff) : -1;
}

int ModuleInstanceTable::GetNumber (int instance) noexcept
{
    return IsInstance (instance) ? tables.number[instance] : -1;
}

int ModuleInstanceTable::GetRunCount (int instance) noexcept
{
    return IsInstance (instance) ? tables.runCount[instance] : 0;
}

int ModuleInstanceTable::GetFirstInputIndex (int instance) noexcept
{
    return IsConnectable (instance) ? tables.firstInput[instance] : -1;
}

int ModuleInstanceTable::GetInputCount (int instance) noexcept
{
    // Covers the whole list, unlike GetFirstInputIndex: the effect at instance 1164 reports 10
    // inputs here but has no first slot, being past 127.
    return IsInstance (instance) ? ModuleKindTable::GetInputCount (tables.kind[instance]) : 0;
}

const char* ModuleInstanceTable::GetName (int instance) noexcept
{
    return IsInstance (instance) ? tables.name[instance] : "";
}

} // namespace NORVELL_VEXEL
