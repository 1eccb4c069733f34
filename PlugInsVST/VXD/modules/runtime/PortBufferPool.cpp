/*
 * Lends out port buffers from two fixed arrays, one for audio and one for control, each threaded
 * into its own free list by index. Reset links the lists, Allocate pops the head and reinitialises
 * it, and Release pushes a buffer back. A flag in each buffer's header records whether it is on a
 * list, and both Allocate and Release check it before they change a link.
 */
#include "PortBufferPool.h"

#include "EngineFatalError.h"

#include <algorithm>
#include <functional>

namespace NORVELL_VEXEL
{
namespace
{
// Links buffer i to i + 1 and ends the last with -1. The values are left alone, since Allocate
// zeroes them when the buffer is taken.
void Chain (PortBuffer* buffers, int count, uint16_t layout) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        PortBuffer& buffer = buffers[i];
        buffer.ownIndex = (int16_t) i;
        buffer.nextFree = (int16_t) (i + 1 < count ? i + 1 : -1);
        buffer.referenceCount = 0;
        buffer.layoutAndFlags = (uint16_t) (layout | PortBuffer::poolFlag | PortBuffer::freeListFlag);
        buffer.baseValue = PortBuffer::initialBase;
    }
}
} // namespace

PortBufferPool::PortBufferPool() noexcept
{
    Reset();
}

void PortBufferPool::Reset() noexcept
{
    Chain (audio, audioBufferCount, PortBuffer::layoutBlock);
    Chain (control, controlBufferCount, PortBuffer::layoutFourValues);
    audioHead = 0;
    controlHead = 0;
    audioFree = audioBufferCount;
    controlFree = controlBufferCount;
}

PortBuffer* PortBufferPool::Allocate (bool wantAudio) noexcept
{
    int16_t& head = wantAudio ? audioHead : controlHead;
    int& freeCount = wantAudio ? audioFree : controlFree;
    PortBuffer* buffers = wantAudio ? audio : control;
    const int count = wantAudio ? audioBufferCount : controlBufferCount;

    // An empty list is an ordinary result and raises nothing; a head that is out of range or not
    // marked free is reported as corruption, and the list stays as it is.
    if (head == -1)
        return nullptr;
    if (head < 0 || head >= count || freeCount <= 0 || ! buffers[head].IsOnFreeList())
    {
        if (fatalErrors != nullptr)
            fatalErrors->Raise (EngineFatalCode::portFreeListCorrupt);
        return nullptr;
    }

    PortBuffer& buffer = buffers[head];
    head = buffer.nextFree;
    --freeCount;

    buffer.nextFree = -1;
    buffer.referenceCount = 0;
    buffer.baseValue = PortBuffer::initialBase;
    buffer.layoutAndFlags = (uint16_t) ((wantAudio ? PortBuffer::layoutBlock : PortBuffer::layoutFourValues)
                                        | PortBuffer::poolFlag);
    std::fill (std::begin (buffer.values), std::end (buffer.values), 0.0f);
    return &buffer;
}

namespace
{
bool Within (const PortBuffer* buffer, const PortBuffer* first, int count) noexcept
{
    std::less<const PortBuffer*> before;
    // The range is half-open: first + count is already outside.
    return ! before (buffer, first) && before (buffer, first + count);
}
} // namespace

bool PortBufferPool::Owns (const PortBuffer* buffer) const noexcept
{
    return buffer != nullptr
        && (Within (buffer, audio, audioBufferCount) || Within (buffer, control, controlBufferCount));
}

void PortBufferPool::Release (PortBuffer* buffer) noexcept
{
    // The silent buffers lack poolFlag and stop here; a second release stops on freeListFlag.
    if (buffer == nullptr || ! buffer->IsFromPool() || buffer->IsOnFreeList())
        return;

    // The list a buffer goes back to follows from where it lives, not from
    // header fields that a module could have overwritten.
    const bool isAudio = Within (buffer, audio, audioBufferCount);
    if (! isAudio && ! Within (buffer, control, controlBufferCount))
        return;

    int16_t& head = isAudio ? audioHead : controlHead;
    int& freeCount = isAudio ? audioFree : controlFree;
    const int16_t index = (int16_t) (buffer - (isAudio ? audio : control));

    buffer->ownIndex = index;
    // The old head goes into nextFree before head is overwritten: releasing audio buffer 7 while
    // the head is 3 links 7 to 3, and the next audio Allocate returns 7.
    buffer->nextFree = head;
    buffer->layoutAndFlags = (uint16_t) ((isAudio ? PortBuffer::layoutBlock : PortBuffer::layoutFourValues)
                                         | PortBuffer::poolFlag | PortBuffer::freeListFlag);
    head = index;
    ++freeCount;
}

} // namespace NORVELL_VEXEL
