#pragma once

#include "SampleLayerRecord.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The in-memory samples of one kernel as the sample-instrument bank sees
    them: 3456 slots, one per cell (instrument x 216 + layer x 36 + column x 6
    + row), filled by a loader on a thread of its own. The modules sit below
    the loader and reach it only through this.

    The audio thread reads slots only between BeginSlotRead and EndSlotRead,
    and not for an instrument while GetBusyTag names it: the loader then
    never frees or rewrites a slot under a reader. */
class SampleSlotStore
{
public:
    static constexpr uint8_t idleTag = 255;
    /** PostRequest's ticket for a request that only empties the cell. */
    static constexpr int noFile = -1;

    struct SlotData
    {
        const float* channels[2] {};
        int channelCount = 0;
        int frames = 0;
        float rate = 0.0f;
    };

    virtual ~SampleSlotStore() = default;

    /** The slot's samples; false for an empty slot or an index outside the table. */
    virtual bool GetSlotData (int index, SlotData& data) const noexcept = 0;

    /** The instrument being loaded, or idleTag. */
    virtual uint8_t GetBusyTag() const noexcept = 0;
    virtual void BeginSlotRead() noexcept = 0;
    virtual void EndSlotRead() noexcept = 0;

    /** Audio thread: queues the load that the GUI side staged under `ticket`
        (its file, requester and layer record) into the cell, or for noFile a
        request that empties it. 0 when queued, -1 when refused (a ticket that
        names nothing staged, a full queue, a cell outside the table); on
        success `hasFile` and `record` tell what was staged. Neither locks nor
        allocates. */
    virtual int PostRequest (int ticket, int instrument, int layer, int column, int row, bool& hasFile,
                             SampleLayerRecord& record) noexcept = 0;

    /** Drops the queued loads after the current one (each still reported). */
    virtual void StopLoading() noexcept = 0;
};

} // namespace NORVELL_VEXEL
