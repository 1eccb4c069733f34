/*
 * Holds what a plug-in declares about one effect type and makes processes through the attached
 * creator function. A repeated Define call replaces the earlier value, whereas AddGestalt appends.
 */
#include "CEffectTypeRTAS.h"

namespace platform
{
CEffectTypeRTAS::CEffectTypeRTAS (OSType type, OSType product, uint32_t typeCategory, int32_t variant)
    : typeId (type), productId (product), category (typeCategory), categoryVariant (variant)
{
}

// The text is copied, so the caller's buffer may go afterwards; null gives an empty string.
void CEffectTypeRTAS::DefineTypeNames (const char* typeNames) { names = typeNames != nullptr ? typeNames : ""; }
void CEffectTypeRTAS::DefineSampleRateSupport (int32_t support) { sampleRateSupport = support; }
void CEffectTypeRTAS::DefineStemFormats (int32_t input, int32_t output, int32_t sideChain) { stemFormats = { input, output, sideChain }; }
void CEffectTypeRTAS::AddGestalt (int32_t gestalt) { gestalts.push_back (gestalt); }
void CEffectTypeRTAS::AttachEffectProcessCreator (ProcessCreator newCreator) { creator = newCreator; }

CEffectProcess* CEffectTypeRTAS::CreateProcess() const
{
    return creator != nullptr ? creator() : nullptr;
}

} // namespace platform
