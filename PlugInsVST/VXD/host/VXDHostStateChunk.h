#pragma once

#include "VXD/storage/NorvellPreset.h"

#include <juce_core/juce_core.h>

#include <cstddef>

namespace NORVELL_VEXEL
{
class VXDPresetFilterManager;

/** The state the host saves and gives back: the current-project filter
    manager's host chunk body, deflated. A given block that inflates whole is
    a compressed state; anything else is read as an uncompressed body. */
class VXDHostStateChunk
{
public:
    /** An inflated state body: the project's preset file (header and compressed
        data part, or an older body's bare data part), its id and the browser's
        filter settings. */
    static constexpr size_t maxStateBytes
        = (size_t) NorvellPreset::maxHeaderBytes + NorvellPreset::maxDataPartBytes + ((size_t) 1 << 20);

    /** The state of the filter manager's current project into `destination`;
        without a current project the error stream says so and the body is empty. */
    static void Write (VXDPresetFilterManager* filterManager, juce::MemoryBlock& destination);
    /** True when the block was read; false, the instance keeping its state,
        with the reason on the error stream. */
    static bool Read (VXDPresetFilterManager& filterManager, const void* data, size_t size);

private:
    static bool ReadBody (VXDPresetFilterManager& filterManager, const void* data, size_t size, juce::String& error);
};

} // namespace NORVELL_VEXEL
