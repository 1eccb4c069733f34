/*
 * Builds window-size tokens and, on dispatch, checks them and credits the process they name. A
 * token carries an id instead of a pointer, so one that outlives its process fails the lookup.
 */
#include "FicSDSDispatchToken.h"

#include "CEffectProcess.h"
#include "PlugInLibrary.h"
#include "PlugInTypes.h"

#include <cstring>

namespace platform
{
namespace
{
constexpr OSType windowSizeKind = MakeOSType ("wsiz");

// Shifting fixes the byte order whatever the machine's own: 38 is written as 38, 0, 0, 0.
void Put32 (uint8_t* at, uint32_t value) noexcept
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t (value >> (8 * i));
}

uint32_t Get32 (const uint8_t* at) noexcept
{
    return uint32_t (at[0]) | uint32_t (at[1]) << 8 | uint32_t (at[2]) << 16 | uint32_t (at[3]) << 24;
}
} // namespace

ProcessWindowSizeToken MakeProcessWindowSizeToken (uint32_t rootNameId) noexcept
{
    // Zeroing first matters: the four fields fill 16 bytes, and the other 22 must stay zero.
    ProcessWindowSizeToken token {};
    Put32 (token.data(), processWindowSizeTokenSize);
    Put32 (token.data() + 4, windowSizeKind);
    Put32 (token.data() + 8, rootNameId);
    Put32 (token.data() + 12, rootNameId);
    return token;
}

int32_t FicSDSDispatchToken (const void* token, int32_t size) noexcept
{
    // The length is checked before any read; a longer buffer passes, its excess ignored.
    if (token == nullptr || size < processWindowSizeTokenSize)
        return kPlugInBadArgument;

    const auto* bytes = static_cast<const uint8_t*> (token);
    if (Get32 (bytes) != (uint32_t) processWindowSizeTokenSize || Get32 (bytes + 4) != windowSizeKind)
        return kPlugInBadArgument;

    const auto id = Get32 (bytes + 8);
    // Both copies of the id must agree before the lookup.
    if (Get32 (bytes + 12) != id)
        return kPlugInBadArgument;

    auto* process = PlugInLibrary::Get().FindProcess (id);
    if (process == nullptr)
        return kPlugInError;

    process->NoteWindowSizeToken();
    return kPlugInOk;
}

} // namespace platform
