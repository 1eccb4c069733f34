#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
class ProgramPreset;
class ProjectPreset;
class TypedValue;

/** What the editor's views ask of the instance's sound data beside the data
    part: the sixteen track programs and the project, the stored module
    records by instance or by kind, one typed field of a record, and the names
    the module-graph editor shows. Tracks 1 to 16 are the programs, track 0
    the project's global instances. */
class PresetChunkManager
{
public:
    static constexpr int drumClassCount = 4;
    /** The scope whose instances a lookup by kind names: a track program's. */
    static constexpr int programScope = 1;

    virtual ~PresetChunkManager() = default;

    /** The program of track index + 1 (index 0 to 15); null outside. */
    virtual ProgramPreset* GetProgramAt (int index) noexcept = 0;
    virtual ProjectPreset& GetProjectPreset() noexcept = 0;
    /** The program of the current track. */
    virtual ProgramPreset& GetCurrentProgram() noexcept = 0;
    /** "Output 1" and "Output 2" for the two amplifiers, "Keyboard" for the
        program's inputs, any other instance its own name. */
    virtual juce::String GetModuleInstanceDisplayName (int instance) const;
    /** Kept with its answer for the views that ask; it changes nothing. */
    virtual int GetModuleDisplayHook (int value) const { juce::ignoreUnused (value); return 0; }
    virtual juce::String GetOutputPortName (int kind, int port) const;
    virtual juce::String GetInputPortName (int kind, int port) const;
    /** One word of a stored record (0 the first header word); -1 for what is not there. */
    virtual int GetRecordWord (int track, int instance, int word) const noexcept = 0;
    virtual int GetDrumClassCount() const noexcept { return drumClassCount; }
    /** "Empty", "Bass Drum", "Snare Drum", "Hi Hat"; an empty text for other indices. */
    virtual juce::String GetDrumClassName (int index) const;

    /** The stored record of (track, instance) and its length in words; null (length 0) when there is none. */
    virtual int16_t* GetModuleRecord (int track, int instance, int& lengthWords) noexcept = 0;

    /** The stored record of number `number` of `kind` among a program's
        instances (the program scope), as GetModuleRecord gives it; null when
        the kind has no such instance there. */
    int16_t* GetModuleRecordByKind (int track, int kind, int number, int& lengthWords) noexcept;
    /** Field `field` of the record of (track, instance), as the kind's typed
        fields lay it out after the record's header, into `value` (a byte
        block refers to the record's own bytes). False, with `value` left as
        it was, for a record, kind or field that has none, or a record too
        short for the field. */
    bool ReadModuleParameter (int track, int instance, int field, TypedValue& value) noexcept;

    /** "Output" for the amplifier, "Keyboard" for the program's inputs,
        "Dual Phaser", "RingMod", any other kind its own name. */
    static juce::String GetModuleDisplayName (int kind);
};

} // namespace NORVELL_VEXEL
