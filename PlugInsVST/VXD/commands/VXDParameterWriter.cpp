/*
 * Carries a parameter write into the stored value, the track program data it drives, the displayed
 * value and, on request, the kernel. Set and ApplyStoredWrite both end in ApplyTargets, which asks
 * the parameter mapper for the targets of a value and writes them one by one. An effect kind is
 * held back until the other targets are done, because the record editor then rebuilds the slot's
 * record. That step can send the record to the kernel even when the write itself was not meant for
 * it.
 */
#include "VXDParameterWriter.h"
#include "VXDDisplayValues.h"
#include "VXDModuleRecordEditor.h"
#include "VXDUIEventHost.h"
#include "VXDUIEventParts.h"
#include "VXDWheelHandler.h"

#include "VXD/kernel/AudioKernelProxy.h"
#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/parameters/ParameterMapperInterface.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDTrackProgramAccess.h"

namespace NORVELL_VEXEL
{
namespace K = ModuleKinds;

bool VXDParameterWriter::Set (int id, float value, bool toKernel, bool store, bool f0, bool f1, bool f2, bool f3, bool f4)
{
    // A write that is sent without the store flag skips this whole block, so stored value, records
    // and display stay as they were.
    if (store || ! toKernel)
    {
        // The pending writes are dealt with before SetValue, so whatever they apply lands ahead of
        // the new value and cannot replace it.
        parts.processor.ApplyPendingParameterWrites();
        parts.processor.SupersedePendingWrite (id);
        parts.parameterHandler.SetValue (id, value);
        ApplyTargets (id, value);
        // The browser follows the controller's wheel whoever wrote it.
        if (wheelHandler != nullptr)
            wheelHandler->HandleControllerParameter (id, value);
    }
    if (! toKernel)
        return true;
    return parts.kernelProxy.SendParameter (id, value, f0, f1, f2, f3, f4);
}

// Unlike Set, this neither moves the wheel handler nor calls SendParameter.
void VXDParameterWriter::ApplyStoredWrite (int id, float value, bool storeValue)
{
    if (storeValue)
        parts.parameterHandler.SetValue (id, value);
    ApplyTargets (id, value);
}

void VXDParameterWriter::ApplyTargets (int id, float value)
{
    // Without a mapper the displayed value is not updated either.
    if (parts.parameterMapper == nullptr)
        return;
    ParameterTargetList targets;
    int displayIndex = 0;
    float shownValue = value;
    int unit = 0;
    parts.parameterMapper->ResolveParameter (id, value, targets, displayIndex, shownValue, unit);

    // The stored records follow what the kernel will apply, target by target.
    ParameterTarget kindChange;
    kindChange.Clear();
    for (const ParameterTarget& target : targets)
    {
        // The first invalid target ends the list; this break leaves the loop, while those inside
        // the switch leave just the switch.
        if (! target.IsValid())
            break;
        switch (target.kind)
        {
            case ParameterTarget::moduleParameter:
            {
                if (IsEffectKindColumn (target.instance, target.column))
                {
                    // Writing the raw value here would damage the packed header word, so the
                    // target is kept for after the loop. If several targets change a kind, the
                    // last one wins.
                    kindChange = target;
                    break;
                }
                int length = 0;
                int16_t* record = parts.programs->GetRecord (target.track, target.instance, length);
                if (record != nullptr && target.column < length && ! IsHeaderColumn (target.instance, target.column))
                    record[target.column] = target.value;
                break;
            }
            case ParameterTarget::typedField:
                parts.programs->SetTypedField (target.track, target.instance, target.column, target.typed);
                break;
            default:
            {
                // Only the amount of an existing connection changes; when no entry matches the
                // endpoints, nothing is added.
                ConnectionManager* table = parts.programs->GetConnections (target.track);
                const int index = table != nullptr ? table->IndexOfEndpoints (target.instance, target.column, 0, target.destinationInstance,
                                                                              target.destinationPort)
                                                   : -1;
                if (index >= 0)
                    table->SetAmountAt (index, target.value);
                break;
            }
        }
    }

    // The target value counts from K::bypass, so 0 selects K::bypass itself. A slot already
    // holding that kind is left alone, which spares its settings from a reset to defaults.
    if (kindChange.IsValid())
        records.ChangeEffectKind (kindChange.track, kindChange.instance, kindChange.value + K::bypass);
    shown.Store (id, value, shownValue, unit);
}

bool VXDParameterWriter::IsEffectKindColumn (int instance, int column) noexcept
{
    return ModuleInstanceTable::GetKind (instance) == K::effect && column == EffectSlotRecord::nestedFirstWord + 1;
}

bool VXDParameterWriter::IsHeaderColumn (int instance, int column) noexcept
{
    // Header words name the module; an effect slot's nested header also packs
    // the slot's kind, which a raw parameter value would wipe out.
    if (column < ModuleRecordHeader::shortHeaderWords)
        return true;
    return ModuleInstanceTable::GetKind (instance) == K::effect && column >= EffectSlotRecord::nestedFirstWord
           && column < EffectSlotRecord::nestedFirstWord + ModuleRecordHeader::shortHeaderWords;
}

} // namespace NORVELL_VEXEL
