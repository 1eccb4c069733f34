/*
 * Moves patterns between the pattern store and files, and passes controller mapping requests on to
 * the MIDI manager. Exports and imports first turn a "current" bank or pattern into a real index
 * with Resolve, then reach the store through the reader. Exports hand back the path written, or an
 * empty string on failure; imports work on the stored pattern and post messages about the outcome
 * to the interface. Reader and interface may both be null: without a reader no pattern is touched,
 * and without an interface messages are dropped.
 */
#include "PatternFileHelper.h"

#include "MidiMapAssignment.h"
#include "NJGuiInterface.h"
#include "PatternExportName.h"

#include "VXD/commands/MidiExportHost.h"
#include "VXD/commands/MidiPatternExporter.h"
#include "VXD/commands/MidiPatternImporter.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithMultipleFilename.h"
#include "VXD/commands/VXDRexImporter.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"
#include "controller/NorvellMidiManager.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace NORVELL_VEXEL
{
namespace
{
constexpr const char* exportFolderChild = "EXPORT";
constexpr int defaultSignature = 4;

/** The MIDI learn mapping and the export folder, as an export asks for them. */
class HelperExportHost : public MidiExportHost
{
public:
    HelperExportHost (NJGuiInterface* gui, juce::File folder) : gui (gui), folder (std::move (folder)) {}

    int GetControllerForParameter (int parameterId) override
    {
        NorvellMidiManager* manager = gui != nullptr ? gui->GetMidiManager() : nullptr;
        // Without a manager the export is told -1 for every parameter.
        return manager != nullptr ? manager->FindController (parameterId) : -1;
    }
    juce::File GetExportFolder() override { return folder; }

private:
    NJGuiInterface* gui;
    juce::File folder;
};

/** A parameter that holds a small whole number, or -1 when it holds none. */
int ParameterNumber (NJGuiInterface* gui, int id)
{
    // Without an interface the value is 0 and so is the result, not -1; Resolve then settles on
    // bank 0 and pattern 0 for "current".
    const float value = gui != nullptr ? gui->GetParameter (id) : 0.0f;
    // The range is checked before the cast, because converting NaN or a float beyond the range of
    // int is undefined. 3.7 gives 3, while -0.5 and 256 give -1.
    return std::isfinite (value) && value >= 0.0f && value < 256.0f ? (int) value : -1;
}
} // namespace

PatternFileHelper::PatternFileHelper (NJGuiInterface* guiInterface, VXDPatternRecallInfoReader* reader, juce::File folder)
    : gui (guiInterface), patternReader (reader), exportFolder (std::move (folder))
{
}

juce::File PatternFileHelper::GetExportFolder()
{
    return NorvellFindFolder::GetInstance()->GetLibraryFolder().getChildFile (exportFolderChild);
}

bool PatternFileHelper::Resolve (int& bank, int& pattern) const
{
    // Each index is looked up on its own, so a fixed bank can be paired with the current pattern.
    if (bank == current)
        bank = ParameterNumber (gui, ParameterIds::currentBank);
    if (pattern == current)
        pattern = ParameterNumber (gui, ParameterIds::currentPattern);
    // Given and looked-up numbers pass the same check, and a -1 from ParameterNumber fails here.
    return bank >= 0 && bank < PatternExportName::bankCount && pattern >= 0 && pattern < PatternExportName::patternCount;
}

juce::String PatternFileHelper::Export (const juce::String& name, const juce::String& defaultName, int track, int bank,
                                        int pattern)
{
    if (patternReader == nullptr)
        return {};
    juce::String path = name;
    // A given name is used as it stands. Only the default name is placed in the export folder, and
    // an empty default ends the export.
    if (path.isEmpty())
    {
        if (defaultName.isEmpty())
            return {};
        path = exportFolder.getChildFile (defaultName).getFullPathName();
    }
    HelperExportHost host (gui, exportFolder);
    juce::File written;
    // The indices are not checked here; both callers have already put them through Resolve.
    const Pattern& source = patternReader->GetPatternStore().GetPattern (bank, pattern);
    if (! MidiPatternExporter::ExportPatternsToMidiFile (host, track, path, source, &written))
        return {};
    // The path returned is the file the exporter reports as written, not the one it was asked for.
    return written.getFullPathName();
}

juce::String PatternFileHelper::ExportPatternAsMidi (const juce::String& name, const juce::String& prefix, int bank, int pattern)
{
    // Resolve overwrites the local bank and pattern, so it must run before they go into the file
    // name and the store lookup.
    if (! Resolve (bank, pattern))
        return {};
    return Export (name, PatternExportName::ForPattern (prefix, bank, pattern), MidiPatternExporter::allTracks, bank, pattern);
}

juce::String PatternFileHelper::ExportTrackAsMidi (const juce::String& name, const juce::String& prefix, int track, int bank,
                                                   int pattern)
{
    if (! Resolve (bank, pattern) || track < 0 || track >= PatternExportName::trackCount)
        return {};
    return Export (name, PatternExportName::ForTrack (prefix, bank, pattern, track), track, bank, pattern);
}

void PatternFileHelper::Announce (int type, std::initializer_list<int> arguments)
{
    if (gui == nullptr)
        return;
    // The arguments land at indices 0, 1, 2 and so on, so their order in the caller's braces is
    // the message layout. The message is posted, not delivered during this call.
    auto message = std::make_unique<NJGuiMessage> ((uint32_t) arguments.size(), 0u);
    uint32_t i = 0;
    for (const int argument : arguments)
        message->SetInt (i++, argument);
    gui->SendGuiMessage (type, std::move (message), false);
}

bool PatternFileHelper::ImportMidiFile (const juce::File& file)
{
    int bank = current, pattern = current;
    bool imported = false;
    MidiPatternImporter importer;
    // A missing reader or an index out of range leaves imported false, and so ends in the same
    // failure message as a file that could not be imported.
    if (patternReader != nullptr && Resolve (bank, pattern))
    {
        // Read into a copy: the store takes the pattern only when the whole file was read.
        Pattern& target = patternReader->GetPatternStore().GetPattern (bank, pattern);
        auto copy = std::make_unique<Pattern> (target);
        imported = importer.Import (*copy, file, ParameterNumber (gui, ParameterIds::midiImportDrumMap));
        // The whole Pattern is replaced byte by byte, without its assignment operator. That holds
        // only while Pattern has no members that own memory.
        if (imported)
            std::memcpy (static_cast<void*> (&target), copy.get(), sizeof (Pattern));
    }
    if (imported)
    {
        const auto results = importer.GetResults();
        // A signature number of 0 is replaced by 4, so 3 and 0 are announced as 3 and 4.
        Announce (NJGuiMessageType::midiImportResult,
                  { ParameterNumber (gui, ParameterIds::midiImportDrumMap), results.numerator != 0 ? results.numerator : defaultSignature,
                    results.denominator != 0 ? results.denominator : defaultSignature, results.bars });
    }
    else
    {
        // A failure puts -1 where a success puts the drum map number, with zeros for the signature
        // and the bars.
        Announce (NJGuiMessageType::midiImportResult, { -1, 0, 0, 0 });
    }
    // The refresh is sent after a failure as well.
    Announce (NJGuiMessageType::refresh, { NJGuiMessageType::allTracks });
    return imported;
}

void PatternFileHelper::ImportRexFile (const juce::File& file, platform::RexLibrary* library)
{
    VXDRexImporter importer (library);
    int bank = current, pattern = current;
    // These early returns post nothing, unlike a failed MIDI import.
    if (importer.IsLibraryMissing() != 0 || patternReader == nullptr || ! Resolve (bank, pattern))
        return;
    juce::StringArray sliceFiles;
    // The importer is handed the stored pattern itself, not a copy as in ImportMidiFile.
    const int result = importer.RenderSlicesToWav (file, sliceFiles, patternReader->GetPatternStore().GetPattern (bank, pattern));
    // The slice list is posted whatever the result is, followed by the result and then the
    // refresh.
    if (gui != nullptr)
        gui->SendGuiMessage (NJGuiMessageType::loadSlices, std::make_unique<NJGuiMessageWithMultipleFilename> (sliceFiles, 0u, 0u),
                             false);
    Announce (NJGuiMessageType::rexImportResult, { result });
    Announce (NJGuiMessageType::refresh, { NJGuiMessageType::allTracks });
}

void PatternFileHelper::ApplyMidiMap (int map, const NorvellPreset* preset)
{
    NorvellMidiManager* manager = gui != nullptr ? gui->GetMidiManager() : nullptr;
    // The preset only decides whether the map is applied; its contents are not read here.
    if (preset == nullptr || manager == nullptr)
        return;
    MidiMapAssignment::ApplyMap (*manager, map);
}

void PatternFileHelper::MapControllersToTrackParameters()
{
    if (NorvellMidiManager* manager = gui != nullptr ? gui->GetMidiManager() : nullptr)
        MidiMapAssignment::MapControllersToTrackParameters (*manager);
}

} // namespace NORVELL_VEXEL
