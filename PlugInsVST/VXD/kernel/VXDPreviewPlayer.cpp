/*
 * Holds at most one preview source between Take, which accepts or drops it, and Mix, which adds
 * its next block to the main pair while it lasts.
 */
#include "VXDPreviewPlayer.h"

#include "PreviewSource.h"
#include "PreviewSourceRegistry.h"

namespace NORVELL_VEXEL
{
void VXDPreviewPlayer::Take (uint32_t handle) noexcept
{
    PreviewSource* handed = PreviewSourceRegistry::Resolve (handle);
    if (handed == nullptr)
        return;
    if (! handed->IsPlaying())
    {
        handed->SetInUse (false);
        if (handed == source)
            source = nullptr;
        return;
    }
    // Handing over the held source again just rewinds it.
    if (source != nullptr && source != handed)
        source->SetInUse (false);
    source = handed;
    source->SetInUse (true);
    source->SetNextReadPosition (0);
}

void VXDPreviewPlayer::Mix (float* left, float* right) noexcept
{
    if (source == nullptr || ! source->IsPlaying() || source->GetNextReadPosition() >= source->GetTotalLength())
        return;
    source->ReadNextBlock (buffer, blockFrames);
    for (int i = 0; i < blockFrames; ++i)
    {
        // The preview is mono: the same frame is added to both sides.
        left[i] += buffer[i];
        right[i] += buffer[i];
    }
}

} // namespace NORVELL_VEXEL
