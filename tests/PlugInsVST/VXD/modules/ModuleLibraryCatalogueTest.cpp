/*
 * Checks that the catalogue used by the runtime gives the same answers as the library's instance
 * and kind tables. Lookups from level, kind and number to an instance are compared with known
 * indices, then the instance sweep goes the other way and compares kind, level and number. Bad
 * arguments get -1, a zero count or the no-class value, depending on the query.
 */
#include "VXD/modules/runtime/ModuleCatalogue.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleLibraryCatalogue.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

TEST (ModuleLibraryCatalogue, InstanceIndexLookupsOfTheKernel)
{
    const ModuleCatalogue& catalogue = ModuleLibraryCatalogue::Get();
    // The arguments after the catalogue are level, kind and number, and numbers start at 0. Number
    // 8 is instance 9, the last Oscillator on level 0, so number 9 must not run on into the Filter
    // behind it.
    EXPECT_EQ (GetModuleInstanceIndex (catalogue, 0, 3, 9), -1) << "instance 10 is a Filter";
    EXPECT_EQ (GetModuleInstanceIndex (catalogue, 0, 3, 8), 9);
    EXPECT_EQ (GetModuleInstanceIndex (catalogue, 1, 100, 1023), 1079);
    EXPECT_EQ (GetModuleInstanceIndex (catalogue, 2, 49, 3), 1167);
    EXPECT_EQ (GetModuleInstanceIndex (catalogue, 1, 49, 1), 50);
    EXPECT_EQ (GetModuleInstanceIndex (catalogue, 0, 47, 0), -1) << "ProgInputs exists only on level 1";
    EXPECT_EQ (GetModuleInstanceIndex (catalogue, 2, 74, 0), 1172);
    EXPECT_EQ (GetModuleInstanceIndex (catalogue, 0, 74, 0), 40);
    EXPECT_EQ (GetModuleInstanceIndex (catalogue, 7, 2, 0), -1);
    EXPECT_EQ (GetModuleInstanceIndex (catalogue, 0, 2, -1), -1);
}

TEST (ModuleLibraryCatalogue, AnswersFromTheLibraryTablesAndRefusesBadArguments)
{
    const ModuleLibraryCatalogue& catalogue = ModuleLibraryCatalogue::Get();
    for (int instance = 0; instance < ModuleCatalogue::instanceCount; ++instance)
    {
        EXPECT_EQ (catalogue.GetInstanceKind (instance), ModuleInstanceTable::GetKind (instance));
        EXPECT_EQ (catalogue.GetInstanceLevel (instance), ModuleInstanceTable::GetLevel (instance));
        EXPECT_EQ (catalogue.GetInstanceNumber (instance), ModuleInstanceTable::GetNumber (instance));
    }
    EXPECT_EQ (catalogue.GetInstanceNumber (1079), 1023) << "the full number, not its low byte";
    for (int bad : { -1, 1175, 100000 })
    {
        EXPECT_EQ (catalogue.GetInstanceKind (bad), -1);
        EXPECT_EQ (catalogue.GetInstanceLevel (bad), -1);
        EXPECT_EQ (catalogue.GetInstanceNumber (bad), -1);
    }

    EXPECT_EQ (catalogue.GetOutputPortCount (2), 10);
    // Port kinds come back as plain integers, 4 for T, 3 for S, 5 for Y and 0 for E. As 0 is a
    // real kind, a refused lookup has to answer -1.
    EXPECT_EQ (catalogue.GetOutputPortKind (2, 0), 4);
    EXPECT_EQ (catalogue.GetOutputPortKind (2, 1), 3);
    EXPECT_EQ (catalogue.GetOutputPortKind (3, 1), 5);
    EXPECT_EQ (catalogue.GetOutputPortKind (6, 0), 0);
    EXPECT_EQ (catalogue.GetOutputPortKind (3, 2), -1);
    EXPECT_EQ (catalogue.GetOutputPortKind (105, 0), -1);
    EXPECT_EQ (catalogue.GetOutputPortCount (-3), 0);

    EXPECT_EQ (catalogue.GetModuleStateClass (3), 0);
    EXPECT_EQ (catalogue.GetModuleStateClass (87), 6);
    EXPECT_EQ (catalogue.GetModuleStateClass (45), ModuleCatalogue::noStateClass);
    EXPECT_EQ (catalogue.GetModuleStateClass (200), ModuleCatalogue::noStateClass);

    ModuleParamDescriptor d;
    EXPECT_TRUE (catalogue.GetParamDescriptor (103, 9, d));
    EXPECT_EQ (d.offset, 14) << "the last group slot";
    EXPECT_FALSE (catalogue.GetParamDescriptor (3, 0, d));

    // The qualified call runs the base class's own search, so the catalogue's answer is held
    // against it for each pair of level and kind.
    for (int kind = 0; kind < ModuleCatalogue::kindCount; ++kind)
        for (int level = 0; level < 3; ++level)
            EXPECT_EQ (catalogue.FindFirstInstance (level, kind), catalogue.ModuleCatalogue::FindFirstInstance (level, kind))
                << level << " " << kind;
}
