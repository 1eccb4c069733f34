/*
 * Collects what a plug-in tells the host about itself and owns the effect types it offers. The
 * types are made in Initialize and not in the constructor, because CreateEffectTypes is virtual
 * and the derived class must be complete before its override can run.
 */
#include "CEffectGroupMIDI.h"

namespace platform
{
CEffectGroupMIDI::CEffectGroupMIDI (bool midi) : hasMIDI (midi) {}
CEffectGroupMIDI::~CEffectGroupMIDI() = default;

void CEffectGroupMIDI::DefineManufacturerNamesAndID (const char* names, OSType id)
{
    manufacturerNames = names != nullptr ? names : "";
    manufacturerId = id;
}

void CEffectGroupMIDI::DefinePlugInNamesAndVersion (const char* names, uint32_t newVersion)
{
    plugInNames = names != nullptr ? names : "";
    version = newVersion;
}

void CEffectGroupMIDI::AddGestalt (int32_t gestalt) { gestalts.push_back (gestalt); }

void CEffectGroupMIDI::AddEffectType (CEffectTypeRTAS* type)
{
    if (type != nullptr)
        types.emplace_back (type);
}

void CEffectGroupMIDI::Initialize()
{
    if (! initialized)
    {
        // Set before the call, so an Initialize from within CreateEffectTypes does not register
        // the types twice.
        initialized = true;
        CreateEffectTypes();
    }
}

CEffectTypeRTAS* CEffectGroupMIDI::GetEffectType (int index) const noexcept
{
    return index >= 0 && index < (int) types.size() ? types[size_t (index)].get() : nullptr;
}

} // namespace platform
