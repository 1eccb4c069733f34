#pragma once

#include "NorvellPresetManager.h"
#include "ZlibPieceCache.h"

#include <juce_graphics/juce_graphics.h>

#include <utility>

namespace NORVELL_VEXEL
{
class VXDPreset;

/** The plug-in's preset manager: projects (".dat", type "VXDProject"), an
    index of attribute values per instrument (a project-wide value counts
    for all sixteen instruments), the default project that "New Project"
    starts from, and the retagging of the factory library. One per process:
    created by the first plug-in instance, deleted by the last. */
class VXDPresetManager : public NorvellPresetManager
{
public:
    using Instrument = std::pair<juce::String, int>; // (project id, track)
    using InstrumentSet = std::set<Instrument>;

    static constexpr const char* defaultProjectId = "New Project";
    static constexpr const char* defaultFileExtension = ".vxd_default_preset";
    static constexpr const char* newProjectName = "New_Proj";

    static VXDPresetManager* CreateInstance();
    static VXDPresetManager* GetInstance() noexcept { return instance; }
    static void DeleteInstance();

    explicit VXDPresetManager (NorvellFindFolder& folders);
    ~VXDPresetManager() override;

    /** Reports progress 0.2 + 0.3 k / 16 for k = 1 to 16 first, when asked to. */
    void AddPreset (PresetPtr preset, bool notify, NorvellProgressListener* progress = nullptr) override;
    /** The indexed keys but "Drum". */
    void GetIndexedKeys (juce::StringArray& keys) override;
    void GetIndexedValues (const juce::String& key, juce::StringArray& values) override;
    /** Made once, at the first request, with the data part the chunk
        interface holds then; kept in a temporary file. */
    NorvellPreset* GetDefaultPreset (NorvellPresetChunkInterface* chunk) override;
    /** The compressed pieces of the built-in default project's data part, as
        the build made them: the default project of a start that holds the
        built-in one is written without compressing anything. Set before the
        first instance opens; the bytes belong to the program. */
    static void SetDefaultProjectPieces (std::span<const ZlibPieceCache::KnownPiece> pieces);
    bool HasDefaultPreset() const noexcept { return defaultProject != nullptr; }
    /** Indexes every registered key per instrument; a user project without a
        bank gets "Default" (with notice). */
    void RebuildIndex() override;
    void CollectIds (const juce::String& key, const juce::String& value, IdSet& ids) override;
    PresetPtr CreatePresetFromFile (const juce::File& file) override;
    /** The instruments whose `key` holds `value`. */
    void CollectInstruments (const juce::String& key, const juce::String& value, InstrumentSet& instruments);
    /** Reads the library again and gives every project the factory tag
        "JHW" in place of its bank and tag, rewriting each header. */
    void RetagLibrary();

    /** The project's author image, kept in its record (`reload` forgets the
        kept one first): the file its "PresetAuthorImage" names in its folder
        (a file that is no image clears the name), else <name>.png or
        <name>.jpg there (which it then names), else the resources' default
        image. Without even that, a message says the resources are missing
        and no image is kept. None for a null preset. */
    juce::Image GetPresetAuthorImage (NorvellPreset* preset, bool reload);
    /** The same without the resources' default and without the message: the
        project's own image, or none. A page that shows the picture on every
        kit change uses it, so a missing install is not reported at each one. */
    juce::Image FindOwnAuthorImage (NorvellPreset* preset, bool reload);
    /** Image files larger than this are not read. */
    static constexpr juce::int64 maxAuthorImageBytes = 16 << 20;
    static constexpr const char* missingResourcesMessage = "Can not find ressource files, please reinstall the application";

    /** The drum category name of a track's default project (track 0 to 15). */
    static juce::String DefaultDrumName (int track);

private:
    std::map<juce::String, std::multimap<juce::String, Instrument>> trackIndex;
    std::shared_ptr<VXDPreset> defaultProject;
    static VXDPresetManager* instance;
};

} // namespace NORVELL_VEXEL
