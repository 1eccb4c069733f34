/*
 * Turns menu choices back into project list positions and builds the entries that carry those ids.
 * Decode undoes FactoryId and UserId, so the bounds here and the offsets in the header must change
 * together.
 */
#include "ProjectMenuItems.h"

namespace NORVELL_VEXEL
{
ProjectMenuItems::Choice ProjectMenuItems::Decode (int32_t id, int& index) noexcept
{
    index = -1;
    if (id == dismissed)
        return Choice::none;
    if (id == newProject)
        return Choice::newProject;
    // Factory ids start at -(2^31 - 1), user ids at -2^28: a list of far fewer than 2^28 entries each.
    const int64_t factory = (int64_t) id + INT32_MAX;
    if (factory >= 0 && factory < (int64_t) INT32_MAX - (int64_t (1) << 28))
    {
        index = (int) factory;
        return Choice::factory;
    }
    // User ids run from -2^28 to -1: -268435454 gives index 2. Ids above 0, such as saveItem, fall
    // outside and decode as none.
    const int64_t user = (int64_t) id + (int64_t (1) << 28);
    if (user >= 0 && user < (int64_t (1) << 28))
    {
        index = (int) user;
        return Choice::user;
    }
    return Choice::none;
}

std::vector<ProjectMenuItems::Item> ProjectMenuItems::FactoryItems (const juce::StringArray& names, const std::vector<bool>& isDefault,
                                                                    const juce::String& current)
{
    std::vector<Item> items;
    // The id keeps the position in names, not in the menu: with entry 1 the default, the items get
    // FactoryId (0) and FactoryId (2). A name without a flag is listed.
    for (int j = 0; j < names.size(); ++j)
        if (j >= (int) isDefault.size() || ! isDefault[(size_t) j])
            items.push_back ({ FactoryId (j), names[j], names[j] == current });
    return items;
}

std::vector<ProjectMenuItems::Item> ProjectMenuItems::UserItems (const juce::StringArray& names, const juce::String& current)
{
    std::vector<Item> items;
    for (int j = 0; j < names.size(); ++j)
        items.push_back ({ UserId (j), names[j], names[j] == current });
    return items;
}

} // namespace NORVELL_VEXEL
