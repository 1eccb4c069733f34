#pragma once

#include "VXD/parameters/ParameterId.h"
#include "VXDCurrentProjectSource.h"
#include "VXDEffectKnobNames.h"

#include "VXD/storage/VXDParameterStore.h"

namespace NORVELL_VEXEL
{
/** The parameter access of one plug-in instance: owns its parameter store,
    through which every value is read and written, and gives each id its
    host-visible name. */
class VXDParameterHandler
{
public:
    static constexpr int maxNameLength = 255;
    /** Size of the buffer GetName writes: the name and its terminator. */
    static constexpr int nameBufferSize = maxNameLength + 1;

    /** Creates the store for the instance, with the global settings of
        "plugin.prefs" in the data folder. */
    explicit VXDParameterHandler (int instanceNumber);
    VXDParameterHandler (int instanceNumber, const juce::File& settingsFile);

    /** Saves the 54 global settings into the settings file and releases it. */
    virtual ~VXDParameterHandler();

    VXDParameterHandler (const VXDParameterHandler&) = delete;
    VXDParameterHandler& operator= (const VXDParameterHandler&) = delete;

    virtual void SetValue (ParameterId id, float value);
    virtual float GetValue (ParameterId id) const;

    /** Clears nameBufferSize chars of `buffer`, then writes the name of `id`
        and sets `*length` to its length. With no filter manager, or while its
        lock is busy, the buffer stays empty and `*length` unchanged; the name
        query never waits. */
    virtual void GetName (ParameterId id, char* buffer, int* length);

    /** GetName into a buffer of its own, as a string. */
    juce::String GetParameterNameString (ParameterId id);

    /** The preset parameters back to their defaults, before a preset body is read. */
    void ResetStoredDefaults();

    /** The filter manager whose current project names the tracks (may be null). */
    void SetFilterManager (VXDCurrentProjectSource* manager) noexcept { filterManager = manager; }
    VXDCurrentProjectSource* GetFilterManager() const noexcept { return filterManager; }

    /** The effect descriptors that name effect knobs (may be null). */
    void SetEffectKnobNames (const VXDEffectKnobNames* names) noexcept { effectKnobNames = names; }

    VXDParameterStore& GetStore() noexcept { return store; }
    const VXDParameterStore& GetStore() const noexcept { return store; }

private:
    juce::String ComposeName (ParameterId id, const VXDProjectAttributes* project) const;
    juce::String TrackPrefix (int track, const VXDProjectAttributes* project) const;
    juce::String ChannelPrefix (int channel, const VXDProjectAttributes* project) const;
    juce::String EffectKnobText (ParameterId kindParameter, int knob, int slotNumber) const;

    VXDParameterStore store;
    VXDCurrentProjectSource* filterManager = nullptr;
    const VXDEffectKnobNames* effectKnobNames = nullptr;
};

} // namespace NORVELL_VEXEL
