#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace NORVELL_VEXEL
{
/** The metronome's click files as the build synthesized them (tools/vexel-clicks),
    carried in the plug-in so that a fresh data folder gets them. */
class EmbeddedClicks
{
public:
    struct File
    {
        const char* name;
        const uint8_t* data;
        size_t size;
    };

    /** The file of that name ("ClickHigh.aif", "ClickLow.aif"); null for any other. */
    static const File* Find (std::string_view name) noexcept;

    EmbeddedClicks() = delete;
};

} // namespace NORVELL_VEXEL
