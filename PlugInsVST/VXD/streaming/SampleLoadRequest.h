#pragma once

#include <cstdint>

namespace juce
{
class FileInputStream;
}

namespace NORVELL_VEXEL
{
class SampleLoaderListener;

/** One queued load: the sample's open stream (owned by the request until the
    loader takes it over; none empties the cell), who to tell, and the cell. */
struct SampleLoadRequest
{
    juce::FileInputStream* stream = nullptr;
    SampleLoaderListener* listener = nullptr;
    uint8_t instrument = 0; // also the loader's busy tag while it loads
    uint8_t layer = 0;
    int32_t column = 0;
    int32_t row = 0;
};

} // namespace NORVELL_VEXEL
