#pragma once

namespace NORVELL_VEXEL
{
/** The GUI message types: who sends each and what its arguments are is
    written beside it; integers are listed in argument order. */
namespace NJGuiMessageType
{
    inline constexpr int refresh = 0;               // track 0..15, or allTracks
    inline constexpr int songChainChanged = 1;      // none
    inline constexpr int selectPattern = 2;         // pattern 0..15, bank 0..3
    inline constexpr int patternRecall = 3;
    inline constexpr int loadLayerSample = 4;       // with file: track, layer, was not a sample instrument, 1
    inline constexpr int loadMultiSample = 5;       // with folder: track
    inline constexpr int playPad = 6;               // pad, velocity
    inline constexpr int setEffectType = 7;         // channel, slot, effect type
    inline constexpr int setEffectParameter = 8;    // track, slot, parameter index, raw value
    inline constexpr int setModuleParameter = 9;    // track, instance, parameter index, raw value
    inline constexpr int slideScreen = 10;          // screen, open flag or page
    inline constexpr int openInstrumentEdit = 11;   // instrument
    inline constexpr int openLibrary = 12;          // none
    inline constexpr int openModuleGraph = 13;      // track
    inline constexpr int openParameterAssign = 14;  // instrument, knob
    inline constexpr int loadPreset = 15;           // with filter manager: load kind, preset index, ...
    inline constexpr int loadInstrument = 16;       // library item or preset index, target track, source track
    inline constexpr int copyMoveSwap = 17;         // operation, item kind, first item, second item
    inline constexpr int midiImportResult = 18;     // drum map or -1, numerator, denominator, bars
    inline constexpr int instrumentFile = 19;       // with file
    inline constexpr int moduleGraphChanged = 20;
    inline constexpr int releasePad = 21;           // pad
    inline constexpr int laneGraphChanged = 22;
    inline constexpr int padPressure = 23;          // pad, pressure
    inline constexpr int rexImportResult = 24;      // result code
    inline constexpr int loadSlices = 26;           // with file names: slice files
    inline constexpr int screenText = 27;
    inline constexpr int instrumentEditValues = 29; // four integers
    inline constexpr int resetRequest = 30;         // kind, track, bank, pattern, lane
    inline constexpr int motionParameter = 31;      // choice, parameter id, enable state
    inline constexpr int openMixer = 32;            // none
    inline constexpr int mixerChanged = 33;
    inline constexpr int sequencerNames = 34;       // with texts
    inline constexpr int mode35 = 35;               // mode, value
    inline constexpr int notice36 = 36;
    inline constexpr int toolbarNotice = 38;
    inline constexpr int mainFrameImage = 39;       // flag
    inline constexpr int progress = 40;             // with texts: the status; integer 0 the fraction's float bits
    inline constexpr int audioExport = 41;          // with file names: target; two export arguments, hold line
    inline constexpr int aboutPanel = 42;
    inline constexpr int librarySelection = 43;     // with texts: a project's id; integer 0 a drum or -1
    inline constexpr int keyboardToEnvelope = 44;   // track, value
    inline constexpr int fitEnvelopes = 45;         // track
    inline constexpr int openSampleInstrumentEditor = 47; // track
    inline constexpr int openBrowser = 48;          // flag, page
    inline constexpr int closeBrowser = 49;         // none
    inline constexpr int notice55 = 55;

    /** The track argument of a refresh that names every track. */
    inline constexpr int allTracks = 16;
} // namespace NJGuiMessageType

} // namespace NORVELL_VEXEL
