#pragma once

#include <cstdint>

namespace StreamingService
{
/** One command for the stream server's worker: five 32-bit words. Word 0 is the
    code; the meaning of the others depends on it (see the builders). Codes 0 to
    3 travel on a client's ring, 4 to 7 on the main ring. */
struct WorkerThreadCommand
{
    enum Code : int32_t
    {
        openStream = 0,    // client, stream id
        fillBlock = 1,     // client, stream id, block index, pair selector
        noOperation = 2,
        releaseStream = 3, // client, stream id
        openObject = 4,    // client, sample object id
        replaceHelper = 5, // client, sample object id, new helper id
        releaseObject = 6, // client, sample object id
        updateRange = 7    // sample object id, play mode, start frame, end frame
    };

    static constexpr int wordCount = 5;

    int32_t words[wordCount] {};

    int32_t GetCode() const noexcept { return words[0]; }

    /** Selector of a fill: the pair being read (0) or the one after it (1). */
    static constexpr int32_t currentPair = 0;
    static constexpr int32_t nextPair = 1;

    static WorkerThreadCommand Make (int32_t code, int32_t w1 = 0, int32_t w2 = 0, int32_t w3 = 0, int32_t w4 = 0) noexcept
    {
        WorkerThreadCommand c;
        c.words[0] = code;
        c.words[1] = w1;
        c.words[2] = w2;
        c.words[3] = w3;
        c.words[4] = w4;
        return c;
    }

    static WorkerThreadCommand OpenStream (int32_t client, int32_t streamId) noexcept { return Make (openStream, client, streamId); }
    static WorkerThreadCommand FillBlock (int32_t client, int32_t streamId, int32_t block, int32_t selector) noexcept
    {
        return Make (fillBlock, client, streamId, block, selector);
    }
    static WorkerThreadCommand ReleaseStream (int32_t client, int32_t streamId) noexcept { return Make (releaseStream, client, streamId); }
    static WorkerThreadCommand OpenObject (int32_t client, int32_t objectId) noexcept { return Make (openObject, client, objectId & 0xffff); }
    static WorkerThreadCommand ReplaceHelper (int32_t client, int32_t objectId, int32_t helperId) noexcept
    {
        return Make (replaceHelper, client, objectId & 0xffff, helperId);
    }
    static WorkerThreadCommand ReleaseObject (int32_t client, int32_t objectId) noexcept { return Make (releaseObject, client, objectId & 0xffff); }
    static WorkerThreadCommand UpdateRange (int32_t objectId, int32_t mode, int32_t startFrame, int32_t endFrame) noexcept
    {
        return Make (updateRange, objectId, mode, startFrame, endFrame);
    }
};

static_assert (sizeof (WorkerThreadCommand) == 20, "the worker's record is five 32-bit words");

} // namespace StreamingService
