/*
 * Checks two tables indexed by module kind against other tables in the program. Port names must
 * match the number of ports that ModuleKindTable gives a kind, and the size of an image record
 * must match the space ProgramImage gives to instances of that kind. Chosen kinds are also
 * compared with values written out here, so an error shared by both tables would still show up for
 * them.
 */
#include "VXD/storage/ImageRecordSize.h"
#include "VXD/storage/ModulePortNames.h"

#include "VXD/kernel/ProgramImage.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleKindTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;

namespace K = ModuleKinds;

TEST (ModulePortNamesTest, KindsNameTheirPortsAsTheConnectionsNumberThem)
{
    struct Row
    {
        int kind;
        std::vector<std::string> inputs, outputs;
    };
    // The position in each list is the port number, so a changed order fails even when the names
    // stay the same. Two kinds without ports are included to cover the count of zero.
    const Row rows[] = {
        { K::oscillator, { "FM", "AM", "PWM", "SYNC" }, { "AUDIO", "SYNC" } },
        { K::filter, { "AUDIO", "FM", "RM", "AM" }, { "AUDIO" } },
        { K::envelope, { "TRIG", "ATT", "DEC", "REL", "SUS", "AM" }, { "OUTPUT", "END" } },
        { K::vca, { "AUDIO", "ENV", "AM", "PAN" }, { "Audio L", "Audio R" } },
        { K::dualStereoFilter, { "Audio L1", "Audio R1", "Audio L2", "Audio R2" }, { "Audio L1", "Audio R1", "Audio L2", "Audio R2" } },
        { K::keyboard, {}, { "TRIG", "KF 1", "KF 2", "KF 3", "KF 4", "VELOCITY", "TRIG 1", "TRIG 2", "TRIG 3", "TRIG 4" } },
        { K::audioIn, {}, {} },
        { K::connections, {}, {} },
    };
    for (const Row& row : rows)
    {
        ASSERT_EQ (ModulePortNames::GetInputCount (row.kind), (int) row.inputs.size()) << row.kind;
        ASSERT_EQ (ModulePortNames::GetOutputCount (row.kind), (int) row.outputs.size()) << row.kind;
        for (size_t p = 0; p < row.inputs.size(); ++p)
            EXPECT_STREQ (GetInputPortName (row.kind, (int) p), row.inputs[p].c_str()) << row.kind;
        for (size_t p = 0; p < row.outputs.size(); ++p)
            EXPECT_STREQ (GetOutputPortName (row.kind, (int) p), row.outputs[p].c_str()) << row.kind;
        // One past the last port must give null, not an empty name. For a kind without inputs this
        // asks for port 0.
        EXPECT_EQ (GetInputPortName (row.kind, (int) row.inputs.size()), nullptr) << row.kind;
        EXPECT_EQ (GetOutputPortName (row.kind, (int) row.outputs.size()), nullptr) << row.kind;
        EXPECT_EQ (GetInputPortName (row.kind, -1), nullptr) << row.kind;
    }
    for (int kind : { -1, 105, 1000 })
    {
        EXPECT_EQ (GetInputPortName (kind, 0), nullptr) << kind;
        EXPECT_EQ (GetOutputPortName (kind, 0), nullptr) << kind;
    }
}

TEST (ModulePortNamesTest, EveryNamedKindNamesEachPortItsModulesHave)
{
    // The lists are not the same: kind 62 names inputs only, while 1, 2, 47 and 58 name outputs
    // only. A kind that gains or loses names has to be changed here too, as every kind below
    // K::count is checked for being named or not.
    const std::vector<int> inputKinds { 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 22, 23, 24, 28, 29, 30, 32, 33, 34, 40, 49, 51, 62,
                                        63, 73, 74, 75, 82, 83, 87, 88, 89, 90, 91, 92, 94, 95, 96, 97, 98, 99, 104 };
    const std::vector<int> outputKinds { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 22, 23, 24, 28, 29, 30, 32, 33, 34, 40, 47,
                                         49, 51, 58, 63, 73, 74, 75, 82, 83, 87, 88, 89, 90, 91, 92, 94, 95, 96, 97, 98, 99, 104 };
    for (int kind = 0; kind < K::count; ++kind)
    {
        const bool namesInputs = std::find (inputKinds.begin(), inputKinds.end(), kind) != inputKinds.end();
        const bool namesOutputs = std::find (outputKinds.begin(), outputKinds.end(), kind) != outputKinds.end();
        EXPECT_EQ (ModulePortNames::GetInputCount (kind) > 0, namesInputs) << kind;
        EXPECT_EQ (ModulePortNames::GetOutputCount (kind) > 0, namesOutputs) << kind;
        // The two comparisons start from different sides. Outputs are compared for kinds that name
        // them, so a kind may have outputs without names; inputs are compared wherever the module
        // table has them, so those must be named.
        if (namesOutputs)
        {
            EXPECT_EQ (ModulePortNames::GetOutputCount (kind), ModuleKindTable::GetOutputCount (kind)) << kind;
        }
        if (ModuleKindTable::GetInputCount (kind) > 0)
        {
            EXPECT_EQ (ModulePortNames::GetInputCount (kind), ModuleKindTable::GetInputCount (kind)) << kind;
        }
    }
}

TEST (ImageRecordSizeTest, TheEngineImageHoldsEachRecordAtItsKindsSize)
{
    // The last instance is included. Looking up the size by kind must agree with the size laid out
    // for each instance.
    for (int instance = 0; instance <= ModuleInstanceTable::lastProgramInstance; ++instance)
        EXPECT_EQ (GetImageRecordSize (ModuleInstanceTable::GetKind (instance)), ProgramImage::GetRecordBytes (instance))
            << instance;
    struct Case
    {
        int kind, bytes;
    };
    // These are sizes in the engine's image, not of stored records: a current mixer20 record has
    // 85 words of 16 bits, 170 bytes, against 352 here. Kinds without an image record and kinds
    // out of range give 0.
    const Case cases[] = { { K::mixer20, 352 }, { K::globalKernelSettings, 112 }, { K::dualStereoFilter, 120 },
                           { K::topSpec, 32 }, { K::beatRepeater, 48 }, { K::globalKernelLevels, 40 },
                           { K::multiModeFilter, 48 }, { K::audioIn, 0 }, { K::reverb2, 0 }, { -1, 0 }, { 105, 0 } };
    for (const Case& c : cases)
        EXPECT_EQ (GetImageRecordSize (c.kind), c.bytes) << c.kind;
}
