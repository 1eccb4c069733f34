/*
 * Loads an ordered list of ids from a small binary file, once, in the constructor. Whatever was
 * read before a bad record stays in the list.
 */
#include "NorvellPreferedPresetManager.h"

#include "platform/folders/RegularFileInputStream.h"
#include "platform/folders/StrictUtf8.h"

namespace NORVELL_VEXEL
{
juce::File NorvellPreferedPresetManager::FileFor (const juce::File& libraryFolder, int instanceNumber)
{
    return libraryFolder.getChildFile ("prefered_preset_" + juce::String (instanceNumber) + ".prefs");
}

NorvellPreferedPresetManager::NorvellPreferedPresetManager (const juce::File& preferedFile) : file (preferedFile)
{
    if (! file.existsAsFile() || file.getSize() > maxFileBytes)
        return;
    platform::RegularFileInputStream in (file);
    if (! in.openedOk())
        return;
    // Fewer than four bytes left cannot hold an index, so trailing bytes end the loop quietly.
    while (ids.size() < maxEntries && in.getTotalLength() - in.getPosition() >= 4)
    {
        const int index = in.readInt();
        // The text runs to its zero byte; a record cut short ends the list.
        juce::MemoryOutputStream bytes;
        bool terminated = false;
        for (char c = 0; in.read (&c, 1) == 1;)
        {
            if (c == 0)
            {
                terminated = true;
                break;
            }
            bytes.writeByte (c);
        }
        if (! terminated || ! platform::StrictUtf8::IsValid (bytes.getData(), bytes.getDataSize()))
            break;
        const juce::String text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getDataSize());
        // Inserting shifts later entries: with A and B in the list, C at index 1 gives A, C, B,
        // while index 2 or -1 puts C at the end.
        if (index < 0 || index >= ids.size())
            ids.add (text);
        else
            ids.insert (index, text);
    }
}

} // namespace NORVELL_VEXEL
