/*
 * Turns one parameter change into writes to the engine. Apply asks the bound mapper for a list of
 * targets and walks it in order, and each entry goes to one of three writers: a module's SET
 * handler, a raw copy into an instance record, or the amount of a connection. Track numbers in the
 * targets are one-based, with 0 for the project's global instances. A target whose program, record
 * or connection does not exist is dropped without a report, and the walk goes on with the next
 * one. The value shown for the id is stored back in the mapper by at most one target, the one at
 * the display index.
 */
#include "VXDParameterTargets.h"

#include "Program.h"
#include "VXDGlobalInstances.h"
#include "VXDKernelBindings.h"
#include "VXDKernelGlobals.h"
#include "VXDProgram.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/global/GlobalKernelSettingsWords.h"
#include "VXD/modules/handlers/ModuleHandlerContext.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/handlers/ParameterReport.h"
#include "VXD/modules/runtime/ModuleCatalogue.h"
#include "VXD/parameters/ParameterMapperInterface.h"
#include "VXD/parameters/ParameterTarget.h"

#include <cstring>

namespace NORVELL_VEXEL
{
// Keeps references and the globals pointer without copying anything, so all of them must outlive
// this object. The globals are dereferenced without a check when a module or typed target is
// written.
VXDParameterTargets::VXDParameterTargets (KernelBase& owner, VXDKernelBindings& kernelBindings, VXDKernelGlobals* globals,
                                          VXDProgram (&trackPrograms)[trackCount], VXDGlobalInstances& instances) noexcept
    : kernel (owner), bindings (kernelBindings), engineData (globals), programs (trackPrograms), globalInstances (instances)
{
}

void VXDParameterTargets::Apply (int id, float value) noexcept
{
    if (bindings.parameterMapper == nullptr)
        return;
    ParameterMapperInterface& mapper = *bindings.parameterMapper;
    ParameterTargetList targets;
    // Starting values handed to the mapper along with the list: the first target is the displayed
    // one, showing the raw value with unit 0.
    int displayIndex = 0;
    float shown = value;
    int unit = 0;
    mapper.ResolveParameter (id, value, targets, displayIndex, shown, unit);
    for (int i = 0; i < maxParameterTargets; ++i)
    {
        const ParameterTarget& target = targets[(size_t) i];
        // The first invalid entry ends the walk. With entries 0 and 1 valid and 2 invalid, two
        // targets are applied and entry 3 is not looked at.
        if (! target.IsValid())
            return;
        switch (target.kind)
        {
            case ParameterTarget::moduleParameter:
                ApplyModuleTarget (target, displayIndex == i, id);
                break;
            case ParameterTarget::typedField:
                ApplyTypedTarget (target);
                // A copied field produces no report of its own, so the value and unit from the
                // resolution are what is shown.
                if (displayIndex == i)
                    mapper.StoreDisplayValue (id, shown, unit);
                break;
            // Any other kind is taken as a connection, which stores no display value even when it
            // sits at the display index.
            default:
                ApplyConnectionTarget (target);
                break;
        }
    }
}

void VXDParameterTargets::ApplyModuleTarget (const ParameterTarget& target, bool display, int id) noexcept
{
    ModuleInstance* record = nullptr;
    if (target.track > 0)
    {
        // Track 1 is programs[0] and track 16 is programs[15]; track 0 takes the other branch to
        // the global instances.
        const int slot = target.track - 1;
        // A track whose program is not built has nothing to change.
        if (slot >= trackCount || (programs[slot].GetFlagWord() & Program::runningBit) == 0)
            return;
        record = programs[slot].GetInstanceRecord (target.instance);
    }
    else
    {
        record = globalInstances.GetRecord (target.instance);
    }
    if (record == nullptr)
        return;

    const int kind = ModuleInstanceTable::GetKind (target.instance);
    ParameterReport report;
    // The handler writes through the record's state words and fills the report, which is read
    // below for the display value.
    ModuleParameterHandlers::Set (kind, target.value, target.column, report, ModuleStateWords (*record),
                                  ModuleHandlerContext::FromGlobals (*engineData));

    if (target.track == 0 && target.instance == VXDGlobalInstances::kernelSettings)
    {
        // Read after the handler has run, so the sync and tempo seen here already include this
        // change. A tempo written while sync is 1 stays in the record without reaching the kernel;
        // when a write to column 8 then moves sync away from 1, that stored tempo is passed on.
        const ModuleStateWords settings (*record);
        constexpr int tempoColumn = 4;
        constexpr int syncColumn = 8;
        constexpr int followsExternalTempo = 1;
        const bool ownTempo = settings.GetInt (GlobalKernelSettingsWords::sync) != followsExternalTempo;
        if ((target.column == tempoColumn || target.column == syncColumn) && ownTempo)
            kernel.SetTempo (settings.GetFloat (GlobalKernelSettingsWords::tempo));
    }

    // A kind without a SET handler has nothing to show; the resolution's value stays.
    if (display && bindings.parameterMapper != nullptr && ModuleParameterHandlers::HasSetHandler (kind))
        bindings.parameterMapper->StoreDisplayValue (id, report.displayValue, report.unit);
}

void VXDParameterTargets::ApplyTypedTarget (const ParameterTarget& target) noexcept
{
    ModuleInstance* record = kernel.GetInstanceRecord (target.track, target.instance);
    if (record == nullptr)
        return;
    const int kind = ModuleInstanceTable::GetKind (target.instance);
    ModuleParamDescriptor descriptor;
    // The descriptor gives the field's place and size. A field larger than the target's value
    // storage is refused, since the copy below would read past the end of that storage.
    if (! engineData->catalogue->GetParamDescriptor (kind, target.column, descriptor)
        || descriptor.size > sizeof (target.typed.value))
        return;
    if (uint8_t* field = record->GetDspBytes (descriptor.offset, descriptor.size))
    {
        std::memcpy (field, target.typed.value, descriptor.size);
        // Counts writes rather than differences: copying the same bytes again also moves it on.
        ++engineData->sampleDataChangeCounter;
    }
}

void VXDParameterTargets::ApplyConnectionTarget (const ParameterTarget& target) noexcept
{
    // Connections are changed in track programs alone: track 0 gives slot -1 and is turned away
    // here.
    const int slot = target.track - 1;
    if (slot < 0 || slot >= trackCount || ! programs[slot].IsRunning())
        return;
    VXDProgram& program = programs[slot];
    const int index = program.GetManager().IndexOfEndpoints (target.instance, target.column, 0, target.destinationInstance,
                                                            target.destinationPort);
    // A negative index means the program has no such connection; the amount is dropped and no
    // connection is made.
    if (index >= 0)
        program.SetConnectionValue (0, index, target.value);
}

} // namespace NORVELL_VEXEL
