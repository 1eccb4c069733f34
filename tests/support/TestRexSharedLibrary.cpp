// A stand-in for the REX decoder's shared library, for the binder's tests: any
// bytes decode to a 4-quarter loop of four 10-frame stereo slices whose
// samples are 0.1 x (slice + 1) on the left and the negative on the right.
// Built without the preview entry points it stands for a library too old.

#include "platform/rex/RexLibrary.h"

#include <cstring>

using platform::RexInfo;
using platform::RexSliceInfo;

namespace
{
int openCount = 0;
// These counters live inside the loaded library, so a test reads them through the two Test
// functions below.
int closeCount = 0;
int liveHandles = 0;
constexpr int sliceCount = 4;
constexpr int sliceFrames = 10;
} // namespace

extern "C" {

// Default visibility exports the entry points even in a build that hides symbols, and C linkage
// keeps their names plain for lookup by name.
__attribute__ ((visibility ("default"))) int Open() { ++openCount; return 1; }
__attribute__ ((visibility ("default"))) void Close() { ++closeCount; }
__attribute__ ((visibility ("default"))) int TestCloseCount() { return closeCount; }
__attribute__ ((visibility ("default"))) int TestLiveHandles() { return liveHandles; }

// Answers 1 for success and 100 for refusal, as most calls here do. Every handle has the value 42,
// so only liveHandles tells how many are open.
__attribute__ ((visibility ("default"))) int REXCreate (intptr_t* handle, const void* bytes, int32_t count)
{
    if (handle == nullptr || bytes == nullptr || count <= 0)
        return 100;
    *handle = 42;
    ++liveHandles;
    return 1;
}

// Zeroing the caller's handle makes a second delete through the same variable do nothing, so the
// count drops once.
__attribute__ ((visibility ("default"))) void REXDelete (intptr_t* handle)
{
    if (handle != nullptr && *handle != 0)
    {
        --liveHandles;
        *handle = 0;
    }
}

__attribute__ ((visibility ("default"))) int REXGetInfo (intptr_t handle, int32_t size, RexInfo* info)
{
    // The size must match exactly, which catches a caller whose structure is laid out to another
    // length.
    if (handle != 42 || size != (int32_t) sizeof (RexInfo) || info == nullptr)
        return 100;
    *info = RexInfo { 2, 44100, sliceCount, 120000, 120000, 4 * 15360, 4, 4, 16 };
    return 1;
}

__attribute__ ((visibility ("default"))) int REXGetInfoFromBuffer (int32_t, const void*, int32_t, RexInfo*) { return 100; }

__attribute__ ((visibility ("default"))) int REXGetCreatorInfo (intptr_t, int32_t, void*) { return 3; }

// Slices start 15360 apart, at 0, 15360, 30720 and 46080, which fills the length of 4 * 15360
// given by REXGetInfo.
__attribute__ ((visibility ("default"))) int REXGetSliceInfo (intptr_t handle, int32_t slice, int32_t size, RexSliceInfo* info)
{
    if (handle != 42 || slice < 0 || slice >= sliceCount || size != (int32_t) sizeof (RexSliceInfo) || info == nullptr)
        return 100;
    *info = RexSliceInfo { slice * 15360, sliceFrames };
    return 1;
}

// Checks the rate but stores nothing, so slices stay 10 frames long at any rate.
__attribute__ ((visibility ("default"))) int REXSetOutputSampleRate (intptr_t handle, int32_t rate)
{
    return handle == 42 && rate > 0 ? 1 : 100;
}

// Only a request for exactly 10 frames is served, and both output buffers must hold that many.
// Slice 2 gives 0.3 on the left and -0.3 on the right.
__attribute__ ((visibility ("default"))) int REXRenderSlice (intptr_t handle, int32_t slice, int32_t frames, float* outputs[2])
{
    if (handle != 42 || slice < 0 || slice >= sliceCount || frames != sliceFrames)
        return 100;
    for (int i = 0; i < frames; ++i)
    {
        outputs[0][i] = 0.1f * (float) (slice + 1);
        outputs[1][i] = -0.1f * (float) (slice + 1);
    }
    return 1;
}

#ifndef VEXEL_REX_WITHOUT_PREVIEW
// The preview calls report success whatever the handle, and rendering leaves the output buffers
// untouched.
__attribute__ ((visibility ("default"))) int REXStartPreview (intptr_t) { return 1; }
__attribute__ ((visibility ("default"))) int REXStopPreview (intptr_t) { return 1; }
__attribute__ ((visibility ("default"))) int REXRenderPreviewBatch (intptr_t, int32_t, float*[2]) { return 1; }
__attribute__ ((visibility ("default"))) int REXSetPreviewTempo (intptr_t, int32_t) { return 1; }
#endif
}
