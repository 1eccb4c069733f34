#pragma once

#include "PlugInTypes.h"

#include <array>
#include <string>
#include <vector>

namespace platform
{
class CEffectProcess;

/** One kind of effect a group offers: its ids, names, channel formats and
    the function that makes a process (one plug-in slot) of it. */
class CEffectTypeRTAS
{
public:
    using ProcessCreator = CEffectProcess* (*)();

    CEffectTypeRTAS (OSType typeId, OSType productId, uint32_t category, int32_t categoryVariant);

    void DefineTypeNames (const char* names);
    void DefineSampleRateSupport (int32_t support);
    /** Formats of the main input, the main output and a side chain (see CAOSInfo). */
    void DefineStemFormats (int32_t input, int32_t output, int32_t sideChain);
    void AddGestalt (int32_t gestalt);
    void AttachEffectProcessCreator (ProcessCreator creator);

    /** Null when no creator is attached or the creator refuses. */
    CEffectProcess* CreateProcess() const;

    OSType GetTypeId() const noexcept { return typeId; }
    OSType GetProductId() const noexcept { return productId; }
    uint32_t GetCategory() const noexcept { return category; }
    int32_t GetCategoryVariant() const noexcept { return categoryVariant; }
    const std::string& GetTypeNames() const noexcept { return names; }
    int32_t GetSampleRateSupport() const noexcept { return sampleRateSupport; }
    const std::array<int32_t, 3>& GetStemFormats() const noexcept { return stemFormats; }
    const std::vector<int32_t>& GetGestalts() const noexcept { return gestalts; }
    ProcessCreator GetCreator() const noexcept { return creator; }

private:
    OSType typeId;
    OSType productId;
    uint32_t category;
    int32_t categoryVariant;
    std::string names;
    int32_t sampleRateSupport = 0;
    std::array<int32_t, 3> stemFormats { 0, 0, 0 };
    std::vector<int32_t> gestalts;
    ProcessCreator creator = nullptr;
};

} // namespace platform
