/*
 * Turns edits of the combos, their text editors and the labels into attribute writes on the sink.
 * A combo choice is written at once, except for the last item, which writes nothing and asks the
 * caller for the editor. That editor ends in EditorReturn, which writes, or in EditorCancelled,
 * which just reads.
 */
#include "ProjectAttributeEdits.h"

namespace NORVELL_VEXEL
{
namespace
{
const char* KeyOf (ProjectAttributeEdits::Field field)
{
    return field == ProjectAttributeEdits::Field::style ? ProjectAttributeEdits::styleKey : ProjectAttributeEdits::bankKey;
}
} // namespace

bool ProjectAttributeEdits::ComboChanged (ProjectAttributeSink* project, Field field, int chosenIndex, int itemCount, const juce::String& text)
{
    if (project == nullptr)
        return false;
    // The last item is known by position, not by its text: of 8 items, index 7 opens the editor
    // and 0 to 6 are written. The itemCount test keeps an empty combo from matching, where index
    // -1 would equal 0 - 1.
    if (itemCount > 0 && chosenIndex == itemCount - 1)
        return true;
    if (field == Field::style)
    {
        project->SetAttributeNotifying (styleKey, text);
        project->SetAttributeNotifying (backgroundKey, text);
    }
    else
    {
        project->SetAttributeNotifying (bankKey, text);
    }
    return false;
}

void ProjectAttributeEdits::EditorReturn (ProjectAttributeSink* project, Field field, const juce::String& text)
{
    if (project == nullptr)
        return;
    project->SetAttributeNotifying (KeyOf (field), text);
    project->AddAllowedAttributeValue (KeyOf (field), text);
}

juce::String ProjectAttributeEdits::EditorCancelled (const ProjectAttributeSink* project, Field field)
{
    return project != nullptr ? project->GetAttribute (KeyOf (field)) : juce::String();
}

void ProjectAttributeEdits::KitNameEdited (ProjectAttributeSink* project, const juce::String& text)
{
    if (project != nullptr)
        project->SetAttributeNotifying (kitKey, text);
}

void ProjectAttributeEdits::AuthorEdited (ProjectAttributeSink* project, const juce::String& text)
{
    if (project != nullptr)
        project->SetAttributeNotifying (authorKey, text);
}

} // namespace NORVELL_VEXEL
