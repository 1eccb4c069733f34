/*
 * Answers questions about module instances, ports, state classes and typed fields from constant
 * tables. The constructor expands a list of instance ranges into one entry per instance, which
 * makes later lookups plain array reads. Ports are spelled as strings, so one string yields both
 * the count and the kind of each port. Field lookups go by kind to one of four helpers that work
 * out size and offset from the field number. Nothing changes after construction, so all users can
 * share the object that Get returns.
 */
#include "TestModuleCatalogue.h"

#include <cstring>

using NORVELL_VEXEL::ModuleParamDescriptor;

namespace vexel_test
{
namespace
{
// An inclusive range of instances with the same kind and level. A kind can appear in more than one
// run: 49 covers 49 to 50 at level 1 and 1164 to 1167 at level 2.
struct Run { int first; int last; int level; int kind; };

// The runs cover 0 to 1174 without a gap. An instance left out would keep its zeroed entry and
// read as kind 0, not as -1.
constexpr Run runs[] = {
    { 0, 0, 0, 2 }, { 1, 9, 0, 3 }, { 10, 13, 0, 4 }, { 14, 19, 0, 6 }, { 20, 21, 0, 7 }, { 22, 23, 0, 8 },
    { 24, 27, 0, 9 }, { 28, 29, 0, 13 }, { 30, 31, 0, 14 }, { 32, 37, 0, 59 }, { 38, 39, 0, 73 }, { 40, 40, 0, 74 },
    { 41, 41, 0, 75 }, { 42, 43, 0, 82 }, { 44, 44, 0, 83 }, { 45, 45, 0, 104 },
    { 46, 46, 1, 1 }, { 47, 47, 1, 45 }, { 48, 48, 1, 47 }, { 49, 50, 1, 49 }, { 51, 51, 1, 50 }, { 52, 52, 1, 58 },
    { 53, 53, 1, 62 }, { 54, 54, 1, 69 }, { 55, 55, 1, 84 }, { 56, 1079, 1, 100 }, { 1080, 1143, 1, 101 },
    { 1144, 1151, 1, 102 }, { 1152, 1152, 1, 103 },
    { 1153, 1160, 2, 5 }, { 1161, 1163, 2, 33 }, { 1164, 1167, 2, 49 }, { 1168, 1168, 2, 51 }, { 1169, 1169, 2, 55 },
    { 1170, 1170, 2, 62 }, { 1171, 1171, 2, 64 }, { 1172, 1172, 2, 74 }, { 1173, 1173, 2, 85 }, { 1174, 1174, 2, 87 },
};

// Module-state class per kind (255: none).
constexpr unsigned char stateClasses[105] = {
    2, 1, 3, 0, 3, 3, 2, 3, 3, 2, 4, 0, 4, 2, 3, 3, 3, 3, 3, 1,
    1, 1, 4, 4, 4, 0, 0, 2, 4, 4, 5, 1, 4, 2, 4, 0, 0, 0, 0, 0,
    4, 4, 4, 3, 2, 255, 1, 2, 3, 1, 255, 3, 255, 2, 0, 255, 255, 1, 1, 255,
    1, 255, 1, 4, 255, 3, 3, 0, 255, 255, 3, 255, 0, 1, 3, 0, 0, 255, 255, 255,
    255, 255, 0, 0, 255, 255, 255, 6, 4, 4, 4, 4, 4, 6, 4, 4, 4, 4, 4, 4,
    255, 255, 255, 255, 0,
};

// Output ports per kind: one letter per port (E env, A audio, M medium, S slow, T trig, Y sync).
const char* PortsOf (int kind)
{
    // The position of a letter is the port index. Kind 2 has ten ports: 0 is a trigger, 1 to 5 are
    // slow and 6 to 9 are triggers. An empty string means no ports.
    switch (kind)
    {
        case 1: return "T";
        case 2: return "TSSSSSTTTT";
        case 3: return "AY";
        case 4: case 9: case 13: case 30: case 82: case 83: return "A";
        case 5: return "AAAA";
        case 6: return "ET";
        case 8: case 73: return "S";
        case 14: return "AAA";
        case 47: return "SSSS";
        case 58: return "AAAAAAAA";
        case 7: case 10: case 22: case 23: case 24: case 28: case 29: case 32: case 33: case 34: case 40:
        case 49: case 51: case 63: case 74: case 75: case 87: case 88: case 89: case 90: case 91: case 92:
        case 94: case 95: case 96: case 97: case 98: case 99: case 104:
            return "AA";
        default: return "";
    }
}

int PortKindOf (char letter)
{
    switch (letter)
    {
        case 'E': return 0;
        case 'A': return 1;
        case 'M': return 2;
        case 'S': return 3;
        case 'T': return 4;
        case 'Y': return 5;
        default: return -1;
    }
}

// Type codes for the first member of a descriptor; the size in bytes and the byte offset follow.
// `block` marks a field that spans several others.
constexpr uint16_t byteUnsigned = 0, byteSigned = 1, twoBytes = 3, fourByteInteger = 4, floatValue = 8, eightBytes = 9, block = 10;

bool SampleField (int field, ModuleParamDescriptor& out)
{
    // Indexed by field number, so the order matters. Field 0 spans the whole 44-byte record, and
    // the last float at offset 40 ends exactly there.
    static constexpr ModuleParamDescriptor fields[] = {
        { block, 44, 0 }, { fourByteInteger, 4, 0 }, { floatValue, 4, 4 }, { byteUnsigned, 1, 8 }, { byteUnsigned, 1, 9 },
        { byteUnsigned, 1, 10 }, { eightBytes, 8, 16 }, { eightBytes, 8, 24 }, { floatValue, 4, 32 }, { floatValue, 4, 36 },
        { floatValue, 4, 40 },
    };
    if (field < 0 || field >= (int) (sizeof (fields) / sizeof (fields[0])))
        return false;
    out = fields[field];
    return true;
}

bool ZoneField (int field, ModuleParamDescriptor& out)
{
    // The 116 bytes are three groups, each with a block field followed by its single fields: 8
    // bytes at 0, 35 signed bytes at 8, and 36 two-byte values at 44. Byte 43 belongs to no single
    // field. Field 82 lies at 44 + 2 * 35 = 114.
    if (field == 0) out = { block, 116, 0 };
    else if (field == 1) out = { block, 8, 0 };
    else if (field >= 2 && field <= 9) out = { byteUnsigned, 1, (uint16_t) (field - 2) };
    else if (field == 10) out = { block, 35, 8 };
    else if (field >= 11 && field <= 45) out = { byteSigned, 1, (uint16_t) (8 + field - 11) };
    else if (field == 46) out = { block, 72, 44 };
    else if (field >= 47 && field <= 82) out = { twoBytes, 2, (uint16_t) (44 + 2 * (field - 47)) };
    else return false;
    return true;
}

bool GroupField (int field, ModuleParamDescriptor& out)
{
    // A 168-byte record: two floats, eight integers from offset 8 and 64 two-byte values from
    // offset 40. Field 76 lies at 40 + 2 * 63 = 166, the last two bytes.
    if (field == 0) out = { block, 168, 0 };
    else if (field == 1) out = { floatValue, 4, 0 };
    else if (field == 2) out = { floatValue, 4, 4 };
    else if (field == 3) out = { block, 32, 8 };
    else if (field >= 4 && field <= 11) out = { fourByteInteger, 4, (uint16_t) (8 + 4 * (field - 4)) };
    else if (field == 12) out = { block, 128, 40 };
    else if (field >= 13 && field <= 76) out = { twoBytes, 2, (uint16_t) (40 + 2 * (field - 13)) };
    else return false;
    return true;
}

bool InstrumentField (int field, ModuleParamDescriptor& out)
{
    // Fields 0 and 1 both span all 16 bytes, so the single values start at field 2, with field 9
    // at offset 14.
    if (field == 0 || field == 1) out = { block, 16, 0 };
    else if (field >= 2 && field <= 9) out = { twoBytes, 2, (uint16_t) (2 * (field - 2)) };
    else return false;
    return true;
}
} // namespace

const TestModuleCatalogue& TestModuleCatalogue::Get()
{
    // Built on the first call and kept until the program ends, so the returned reference can be
    // stored.
    static const TestModuleCatalogue catalogue;
    return catalogue;
}

TestModuleCatalogue::TestModuleCatalogue()
{
    // The number restarts at 0 in each run: instance 1082 lies in the run from 1080 and gets
    // number 2.
    for (const Run& run : runs)
        for (int i = run.first; i <= run.last; ++i)
            instances[i] = { run.kind, run.level, i - run.first };
}

int TestModuleCatalogue::GetInstanceKind (int instance) const
{
    return instance >= 0 && instance < instanceCount ? instances[instance].kind : -1;
}

int TestModuleCatalogue::GetInstanceLevel (int instance) const
{
    return instance >= 0 && instance < instanceCount ? instances[instance].level : -1;
}

int TestModuleCatalogue::GetInstanceNumber (int instance) const
{
    return instance >= 0 && instance < instanceCount ? instances[instance].number : -1;
}

int TestModuleCatalogue::GetOutputPortCount (int kind) const
{
    return kind >= 0 && kind < kindCount ? (int) std::strlen (PortsOf (kind)) : 0;
}

int TestModuleCatalogue::GetOutputPortKind (int kind, int port) const
{
    // Also covers a kind out of range, whose port count is 0, so the string is not indexed past
    // its end.
    if (port < 0 || port >= GetOutputPortCount (kind))
        return -1;
    return PortKindOf (PortsOf (kind)[port]);
}

int TestModuleCatalogue::GetModuleStateClass (int kind) const
{
    return kind >= 0 && kind < kindCount ? stateClasses[kind] : noStateClass;
}

bool TestModuleCatalogue::GetParamDescriptor (int kind, int field, ModuleParamDescriptor& out) const
{
    // For other kinds, as for unknown field numbers, the result is false and `out` stays
    // untouched.
    switch (kind)
    {
        case 100: return SampleField (field, out);
        case 101: return ZoneField (field, out);
        case 102: return GroupField (field, out);
        case 103: return InstrumentField (field, out);
        default: return false;
    }
}

} // namespace vexel_test
