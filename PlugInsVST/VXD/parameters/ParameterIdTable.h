#pragma once

#include "ParameterId.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The row of the id table an id belongs to. */
enum class ParameterRange : uint8_t
{
    invalid,        // outside 0..4482
    unlisted,       // a valid id the table gives no meaning (2983, 3038, 3112, ...)
    mainVolume,
    spareTempoSlot, // id 1: a loaded project without a tempo may take its tempo from here
    shuffleAmount,
    masterFilterCutoff,
    masterFilterResonance,
    masterFilterType,
    masterFilterBypass,
    trackMute,              // track
    trackSolo,              // track
    channelVolume,          // track = mixer channel 0..17 (16, 17 the returns)
    trackPan,               // track
    trackSend1,             // track
    trackSend2,             // track
    loopSlicer,             // index 0..6: loop mode, divide, move mode, position, slicer size, bypass, effect
    spareHostSlot,          // 112..142, 239..286; index = the id itself
    assignableKnob,         // track, index = knob 0..5 ("Param 1" .. "Param 6")
    trackFilterCutoff,      // track
    trackFilterResonance,   // track
    trackFilterType,        // track
    insertEffectKnob,       // track, slot 0/1, index = knob 0..11
    returnEffectKnob,       // slot 0/1 (return 1/2), index = knob 0..11
    masterEffectKnob,       // slot 0/1, index = knob 0..11
    nextPattern,
    nextBank,
    secondAssignSlot,       // track, index = slot 0..2
    masterEffectKind,       // slot
    returnEffectKind,       // slot
    insertEffectKind,       // track, slot
    layerTypedSetting,      // track, index = layer 0..5
    layerAttackStart,       // track, layer
    layerAttackEnd,         // track, layer
    layerReleaseStart,      // track, layer
    layerReleaseEnd,        // track, layer
    layerGain,              // track, layer
    sampleCount1,           // track
    sampleCount2,           // track
    softClip,
    assignShownEntry,       // track, index = knob 0..5
    outputRouting,          // track = mixer channel 0..15
    laneEnable,             // track, index = lane 0..38
    chokeGroup,             // track
    zoneTypedSetting,       // track
    insertEffectSecondPage, // track, slot, index = j 0..15
    returnEffectSecondPage, // slot, j
    masterEffectSecondPage, // slot, j
    globalSetting,          // index = setting 0..53
    pad,                    // track
    bankButton,             // index = bank 0..3
    patternButton,          // index = pattern 0..15
    drumIcon,               // track
    generatorCode,          // track
    tempo,
    selectedDrum,
    selectedDrumValue,      // index 0..5: volume, pan, cutoff, resonance, send 1, send 2
    shownInstrumentHalf,
    padPressMode,           // index = pad 0..7
    currentBank,
    currentPattern,
    accentMode,
    shownStepPage,
    patternResolution,
    patternLength,
    songMode,
    record,
    play,
    rollerRate,
    rollerFeel,
    metronome,
    automationLaneValue,        // track, index = lane 0..11
    insertEffectKnobAutomation, // track, slot, index = knob 0..11
    syncMode,
    controllerAssignSlot,       // index 0..7
    controllerState,
    browserOpen,
    exportProgress,
    tempoNudge,
    bpmSpeed,
    clockMode,                  // 0 internal, 1 follow MIDI clock, 2 send MIDI clock
    jogWheelMode,               // 0 to 2 on the wheel; 0 to 3 the browser window's page (3 its disk page)
    instanceNumber,
    fullVelocity,
    tuneMode,
    tuneOffset,
    rollerEffect,
    touchLatchMode,             // index 0..5: filter, slicer, roller, instrument filter, send 1/2, pan/level
    trackVelocity,              // track
    controllerModel,
    sampleRate,
};

/** Where the parameter store keeps an id. */
enum class ParameterStorageClass : uint8_t
{
    invalid,      // outside 0..4482: reads 0, writes ignored
    preset,       // 0..2982, saved with a project
    notStored,    // 2983 and 3038: read 0, writes ignored
    global,       // 2984..3037, the 54 global settings of "plugin.prefs"
    momentary,    // 3039..3079, control events: read 0, writes ignored
    projectValue, // 3080..3111 and 3114: drum icons, generator codes, tempo
    unplaced,     // 3112, 3113, 3115: read -1, writes ignored
    perInstance,  // 3116..4482, engine and editor state
};

/** The form of the float an id carries. */
enum class ParameterValueKind : uint8_t
{
    none,          // spare or unlisted: no meaning given
    continuous,    // normalised 0..1
    choice,        // discrete N: k / (N - 1) for choice k
    toggle,        // 0 / 1
    raw,           // an integer carried unchanged in the float
    plainFloat,    // a float passed unchanged (layer gains)
    tempo,         // (bpm - 10) / 290
    ratio,         // tempo nudge factor, 1 = none
    controlEvent,  // pads and buttons: control events only, no stored value
    mapperDefined, // 105..111: the parameter mapper gives the meaning
    unspecified,   // stored, but the form belongs to its users
};

struct ParameterValueForm
{
    ParameterValueKind kind = ParameterValueKind::none;
    int choices = 0; // N for `choice`, 2 for `toggle`, else 0
};

/** The values a parameter can hold: a value read from outside is brought inside. */
struct ParameterValueRange
{
    float lowest = 0.0f;
    float highest = 1.0f;
};

/** An id decoded into its range and the numbers inside the range; fields the
    range does not use are -1. */
struct ParameterIdInfo
{
    ParameterRange range = ParameterRange::invalid;
    int track = -1; // track 0..15, or mixer channel for channelVolume and outputRouting
    int slot = -1;  // effect slot 0 or 1
    int index = -1; // knob, layer, lane, button, setting... (see ParameterRange)
};

/** Queries on the one id space every other part of the plug-in cites. All
    queries are range-checked, allocation-free and safe on any thread. */
class ParameterIdTable
{
public:
    static constexpr bool IsValid (ParameterId id) noexcept { return id >= 0 && id < ParameterIds::count; }
    static constexpr bool IsHostParameter (ParameterId id) noexcept { return id >= 0 && id < ParameterIds::hostCount; }
    static constexpr bool IsPresetParameter (ParameterId id) noexcept { return id >= 0 && id < ParameterIds::presetCount; }

    static ParameterIdInfo Describe (ParameterId id) noexcept;

    /** The inverse of Describe: the id of (range, track, slot, index), or
        ParameterIds::invalid when the range has no such member. */
    static ParameterId Compose (ParameterRange range, int track = -1, int slot = -1, int index = -1) noexcept;

    static ParameterStorageClass GetStorageClass (ParameterId id) noexcept;
    static ParameterValueForm GetValueForm (ParameterId id) noexcept;
    /** Normalised forms 0 to 1; the choke groups and output pairs 0 to 16; ids
        kept as values (the second assign slots) 0 to the last id; raw values of
        a module record word or byte that word's or byte's range; plain and
        unspecified floats any finite float. */
    static ParameterValueRange GetValueRange (ParameterId id) noexcept;

    /** The kind parameter (834..869) of the effect slot an effect knob id
        (main page, second page or automation value) belongs to, else invalid. */
    static ParameterId GetEffectKindParameter (ParameterId knobId) noexcept;

    /** Choice k of n as a value: k / (n - 1). */
    static float ChoiceToValue (int k, int n) noexcept;

    /** (int)(value x (n - 1) + 0.5), or -1 when that is not a choice 0..n-1
        (values far outside 0..1 and NaN included). */
    static int ValueToChoice (float value, int n) noexcept;

    /** (int) x when that lies in 0..count-1, else -1; never converts a value
        that does not fit an int. */
    static int TruncateToIndex (float x, int count) noexcept;

    static float BpmToValue (float bpm) noexcept { return (bpm - 10.0f) / 290.0f; }
    static float ValueToBpm (float value) noexcept { return value * 290.0f + 10.0f; }

    ParameterIdTable() = delete;
};

} // namespace NORVELL_VEXEL
