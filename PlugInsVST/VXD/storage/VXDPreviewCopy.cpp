#include "VXDPreviewCopy.h"

#include "NorvellPreset.h"
#include "VXD/formats/NorvellFindFolder.h"

namespace NORVELL_VEXEL
{
bool VXDPreviewCopy::Create (NorvellPreset* current, NorvellPresetChunkInterface* chunk)
{
    if (copy != nullptr)
        return true;
    // Only the process's own temporary folder takes it.
    if (current == nullptr || NorvellFindFolder::GetInstance() == nullptr)
        return false;
    const juce::File temporary = NorvellFindFolder::GetInstance()->GetTempFolder();
    // The copy holds the instance as it is now, not the project's last saved file.
    auto made = current->MakeUserCopy (temporary, current->GetName() + "_preview");
    if (made == nullptr || ! made->SaveAs (chunk, made->GetFile()))
    {
        if (made != nullptr)
            made->DeleteFile();
        return false;
    }
    made->ForgetOwner(); // not a library record: the library hears nothing of it
    copy = std::move (made);
    return true;
}

void VXDPreviewCopy::Delete()
{
    if (copy == nullptr)
        return;
    const juce::File folder = copy->GetFolder();
    copy->DeleteFile();
    // The copy's own folder in the temporary folder goes with it once empty.
    if (folder.isDirectory() && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
        folder.deleteFile();
    copy.reset();
}

} // namespace NORVELL_VEXEL
