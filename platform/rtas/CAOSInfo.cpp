/*
 * Describes an auxiliary output stem, whose channel count follows from its format: 1 gives two
 * channels, 2 gives one, others none.
 */
#include "CAOSInfo.h"

namespace platform
{
int32_t CAOSInfo::ChannelsOfFormat (int32_t format) noexcept
{
    switch (format)
    {
        case 1: return 2;
        case 2: return 1;
        default: return 0;
    }
}

// A null name becomes an empty string.
CAOSInfo::CAOSInfo (int32_t stemFormat, int32_t first, const char* stemName, int32_t stemFlag)
    : format (stemFormat), firstChannel (first), name (stemName != nullptr ? stemName : ""), flag (stemFlag)
{
}

} // namespace platform
