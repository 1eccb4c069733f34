#pragma once

namespace NORVELL_VEXEL
{
class NorvellPreset;

/** What a project save asks of the editing side: the saver thread that
    writes the preset while the editor stays responsive. The UI event manager
    implements it; the filter manager only decides what is saved where. */
class VXDPresetSaveHost
{
public:
    virtual ~VXDPresetSaveHost() = default;
    /** Starts the saver for `preset` (with its samples copied into its folder
        when asked; as a new current project when `saveAsNew`). False, nothing
        started, while a load or a save is under way. */
    virtual bool SavePreset (NorvellPreset* preset, bool copySamples, bool saveAsNew) = 0;
    /** A setting of the instance (a parameter's stored value). */
    virtual float GetSetting (int id) = 0;
    /** Stores a setting, without sending it to the engine. */
    virtual void StoreSetting (int id, float value) = 0;
};

} // namespace NORVELL_VEXEL
