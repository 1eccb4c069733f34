/*
 * Turns a drum's icon index and preset into a picture from the icons folder. Load first fills in
 * the default set if the default file for this icon is missing, then ProjectOf gathers the
 * preset's texts and Find tries the candidate paths in order. A hit may be written back to the
 * track's attribute; a miss shows an error box and returns an invalid image. The default files
 * must be in place before Find runs, as it only looks and writes nothing.
 */
#include "DrumIconLoader.h"

#include "platform/folders/AtomicFileWriter.h"
#include "resources/EmbeddedResources.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/shell/VXDMessageBoxes.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetAttributes.h"

namespace NORVELL_VEXEL
{
namespace
{
juce::Image Decode (const juce::File& file)
{
    // Only plain files: a pipe or a folder in an icon's place is no picture.
    if (! file.existsAsFile())
        return {};
    // The cache goes by the file's path, so a file replaced on disk can go on showing its old
    // picture while the cached one is alive.
    return juce::ImageCache::getFromFile (file);
}
} // namespace

DrumIconLoader::Found DrumIconLoader::Find (const juce::File& iconsFolder, const DrumIconPath::Project& project, int iconIndex,
                                            bool small)
{
    // The order of the candidates is their priority: the first file that decodes wins, and a
    // missing or unreadable one just leads to the next.
    for (const DrumIconPath::Candidate& candidate : DrumIconPath::Candidates (project, iconIndex, small))
    {
        const juce::File file = DrumIconPath::FileFor (iconsFolder, candidate.stemPath, candidate.small);
        // A path that leads out of the icons folder, for example through "..", is skipped before
        // anything is read from it.
        if (! file.isAChildOf (iconsFolder))
            continue;
        if (juce::Image image = Decode (file); image.isValid())
            return { image, file, candidate.remember };
    }
    return {};
}

DrumIconPath::Project DrumIconLoader::ProjectOf (const NorvellPreset* preset, int track)
{
    DrumIconPath::Project project;
    if (preset == nullptr)
        return project;
    project.libraryTag = preset->GetAttribute (VXDPresetAttributes::libraryTagKey);
    project.kit = preset->GetAttribute (VXDPresetAttributes::kitKey);
    project.name = preset->GetName();
    // Track attributes belong to VXDPreset, so for another preset type drumIcon stays as
    // constructed while the other fields are filled.
    if (const auto* drums = dynamic_cast<const VXDPreset*> (preset))
        project.drumIcon = drums->GetTrackAttribute (track, drumIconKey);
    return project;
}

juce::File DrumIconLoader::IconsFolder()
{
    return NorvellFindFolder::GetInstance()->GetResourcesFolder().getChildFile (DrumIconPath::iconsFolderName);
}

bool DrumIconLoader::InstallDefaultIcons (const juce::File& iconsFolder)
{
    using vexel_resources::LoosePicture;
    const juce::File folder = iconsFolder.getChildFile (DrumIconPath::defaultSet);
    bool written = true;
    for (int i = 0; i < vexel_resources::drumIconStemCount; ++i)
        for (const bool small : { true, false })
        {
            const juce::File file = DrumIconPath::FileFor (iconsFolder, juce::String (DrumIconPath::defaultSet) + "\\"
                                                                               + vexel_resources::drumIconStems[i],
                                                           small);
            // Files already there are kept, so a user's changed icon is not overwritten.
            if (file.exists())
                continue;
            // Counting on from the first small or large picture requires the enum values to run
            // without gaps in the order of drumIconStems.
            const auto picture = (LoosePicture) ((int) (small ? LoosePicture::drumIconSmallFirst : LoosePicture::drumIconLargeFirst) + i);
            const vexel_resources::EmbeddedFile embedded = vexel_resources::GetLooseFile (picture);
            // The old value of written stands last on purpose: a failure stays recorded, yet the
            // files after it are still tried. Put first, it would end the evaluation and skip
            // every later write.
            written = embedded.IsValid() && folder.createDirectory().wasOk()
                      && platform::AtomicFileWriter::Replace (file, embedded.data, (size_t) embedded.size) && written;
        }
    return written;
}

juce::Image DrumIconLoader::Load (NJGuiInterface* gui, int iconIndex, int track, NorvellPreset* preset, bool small,
                                  juce::SettableTooltipClient* tooltip, const juce::File& iconsFolder)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::File defaultFile = DrumIconPath::FileFor (
        iconsFolder, juce::String (DrumIconPath::defaultSet) + "\\" + DrumIconPath::StemFor (iconIndex), small);
    // One missing default file starts the whole install, which fills in the other gaps too. Its
    // result is not needed here, since Find decides whether there is a picture.
    if (! defaultFile.exists())
        InstallDefaultIcons (iconsFolder);

    const Found found = Find (iconsFolder, ProjectOf (preset, track), iconIndex, small);
    if (! found.image.isValid())
    {
        ShowOkMessageBox (1, errorTitle, errorMessage);
        return {};
    }
    // Saved relative to the icons folder, and only when the candidate asks for it; a preset
    // without track attributes is left alone.
    if (found.remember)
        if (auto* drums = dynamic_cast<VXDPreset*> (preset))
            drums->SetTrackAttribute (track, drumIconKey, DrumIconPath::AttributeFor (iconsFolder, found.file), false);
    // Outside sound-designer mode the tooltip keeps the text it had.
    if (tooltip != nullptr && gui != nullptr && gui->GetParameter (ParameterIds::soundDesignerMode) != 0.0f)
        tooltip->setTooltip (found.file.getFullPathName());
    return found.image;
}

juce::Image DrumIconLoader::Load (NJGuiInterface* gui, int iconIndex, int track, NorvellPreset* preset, bool small,
                                  juce::SettableTooltipClient* tooltip)
{
    return Load (gui, iconIndex, track, preset, small, tooltip, IconsFolder());
}

} // namespace NORVELL_VEXEL
