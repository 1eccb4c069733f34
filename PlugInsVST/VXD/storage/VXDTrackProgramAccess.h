#pragma once

#include "VXD/parameters/ParameterTarget.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class ConnectionManager;

/** The stored programs of the current project as the editing commands edit
    them and send them to the kernel: track 1 to 16 is a track program
    (instances 0 to 1152), track 0 the project's global records (instances
    1153 to 1174). The owner of the project's programs implements it. Message
    thread, and loader threads while no send runs. */
class VXDTrackProgramAccess
{
public:
    virtual ~VXDTrackProgramAccess() = default;

    /** The stored record of an instance and its length in words; null
        (length 0) when the track keeps no record for it. A record whose
        valid word is negative is there but absent from the program. */
    virtual int16_t* GetRecord (int track, int instance, int& lengthWords) = 0;
    /** The connection table of track 1 to 16; null for others. */
    virtual ConnectionManager* GetConnections (int track) = 0;

    /** Makes an instance present from its defaults: 0, or -1 when the
        program is full or the instance has no record. */
    virtual int AddModule (int track, int instance) = 0;
    /** Makes an instance absent and drops its connections: 0, or -1. */
    virtual int RemoveModule (int track, int instance) = 0;
    /** A new connection's index, or -1 (80 connections, or an end that does not exist). */
    virtual int AddConnection (int track, int source, int output, int destination, int input, int amount) = 0;
    /** The former index of the connection, or -1 when there was none. */
    virtual int RemoveConnection (int track, int source, int output, int destination, int input) = 0;
    /** Writes a typed field of an instance's stored record; false when the
        record has no such field. */
    virtual bool SetTypedField (int track, int instance, int field, const ParameterTarget::TypedValueBlock& value) = 0;
    /** The values of the track's assignable parameters that drive the instance (or connection) follow it. */
    virtual void UpdateAssignmentsOfInstance (int track, int instance) = 0;
    virtual void UpdateAssignmentsOfConnection (int track, uint32_t connectionWord) = 0;
    /** The track's program becomes the built-in one of a generator (1 analog,
        2 physical model, 3 sample); false for other generators. */
    virtual bool ResetToGenerator (int track, int generator) = 0;

    /** The stream server drops the samples of the track's previous sample
        set, and opens those of its active one. */
    virtual void ReleaseTrackSamples (int track) = 0;
    virtual void LoadTrackSamples (int track) = 0;
};

} // namespace NORVELL_VEXEL
