/*
 * Writes the project's texts into whichever of two buffers is not published, then switches an
 * atomic index to it, so the reading side takes no lock.
 */
#include "VXDPresetScreenTexts.h"

#include "VXD/storage/NorvellPreset.h"

#include <algorithm>
#include <cstring>

namespace NORVELL_VEXEL
{
void VXDPresetScreenTexts::Publish (const NorvellPreset* preset)
{
    const int next = 1 - published.load();
    juce::String display, name;
    if (preset != nullptr)
    {
        name = preset->GetName();
        display = name;
        const juce::String kit = preset->GetAttribute ("Kit");
        if (kit.isNotEmpty() && kit != name)
            display << "\nKit: " << kit;
    }
    display.copyToUTF8 (texts[next][0], textBytes);
    name.copyToUTF8 (texts[next][1], textBytes);
    // Stored after both texts are complete, so a reader that sees the new index sees finished
    // strings.
    published.store (next);
}

void VXDPresetScreenTexts::Copy (int which, char* buffer, int* length) const noexcept
{
    if (buffer == nullptr || length == nullptr || *length <= 0)
        return;
    const char* text = texts[published.load()][which];
    // One byte stays free for the terminator: room for 8 and a text of 10 bytes copies 7.
    const int count = (int) std::min (std::strlen (text), (size_t) *length - 1);
    std::memcpy (buffer, text, (size_t) count);
    buffer[count] = 0;
    *length = count;
}

} // namespace NORVELL_VEXEL
