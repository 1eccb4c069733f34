#pragma once

namespace NORVELL_VEXEL
{
/** One value exchanged between the host, the GUI, the controller link and the
    engine. Ids 0 to 768 are the host parameters, 0 to 2982 the preset
    parameters; tables indexed by id have `ParameterIds::count` entries. */
using ParameterId = int;

/** The first id of every range of the id space, and the sizes of the ranges.
    Ranges over tracks add the track number t (0..15) unless a stride is named. */
namespace ParameterIds
{
    inline constexpr ParameterId count = 4483;
    inline constexpr ParameterId hostCount = 769;
    inline constexpr ParameterId presetCount = 2983;
    inline constexpr ParameterId invalid = -1;

    inline constexpr int trackCount = 16;
    inline constexpr int mixerChannelCount = 18;    // 16 tracks, then the two returns
    inline constexpr int effectKnobCount = 12;      // knobs of one effect slot's main page
    inline constexpr int secondPageKnobCount = 16;  // ids of one slot's second page
    inline constexpr int layerCount = 6;            // sample layers of a track
    inline constexpr int assignableKnobCount = 6;   // "Param 1" to "Param 6"
    inline constexpr int laneCount = 39;            // lane enables per track
    inline constexpr int laneValueCount = 12;       // automation value lanes per track
    inline constexpr int globalSettingCount = 54;

    // Host parameters.
    inline constexpr ParameterId mainVolume = 0;
    inline constexpr ParameterId spareTempo = 1;
    inline constexpr ParameterId shuffleAmount = 2;
    inline constexpr ParameterId masterFilterCutoff = 3;
    inline constexpr ParameterId masterFilterResonance = 4;
    inline constexpr ParameterId masterFilterType = 5;      // discrete 8
    inline constexpr ParameterId masterFilterBypass = 6;
    inline constexpr ParameterId trackMute = 7;
    inline constexpr ParameterId trackSolo = 23;
    inline constexpr ParameterId channelVolume = 39;        // + mixer channel 0..17
    inline constexpr ParameterId trackPan = 57;
    inline constexpr ParameterId trackSend1 = 73;
    inline constexpr ParameterId trackSend2 = 89;
    inline constexpr ParameterId loopMode = 105;            // 105..111: loop and slicer
    inline constexpr ParameterId loopDivide = 106;
    inline constexpr ParameterId loopMoveMode = 107;
    inline constexpr ParameterId loopPosition = 108;
    inline constexpr ParameterId slicerSize = 109;
    inline constexpr ParameterId slicerBypass = 110;
    inline constexpr ParameterId slicerEffect = 111;
    inline constexpr ParameterId firstSpareHostSlots = 112; // 112..142: host slots that drive nothing
    inline constexpr ParameterId assignableKnob1 = 143;     // + 16 k + t for knobs 1..3
    inline constexpr ParameterId trackFilterCutoff = 191;
    inline constexpr ParameterId trackFilterResonance = 207;
    inline constexpr ParameterId trackFilterType = 223;     // discrete 3
    inline constexpr ParameterId secondSpareHostSlots = 239; // 239..286: host slots that drive nothing
    inline constexpr ParameterId assignableKnob4 = 287;     // + 16 (k - 3) + t for knobs 4..6
    inline constexpr ParameterId insertEffect1Knob = 335;   // + 12 t + knob
    inline constexpr ParameterId insertEffect2Knob = 527;   // + 12 t + knob
    inline constexpr ParameterId returnEffect1Knob = 719;
    inline constexpr ParameterId returnEffect2Knob = 731;
    inline constexpr ParameterId masterEffect1Knob = 743;
    inline constexpr ParameterId masterEffect2Knob = 755;
    inline constexpr ParameterId nextPattern = 767;         // discrete 16
    inline constexpr ParameterId nextBank = 768;            // discrete 4

    // Preset parameters above the host range.
    inline constexpr ParameterId secondAssignSlot1 = 770;   // + 16 s + t, slots 1..3
    inline constexpr ParameterId masterEffect1Kind = 834;   // kind code - 22
    inline constexpr ParameterId masterEffect2Kind = 835;
    inline constexpr ParameterId returnEffect1Kind = 836;
    inline constexpr ParameterId returnEffect2Kind = 837;
    inline constexpr ParameterId insertEffect1Kind = 838;
    inline constexpr ParameterId insertEffect2Kind = 854;
    inline constexpr ParameterId layerTypedSetting = 1010;  // + 6 t + layer
    inline constexpr ParameterId layerAttackStart = 1106;
    inline constexpr ParameterId layerAttackEnd = 1202;
    inline constexpr ParameterId layerReleaseStart = 1298;
    inline constexpr ParameterId layerReleaseEnd = 1394;
    inline constexpr ParameterId layerGain = 1506;
    inline constexpr ParameterId sampleCount1 = 1602;
    inline constexpr ParameterId sampleCount2 = 1618;
    inline constexpr ParameterId swingRange = 1635;         // 0, 1, 2: swing on 1/8, 1/16, 1/32
    inline constexpr ParameterId velocityEmphasis = 1636;   // swung-short notes play softer
    inline constexpr ParameterId softClip = 1637;
    inline constexpr ParameterId assignShownEntry = 1638;   // + 6 t + knob
    inline constexpr ParameterId outputRouting = 1735;      // + mixer channel 0..15
    inline constexpr ParameterId laneEnable = 1751;         // + 39 t + lane
    inline constexpr ParameterId chokeGroup = 2375;
    inline constexpr ParameterId zoneTypedSetting = 2391;
    inline constexpr ParameterId insertEffect1SecondPage = 2407; // + 16 t + j
    inline constexpr ParameterId insertEffect2SecondPage = 2663;
    inline constexpr ParameterId returnEffect1SecondPage = 2919;
    inline constexpr ParameterId returnEffect2SecondPage = 2935;
    inline constexpr ParameterId masterEffect1SecondPage = 2951;
    inline constexpr ParameterId masterEffect2SecondPage = 2967;
    inline constexpr ParameterId lastPresetParameter = 2982;

    // Global settings (setting n at firstGlobalSetting + n) and momentary ids.
    inline constexpr ParameterId neverStored = 2983;
    inline constexpr ParameterId firstGlobalSetting = 2984;
    inline constexpr ParameterId switchPatternInstantly = 2984;
    inline constexpr ParameterId followMode = 2986;
    inline constexpr ParameterId quantiseRecord = 2989;
    inline constexpr ParameterId automationLoopFree = 2993; // lanes follow the pattern, not the loop
    inline constexpr ParameterId midiImportDrumMap = 2988; // the drum map a MIDI file import reads notes through
    inline constexpr ParameterId clickOutput = 3010;        // 0 the main pair, k auxiliary pair k
    inline constexpr ParameterId clickVolume = 3011;
    inline constexpr ParameterId followHostTransport = 3016;
    inline constexpr ParameterId followHostTempo = 3017;
    inline constexpr ParameterId autoRollVelocity = 3022;   // roll notes ramp up from a soft start
    inline constexpr ParameterId rollerTriplets = 3032;
    inline constexpr ParameterId skin = 3029;               // the editor's skin 0..3
    inline constexpr ParameterId studioBackground = 3023;   // raw 1..5, the studio page's background
    inline constexpr ParameterId controllerGuiChoice = 3037; // the controller model: 0, 1, or 2 the one last connected
    inline constexpr ParameterId autoStartSong = 3018;
    inline constexpr ParameterId libraryDragExport = 3019;  // a pattern dragged out of the library: 0 a WAV file, 1 a MIDI file
    inline constexpr ParameterId midiMapPreset = 3024;      // the pads' notes: 0 custom, else drum map + 1
    inline constexpr ParameterId midiPortsWarningDismissed = 3028;
    inline constexpr ParameterId jogScrollsForever = 3030;
    inline constexpr ParameterId automationToolRange = 3033; // 0 the shown 16 steps, 1 the whole pattern
    inline constexpr ParameterId controllerDetection = 3035; // not 0: the editor looks for the controller when it opens
    inline constexpr ParameterId pad = 3040;                // control events only
    inline constexpr ParameterId bankButton = 3056;         // + bank 0..3
    inline constexpr ParameterId patternButton = 3060;      // + pattern 0..15

    // Project values, engine and editor state.
    inline constexpr ParameterId drumIcon = 3080;
    inline constexpr ParameterId generatorCode = 3096;
    inline constexpr ParameterId tempo = 3114;              // (bpm - 10) / 290
    inline constexpr ParameterId selectedDrum = 3116;       // d / 15
    inline constexpr ParameterId selectedDrumVolume = 3117; // 3117..3122 mirror the selected drum
    inline constexpr ParameterId selectedDrumPan = 3118;
    inline constexpr ParameterId selectedDrumCutoff = 3119;
    inline constexpr ParameterId selectedDrumResonance = 3120;
    inline constexpr ParameterId selectedDrumSend1 = 3121;
    inline constexpr ParameterId selectedDrumSend2 = 3122;
    inline constexpr ParameterId shownInstrumentHalf = 3123;
    inline constexpr ParameterId padPressMode = 3125;       // + pad 0..7
    inline constexpr ParameterId currentBank = 3133;
    inline constexpr ParameterId currentPattern = 3134;
    inline constexpr ParameterId nextBankSelection = 3135;  // -1 = none
    inline constexpr ParameterId nextPatternSelection = 3136; // -1 = none
    inline constexpr ParameterId playPosition = 3137;       // current step, raw
    inline constexpr ParameterId accentMode = 3138;
    inline constexpr ParameterId shownStepPage = 3139;
    inline constexpr ParameterId loopDivisions = 3140;      // halvings of a half pattern the loop size spans
    inline constexpr ParameterId patternResolution = 3141;  // discrete 11
    inline constexpr ParameterId patternLength = 3142;
    inline constexpr ParameterId songMode = 3144;
    inline constexpr ParameterId songPosition = 3145;       // index into the song chain
    inline constexpr ParameterId record = 3146;
    inline constexpr ParameterId play = 3147;               // the transport: 0 stopped, 1 playing, 2 paused
    inline constexpr ParameterId rollerRate = 3150;
    inline constexpr ParameterId rollerFeel = 3151;
    inline constexpr ParameterId rollerOff = 3152;          // the roller runs while this is 0
    inline constexpr ParameterId metronome = 3153;
    inline constexpr ParameterId laneTool = 3154;           // the sequencer's lane tool 0..4, raw
    inline constexpr ParameterId lanesPlaying = 3155;       // + t: lane bits as an integer
    inline constexpr ParameterId assignableKnob1Mode = 3171; // + t (= assignableKnob1 + t + assignableModeOffset)
    inline constexpr int assignableModeOffset = assignableKnob1Mode - assignableKnob1;
    inline constexpr ParameterId automationLaneValue = 3187; // + 16 lane + t
    inline constexpr ParameterId insertEffect1Automation = 3379; // + 12 t + knob
    inline constexpr ParameterId insertEffect2Automation = 3571;
    inline constexpr ParameterId syncMode = 3780;
    inline constexpr ParameterId clipLight = 3763;
    inline constexpr ParameterId erase = 3781;              // the assign mode: 0 off, 1 erase, 2 copy
    inline constexpr ParameterId controllerAssignSlot = 3782; // + slot 0..7
    inline constexpr ParameterId controllerState = 3793;    // the controller link state, raw
    inline constexpr ParameterId controllerFirmwareVersion = 3794; // + byte 0..3
    inline constexpr ParameterId effectsBypass = 3798;      // 1 bypasses every effect, 0 gives each its own bypass knob
    inline constexpr ParameterId controllerHeldSetting = 3806; // the small controller's held setting
    inline constexpr ParameterId browserOpen = 3805;
    inline constexpr ParameterId exportProgress = 3823;
    inline constexpr ParameterId tempoNudge = 3824;
    inline constexpr ParameterId bpmSpeed = 3827;
    inline constexpr ParameterId clockMode = 3831;          // 1 follow MIDI clock, 2 send MIDI clock, else internal
    inline constexpr ParameterId clockInSyncMode = 3832;    // not 0: received clocks wait for a start; 0: the first clock starts
    inline constexpr ParameterId instanceNumber = 3833;
    inline constexpr ParameterId fullVelocity = 3835;
    inline constexpr ParameterId tuneMode = 3836;
    inline constexpr ParameterId tuneOffset = 3837;
    inline constexpr ParameterId rollerEffect = 3839;       // discrete 4
    inline constexpr ParameterId clockOutputOffset = 3843;  // samples
    inline constexpr ParameterId touchLatchMode = 3845;     // + 0..5
    inline constexpr ParameterId trackVelocity = 4464;

    // The controller's buttons, modes and live effects, as the control events use them.
    inline constexpr ParameterId sendMidiFromSequencer = 2985;
    inline constexpr ParameterId sendMidiFromPads = 2994;
    inline constexpr ParameterId renderDecay = 3021;      // an audio export renders one more length for the tail
    inline constexpr ParameterId selectionSwitchMode = 3020;  // 0: a bank choice also selects its pattern
    inline constexpr ParameterId customVelocityOn = 3025;     // steps and tune keys use customVelocity
    inline constexpr ParameterId customVelocity = 3026;       // velocity / 127
    inline constexpr ParameterId tuneKeysOnPads = 3031;       // tune mode's keyboard: pads (1) or step buttons (0)
    inline constexpr ParameterId shift = 3124;                // the kernel's pad mode: 0 play, 1 bank and pattern, 2 mute, 3 solo
    inline constexpr ParameterId stepEdit = 3143;
    inline constexpr ParameterId playPauseButton = 3148;
    inline constexpr ParameterId stopButton = 3149;
    inline constexpr ParameterId heldSteps = 3764;            // bit y: step button y held, as a float
    inline constexpr ParameterId jogWheel = 3790;            // the controller's jog wheel turned, passed on to the browser
    inline constexpr ParameterId jogWheelPush = 3791;
    inline constexpr ParameterId tapTempo = 3792;
    inline constexpr ParameterId xyPadTouched = 3800;
    inline constexpr ParameterId jogWheelMode = 3801;         // 0..2
    inline constexpr ParameterId jogModeTime = 3802;          // millisecond time the jog mode was entered, 0 none
    inline constexpr ParameterId pageLeft = 3803;
    inline constexpr ParameterId pageRight = 3804;
    inline constexpr ParameterId screenRequest = 3825;        // 0..7
    inline constexpr ParameterId editedSongEntry = 3829;      // the song chain entry an edit set last (bank x 16 + pattern)
    inline constexpr ParameterId panelHelp = 3830;
    inline constexpr ParameterId heldLiveEffect = 3840;       // live effect button held, -1 none
    inline constexpr ParameterId steppedStripPosition = 3841; // 0..7: the XY pad's stepped position while its live effect button is held
    inline constexpr ParameterId xyPadUsed = 3842;            // the XY pad moved while a live effect button was held
    inline constexpr ParameterId stepKeyMode = 3844;          // the small controller's step-key mode (song mode sets 2; a write ends tune mode)
    inline constexpr ParameterId selectedLiveEffect = 3863;   // 0 filter, 1 slicer, 2 roller, 3..5 touch modes
    inline constexpr ParameterId selectedLayer = 3867;        // the velocity layer 0..5 a file goes into
    inline constexpr ParameterId studioAllInstruments = 3826; // the studio page shows all sixteen drums
    inline constexpr ParameterId soundDesignerMode = 3828;
    inline constexpr ParameterId saveSamplesSetting = 2987;  // 0 never copy samples into a saved project, 1 always, 2 ask    // the maker's own mode: saves keep the library's tags as they are
    inline constexpr ParameterId instrumentAutoPreview = 3864; // a loaded instrument plays a note once it is in
    inline constexpr ParameterId previewVelocity = 3868;      // velocity / 127 of previewed notes (source 2) and loaded instruments
    inline constexpr ParameterId secondPreviewVelocity = 3869; // velocity / 127 of previewed notes of source 3
    inline constexpr ParameterId browserPrepared = 3870;      // 0 before the browser window opens; 1 puts the small controller's jog in tune mode
    inline constexpr ParameterId lanePreview = 3872;          // + track: previewed lane code, -1 none
    inline constexpr ParameterId controllerModel = 4480;
    inline constexpr ParameterId sampleRate = 4482;
    inline constexpr ParameterId last = count - 1;
} // namespace ParameterIds

} // namespace NORVELL_VEXEL
