/*
 * Keeps the settings as one map from item id to value for each parameter, plus a map for the
 * globals, where a missing entry reads as noValue. Get methods leave the maps alone, Take methods
 * enter a 0 where nothing is stored, and GetContents and Merge move the whole model out and in
 * under one lock. The mutex is not recursive, so a method holding it must use MapOf and not the
 * public accessors.
 */
#include "VexelMiniSettings.h"

#include "VexelMiniItems.h"

namespace NORVELL_MINI
{
VexelMiniSettings::VexelMiniSettings()
{
    SetDefaults();
}

void VexelMiniSettings::SetDefaults()
{
    const std::lock_guard<std::mutex> guard (lock);
    // Only the numbers are emptied, so an item without defaults keeps its other stored values but
    // loses its number, and WriteText then leaves it out of the file.
    MapOf (num).clear();
    for (int id = 0; id < VexelMiniItems::itemCount; ++id)
    {
        if (! VexelMiniItems::HasDefaults (id))
            continue;
        MapOf (mode)[id] = defaultMode;
        MapOf (chan)[id] = 0;
        MapOf (num)[id] = id;
        MapOf (minLsb)[id] = 0;
        MapOf (maxMsb)[id] = defaultMaxMsb;
        MapOf (modeOption)[id] = 0;
    }
    globals[padVelocityCurve] = 0;
    globals[knobAccelerationCurve] = 0;
}

int VexelMiniSettings::GetItemValue (int parameter, int item) const
{
    if (! IsItemParameter (parameter))
        return noValue;
    const std::lock_guard<std::mutex> guard (lock);
    const Map& map = MapOf (parameter);
    const auto found = map.find (item);
    return found != map.end() ? found->second : noValue;
}

void VexelMiniSettings::SetItemValue (int parameter, int item, int value)
{
    if (! IsItemParameter (parameter))
        return;
    const std::lock_guard<std::mutex> guard (lock);
    MapOf (parameter)[item] = value;
}

int VexelMiniSettings::TakeItemValue (int parameter, int item)
{
    if (! IsItemParameter (parameter))
        return 0;
    const std::lock_guard<std::mutex> guard (lock);
    // try_emplace stores the 0 only if the item has no entry; after that GetItemValue returns 0
    // for it instead of noValue.
    return MapOf (parameter).try_emplace (item, 0).first->second;
}

int VexelMiniSettings::GetGlobal (int number) const
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto found = globals.find (number);
    return found != globals.end() ? found->second : noValue;
}

void VexelMiniSettings::SetGlobal (int number, int value)
{
    const std::lock_guard<std::mutex> guard (lock);
    globals[number] = value;
}

int VexelMiniSettings::TakeGlobal (int number)
{
    const std::lock_guard<std::mutex> guard (lock);
    return globals.try_emplace (number, 0).first->second;
}

VexelMiniSettings::Contents VexelMiniSettings::GetContents() const
{
    const std::lock_guard<std::mutex> guard (lock);
    Contents contents;
    for (int p = 0; p < parameterCount; ++p)
        for (const auto& [item, value] : values[(size_t) p])
        {
            auto [entry, added] = contents.items.try_emplace (item);
            // A new entry starts as six zeros, and 0 is a real value, so it is filled with noValue
            // first. An item 5 with only its number stored becomes { -1, -1, 5, -1, -1, -1 }.
            if (added)
                entry->second.fill (noValue);
            entry->second[(size_t) p] = value;
        }
    contents.globals = globals;
    return contents;
}

void VexelMiniSettings::Merge (const Contents& contents)
{
    const std::lock_guard<std::mutex> guard (lock);
    for (const auto& [item, itemValues] : contents.items)
        for (int p = 0; p < parameterCount; ++p)
            if (itemValues[(size_t) p] != noValue)
                values[(size_t) p][item] = itemValues[(size_t) p];
    for (const auto& [number, value] : contents.globals)
        globals[number] = value;
}

} // namespace NORVELL_MINI
