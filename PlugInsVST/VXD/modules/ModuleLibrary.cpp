#include "ModuleLibrary.h"

#include "effects/BeatRepeaterModule.h"
#include "effects/BypassModule.h"
#include "filters/DualStereoFilterModule.h"
#include "filters/StereoFilterModule.h"
#include "inputs/KeyTriggModule.h"
#include "inputs/ProgInputsModule.h"

#include "VXD/kernel/ModuleDispatchTable.h"

namespace NORVELL_VEXEL
{
bool ModuleLibrary::RegisterModuleKinds (ModuleDispatchTable& table, const ModuleCatalogue* catalogue)
{
    using Registration = bool (*) (ModuleDispatchTable&, const ModuleCatalogue*);
    // The voice-path and effect kinds register here as they are built.
    static constexpr Registration registrations[] = {
        &KeyTriggModule::Register,
        &DualStereoFilterModule::Register,
        &BypassModule::Register,
        &ProgInputsModule::Register,
        &StereoFilterModule::Register,
        &BeatRepeaterModule::Register,
    };
    for (Registration registration : registrations)
        if (! registration (table, catalogue))
            return false;
    return true;
}

} // namespace NORVELL_VEXEL
