/*
 * Keeps a parameter's stored value and its display value in step, through the parameter handler
 * and the mapper. A value read from a record goes to the handler first and is then resolved and
 * shown, while a full refresh starts from the handler's values.
 */
#include "VXDDisplayValues.h"

#include "VXD/parameters/ParameterMapperInterface.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPresetChunkManager.h"

namespace NORVELL_VEXEL
{
void VXDDisplayValues::Store (int id, float value, float resolvedShown, int resolvedUnit)
{
    float moduleShown = value;
    int moduleUnit = 0;
    if (parameterMapper->ApplyModuleParameter (id, value, moduleShown, moduleUnit))
        parameterMapper->StoreDisplayValue (id, moduleShown, moduleUnit);
    else
        parameterMapper->StoreDisplayValue (id, resolvedShown, resolvedUnit);
}

void VXDDisplayValues::StoreRecordValue (int id, float value)
{
    // The value comes from the record, so writing it back would change the record.
    parameterHandler.SetValue (id, value);
    // Without a mapper the value is still stored; only its display value is left out.
    if (parameterMapper == nullptr)
        return;
    ParameterTargetList targets;
    int displayIndex = 0;
    float shown = value;
    int unit = 0;
    parameterMapper->ResolveParameter (id, value, targets, displayIndex, shown, unit);
    Store (id, value, shown, unit);
}

void VXDDisplayValues::RefreshAll()
{
    if (parameterMapper == nullptr)
        return;
    for (int id = 0; id <= VXDPresetChunkManager::presetParameterCount - 1; ++id)
    {
        const float value = parameterHandler.GetValue (id);
        // The raw value and unit 0 are the starting point, and they are what is shown if the
        // mapper leaves them unchanged.
        float shown = value;
        int unit = 0;
        parameterMapper->ApplyModuleParameter (id, value, shown, unit);
        parameterMapper->StoreDisplayValue (id, shown, unit);
    }
}

} // namespace NORVELL_VEXEL
