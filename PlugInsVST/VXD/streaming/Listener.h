#pragma once

namespace StreamingService
{
/** What a stream client (one per plug-in instance) hears back from the stream
    server. The server's worker thread calls these; they must return quickly
    and must not wait for the thread that unregisters the client. */
class Listener
{
public:
    virtual ~Listener() = default;

    /** The sample object's first block is loaded: streams of it can start. */
    virtual void ObjectReady (int sampleObjectId) { (void) sampleObjectId; }

    /** The sample object now reads from the file bound by StreamOpenAudioHelper. */
    virtual void HelperReplaced (int sampleObjectId) { (void) sampleObjectId; }

    /** The sample object is free again. */
    virtual void ObjectReleased (int sampleObjectId) { (void) sampleObjectId; }
};

} // namespace StreamingService
