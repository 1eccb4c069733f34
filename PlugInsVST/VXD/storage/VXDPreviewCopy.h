#pragma once

#include <memory>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class NorvellPresetChunkInterface;

/** The current project as it is now, saved in the process's temporary
    folder, from which an instrument browsed over is restored. Not a library
    record: the library hears nothing of it. */
class VXDPreviewCopy
{
public:
    ~VXDPreviewCopy() { Delete(); }

    /** Makes it from `current` when there is none; false when it cannot be written. */
    bool Create (NorvellPreset* current, NorvellPresetChunkInterface* chunk);
    /** Deletes its file (and its folder, once empty) and the copy. */
    void Delete();
    NorvellPreset* Get() const noexcept { return copy.get(); }

private:
    std::shared_ptr<NorvellPreset> copy;
};

} // namespace NORVELL_VEXEL
