#pragma once

#include "RexLibrary.h"

namespace platform
{
/** The library as it stands when nobody installed it: every load reports it
    as not found, and nothing else is ever called. */
class MissingRexLibrary : public RexLibrary
{
public:
    int Load() override { return notFound; }
    void Unload() override {}
    int Create (Handle* handle, const void*, int32_t) override;
    void Delete (Handle* handle) override;
    int GetInfo (Handle, int32_t, RexInfo*) override { return unableToLoad; }
    int GetCreatorInfo (Handle, int32_t, void*) override { return unableToLoad; }
    int GetSliceInfo (Handle, int32_t, int32_t, RexSliceInfo*) override { return unableToLoad; }
    int SetOutputSampleRate (Handle, int32_t) override { return unableToLoad; }
    int RenderSlice (Handle, int32_t, int32_t, float*[2]) override { return unableToLoad; }
};

} // namespace platform
