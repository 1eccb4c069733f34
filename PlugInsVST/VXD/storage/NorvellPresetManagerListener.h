#pragma once

namespace NORVELL_VEXEL
{
class NorvellPreset;

/** A receiver of the preset manager's events, on the message thread. */
class NorvellPresetManagerListener
{
public:
    // Event types.
    static constexpr int nameChanged = 1;
    static constexpr int modified = 2;
    static constexpr int libraryChanged = 5;
    static constexpr int deleted = 6;
    static constexpr int modifiedFlagChanged = 7;
    static constexpr int saved = 8;
    static constexpr int event9 = 9;

    virtual ~NorvellPresetManagerListener() = default;
    virtual void HandlePresetManagerEvent (int type, int a, int b, NorvellPreset* preset) = 0;
};

} // namespace NORVELL_VEXEL
