/*
 * Keeps an ordered list of folders and converts it to and from XML attributes, one path each. Save
 * names the attributes by list position, and Restore reads them back by index, appending to
 * whatever the list already holds.
 */
#include "FavoriteFolders.h"

namespace NORVELL_VEXEL
{
bool FavoriteFolders::Add (const juce::File& folder)
{
    if (folders.contains (folder))
        return false;
    folders.add (folder);
    return true;
}

void FavoriteFolders::Remove (const juce::File& folder) { folders.removeAllInstancesOf (folder); }

std::unique_ptr<juce::XmlElement> FavoriteFolders::Save() const
{
    auto saved = std::make_unique<juce::XmlElement> (tag);
    for (int i = 0; i < folders.size(); ++i)
        saved->setAttribute (juce::Identifier (juce::String (i)), folders[i].getFullPathName());
    return saved;
}

void FavoriteFolders::Restore (const juce::XmlElement& saved, const std::function<void (const juce::String&)>& missing)
{
    // An empty list also saves no attributes, so restoring it brings in these default folders.
    if (saved.getNumAttributes() == 0)
    {
        for (auto location : { juce::File::userDocumentsDirectory, juce::File::userDesktopDirectory, juce::File::userHomeDirectory })
            folders.add (juce::File::getSpecialLocation (location));
        return;
    }
    for (int i = 0; i < saved.getNumAttributes(); ++i)
    {
        // The absolute test comes first because juce::File expects a full path. A path failing
        // either test is left out of the list and reported, if a callback was given.
        const juce::String path = saved.getAttributeValue (i);
        // Only absolute paths name a folder of this machine.
        if (juce::File::isAbsolutePath (path) && juce::File (path).exists())
            folders.add (juce::File (path));
        else if (missing)
            missing (path);
    }
}

} // namespace NORVELL_VEXEL
