#pragma once

namespace NORVELL_VEXEL
{
class TrackProgramSource;
class VXDModuleRecordEditor;
struct VXDUIEventParts;

/** What a send of a track or of the whole project puts on queue B: a track's
    program records in the kernel's load order and its connection list, the
    project's global records, a track's lane values and every stored value.
    Message thread. */
class VXDProjectRecordSender
{
public:
    /** The lane argument of a lane command that names every lane. */
    static constexpr int allLanes = 39;

    VXDProjectRecordSender (VXDUIEventParts& instanceParts, VXDModuleRecordEditor& moduleRecords) noexcept
        : parts (instanceParts), records (moduleRecords)
    {
    }

    /** The records of track 1 to 16 (its program and connection list); a
        program the source gives for the track becomes the project's own first. */
    bool SendTrackRecords (int track);
    /** Every present record of track 1 to 16's program, in the kernel's load order. */
    void SendProgramRecords (int track);
    /** The project's global records (kernel settings and levels, mixers,
        track filters, global effects, repeater). */
    void SendGlobalRecords();
    /** The lane values and the pan of track 0 to 15, rewritten to the kernel. */
    void ResendTrackLanes (int track);
    /** Every stored preset value the kernel applies, as the store holds it
        when the kernel takes it. */
    void ResendStoredParameters();

    void SetTrackProgramSource (TrackProgramSource* source) noexcept { programSource = source; }

private:
    VXDUIEventParts& parts;
    VXDModuleRecordEditor& records;
    TrackProgramSource* programSource = nullptr;
};

} // namespace NORVELL_VEXEL
