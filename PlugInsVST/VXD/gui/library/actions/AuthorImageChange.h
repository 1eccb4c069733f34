#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** CHANGE IMAGE: the chosen picture is copied into the project's folder under
    its own file name, and that name is what the project's
    "PresetAuthorImage" attribute is set to. */
class AuthorImageChange
{
public:
    static constexpr const char* attribute = "PresetAuthorImage";

    /** The file name to store, or empty when nothing changes: no file, not a
        readable file, no project folder, or the copy failed. A picture that
        already lies in the folder is not copied over itself. */
    static juce::String CopyIntoProject (const juce::File& chosen, const juce::File& projectFolder);

    AuthorImageChange() = delete;
};

} // namespace NORVELL_VEXEL
