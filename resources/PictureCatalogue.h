#pragma once

#include <cstdint>
#include <vector>

// What the editor's embedded pictures are: the keys, sizes and formats of the
// image registry's pictures and of the pictures the look and feels, the dialogs
// and the toolbar take directly. The picture tool draws from this table and the
// plug-in reads the embedded files through it, so both agree by construction.
// No toolkit here: the table is plain data.
namespace vexel_resources
{
enum class PictureFormat : uint8_t
{
    pngAlpha,  // 8-bit RGBA PNG
    pngOpaque, // 8-bit RGB PNG
    jpeg,
};

constexpr int skinCount = 4;
constexpr int modelCount = 2;
/** Registry ids run from 0 to lastRegistryId. */
constexpr int lastRegistryId = 368;

/** The skins' names, as the preferences page shows them. */
extern const char* const skinNames[skinCount];

struct PictureKey
{
    int model = -1;
    int id = -1;
    int skin = -1;

    bool IsValid() const noexcept { return model >= 0; }
    bool operator== (const PictureKey& other) const noexcept
    {
        return model == other.model && id == other.id && skin == other.skin;
    }
};

struct RegistryPictureSpec
{
    PictureKey key;
    int width = 0;
    int height = 0;
    PictureFormat format = PictureFormat::pngAlpha;
    /** Frames stacked vertically (film strips); 1 for a still picture. */
    int frames = 1;
    /** The key whose file this key uses; invalid when the key has a file of its own. */
    PictureKey sharedWith;
};

/** Every key of the registry, in the order the registry inserts them: model 0
    skin 0, then skins 1, 2 and 3 of model 0, then model 1 (ids ascending). */
const std::vector<RegistryPictureSpec>& RegistryPictures();

/** Index of a key in RegistryPictures(), or -1 when the registry has no such key. */
int FindRegistryPicture (const PictureKey& key);

/** Pictures outside the registry. The numbering is the order of the embedded files. */
enum class LoosePicture : int
{
    // main look and feel
    scrollbarTrack,
    scrollButtonPressed,
    scrollButtonNormal,
    scrollButtonHovered,
    scrollThumbPressed,
    scrollThumbNormal,
    scrollThumbHovered,
    propertySectionHeader,
    propertyRowNormal,
    propertyRowTall,
    plusBox,
    minusBoxHovered,
    minusBox,
    tickBoxOff,
    tickBoxHovered,
    tickBoxTicked,

    // list box scrollbars, two sets of identical layout (set 0, then set 1)
    listSet0Track,
    listSet0EndPressed,
    listSet0EndNormal,
    listSet0EndHovered,
    listSet0StartPressed,
    listSet0StartNormal,
    listSet0StartHovered,
    listSet0ThumbPressed,
    listSet0ThumbNormal,
    listSet0ThumbHovered,
    listSet1Track,
    listSet1EndPressed,
    listSet1EndNormal,
    listSet1EndHovered,
    listSet1StartPressed,
    listSet1StartNormal,
    listSet1StartHovered,
    listSet1ThumbPressed,
    listSet1ThumbNormal,
    listSet1ThumbHovered,

    // mixer fader thumbs
    mixerThumbPressed,
    mixerThumbNormal,
    mixerThumbHovered,

    // dialogs
    dialogButtonNormal,
    dialogButtonHover,
    dialogButtonPressed,
    dialogFolder,
    dialogDocument,
    goUpNormal,
    goUpHover,
    goUpPressed,
    windowCloseNormal,
    windowCloseHover,
    windowCloseOn,

    // popups
    closeCross,

    // toolbar
    toolbarBackgroundHost,
    toolbarBackgroundOwnTransport,
    toolbarMeter,
    toolbarCpuGauge,
    toolbarClipLamp,
    toolbarClickKnob,
    toolbarButtonsFirst, // eight pictures per toolbar button, see ToolbarButton

    // mixer and instrument knobs
    knobStrip = toolbarButtonsFirst + 80,
    panKnobStrip,

    // track strips' mute and solo buttons (their letter is painted over them)
    muteSoloNormal,
    muteSoloOn,

    // effect panels' dry/wet fader thumbs
    effectThumbPressed,
    effectThumbNormal,
    effectThumbHovered,

    // the editor's controller connection popup and its spinner
    connectPopupBackground,
    connectPopupSpinner,

    // the sequencer page: step buttons (on, on in the other look, off, off
    // highlighted, off hovered, disabled)
    seqStepOn,
    seqStepOnAlternate,
    seqStepOff,
    seqStepOffHighlighted,
    seqStepOffHovered,
    seqStepDisabled,
    // track rows: collapsed (normal, selected, hovered), then expanded by
    // lane display (pitch, bipolar sub-steps, centred steps, bars)
    seqTrackCollapsed,
    seqTrackCollapsedSelected,
    seqTrackCollapsedHovered,
    seqTrackExpandedPitch,
    seqTrackExpandedBipolar,
    seqTrackExpandedCentred,
    seqTrackExpandedBars,
    // the rows' small keys: normal, hover, on
    seqPlusMinusNormal,
    seqPlusMinusOver,
    seqPlusMinusOn,
    seqEnableNormal,
    seqEnableOver,
    seqEnableOn,
    seqLaneToolsFirst, // three pictures (off, hover, on) per lane tool, see SequencerLaneTool
    seqToolbarBackground = seqLaneToolsFirst + 15,
    seqPageButtonsFirst, // four pictures (normal, hover, disabled, on) per page

    // the song page
    songBackground = seqPageButtonsFirst + 16,
    songLetterKey,
    songLetterPressed,
    songBankButtonsFirst,                           // six pictures per bank, see SongSelectPicture
    songPatternButtonsFirst = songBankButtonsFirst + 24, // six per pattern
    songBarNormal = songPatternButtonsFirst + 96,
    songBarLit,
    songBarOver,
    songBarPlaceholder,
    // mixer channel strips: backgrounds (instrument normal, selected, collapsed,
    // collapsed and selected; return and master normal and collapsed), the
    // vertical meter bar and the effect and routing buttons
    mixerStripNormal,
    mixerStripSelected,
    mixerStripCollapsed,
    mixerStripCollapsedSelected,
    mixerReturnStrip,
    mixerReturnStripCollapsed,
    mixerMasterStrip,
    mixerMasterStripCollapsed,
    mixerMeter,
    mixerStripButtonNormal,
    mixerStripButtonOn,

    // effect panels' backgrounds, one per panel in the order of EffectPanels()
    fxPanelFirst,
    // effect panels' switches, one picture per position (top or left first)
    fxSwitch2VerticalUp = fxPanelFirst + 21,
    fxSwitch2VerticalDown,
    fxSwitch2HorizontalLeft,
    fxSwitch2HorizontalRight,
    fxSwitch3First,
    fxSwitch4First = fxSwitch3First + 3,
    // the effect edit window: its plate, title bar and close button
    fxWindowBackground = fxSwitch4First + 4,
    fxWindowTitleBar,
    fxWindowClose,
    fxWindowCloseHovered,

    // the instrument edit view: the analog and physical-model screens, and
    // the sample layers' buttons (three pictures per layer digit: off,
    // off under the mouse, on)
    instrumentAnalogBackground,
    instrumentPhysicalBackground,
    layerDigitsFirst,
    layerReverseOff = layerDigitsFirst + 18,
    layerReverseHover,
    layerReverseOn,
    layerClearNormal,
    layerClearHover,
    layerClearPressed,

    // the studio page: the default drum icons (small, then large, each in
    // the order of drumIconStems), the drum strips' backgrounds (normal,
    // active, compact, compact active), the strips' select key (normal,
    // hover, on), the six fold keys (normal, on each), the Techno Box pads
    // and the fifth skin's studio picture
    drumIconSmallFirst,
    drumIconLargeFirst = drumIconSmallFirst + 13,
    studioStripNormal = drumIconLargeFirst + 13,
    studioStripActive,
    studioStripCompact,
    studioStripCompactActive,
    studioSelectNormal,
    studioSelectOver,
    studioSelectOn,
    studioFoldFirst,
    studioTechnoPads = studioFoldFirst + 12,
    studioSkin4,

    // the library's cover flow: the art under the covers, and the EDIT and
    // LOAD keys of its information area (normal, mouse over, pressed)
    coverFlowBackground,
    coverFlowEditNormal,
    coverFlowEditOver,
    coverFlowEditPressed,
    coverFlowLoadNormal,
    coverFlowLoadOver,
    coverFlowLoadPressed,
    // the library screen: the two halves' backgrounds, the lists' row
    // backgrounds (normal, current, selected per list style, see
    // LibraryRowStyle) and separator, the pattern edit list's render mark,
    // the buttons with their captions (normal, over, pressed each, see
    // LibraryButton), the power-switch toggles, the numbered drum keys
    // (normal, over, on each) and the kit icon
    libraryUpperBackground,
    libraryLowerBackground,
    libraryRowsFirst,
    librarySeparator = libraryRowsFirst + 9,
    libraryPatternMark,
    libraryButtonsFirst,
    libraryPowerOff = libraryButtonsFirst + 27,
    libraryPowerOn,
    libraryDrumKeysFirst,
    libraryKitIcon = libraryDrumKeysFirst + 48,

    count
};

/** The stems of the default drum icons, in the order of their pictures. */
constexpr int drumIconStemCount = 13;
extern const char* const drumIconStems[drumIconStemCount];
/** The six fold keys of the studio page: the four columns, then the two halves. */
constexpr int studioFoldKeyCount = 6;
extern const char* const studioFoldKeyLegends[studioFoldKeyCount];

constexpr int loosePictureCount = (int) LoosePicture::count;

/** The toolbar's switch buttons, each drawn in eight pictures. */
enum class ToolbarButton : int
{
    load,
    save,
    top,
    center,
    bottom,
    host,
    tempo,
    softClip,
    metronome,
    connect,
    count
};

/** The eight pictures of a switch button, in the order the button takes them. */
enum class SwitchPictureState : int
{
    normal,
    hover,
    pressed,
    disabled,
    onNormal,
    onHover,
    onPressed,
    onDisabled,
    count
};

/** The sequencer rows' five lane tools, each drawn off, hovered and on. */
enum class SequencerLaneTool : int
{
    pen,
    line,
    eraser,
    offset,
    smart,
    count
};

/** The pictures of one bank or pattern key of the song page's circle. */
enum class SongSelectPicture : int
{
    normal,
    hover,
    pressed,
    on,
    blink,
    blinkHover,
    count
};

constexpr int laneToolCount = (int) SequencerLaneTool::count;
constexpr int laneToolPictureCount = 3;
constexpr int sequencerPageCount = 4;
constexpr int pageButtonPictureCount = 4;
constexpr int songBankCount = 4;
constexpr int songPatternCount = 16;
constexpr int songSelectPictureCount = (int) SongSelectPicture::count;
static_assert ((int) LoosePicture::seqToolbarBackground == (int) LoosePicture::seqLaneToolsFirst + laneToolCount * laneToolPictureCount);
static_assert ((int) LoosePicture::songBackground
               == (int) LoosePicture::seqPageButtonsFirst + sequencerPageCount * pageButtonPictureCount);
static_assert ((int) LoosePicture::songPatternButtonsFirst
               == (int) LoosePicture::songBankButtonsFirst + songBankCount * songSelectPictureCount);
static_assert ((int) LoosePicture::songBarNormal
               == (int) LoosePicture::songPatternButtonsFirst + songPatternCount * songSelectPictureCount);

constexpr LoosePicture LaneToolPicture (SequencerLaneTool tool, int state)
{
    return (LoosePicture) ((int) LoosePicture::seqLaneToolsFirst + (int) tool * laneToolPictureCount + state);
}
constexpr LoosePicture PageButtonPicture (int page, int state)
{
    return (LoosePicture) ((int) LoosePicture::seqPageButtonsFirst + page * pageButtonPictureCount + state);
}
constexpr LoosePicture SongBankPicture (int bank, SongSelectPicture picture)
{
    return (LoosePicture) ((int) LoosePicture::songBankButtonsFirst + bank * songSelectPictureCount + (int) picture);
}
constexpr LoosePicture SongPatternPicture (int pattern, SongSelectPicture picture)
{
    return (LoosePicture) ((int) LoosePicture::songPatternButtonsFirst + pattern * songSelectPictureCount + (int) picture);
}

constexpr int toolbarButtonCount = (int) ToolbarButton::count;
constexpr int switchPictureStateCount = (int) SwitchPictureState::count;
static_assert ((int) LoosePicture::knobStrip
               == (int) LoosePicture::toolbarButtonsFirst + toolbarButtonCount * switchPictureStateCount);

constexpr LoosePicture ToolbarButtonPicture (ToolbarButton button, SwitchPictureState state)
{
    return (LoosePicture) ((int) LoosePicture::toolbarButtonsFirst + (int) button * switchPictureStateCount
                           + (int) state);
}

/** The layer digit pictures of layer 0 to 5: state 0 off, 1 off under the mouse, 2 on. */
constexpr LoosePicture LayerDigitPicture (int layer, int state)
{
    return (LoosePicture) ((int) LoosePicture::layerDigitsFirst + layer * 3 + state);
}

/** The library screen's three kinds of list rows. */
enum class LibraryRowStyle : int
{
    project,
    bank,
    pattern,
    count
};

/** The library screen's captioned buttons, each drawn normal, over and pressed. */
enum class LibraryButton : int
{
    import,
    exportProject,
    save,
    saveAs,
    exit,
    importToLibrary,
    newProject,
    deleteProject,
    changeImage,
    count
};
extern const char* const libraryButtonCaptions[(int) LibraryButton::count];
constexpr int libraryPictureStates = 3;
constexpr int libraryDrumKeyCount = 16;
static_assert ((int) LoosePicture::librarySeparator
               == (int) LoosePicture::libraryRowsFirst + (int) LibraryRowStyle::count * libraryPictureStates);
static_assert ((int) LoosePicture::libraryPowerOff
               == (int) LoosePicture::libraryButtonsFirst + (int) LibraryButton::count * libraryPictureStates);
static_assert ((int) LoosePicture::libraryKitIcon == (int) LoosePicture::libraryDrumKeysFirst + libraryDrumKeyCount * libraryPictureStates);

/** State 0 normal, 1 current, 2 selected. */
constexpr LoosePicture LibraryRowPicture (LibraryRowStyle style, int state)
{
    return (LoosePicture) ((int) LoosePicture::libraryRowsFirst + (int) style * libraryPictureStates + state);
}
/** State 0 normal, 1 over, 2 pressed. */
constexpr LoosePicture LibraryButtonPicture (LibraryButton button, int state)
{
    return (LoosePicture) ((int) LoosePicture::libraryButtonsFirst + (int) button * libraryPictureStates + state);
}
/** Drum 0 to 15; state 0 normal, 1 over, 2 on. */
constexpr LoosePicture LibraryDrumKeyPicture (int drum, int state)
{
    return (LoosePicture) ((int) LoosePicture::libraryDrumKeysFirst + drum * libraryPictureStates + state);
}

struct LoosePictureSpec
{
    const char* name; // file name stem, for the contact sheet and diagnostics
    int width;
    int height;
    PictureFormat format;
    int frames;
};

const LoosePictureSpec& GetLoosePictureSpec (LoosePicture picture);

/** The film strips drawn in 65 frames: the encoder, the mixer knobs and the click knob. */
constexpr int knobFrameCount = 65;
/** Positions of the jog wheel strip. */
constexpr int jogFrameCount = 24;

} // namespace vexel_resources
