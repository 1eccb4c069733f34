#pragma once

#include "RexLibrary.h"

#include <string>

namespace platform
{
/** The library bound from a shared object with dlopen: its entry points are
    looked up by name ("Open", "Close", "REXCreate", ...). A missing file is
    "not found", one that does not load "unable to load", one that lacks an
    entry point "too old"; "Open" gives the rest. */
class RexLibraryBinder : public RexLibrary
{
public:
    /** The C entry points the shared object exports. */
    struct Entries
    {
        int (*open)();
        void (*close)();
        int (*create) (intptr_t* handle, const void* bytes, int32_t byteCount);
        void (*destroy) (intptr_t* handle);
        int (*getInfo) (intptr_t handle, int32_t size, RexInfo* info);
        int (*getInfoFromBuffer) (int32_t byteCount, const void* bytes, int32_t size, RexInfo* info);
        int (*getCreatorInfo) (intptr_t handle, int32_t size, void* area);
        int (*getSliceInfo) (intptr_t handle, int32_t slice, int32_t size, RexSliceInfo* info);
        int (*setOutputSampleRate) (intptr_t handle, int32_t rate);
        int (*renderSlice) (intptr_t handle, int32_t slice, int32_t frames, float* outputs[2]);
        int (*startPreview) (intptr_t handle);
        int (*stopPreview) (intptr_t handle);
        int (*renderPreviewBatch) (intptr_t handle, int32_t frames, float* outputs[2]);
        int (*setPreviewTempo) (intptr_t handle, int32_t tempo);
    };

    explicit RexLibraryBinder (std::string sharedObjectPath);
    ~RexLibraryBinder() override;

    int Load() override;
    void Unload() override;
    int Create (Handle* handle, const void* bytes, int32_t byteCount) override;
    void Delete (Handle* handle) override;
    int GetInfo (Handle handle, int32_t infoSize, RexInfo* info) override;
    int GetCreatorInfo (Handle handle, int32_t areaSize, void* area) override;
    int GetSliceInfo (Handle handle, int32_t slice, int32_t infoSize, RexSliceInfo* info) override;
    int SetOutputSampleRate (Handle handle, int32_t rate) override;
    int RenderSlice (Handle handle, int32_t slice, int32_t frames, float* outputs[2]) override;

    bool IsLoaded() const noexcept { return module != nullptr; }

private:
    std::string path;
    void* module = nullptr;
    Entries entries {};
};

} // namespace platform
