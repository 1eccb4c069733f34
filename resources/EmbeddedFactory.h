#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace NORVELL_VEXEL
{
/** The factory library as the build generated it (tools/vexel-factory):
    its projects with their samples, carried in the plug-in so that a fresh
    library folder gets them. */
class EmbeddedFactory
{
public:
    struct File
    {
        /** Relative to the library folder, with '/' separators ("Factory/<name>/<name>.dat"). */
        const char* path;
        const uint8_t* data;
        size_t size;
    };

    static std::span<const File> GetFiles() noexcept;

    EmbeddedFactory() = delete;
};

} // namespace NORVELL_VEXEL
