#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The folder tree's favourites as its context menus edit them. */
class VXDFavoriteListener
{
public:
    virtual ~VXDFavoriteListener() = default;

    virtual void AddFavorite (const juce::File& folder) = 0;
    virtual void RemoveFavorite (const juce::File& folder) = 0;
};

} // namespace NORVELL_VEXEL
