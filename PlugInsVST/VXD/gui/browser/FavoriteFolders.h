#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace NORVELL_VEXEL
{
/** The disk page's favourite folders, in the order the tree shows them, as
    the settings keep them ("Fav_Directories", one attribute per folder
    named by its place from "0"). */
class FavoriteFolders
{
public:
    static constexpr const char* tag = "Fav_Directories";

    /** False when the folder is a favourite already (it stays once). */
    bool Add (const juce::File& folder);
    /** Every favourite of that folder goes. */
    void Remove (const juce::File& folder);
    const juce::Array<juce::File>& GetFolders() const noexcept { return folders; }

    std::unique_ptr<juce::XmlElement> Save() const;
    /** The saved favourites that still exist, in order; a missing one is
        reported by `missing` (the path) and dropped. An element without
        attributes gives the documents, desktop and home folders. */
    void Restore (const juce::XmlElement& saved, const std::function<void (const juce::String&)>& missing);

private:
    juce::Array<juce::File> folders;
};

} // namespace NORVELL_VEXEL
