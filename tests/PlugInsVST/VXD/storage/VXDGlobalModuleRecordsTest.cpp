/*
 * Walks the instance numbers from firstInstance to lastInstance and checks what Get hands out for
 * each. An instance whose kind has a default must give a record of that kind's length, and the
 * level, kind and instance in its header must lead back to the same number. An instance without a
 * default must give null and length 0.
 */
#include "VXD/storage/VXDGlobalModuleRecords.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/ModuleRecordDefaults.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

TEST (VXDGlobalModuleRecords, EachGlobalInstanceHasTheRecordItsKindStartsFrom)
{
    const VXDGlobalModuleRecords records;
    int withRecords = 0;
    for (int instance = VXDGlobalModuleRecords::firstInstance; instance <= VXDGlobalModuleRecords::lastInstance; ++instance)
    {
        SCOPED_TRACE (instance);
        // Starts at -1, so a Get that leaves the length unset cannot pass for 0.
        int length = -1;
        const int16_t* record = records.Get (instance, length);
        const int kind = ModuleInstanceTable::GetKind (instance);
        if (! ModuleRecordDefaults::HasDefault (kind))
        {
            EXPECT_EQ (record, nullptr);
            EXPECT_EQ (length, 0);
            continue;
        }
        ++withRecords;
        ASSERT_NE (record, nullptr);
        EXPECT_EQ (length, ModuleRecordDefaults::GetRecordWords (kind));
        EXPECT_EQ (ModuleInstanceTable::FindInstance (ModuleRecordHeader::GetLevel (record), ModuleRecordHeader::GetKind (record),
                                                      ModuleRecordHeader::GetInstance (record)),
                   instance)
            << "the header names the instance";
    }
    EXPECT_GE (withRecords, 20) << "filters, mixers, effects, levels, settings, beat repeater";

    // Here too the length has to be set to 0, not left at -1.
    for (const int other : { -1, 0, 49, 1152, 1175, 5000 })
    {
        int length = -1;
        EXPECT_EQ (records.Get (other, length), nullptr) << other;
        EXPECT_EQ (length, 0);
    }
}
