#pragma once

#include "CEffectTypeRTAS.h"
#include "PlugInTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace platform
{
/** The group that describes a plug-in to the host: maker, names, version and
    the effect types it offers. One per loaded library. */
class CEffectGroupMIDI
{
public:
    explicit CEffectGroupMIDI (bool hasMIDI);
    virtual ~CEffectGroupMIDI();

    CEffectGroupMIDI (const CEffectGroupMIDI&) = delete;
    CEffectGroupMIDI& operator= (const CEffectGroupMIDI&) = delete;

    void DefineManufacturerNamesAndID (const char* names, OSType id);
    void DefinePlugInNamesAndVersion (const char* names, uint32_t version);
    void AddGestalt (int32_t gestalt);
    /** Takes ownership. */
    void AddEffectType (CEffectTypeRTAS* type);

    /** Called once by the library after construction. */
    void Initialize();

    bool HasMIDI() const noexcept { return hasMIDI; }
    const std::string& GetManufacturerNames() const noexcept { return manufacturerNames; }
    OSType GetManufacturerId() const noexcept { return manufacturerId; }
    const std::string& GetPlugInNames() const noexcept { return plugInNames; }
    uint32_t GetVersion() const noexcept { return version; }
    const std::vector<int32_t>& GetGestalts() const noexcept { return gestalts; }
    int GetNumEffectTypes() const noexcept { return (int) types.size(); }
    /** Null for an index out of range. */
    CEffectTypeRTAS* GetEffectType (int index) const noexcept;

protected:
    /** The plug-in registers its effect types here. */
    virtual void CreateEffectTypes() {}

private:
    bool hasMIDI;
    bool initialized = false;
    std::string manufacturerNames;
    OSType manufacturerId = 0;
    std::string plugInNames;
    uint32_t version = 0;
    std::vector<int32_t> gestalts;
    std::vector<std::unique_ptr<CEffectTypeRTAS>> types;
};

} // namespace platform
