/*
 * Checks the default values and the record loading of the two global kernel modules. The Init test
 * starts from filled state images, and the Load test builds short-header records by hand and reads
 * the resulting state words. In both records column n arrives in state word n + 2.
 */
#include "../handlers/HandlerTestSupport.h"

#include "VXD/modules/global/GlobalKernelLevelsModule.h"
#include "VXD/modules/global/GlobalKernelLevelsWords.h"
#include "VXD/modules/global/GlobalKernelSettingsModule.h"
#include "VXD/modules/global/GlobalKernelSettingsWords.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

TEST (GlobalKernelModules, InitGivesTheDefaults)
{
    vexel_test::StateImage levels;
    // A nonzero pattern, so that a word Init fails to write cannot pass as a default of 0.
    levels.Fill (0x7f7f7f7fu);
    GlobalKernelLevelsModule::Init (levels.View());
    EXPECT_EQ (levels.Float (GlobalKernelLevelsWords::audioIn), 0.0f);
    EXPECT_EQ (levels.Float (GlobalKernelLevelsWords::master), 1.0f);
    EXPECT_EQ (levels.Float (GlobalKernelLevelsWords::headphone), 1.0f);

    vexel_test::StateImage settings;
    settings.Fill (0x7f7f7f7fu);
    GlobalKernelSettingsModule::Init (settings.View());
    EXPECT_EQ (settings.Float (GlobalKernelSettingsWords::tempo), 120.0f);
    EXPECT_EQ (settings.Int (GlobalKernelSettingsWords::transpose), 0);
    EXPECT_EQ (settings.Float (GlobalKernelSettingsWords::tune), 440.0f);
    EXPECT_EQ (settings.Float (GlobalKernelSettingsWords::sampleRate), 44100.0f);
    EXPECT_EQ (settings.Int (GlobalKernelSettingsWords::sync), 0);
}

TEST (GlobalKernelModules, LoadReadsTheSameColumnsAsSet)
{
    std::vector<int16_t> levels = vexel_test::MakeShortRecord (55, 1, 4, 2);
    // Full scale is 16256. Half of it, 8128, loads as about 0.0585, because the level follows a
    // curve.
    levels[4] = 16256;
    levels[5] = 8128;
    levels[6] = 0;
    vexel_test::StateImage state;
    ASSERT_TRUE (GlobalKernelLevelsModule::Load (levels.data(), (int) levels.size(), state.View(), ModuleHandlerContext()));
    EXPECT_FLOAT_EQ (state.Float (6), 1.0f);
    EXPECT_FLOAT_EQ (state.Float (7), 0.05852766f);
    EXPECT_FLOAT_EQ (state.Float (8), 0.0f);

    std::vector<int16_t> settings = vexel_test::MakeShortRecord (64, 4, 23, 2);
    settings[4] = 16256;
    settings[5] = -12;
    settings[6] = 0;
    settings[7] = 1;
    settings[8] = 1;
    settings[9] = 2;
    // Track 15 needs bit 15, which as a signed 16-bit value is -32768. Columns 10 to 25 land in
    // words 12 to 27, so track 14 is read from word 26.
    for (int track = 0; track < 16; ++track)
        settings[(size_t) (10 + track)] = (int16_t) (track == 15 ? -32768 : 1 << track);
    vexel_test::StateImage loaded;
    ASSERT_TRUE (GlobalKernelSettingsModule::Load (settings.data(), (int) settings.size(), loaded.View(), ModuleHandlerContext()));
    EXPECT_FLOAT_EQ (loaded.Float (6), 300.0f);
    EXPECT_EQ (loaded.Int (7), -12);
    EXPECT_FLOAT_EQ (loaded.Float (8), 420.0f);
    EXPECT_FLOAT_EQ (loaded.Float (9), 48000.0f);
    EXPECT_EQ (loaded.Int (10), 1);
    EXPECT_EQ (loaded.Int (11), 2);
    EXPECT_EQ (loaded.Int (12), 1);
    EXPECT_EQ (loaded.Int (26), 1 << 14);
    EXPECT_EQ (loaded.Int (27), -32768) << "masks are signed words widened";
}
