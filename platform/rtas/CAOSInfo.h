#pragma once

#include <cstdint>
#include <string>

namespace platform
{
/** One auxiliary output stem: a named group of output channels that the host
    can route on its own. */
class CAOSInfo
{
public:
    /** Stem formats: 0 none, 1 stereo, 2 mono. */
    static int32_t ChannelsOfFormat (int32_t format) noexcept;

    /** `firstChannel` counts output channels from 1. */
    CAOSInfo (int32_t format, int32_t firstChannel, const char* name, int32_t flag);

    int32_t GetFormat() const noexcept { return format; }
    int32_t GetFirstChannel() const noexcept { return firstChannel; }
    int32_t GetChannelCount() const noexcept { return ChannelsOfFormat (format); }
    const std::string& GetName() const noexcept { return name; }
    int32_t GetFlag() const noexcept { return flag; }

private:
    int32_t format;
    int32_t firstChannel;
    std::string name;
    int32_t flag;
};

} // namespace platform
