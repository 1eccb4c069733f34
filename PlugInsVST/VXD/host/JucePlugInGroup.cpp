/*
 * Passes names, version and gestalt to the library in the constructor and builds the single effect
 * type in CreateEffectTypes. The process creator given to the constructor is kept until then, when
 * it is attached to the type before the group receives it.
 */
#include "JucePlugInGroup.h"

namespace NORVELL_VEXEL
{
JucePlugInGroup::JucePlugInGroup (bool hasMIDI, platform::CEffectTypeRTAS::ProcessCreator processCreator)
    : platform::CEffectGroupMIDI (hasMIDI), creator (processCreator)
{
    DefineManufacturerNamesAndID (manufacturerNames, manufacturerId);
    DefinePlugInNamesAndVersion (plugInNames, version);
    AddGestalt (groupGestalt);
}

void JucePlugInGroup::CreateEffectTypes()
{
    auto* type = new platform::CEffectTypeRTAS (typeId, productId, category, categoryVariant);
    type->DefineTypeNames (plugInNames);
    type->DefineSampleRateSupport (sampleRateSupport);
    type->DefineStemFormats (inputStemFormat, outputStemFormat, sideChainStemFormat);
    for (auto gestalt : typeGestalts)
        type->AddGestalt (gestalt);
    type->AttachEffectProcessCreator (creator);
    AddEffectType (type);
}

} // namespace NORVELL_VEXEL
