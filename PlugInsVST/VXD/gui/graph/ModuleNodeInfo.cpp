/*
 * Builds the node description of a module instance, deriving its kind from the instance number and
 * both port counts from that kind.
 */
#include "ModuleNodeInfo.h"

#include "GraphPortModel.h"

#include "VXD/modules/ModuleInstanceTable.h"

namespace NORVELL_VEXEL
{
ModuleNodeInfo ModuleNodeInfo::ForInstance (int instance, const juce::String& name, int validWord)
{
    const int kind = ModuleInstanceTable::GetKind (instance);
    return { name, (int16_t) instance, (int16_t) validWord, GraphPortModel::GetInputCount (kind), GraphPortModel::GetOutputCount (kind) };
}

} // namespace NORVELL_VEXEL
