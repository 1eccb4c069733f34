/*
 * Checks how a typed value takes in bytes by type and copies them out, and which types and fields
 * it refuses. A copy returns 0 when it succeeds and -1 when the value is invalid or does not fit.
 * The last test covers the engine's error record, which keeps its first pair of codes.
 */
#include "TestModuleCatalogue.h"

#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/kernel/TypedValue.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

using namespace NORVELL_VEXEL;

TEST (TypedValueTest, CopiesItsBytesZeroFilledOnlyWhenTheyFit)
{
    const ModuleParamDescriptor fourBytes { 4, 4, 0 };
    const uint32_t source = 0xA1B2C3D4u;
    TypedValue value;
    value.Set (fourBytes, &source);
    EXPECT_EQ (value.GetType(), 4);
    EXPECT_EQ (value.GetSize(), 4);

    std::array<uint8_t, 8> wide;
    // Filled with a nonzero byte so that the four trailing zeros can only have been written by
    // CopyTo.
    wide.fill (0xEE);
    ASSERT_EQ (value.CopyTo (wide.data(), wide.size()), 0);
    // The low byte comes first, so this expectation holds on a little-endian machine.
    EXPECT_EQ (wide, (std::array<uint8_t, 8> { 0xD4, 0xC3, 0xB2, 0xA1, 0, 0, 0, 0 }));

    std::array<uint8_t, 2> narrow { 0x11, 0x22 };
    EXPECT_EQ (value.CopyTo (narrow.data(), narrow.size()), -1);
    EXPECT_EQ (narrow, (std::array<uint8_t, 2> { 0x11, 0x22 })) << "a value that does not fit leaves the destination alone";
}

TEST (TypedValueTest, TypeSizesFollowTheTypeCode)
{
    const int expected[] = { 1, 1, 2, 2, 4, 4, 8, 8, 4, 8 };
    for (int type = 0; type < 10; ++type)
        EXPECT_EQ (TypedValue::GetTypeSize (type), expected[type]) << type;
    // Codes from 10 on have no fixed size.
    EXPECT_EQ (TypedValue::GetTypeSize (10), -1);
    EXPECT_EQ (TypedValue::GetTypeSize (11), -1);
}

TEST (TypedValueTest, ABlockTypeOrAnUnknownFieldIsInvalidAndNeverCopies)
{
    const auto& catalogue = vexel_test::TestModuleCatalogue::Get();
    const uint8_t bytes[64] {};
    uint8_t target[64] {};

    TypedValue whole;
    whole.Set (catalogue, 100, 0, bytes);  // field 0 of a Sample: the whole payload as a block
    EXPECT_EQ (whole.GetType(), TypedValue::typeInvalid);
    EXPECT_EQ (whole.CopyTo (target, sizeof (target)), -1);

    TypedValue unknown;
    unknown.Set (catalogue, 100, 11, bytes);
    EXPECT_EQ (unknown.GetType(), TypedValue::typeInvalid);

    TypedValue pitch;
    const float value = 0.75f;
    pitch.Set (catalogue, 100, 2, &value);
    // Type 8 has size 4 in the table above, which matches the float read back.
    EXPECT_EQ (pitch.GetType(), 8);
    float back = 0.0f;
    ASSERT_EQ (pitch.CopyTo (&back, sizeof (back)), 0);
    EXPECT_EQ (back, 0.75f);

    const uint8_t block[3] = { 1, 2, 3 };
    TypedValue explicitBlock;
    // Unlike field 0 above, a block given with its length is valid: three bytes go into four and
    // the last is zeroed.
    explicitBlock.SetBlock (block, 3);
    std::array<uint8_t, 4> out {};
    ASSERT_EQ (explicitBlock.CopyTo (out.data(), out.size()), 0);
    EXPECT_EQ (out, (std::array<uint8_t, 4> { 1, 2, 3, 0 }));
}

TEST (EngineFatalErrorTest, KeepsTheFirstPairRaised)
{
    EngineFatalError errors;
    EXPECT_FALSE (errors.IsStopped());
    errors.Raise (EngineFatalCode::unknownLongCommand);
    // This later pair must leave no trace: 54 and 18 both come from the first call.
    errors.Raise (1, 3);
    EXPECT_TRUE (errors.IsStopped());
    EXPECT_EQ (errors.GetFirstCode(), 54);
    EXPECT_EQ (errors.GetSecondCode(), 18);
}
