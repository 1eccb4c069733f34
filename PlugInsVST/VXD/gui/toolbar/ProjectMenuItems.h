#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace NORVELL_VEXEL
{
/** The contents and item ids of the toolbar's project menus. The Load menu
    lists the factory projects (without the default project) and the user
    projects, each ticked when it is the current one, then "New Project";
    the Save menu offers "Save" where a save may write (a user project, or
    sound-designer mode) and "Save as" always. */
class ProjectMenuItems
{
public:
    static constexpr int32_t dismissed = 0;
    static constexpr int32_t newProject = INT32_MIN;
    static constexpr int32_t saveItem = 1;
    static constexpr int32_t saveAsItem = 2;
    static constexpr const char* factoryValue = "Factory";
    static constexpr const char* userValue = "User";
    static constexpr const char* bankKey = "Fact_User";

    struct Item
    {
        int32_t id;
        juce::String text;
        bool ticked;
    };

    static int32_t FactoryId (int index) noexcept { return (int32_t) ((int64_t) index - INT32_MAX); }
    static int32_t UserId (int index) noexcept { return (int32_t) ((int64_t) index - (int64_t (1) << 28)); }

    /** What a chosen id names. */
    enum class Choice
    {
        none,
        factory,
        user,
        newProject
    };
    static Choice Decode (int32_t id, int& index) noexcept;

    /** The factory items: every name but the default project's. */
    static std::vector<Item> FactoryItems (const juce::StringArray& names, const std::vector<bool>& isDefault, const juce::String& current);
    static std::vector<Item> UserItems (const juce::StringArray& names, const juce::String& current);
    static bool IsSaveEnabled (float soundDesignerMode, bool currentIsUser) noexcept
    {
        return soundDesignerMode != 0.0f || currentIsUser;
    }

    ProjectMenuItems() = delete;
};

} // namespace NORVELL_VEXEL
