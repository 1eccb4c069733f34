#pragma once

#include "Listener.h"
#include "SampleFileError.h"
#include "SampleFileFormat.h"
#include "SampleRange.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

/** The plain functions through which voices, editors and loaders reach the
    process-wide stream server (StreamServer::GetInstance). Every one of them
    fails cleanly (-1, 65535 or false) while no server exists. See StreamServer
    for which thread may call what. */
namespace StreamingService
{
// GUI side ------------------------------------------------------------------

/** Client index 0 to 3, or -1. */
int StreamRegisterClient (Listener* listener);
/** Frees a client index; the listener is not called after this returns. */
void StreamUnregisterClient (int client);

/** Reads the header of an open file: 0, or -1 when the file is not open or not
    a supported AIFF, AIFC or WAV file. On failure the file is closed (the
    caller must not close it again) and the format cleared; on success the file
    is rewound. `error`, when given, says why it failed. */
int StreamOpenSampleFile (std::FILE* file, SampleFileFormat& format, SampleFileError* error = nullptr);

/** A sample object id, or 65535. The server owns the file on success. */
uint16_t StreamOpenSampleObject (int client, std::FILE* file, const SampleRange& range, const SampleFileFormat& format);

/** Helper id or -1. The range, when given, is applied with the new file's length. */
int StreamOpenAudioHelper (int client, int sampleObjectId, std::FILE* file, const SampleRange* range,
                           const SampleFileFormat& format);

bool StreamUpdateSampleRange (int sampleObjectId, const SampleRange& range);
bool StreamReleaseSampleObject (int client, int sampleObjectId);

/** Writes `source` at `newRate` into `target` (see SampleFileExporter). Needs no server. */
int StreamExportAudioFile (std::FILE* source, const SampleFileFormat& sourceFormat, std::FILE* target,
                           SampleFileFormat& targetFormat, float newRate);

/** True for an id below 576; prints the object table's diagnostic otherwise. */
bool StreamCheckSampleId (int sampleObjectId);

// Audio thread of `client` ----------------------------------------------------

int StreamRequestStream (int client, int sampleObjectId) noexcept;
int StreamGetAudio (int client, int streamId, float* left, float* right, int frames, int restart,
                    int* outChannels, int* outPrefetch) noexcept;
bool StreamReleaseStream (int client, int streamId) noexcept;
/** Off real time only: waits (at most `timeoutMs`) until the worker has
    carried out what the client and the main ring have queued, so the blocks
    a render will need, and the first blocks of the objects just opened, are
    read before it needs them. True at once when nothing is queued. */
bool StreamAwaitClientCommands (int client, int timeoutMs) noexcept;

// Memory ------------------------------------------------------------------------

/** Memory aligned to 16 bytes for the kernel object and the module pools;
    released with EngineAlignedFree. */
void* EngineAlignedAlloc (size_t bytes);
void EngineAlignedFree (void* block);

} // namespace StreamingService
