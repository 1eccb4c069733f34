/*
 * Keeps a compact array of module instance numbers that serves as a list box model. The first
 * count slots are ascending and without duplicates, and the slots after them hold -1. Updates
 * shift entries in place to keep that order.
 */
#include "ModulesListComponent.h"

#include "GraphPortModel.h"

namespace NORVELL_VEXEL
{
ModulesListComponent::ModulesListComponent() { Reset(); }

void ModulesListComponent::Reset()
{
    entries.fill (-1);
    count = 0;
    for (int i = 0; i < GraphPortModel::graphInstanceCount; ++i)
        if (GraphPortModel::IsGraphModule (i))
            entries[(size_t) count++] = (int16_t) i;
}

int ModulesListComponent::GetEntry (int n) const noexcept { return n >= 0 && n < count ? entries[(size_t) n] : -1; }

int ModulesListComponent::IndexOf (int instance) const noexcept
{
    for (int i = 0; i < count; ++i)
        if (entries[(size_t) i] == instance)
            return i;
    return -1;
}

void ModulesListComponent::UpdateList (int instance, bool remove)
{
    const int at = IndexOf (instance);
    if (remove)
    {
        if (at < 0)
            return;
        for (int i = at; i + 1 < count; ++i)
            entries[(size_t) i] = entries[(size_t) i + 1];
        entries[(size_t) --count] = -1;
        return;
    }
    // An insert is also ignored when the array is full or the instance is not a graph module.
    if (at >= 0 || count >= capacity || ! GraphPortModel::IsGraphModule (instance))
        return;
    int place = 0;
    while (place < count && entries[(size_t) place] < instance)
        ++place;
    // Shifting from the end keeps entries from being overwritten. Inserting 7 into 3, 5, 9 gives
    // place 2, moves 9 to slot 3 and writes 7 into slot 2.
    for (int i = count; i > place; --i)
        entries[(size_t) i] = entries[(size_t) i - 1];
    entries[(size_t) place] = (int16_t) instance;
    ++count;
}

void ModulesListComponent::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    g.setColour (juce::Colours::black);
    g.drawText (juce::String (GetEntry (row)), 0, 0, width, height, juce::Justification::centredLeft);
}

} // namespace NORVELL_VEXEL
