/*
 * Passes stream calls on to the process-wide server, looking it up afresh each time so that no
 * pointer to it is kept here. A sample goes through StreamOpenSampleFile for its format, then
 * StreamOpenSampleObject, then a stream request and repeated audio reads. Header parsing, export,
 * the id check and the aligned memory work without a server.
 */
#include "StreamFacade.h"

#include "SampleFileExporter.h"
#include "SampleFileHeaderParser.h"
#include "SampleObjectManager.h"
#include "StreamServer.h"

#include "platform/win/AlignedMemory.h"

namespace StreamingService
{
int StreamRegisterClient (Listener* listener)
{
    StreamServer* server = StreamServer::GetInstance();
    return server != nullptr ? server->RegisterClient (listener) : -1;
}

void StreamUnregisterClient (int client)
{
    if (StreamServer* server = StreamServer::GetInstance())
        server->UnregisterClient (client);
}

int StreamOpenSampleFile (std::FILE* file, SampleFileFormat& format, SampleFileError* error)
{
    const SampleFileError result = SampleFileHeaderParser::Parse (file, format);
    // Written on success too, as none, so the caller need not preset it.
    if (error != nullptr)
        *error = result;
    if (result != SampleFileError::none)
    {
        // Parsing also fails when no file was given, and fclose must not get a null pointer.
        if (file != nullptr)
            std::fclose (file);
        format = {};
        return -1;
    }
    // Parse leaves the position anywhere, so the caller gets a defined one here.
    std::rewind (file);
    return 0;
}

uint16_t StreamOpenSampleObject (int client, std::FILE* file, const SampleRange& range, const SampleFileFormat& format)
{
    StreamServer* server = StreamServer::GetInstance();
    return server != nullptr ? server->OpenSampleObject (client, file, range, format) : StreamServer::noSampleObject;
}

int StreamOpenAudioHelper (int client, int sampleObjectId, std::FILE* file, const SampleRange* range,
                           const SampleFileFormat& format)
{
    StreamServer* server = StreamServer::GetInstance();
    return server != nullptr ? server->OpenAudioHelper (client, sampleObjectId, file, range, format) : -1;
}

bool StreamUpdateSampleRange (int sampleObjectId, const SampleRange& range)
{
    StreamServer* server = StreamServer::GetInstance();
    return server != nullptr && server->UpdateSampleRange (sampleObjectId, range);
}

bool StreamReleaseSampleObject (int client, int sampleObjectId)
{
    StreamServer* server = StreamServer::GetInstance();
    return server != nullptr && server->ReleaseSampleObject (client, sampleObjectId);
}

int StreamExportAudioFile (std::FILE* source, const SampleFileFormat& sourceFormat, std::FILE* target,
                           SampleFileFormat& targetFormat, float newRate)
{
    return SampleFileExporter::Export (source, sourceFormat, target, targetFormat, newRate);
}

// Tests the range only: 575 passes and 576 does not, and an id that passes may still belong to a
// free object. The table size is a constant, so no server is needed.
bool StreamCheckSampleId (int sampleObjectId)
{
    if (sampleObjectId >= 0 && sampleObjectId < SampleObjectManager::kMaxSampleObjectNb)
        return true;
    std::printf ("SampleObjectManager::GetSampleObject (inSampleUID (%d) >= kMaxSampleObjectNb)\n", sampleObjectId);
    return false;
}

int StreamRequestStream (int client, int sampleObjectId) noexcept
{
    StreamServer* server = StreamServer::GetInstance();
    return server != nullptr ? server->RequestStream (client, sampleObjectId) : -1;
}

int StreamGetAudio (int client, int streamId, float* left, float* right, int frames, int restart,
                    int* outChannels, int* outPrefetch) noexcept
{
    if (StreamServer* server = StreamServer::GetInstance())
        return server->GetAudio (client, streamId, left, right, frames, restart, outChannels, outPrefetch);

    // Without a server the buffers are still filled, so the caller does not play what was left in
    // them; outChannels and outPrefetch stay untouched.
    for (int i = 0; i < frames; ++i)
    {
        if (left != nullptr) left[i] = 0.0f;
        if (right != nullptr) right[i] = 0.0f;
    }
    return -1;
}

// Without a server nothing can be queued, so there is nothing to wait for and the answer is true.
bool StreamAwaitClientCommands (int client, int timeoutMs) noexcept
{
    StreamServer* server = StreamServer::GetInstance();
    return server == nullptr || server->AwaitClientCommands (client, timeoutMs);
}

bool StreamReleaseStream (int client, int streamId) noexcept
{
    StreamServer* server = StreamServer::GetInstance();
    return server != nullptr && server->ReleaseStream (client, streamId);
}

void* EngineAlignedAlloc (size_t bytes)
{
    return platform::AlignedMemory::Allocate (bytes, 16);
}

void EngineAlignedFree (void* block)
{
    platform::AlignedMemory::Free (block);
}

} // namespace StreamingService
