/*
 * Checks the names a parameter handler gives the host for effect knobs when it has the shared name
 * table but no open project. The test stores a kind for several insert, return and master slots,
 * then compares the name of each listed knob with a fixed string. The kinds go in before the names
 * are asked for, because the text depends on what the slot holds.
 */
#include "VXD/commands/VXDEffectKnobNameTable.h"
#include "VXD/storage/VXDParameterHandler.h"

#include "platform/folders/SystemFolders.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
namespace P = ParameterIds;

namespace
{
class NoProject : public VXDCurrentProjectSource
{
public:
    bool TryLock (bool) override { return true; }
    // Null leaves the handler without project data, so none of the expected names can come from a
    // project.
    const VXDProjectAttributes* GetCurrentProject() const override { return nullptr; }
};
} // namespace

TEST (EffectKnobNameTable, HostNamesOfEffectKnobsComeFromTheModuleLibrary)
{
    // Declared before the handler, so the folder is removed only after the handler that uses its
    // prefs path is gone.
    platform::PrivateTemporaryFolder folder { "vexel-knob-names-test" };
    VXDParameterHandler handler { 1, folder.GetFolder().getChildFile ("plugin.prefs") };
    NoProject project;
    handler.SetFilterManager (&project);
    handler.SetEffectKnobNames (&VXDEffectKnobNameTable::GetShared());

    // Kind parameters hold the kind code - 22.
    handler.SetValue (P::insertEffect1Kind, 10.0f - 22.0f);  // track 0, insert 1: Reverb2
    handler.SetValue (P::insertEffect2Kind, 63.0f - 22.0f);  // track 0, insert 2: Compressor
    handler.SetValue (P::returnEffect1Kind, 0.0f);           // return 1: empty
    handler.SetValue (P::masterEffect2Kind, 99.0f - 22.0f);  // master 2: Graph EQ
    handler.SetValue (P::returnEffect2Kind, 1000.0f);        // return 2: no such kind

    struct Case { ParameterId id; const char* name; };
    // Knob ids add a zero-based index to the slot's first id, while fallback names count from 1:
    // index 7 reads "Parameter 8".
    const Case cases[] = {
        { 335, " Reverb 1 predelay time" },
        { P::insertEffect1Knob + 6, " Reverb 1 gain" },
        { P::insertEffect1Knob + 7, " Fx 1 Parameter 8" },     // beyond the reverb's knobs
        { P::insertEffect1Knob + 10, " Reverb 1 Bypass" },
        { P::insertEffect2Knob + 2, " Comp 2 ratio" },
        { P::insertEffect2Knob + 11, " Comp 2 Dry Wet" },
        { P::returnEffect1Knob + 2, "Return 1 Parameter 3" },
        { P::returnEffect1Knob + 10, "Return 1 - Bypass" },
        { P::masterEffect2Knob + 0, "Master FX 2 Graph EQ lfshelf_gain" },
        { P::returnEffect2Knob + 0, "Return 2 Parameter 1" },
        { P::returnEffect2Knob + 11, "Return 2 - Dry Wet" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (handler.GetParameterNameString (c.id), juce::String (c.name)) << c.id;

    EXPECT_EQ (VXDEffectKnobNameTable::GetShared().GetModuleParameterName (10, 2), "") << "column 2 is a header word";
}
