#pragma once

#include "NorvellPresetManager.h"

namespace NORVELL_VEXEL
{
class VXDPreset;

/** The plug-in's preset manager: projects (".dat", type "VXDProject") and
    the default project that "New Project" starts from. One per process:
    created by the first plug-in instance, deleted by the last. */
class VXDPresetManager : public NorvellPresetManager
{
public:
    static constexpr const char* defaultProjectId = "New Project";
    static constexpr const char* defaultFileExtension = ".vxd_default_preset";

    static VXDPresetManager* CreateInstance();
    static VXDPresetManager* GetInstance() noexcept { return instance; }
    static void DeleteInstance();

    explicit VXDPresetManager (NorvellFindFolder& folders);
    ~VXDPresetManager() override;

    /** Made once, at the first request, with the data part the chunk
        interface holds then; kept in a temporary file. */
    NorvellPreset* GetDefaultPreset (NorvellPresetChunkInterface* chunk) override;
    bool HasDefaultPreset() const noexcept { return defaultProject != nullptr; }

    /** The drum category name of a track's default project (track 0 to 15). */
    static juce::String DefaultDrumName (int track);

protected:
    std::unique_ptr<NorvellPreset> CreatePresetFromFile (const juce::File& file) override;

private:
    std::unique_ptr<VXDPreset> defaultProject;
    static VXDPresetManager* instance;
};

} // namespace NORVELL_VEXEL
