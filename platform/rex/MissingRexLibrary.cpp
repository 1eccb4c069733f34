/*
 * Answers for the absent decoder, clearing handles so that a caller's test for 0 sees none.
 */
#include "MissingRexLibrary.h"

namespace platform
{
int MissingRexLibrary::Create (Handle* handle, const void*, int32_t)
{
    if (handle != nullptr)
        *handle = 0;
    return unableToLoad;
}

void MissingRexLibrary::Delete (Handle* handle)
{
    if (handle != nullptr)
        *handle = 0;
}

} // namespace platform
