#pragma once

#include "platform/rtas/CEffectGroupMIDI.h"
#include "platform/rtas/CEffectTypeRTAS.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The plug-in's group: who makes it, what it is called, its version and its
    one effect type, whose processes are made by the creator given here. */
class JucePlugInGroup : public platform::CEffectGroupMIDI
{
public:
    static constexpr const char* productName = "Vexel";
    static constexpr const char* manufacturerNames = "Norvell\nnrvl\n";
    /** The product name, a line feed and its first four characters. */
    static constexpr const char* plugInNames = "Vexel\nVexe";
    static constexpr platform::OSType manufacturerId = platform::MakeOSType ("nrvl");
    static constexpr platform::OSType typeId = platform::MakeOSType ("jcaa");
    static constexpr platform::OSType productId = platform::MakeOSType ("NvVx");
    static constexpr uint32_t version = 0x10701;
    static constexpr int32_t groupGestalt = 14;
    static constexpr uint32_t category = 0x800;
    static constexpr int32_t categoryVariant = 1;
    static constexpr int32_t sampleRateSupport = 6;
    static constexpr int32_t inputStemFormat = 1;
    static constexpr int32_t outputStemFormat = 1;
    static constexpr int32_t sideChainStemFormat = 0;
    static constexpr int32_t typeGestalts[] = { 8, 48, 41 };

    JucePlugInGroup (bool hasMIDI, platform::CEffectTypeRTAS::ProcessCreator creator);

protected:
    void CreateEffectTypes() override;

private:
    platform::CEffectTypeRTAS::ProcessCreator creator;
};

} // namespace NORVELL_VEXEL
