#pragma once

namespace NORVELL_VEXEL
{
class NorvellPreset;

/** A receiver of a filter manager's events, on the message thread. */
class NorvellPresetFilterManagerListener
{
public:
    // Event types.
    static constexpr int criteriaChanged = 0;
    static constexpr int sortKeySet = 3;
    static constexpr int dataLoaded = 4;
    static constexpr int projectsImported = 5;
    static constexpr int currentProjectReplaced = 9;
    static constexpr int filterKeySet = 11;
    static constexpr int instrumentsChanged = 13;

    virtual ~NorvellPresetFilterManagerListener() = default;
    virtual void HandleFilterManagerEvent (int type, int a, int b, NorvellPreset* preset) = 0;
};

} // namespace NORVELL_VEXEL
