#include "NorvellAudioFilter.h"

#include "VXDProcessWideObjects.h"

#include "VXD/kernel/VXDSoftwareKernel.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "platform/dialogs/MessageThreadDialogs.h"

#include <cstdio>
#include <new>

namespace NORVELL_VEXEL
{
int NorvellAudioFilter::liveInstanceCount = 0;

NorvellAudioFilter::NorvellAudioFilter (int parameterCount)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::discreteChannels (maxOutputChannels), true)),
      hostParameterCount (parameterCount),
      instanceNumber (++liveInstanceCount) // the live count right after this instance is counted
{
    if (liveInstanceCount == 1)
        VXDProcessWideObjects::CreateFolderFinder();
}

NorvellAudioFilter::~NorvellAudioFilter()
{
    // The drum-machine kernel's stop hook does nothing; the kernel goes last
    // of the instance's objects.
    kernel.reset();
    // A file that could not be read is kept until the user changes the mapping.
    const bool keepFile = mappingInPlaceOfFile.isNotEmpty() && midiManager.CreateMappingText() == mappingInPlaceOfFile;
    if (auto* folders = NorvellFindFolder::GetExistingInstance(); folders != nullptr && ! keepFile)
        if (! midiManager.WriteMapping (folders->GetMidiPrefsFile()))
            std::fprintf (stderr, "Vexel: the MIDI mapping could not be saved to \"midi.prefs\"\n");
    if (liveInstanceCount == 1)
        VXDProcessWideObjects::DestroyFolderFinder();
    --liveInstanceCount;
}

std::unique_ptr<VXDSoftwareKernel> NorvellAudioFilter::CreateKernel()
{
    try
    {
        // One large object; operator new honours its 16-byte alignment.
        return std::unique_ptr<VXDSoftwareKernel> (new (std::nothrow) VXDSoftwareKernel());
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

bool NorvellAudioFilter::Initialise()
{
    const juce::File mapping = NorvellFindFolder::GetInstance()->GetMidiPrefsFile();
    if (! mapping.exists())
    {
        // A fresh installation: the pads answer the usual drum notes, and the
        // file is written only now that it is missing (never over a user's).
        midiManager.MapDefaultPadNotes();
        if (! midiManager.WriteMapping (mapping))
            std::fprintf (stderr, "Vexel: the default MIDI mapping could not be saved to \"midi.prefs\"\n");
    }
    else if (juce::String why; ! midiManager.ReadMapping (mapping, &why))
    {
        UseDefaultMapping (mapping, why);
        MappingReadFailed();
    }

    kernel = CreateKernel();
    if (kernel == nullptr)
    {
        platform::MessageThreadDialogs::Warn ("Error", "This instance cannot start: the system has no memory left for its engine.");
        return false;
    }
    kernel->Start();
    return true;
}

void NorvellAudioFilter::UseDefaultMapping (const juce::File& file, const juce::String& why)
{
    midiManager.MapDefaultPadNotes();
    mappingInPlaceOfFile = midiManager.CreateMappingText();
    platform::MessageThreadDialogs::Warn ("MIDI mapping", "The MIDI mapping \"" + file.getFullPathName() + "\" cannot be read ("
                                                              + why + "). The default mapping is used, and the file is kept as it is.");
}

void NorvellAudioFilter::EditorClosed()
{
    if (kernel != nullptr)
        kernel->SetGuiEcho (false);
}

} // namespace NORVELL_VEXEL
