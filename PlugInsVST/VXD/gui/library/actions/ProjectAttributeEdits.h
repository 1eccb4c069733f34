#pragma once

#include "ProjectAttributeSink.h"

namespace NORVELL_VEXEL
{
/** What the library screen's in-place edits of the current project write:
    the style and bank combos (their last item, "New Style" or "New Bank",
    swaps in a text editor), those editors' Return and Escape, and the kit
    name and author labels. Nothing is written without a current project
    (a null sink). */
class ProjectAttributeEdits
{
public:
    enum class Field
    {
        style,
        bank,
    };

    static constexpr const char* styleKey = "Style";
    static constexpr const char* backgroundKey = "Background";
    static constexpr const char* bankKey = "Bank";
    static constexpr const char* kitKey = "Kit";
    static constexpr const char* authorKey = "PresetAuthor";
    static constexpr const char* newStyleItem = "New Style";
    static constexpr const char* newBankItem = "New Bank";

    /** A combo's choice: true when it was the last item and the editor is to be shown instead. */
    static bool ComboChanged (ProjectAttributeSink* project, Field field, int chosenIndex, int itemCount, const juce::String& text);
    /** Return in an editor: the field set to the text, which joins the known values. */
    static void EditorReturn (ProjectAttributeSink* project, Field field, const juce::String& text);
    /** Escape or focus lost: the text the combo shows again (the stored attribute). */
    static juce::String EditorCancelled (const ProjectAttributeSink* project, Field field);
    static void KitNameEdited (ProjectAttributeSink* project, const juce::String& text);
    static void AuthorEdited (ProjectAttributeSink* project, const juce::String& text);

    ProjectAttributeEdits() = delete;
};

} // namespace NORVELL_VEXEL
