/*
 * Builds two tables that describe pictures: a registry keyed by model, id and skin, and a loose
 * list indexed by the LoosePicture enum. For the registry, BuildRegistry walks the candidate keys,
 * drops those that HasKey refuses, and asks SizeOf, FormatOf, FramesOf and SharedWith about the
 * rest. BuildLoose writes each spec straight into the slot of its enum value. Both tables are made
 * on first use and kept, so indexes and references stay valid. A registry index is just the place
 * in that walk, so a key added or removed in HasKey shifts the entries after it.
 */
#include "PictureCatalogue.h"

#include "EffectPanelCatalogue.h"

#include <array>
#include <string>

namespace vexel_resources
{
// The position is the skin number that HasKey, SizeOf and FormatOf test, so the order cannot
// change on its own: the special sizes for skin 3, for example, belong to "EDM".
const char* const skinNames[skinCount] = { "Default", "Vintage", "Dubstep", "EDM" };
// Each stem becomes part of two picture names in BuildLoose, a small and a large icon, so renaming
// a stem renames both pictures.
const char* const drumIconStems[drumIconStemCount] = { "BD", "SD", "CH", "OH", "HT", "MT", "LT",
                                                       "CR", "CP", "RS", "RD", "PERC", "FX" };
// Indexed by LibraryButton. A button added to the enum needs its caption at the same position; one
// missing at the end would leave a null pointer.
const char* const libraryButtonCaptions[(int) LibraryButton::count] = { "IMPORT", "EXPORT", "SAVE", "SAVE AS...", "EXIT",
                                                                      "IMPORT TO LIBRARY", "NEW PROJECT", "DELETE",
                                                                      "CHANGE IMAGE" };
// Also used inside the fold key picture names, so a changed legend changes those names.
const char* const studioFoldKeyLegends[studioFoldKeyCount] = { "1-4", "5-8", "9-12", "13-16", "1-8", "9-16" };

namespace
{
// Both ends belong to the range.
bool InRange (int id, int first, int last) noexcept { return id >= first && id <= last; }

/** Whether the registry has a picture of its own for the key. */
bool HasKey (int model, int id, int skin)
{
    if (model == 0)
    {
        // These 23 ids exist in all four skins of model 0. Ids 12, 13, 15 and 16 are left out
        // because they exist in skin 0 alone.
        const bool everySkin = InRange (id, 0, 11) || id == 14 || InRange (id, 17, 26);
        switch (skin)
        {
            case 0:
                // The fullest set, 323 keys. Ids 285, 288 and 291 to 334 are gaps, so a loop over
                // ids must ask HasKey rather than assume a continuous run.
                return InRange (id, 0, 284) || id == 286 || id == 287 || id == 289 || id == 290
                       || InRange (id, 335, 368);
            case 1: return everySkin;
            case 2: return everySkin || InRange (id, 28, 284);
            // Differs from skin 2 by the single id 27.
            case 3: return everySkin || id == 27 || InRange (id, 28, 284);
            default: return false;
        }
    }
    // Model 1 has one skin, so its other skin numbers fall through to false.
    if (model == 1 && skin == 0)
        return InRange (id, 0, 9) || InRange (id, 17, 32) || id == 78 || id == 79 || InRange (id, 180, 284)
               || InRange (id, 286, 338);
    return false;
}

struct Size
{
    int width;
    int height;
};

// Gives the pixel size of a whole picture. The first matching test decides, so a special case has
// to stand before a range that contains it. Call it only for keys that HasKey accepts: an id
// without a size, such as 285, gives 0 by 0, and HasKey refuses that id for both models.
Size SizeOf (int model, int id, int skin)
{
    const bool mini = model == 1;
    if (id == 0)
    {
        if (mini)
            return { 145, 62 };
        // Indexed by skin without a check; BuildRegistry asks HasKey first, which refuses skins
        // outside 0 to 3.
        static constexpr Size perSkin[skinCount] = { { 200, 37 }, { 200, 37 }, { 302, 82 }, { 211, 37 } };
        return perSkin[skin];
    }
    if (id == 1 || id == 2)
        return mini ? Size { 878, 545 } : Size { 878, 649 };
    // Ids 3 to 9 and 17 have no test for the model, because model 1 uses model 0's files for them
    // and the sizes must agree.
    if (InRange (id, 3, 6))
        return { 33, 33 };
    if (id == 7)
        return { 878, 488 };
    if (id == 8 || id == 9)
        return { 878, 492 };
    if (id == 10)
        return { 365, 371 };
    // Skin 0 is 20 pixels larger each way than the other skins. The same two sizes return below as
    // ids 12 and 15 (large) and 13 and 16 (small).
    if (id == 11 || id == 14)
        return skin == 0 ? Size { 758, 391 } : Size { 738, 371 };
    if (id == 12 || id == 15)
        return { 758, 391 };
    if (id == 13 || id == 16)
        return { 738, 371 };
    if (id == 17)
        return { 542, 360 };
    if (InRange (id, 18, 25))
        return mini ? Size { 38, 59 } : Size { 38, 47 };
    // The height is that of the whole strip, not of one frame; FramesOf gives the number of
    // frames, which has to divide it evenly.
    if (id == 26)
        return (! mini && skin == 3) ? Size { 47, 2470 } : Size { 47, 3055 };
    if (id == 27)
        return mini ? Size { 94, 2256 } : (skin == 3 ? Size { 90, 2088 } : Size { 90, 2160 });
    if (InRange (id, 28, 32))
        return mini ? Size { 89, 95 } : Size { 88, 88 };
    if (InRange (id, 33, 77))
        return { 70, 33 };
    if (id == 78 || id == 79)
        return mini ? Size { 22, 17 } : Size { 16, 16 };
    if (InRange (id, 160, 179))
        return { 53, 42 }; // bank keys A to D
    if (InRange (id, 80, 159))
        return { 44, 44 }; // the ring of pattern keys
    if (InRange (id, 180, 184))
        return mini ? Size { 38, 42 } : Size { 41, 41 };
    // From 180 to 284 the ids run in blocks of five, and blocks of equal size share one test.
    // Changing a size here therefore changes every block named in the condition.
    if (InRange (id, 185, 189) || InRange (id, 225, 229) || InRange (id, 270, 274))
        return mini ? Size { 38, 59 } : Size { 38, 47 };
    if (InRange (id, 255, 259))
        return mini ? Size { 52, 57 } : Size { 38, 47 };
    if (InRange (id, 190, 194))
        return mini ? Size { 48, 34 } : Size { 39, 28 };
    if (InRange (id, 195, 199) || InRange (id, 220, 224))
        return mini ? Size { 38, 34 } : Size { 39, 28 };
    if (InRange (id, 200, 204) || InRange (id, 240, 244))
        return mini ? Size { 38, 34 } : Size { 38, 28 };
    // live pad keys: the plain look, then the look with the help overlay
    if (InRange (id, 205, 209) || InRange (id, 245, 249) || InRange (id, 260, 264))
        return mini ? Size { 52, 44 } : Size { 41, 28 };
    if (InRange (id, 210, 214) || InRange (id, 250, 254) || InRange (id, 265, 269))
        return mini ? Size { 22, 12 } : Size { 47, 34 };
    // One size for both models: skin 2 of model 0 takes model 1's files for these ids and for 280
    // to 284, so neither group can have a size that depends on the model.
    if (InRange (id, 215, 219))
        return { 39, 28 };
    if (InRange (id, 230, 234))
        return mini ? Size { 59, 62 } : Size { 54, 47 };
    if (InRange (id, 235, 239) || InRange (id, 275, 279))
        return mini ? Size { 53, 62 } : Size { 47, 47 };
    if (InRange (id, 280, 284))
        return { 47, 47 };
    if (InRange (id, 286, 294))
    {
        if (mini)
            return { 135, 61 };
        // Of this range model 0 has only 286, 287, 289 and 290, so the smaller size serves the
        // last two.
        return (id == 286 || id == 287) ? Size { 122, 130 } : Size { 94, 102 };
    }
    // Ids 295 to 334 exist only in model 1, which is why these three tests do not look at mini.
    if (InRange (id, 295, 314))
        return { 38, 59 };
    if (InRange (id, 315, 319))
        return { 38, 34 };
    if (InRange (id, 320, 334))
        return { 52, 44 };
    if (InRange (id, 335, 338))
        return mini ? Size { 70, 13 } : Size { 82, 13 };
    // Has to come before the test for 339 to 368, which contains both ids and would give them 87
    // by 34.
    if (id == 363 || id == 364)
        return { 15, 15 };
    if (InRange (id, 339, 368))
        return { 87, 34 };
    return { 0, 0 };
}

PictureFormat FormatOf (int model, int id, int skin)
{
    // Has no test for the model or skin: wherever ids 11 to 16 exist, they are stored without
    // alpha.
    if (InRange (id, 11, 16))
        return PictureFormat::pngOpaque;
    // Skin 0 gives JPEG in both models. They have to agree, because SharedWith sends model 1's id
    // 17 to the file of model 0; skins 1 to 3 have opaque PNGs of their own.
    if (id == 17)
        return (model == 0 && skin != 0) ? PictureFormat::pngOpaque : PictureFormat::jpeg;
    return PictureFormat::pngAlpha;
}

// Only ids 26 and 27 are strips of frames. The model and skin play no part, so a strip of another
// height has frames of another height, not more of them.
int FramesOf (int id)
{
    if (id == 26)
        return knobFrameCount;
    if (id == 27)
        return jogFrameCount;
    return 1;
}

/** Keys that use another key's file: the small controller takes the full-size
    one's sliding-panel buttons, screen frames and about picture, and skin 2 of
    the full-size controller takes the small one's section and main keys. */
PictureKey SharedWith (int model, int id, int skin)
{
    // The key returned must exist in the registry and match in size, format and frames. Model 0
    // has all these ids in skin 0, and the functions above give equal answers for both keys.
    if (model == 1 && (InRange (id, 3, 9) || id == 17))
        return { 0, id, 0 };
    if (model == 0 && skin == 2 && (InRange (id, 215, 219) || InRange (id, 280, 284)))
        return { 1, id, 0 };
    // An empty key stands for a picture with a file of its own.
    return {};
}

// Goes through the keys in a fixed order: by model, then skin, then rising id. Keys that share a
// file still get an entry each, with the owner's key as the last field.
std::vector<RegistryPictureSpec> BuildRegistry()
{
    std::vector<RegistryPictureSpec> specs;
    const auto addAll = [&specs] (int model, int skin) {
        // The last id is included, so lastRegistryId must be at least 368, the highest id HasKey
        // accepts; a lower value would silently drop keys.
        for (int id = 0; id <= lastRegistryId; ++id)
        {
            if (! HasKey (model, id, skin))
                continue;
            const Size size = SizeOf (model, id, skin);
            specs.push_back ({ { model, id, skin }, size.width, size.height, FormatOf (model, id, skin), FramesOf (id),
                               SharedWith (model, id, skin) });
        }
    };
    // The four skins of model 0 come first and model 1 last. The five passes add 323, 23, 280, 281
    // and 186 entries, 1093 together, so model 1 begins at index 907.
    for (int skin = 0; skin < skinCount; ++skin)
        addAll (0, skin);
    addAll (1, 0);
    return specs;
}

// Indexed by the number of a ToolbarButton, so the names must follow the order of that enum;
// otherwise a button's slot would carry another button's name.
constexpr const char* toolbarButtonNames[toolbarButtonCount] = { "load", "save", "top", "center", "bottom",
                                                                 "host", "tempo", "softclip", "metronome",
                                                                 "connect" };
// Follows the order of SwitchPictureState: four states while off, then the same four while on.
constexpr const char* switchStateNames[switchPictureStateCount] = { "normal",    "hover",    "pressed",
                                                                     "disabled",  "on",       "on-hover",
                                                                     "on-pressed", "on-disabled" };

// Makes one slot per LoosePicture and fills it by enum value, so the order of the calls does not
// matter. A value that no call sets keeps an empty spec and raises no error, so a new enum value
// needs a call here. Runs written as a first value plus i rely on the enum listing those pictures
// one after another, in the order of the names. Composed names live in static arrays, because
// their characters must outlast this function.
std::vector<LoosePictureSpec> BuildLoose()
{
    std::vector<LoosePictureSpec> specs ((size_t) loosePictureCount);
    // Most pictures are single alpha PNGs, so format and frames have defaults. For a strip, the
    // height passed is that of all frames together.
    const auto set = [&specs] (LoosePicture picture, const char* name, int width, int height,
                               PictureFormat format = PictureFormat::pngAlpha, int frames = 1) {
        specs[(size_t) picture] = { name, width, height, format, frames };
    };
    using P = LoosePicture;
    set (P::scrollbarTrack, "scrollbar-track", 18, 287);
    set (P::scrollButtonPressed, "scroll-button-pressed", 18, 14);
    set (P::scrollButtonNormal, "scroll-button-normal", 18, 14);
    set (P::scrollButtonHovered, "scroll-button-hovered", 18, 14);
    set (P::scrollThumbPressed, "scroll-thumb-pressed", 18, 142);
    set (P::scrollThumbNormal, "scroll-thumb-normal", 18, 142);
    set (P::scrollThumbHovered, "scroll-thumb-hovered", 18, 142);
    set (P::propertySectionHeader, "property-section-header", 715, 25);
    set (P::propertyRowNormal, "property-row-normal", 715, 25);
    set (P::propertyRowTall, "property-row-tall", 715, 25);
    set (P::plusBox, "plus-box", 17, 17);
    set (P::minusBoxHovered, "minus-box-hovered", 17, 17);
    set (P::minusBox, "minus-box", 17, 17);
    set (P::tickBoxOff, "tick-box-off", 17, 17);
    set (P::tickBoxHovered, "tick-box-hovered", 17, 17);
    set (P::tickBoxTicked, "tick-box-ticked", 17, 17);

    static constexpr const char* listNames[2][10] = {
        { "list0-track", "list0-end-pressed", "list0-end-normal", "list0-end-hovered", "list0-start-pressed",
          "list0-start-normal", "list0-start-hovered", "list0-thumb-pressed", "list0-thumb-normal",
          "list0-thumb-hovered" },
        { "list1-track", "list1-end-pressed", "list1-end-normal", "list1-end-hovered", "list1-start-pressed",
          "list1-start-normal", "list1-start-hovered", "list1-thumb-pressed", "list1-thumb-normal",
          "list1-thumb-hovered" }
    };
    for (int set1 = 0; set1 < 2; ++set1)
    {
        // Each set takes ten enum values in a row: the track, six end and start buttons, then
        // three thumbs. For the second set, i = 8 fills listSet1Track + 8 with
        // "list1-thumb-normal".
        const int first = (int) (set1 == 0 ? P::listSet0Track : P::listSet1Track);
        set ((P) first, listNames[set1][0], 18, 128);
        for (int i = 1; i <= 6; ++i)
            set ((P) (first + i), listNames[set1][i], 18, 14);
        for (int i = 7; i <= 9; ++i)
            set ((P) (first + i), listNames[set1][i], 18, 63);
    }

    set (P::mixerThumbPressed, "mixer-thumb-pressed", 19, 38);
    set (P::mixerThumbNormal, "mixer-thumb-normal", 19, 38);
    set (P::mixerThumbHovered, "mixer-thumb-hovered", 19, 38);

    // Dialog button skins keep 10-pixel end caps around a 2-pixel middle column.
    set (P::dialogButtonNormal, "dialog-button-normal", 22, 28);
    set (P::dialogButtonHover, "dialog-button-hover", 22, 28);
    set (P::dialogButtonPressed, "dialog-button-pressed", 22, 28);
    set (P::dialogFolder, "dialog-folder", 24, 24);
    set (P::dialogDocument, "dialog-document", 24, 24);
    set (P::goUpNormal, "go-up-normal", 30, 22);
    set (P::goUpHover, "go-up-hover", 30, 22);
    set (P::goUpPressed, "go-up-pressed", 30, 22);
    set (P::windowCloseNormal, "window-close-normal", 16, 16);
    set (P::windowCloseHover, "window-close-hover", 16, 16);
    set (P::windowCloseOn, "window-close-on", 16, 16);
    set (P::closeCross, "close-cross", 10, 10);

    set (P::toolbarBackgroundHost, "toolbar-background-host", 900, 50);
    set (P::toolbarBackgroundOwnTransport, "toolbar-background-own-transport", 900, 50);
    set (P::toolbarMeter, "toolbar-meter", 147, 6);
    set (P::toolbarCpuGauge, "toolbar-cpu-gauge", 6, 15);
    set (P::toolbarClipLamp, "toolbar-clip-lamp", 5, 6);
    // Frames of 29 by 29 are stacked downwards, so the height is the frame size times the frame
    // count.
    set (P::toolbarClickKnob, "toolbar-click-knob", 29, 29 * knobFrameCount, PictureFormat::pngAlpha, knobFrameCount);

    // Names of the toolbar pictures are made once and live as long as the table.
    static std::array<std::string, toolbarButtonCount * switchPictureStateCount> toolbarNames;
    for (int button = 0; button < toolbarButtonCount; ++button)
    {
        // These two buttons are 33 pixels wide instead of 50; the height is the same for all.
        const bool icon = button == (int) ToolbarButton::metronome || button == (int) ToolbarButton::connect;
        for (int state = 0; state < switchPictureStateCount; ++state)
        {
            // The states of one button lie side by side: with eight states, button 2 in state 4
            // takes place 2 * 8 + 4 = 20 and is named "toolbar-top-on".
            auto& name = toolbarNames[(size_t) (button * switchPictureStateCount + state)];
            name = std::string ("toolbar-") + toolbarButtonNames[button] + "-" + switchStateNames[state];
            set (ToolbarButtonPicture ((ToolbarButton) button, (SwitchPictureState) state), name.c_str(),
                 icon ? 33 : 50, 33);
        }
    }

    // Both mixer strips have frames of 35 by 39, one below the other.
    set (P::knobStrip, "knob-strip", 35, 39 * knobFrameCount, PictureFormat::pngAlpha, knobFrameCount);
    set (P::panKnobStrip, "pan-knob-strip", 35, 39 * knobFrameCount, PictureFormat::pngAlpha, knobFrameCount);
    set (P::muteSoloNormal, "mute-solo-normal", 18, 16);
    set (P::muteSoloOn, "mute-solo-on", 18, 16);
    set (P::effectThumbPressed, "effect-thumb-pressed", 15, 20);
    set (P::effectThumbNormal, "effect-thumb-normal", 15, 20);
    set (P::effectThumbHovered, "effect-thumb-hovered", 15, 20);
    // The popup's texts sit 122 pixels apart around its centre.
    set (P::connectPopupBackground, "connect-popup-background", 320, 160);
    set (P::connectPopupSpinner, "connect-popup-spinner", 48, 48);

    // The sequencer page.
    static constexpr const char* stepNames[6] = { "seq-step-on", "seq-step-on-alternate", "seq-step-off",
                                                   "seq-step-off-highlighted", "seq-step-off-hovered", "seq-step-disabled" };
    // The six names follow the enum values from seqStepOn on; a value inserted between them would
    // shift the names against the pictures.
    for (int i = 0; i < 6; ++i)
        set ((P) ((int) P::seqStepOn + i), stepNames[i], 39, 20);
    set (P::seqTrackCollapsed, "seq-track-collapsed", 715, 35);
    set (P::seqTrackCollapsedSelected, "seq-track-collapsed-selected", 715, 35);
    set (P::seqTrackCollapsedHovered, "seq-track-collapsed-hovered", 715, 35);
    set (P::seqTrackExpandedPitch, "seq-track-expanded-pitch", 715, 155);
    set (P::seqTrackExpandedBipolar, "seq-track-expanded-bipolar", 715, 155);
    set (P::seqTrackExpandedCentred, "seq-track-expanded-centred", 715, 155);
    set (P::seqTrackExpandedBars, "seq-track-expanded-bars", 715, 155);
    set (P::seqPlusMinusNormal, "seq-plus-minus-normal", 17, 17);
    set (P::seqPlusMinusOver, "seq-plus-minus-over", 17, 17);
    set (P::seqPlusMinusOn, "seq-plus-minus-on", 17, 17);
    set (P::seqEnableNormal, "seq-enable-normal", 17, 17);
    set (P::seqEnableOver, "seq-enable-over", 17, 17);
    set (P::seqEnableOn, "seq-enable-on", 17, 17);
    static constexpr const char* toolNames[laneToolCount] = { "pen", "line", "eraser", "offset", "smart" };
    static constexpr const char* toolStates[laneToolPictureCount] = { "off", "hover", "on" };
    static std::array<std::string, laneToolCount * laneToolPictureCount> laneToolNames;
    for (int tool = 0; tool < laneToolCount; ++tool)
        for (int state = 0; state < laneToolPictureCount; ++state)
        {
            // With three states to a tool, tool 1 in state 2 takes place 5 and becomes
            // "seq-tool-line-on". The array is static and never resized, so the pointer passed to
            // set below stays good.
            auto& name = laneToolNames[(size_t) (tool * laneToolPictureCount + state)];
            name = std::string ("seq-tool-") + toolNames[tool] + "-" + toolStates[state];
            set (LaneToolPicture ((SequencerLaneTool) tool, state), name.c_str(), 22, 22);
        }
    set (P::seqToolbarBackground, "seq-toolbar-background", 738, 45);
    static constexpr const char* pageStates[pageButtonPictureCount] = { "normal", "hover", "disabled", "on" };
    static std::array<std::string, sequencerPageCount * pageButtonPictureCount> pageNames;
    for (int page = 0; page < sequencerPageCount; ++page)
        for (int state = 0; state < pageButtonPictureCount; ++state)
        {
            auto& name = pageNames[(size_t) (page * pageButtonPictureCount + state)];
            // Pages count from 0 in the code but from 1 in the names: page 0 in state 3 is
            // "seq-page1-on".
            name = "seq-page" + std::to_string (page + 1) + "-" + pageStates[state];
            set (PageButtonPicture (page, state), name.c_str(), 35, 35);
        }

    // The song page.
    set (P::songBackground, "song-background", 738, 212);
    set (P::songLetterKey, "song-letter-key", 22, 22);
    set (P::songLetterPressed, "song-letter-pressed", 22, 22);
    static constexpr const char* selectStates[songSelectPictureCount] = { "normal", "hover", "pressed", "on", "blink",
                                                                          "blink-hover" };
    static std::array<std::string, (songBankCount + songPatternCount) * songSelectPictureCount> selectNames;
    // One counter runs through the banks and then the patterns, so both share one array of names.
    // Key 0 is "song-bank-a", and key songBankCount is "song-pattern1".
    for (int key = 0; key < songBankCount + songPatternCount; ++key)
        for (int state = 0; state < songSelectPictureCount; ++state)
        {
            const bool bank = key < songBankCount;
            auto& name = selectNames[(size_t) (key * songSelectPictureCount + state)];
            name = bank ? std::string ("song-bank-") + (char) ('a' + key) : "song-pattern" + std::to_string (key - songBankCount + 1);
            // The state has to be appended before c_str is taken below, since growing a string can
            // move its characters and leave the stored pointer dangling.
            name += std::string ("-") + selectStates[state];
            if (bank)
                set (SongBankPicture (key, (SongSelectPicture) state), name.c_str(), 32, 28);
            else
                set (SongPatternPicture (key - songBankCount, (SongSelectPicture) state), name.c_str(), 36, 36);
        }
    set (P::songBarNormal, "song-bar-normal", 40, 16);
    set (P::songBarLit, "song-bar-lit", 40, 16);
    set (P::songBarOver, "song-bar-over", 40, 16);
    set (P::songBarPlaceholder, "song-bar-placeholder", 40, 16);
    set (P::mixerStripNormal, "mixer-strip-normal", 35, 361);
    set (P::mixerStripSelected, "mixer-strip-selected", 35, 361);
    set (P::mixerStripCollapsed, "mixer-strip-collapsed", 35, 202);
    set (P::mixerStripCollapsedSelected, "mixer-strip-collapsed-selected", 35, 202);
    set (P::mixerReturnStrip, "mixer-return-strip", 35, 361);
    set (P::mixerReturnStripCollapsed, "mixer-return-strip-collapsed", 35, 202);
    set (P::mixerMasterStrip, "mixer-master-strip", 35, 361);
    set (P::mixerMasterStripCollapsed, "mixer-master-strip-collapsed", 35, 202);
    set (P::mixerMeter, "mixer-meter", 4, 115);
    set (P::mixerStripButtonNormal, "mixer-strip-button-normal", 33, 17);
    set (P::mixerStripButtonOn, "mixer-strip-button-on", 33, 17);
    static std::array<std::string, effectPanelCount> panelNames;
    // Ties the enum to the panel catalogue: exactly effectPanelCount values must lie between
    // fxPanelFirst and the first switch picture. Without this check, a panel added to the
    // catalogue alone would run into the slots of the switches.
    static_assert ((int) P::fxSwitch2VerticalUp - (int) P::fxPanelFirst == effectPanelCount);
    for (int i = 0; i < effectPanelCount; ++i)
    {
        // The slot follows the panel's position, but the name carries its kind: position 0 is
        // "fx-panel-10" and position 4 is "fx-panel-28". Reordering the catalogue thus moves
        // pictures between slots without renaming them.
        panelNames[(size_t) i] = "fx-panel-" + std::to_string (EffectPanels()[(size_t) i].kind);
        set ((P) ((int) P::fxPanelFirst + i), panelNames[(size_t) i].c_str(), effectPanelWidth, effectPanelHeight);
    }
    set (P::fxSwitch2VerticalUp, "fx-switch2-vertical-up", 18, 32);
    set (P::fxSwitch2VerticalDown, "fx-switch2-vertical-down", 18, 32);
    set (P::fxSwitch2HorizontalLeft, "fx-switch2-horizontal-left", 32, 18);
    set (P::fxSwitch2HorizontalRight, "fx-switch2-horizontal-right", 32, 18);
    static const char* const switch3Names[] { "fx-switch3-0", "fx-switch3-1", "fx-switch3-2" };
    for (int i = 0; i < 3; ++i)
        set ((P) ((int) P::fxSwitch3First + i), switch3Names[i], 18, 42);
    static const char* const switch4Names[] { "fx-switch4-0", "fx-switch4-1", "fx-switch4-2", "fx-switch4-3" };
    // The size equals the one the sub-bass panel gives its four-position switch.
    for (int i = 0; i < 4; ++i)
        set ((P) ((int) P::fxSwitch4First + i), switch4Names[i], 50, 65);
    set (P::fxWindowBackground, "fx-window-background", 738, 160);
    set (P::fxWindowTitleBar, "fx-window-title-bar", 738, 25);
    set (P::fxWindowClose, "fx-window-close", 33, 33);
    set (P::fxWindowCloseHovered, "fx-window-close-hovered", 33, 33);

    // The instrument edit view.
    set (P::instrumentAnalogBackground, "instrument-analog-background", 365, 371, PictureFormat::pngOpaque);
    set (P::instrumentPhysicalBackground, "instrument-physical-background", 365, 371, PictureFormat::pngOpaque);
    // Six layers with three states each make the 18 places.
    static std::array<std::string, 18> layerNames;
    for (int layer = 0; layer < 6; ++layer)
        for (int state = 0; state < 3; ++state)
        {
            static const char* const stateNames[] = { "off", "hover", "on" };
            // Layer 3 in state 1 takes place 3 * 3 + 1 = 10 and is named "layer-4-hover", as the
            // names count layers from 1.
            auto& name = layerNames[(size_t) (layer * 3 + state)];
            name = "layer-" + std::to_string (layer + 1) + "-" + stateNames[state];
            set (LayerDigitPicture (layer, state), name.c_str(), 17, 17);
        }
    set (P::layerReverseOff, "layer-reverse-off", 17, 17);
    set (P::layerReverseHover, "layer-reverse-hover", 17, 17);
    set (P::layerReverseOn, "layer-reverse-on", 17, 17);
    set (P::layerClearNormal, "layer-clear-normal", 17, 17);
    set (P::layerClearHover, "layer-clear-hover", 17, 17);
    set (P::layerClearPressed, "layer-clear-pressed", 17, 17);

    // The studio page.
    static std::array<std::string, drumIconStemCount * 2> iconNames;
    // One array holds both sizes: small icons in the first half, large ones in the second. With 13
    // stems, i = 1 puts "drum-icon-SD-32x32" at 1 and "drum-icon-SD-224x125" at 14.
    for (int i = 0; i < drumIconStemCount; ++i)
    {
        iconNames[(size_t) i] = std::string ("drum-icon-") + drumIconStems[i] + "-32x32";
        iconNames[(size_t) (drumIconStemCount + i)] = std::string ("drum-icon-") + drumIconStems[i] + "-224x125";
        set ((P) ((int) P::drumIconSmallFirst + i), iconNames[(size_t) i].c_str(), 32, 32);
        set ((P) ((int) P::drumIconLargeFirst + i), iconNames[(size_t) (drumIconStemCount + i)].c_str(), 224, 125);
    }
    set (P::studioStripNormal, "studio-strip-normal", 179, 80);
    set (P::studioStripActive, "studio-strip-active", 179, 80);
    set (P::studioStripCompact, "studio-strip-compact", 179, 35);
    set (P::studioStripCompactActive, "studio-strip-compact-active", 179, 35);
    set (P::studioSelectNormal, "studio-select-normal", 16, 16);
    set (P::studioSelectOver, "studio-select-over", 16, 16);
    set (P::studioSelectOn, "studio-select-on", 16, 16);
    static std::array<std::string, studioFoldKeyCount * 2> foldNames;
    for (int i = 0; i < studioFoldKeyCount * 2; ++i)
    {
        // Each legend has two neighbouring pictures, normal and then on. For i = 5, i / 2 = 2
        // picks "9-12" and the odd remainder picks "-on", giving "studio-fold-9-12-on".
        foldNames[(size_t) i] = std::string ("studio-fold-") + studioFoldKeyLegends[i / 2] + (i % 2 == 0 ? "-normal" : "-on");
        set ((P) ((int) P::studioFoldFirst + i), foldNames[(size_t) i].c_str(), 179, 17);
    }
    set (P::studioTechnoPads, "studio-techno-pads", 740, 356);
    set (P::studioSkin4, "studio-skin4", 372, 380);
    set (P::coverFlowBackground, "cover-flow-background", 737, 185, PictureFormat::pngOpaque);
    set (P::coverFlowEditNormal, "cover-flow-edit-normal", 86, 28);
    set (P::coverFlowEditOver, "cover-flow-edit-over", 86, 28);
    set (P::coverFlowEditPressed, "cover-flow-edit-pressed", 86, 28);
    set (P::coverFlowLoadNormal, "cover-flow-load-normal", 86, 28);
    set (P::coverFlowLoadOver, "cover-flow-load-over", 86, 28);
    set (P::coverFlowLoadPressed, "cover-flow-load-pressed", 86, 28);

    // The library screen.
    set (P::libraryUpperBackground, "library-upper", 737, 180, PictureFormat::pngOpaque);
    set (P::libraryLowerBackground, "library-lower", 738, 186, PictureFormat::pngOpaque);
    static constexpr const char* rowStyleNames[] = { "project", "bank", "pattern" };
    static constexpr const char* rowStateNames[] = { "normal", "current", "selected" };
    // Width and height for each LibraryRowStyle, in the order of rowStyleNames. These arrays take
    // their length from their contents, so a style added to the enum needs an entry in both, or
    // the loop below reads past their ends.
    static constexpr int rowSizes[][2] = { { 195, 39 }, { 39, 41 }, { 67, 19 } };
    static std::array<std::string, (size_t) LibraryRowStyle::count * libraryPictureStates> rowNames;
    for (int style = 0; style < (int) LibraryRowStyle::count; ++style)
        for (int state = 0; state < libraryPictureStates; ++state)
        {
            auto& name = rowNames[(size_t) (style * libraryPictureStates + state)];
            name = std::string ("library-row-") + rowStyleNames[style] + "-" + rowStateNames[state];
            set (LibraryRowPicture ((LibraryRowStyle) style, state), name.c_str(), rowSizes[style][0], rowSizes[style][1]);
        }
    set (P::librarySeparator, "library-row-separator", 195, 1);
    set (P::libraryPatternMark, "library-pattern-mark", 11, 11);
    static constexpr const char* buttonStateNames[] = { "normal", "over", "pressed" };
    static std::array<std::string, (size_t) LibraryButton::count * libraryPictureStates> buttonNames;
    for (int button = 0; button < (int) LibraryButton::count; ++button)
        for (int state = 0; state < libraryPictureStates; ++state)
        {
            auto& name = buttonNames[(size_t) (button * libraryPictureStates + state)];
            // The name holds the button's number rather than its caption: "library-button-3-over"
            // belongs to "SAVE AS...". Reordering LibraryButton therefore gives existing names to
            // other buttons.
            name = std::string ("library-button-") + std::to_string (button) + "-" + buttonStateNames[state];
            // The button for changing the image is 41 pixels wide, less than half of the others'
            // 86.
            const bool small = button == (int) LibraryButton::changeImage;
            set (LibraryButtonPicture ((LibraryButton) button, state), name.c_str(), small ? 41 : 86, 28);
        }
    set (P::libraryPowerOff, "library-power-off", 17, 17);
    set (P::libraryPowerOn, "library-power-on", 17, 17);
    static constexpr const char* keyStateNames[] = { "normal", "over", "on" };
    static std::array<std::string, (size_t) libraryDrumKeyCount * libraryPictureStates> keyNames;
    for (int drum = 0; drum < libraryDrumKeyCount; ++drum)
        for (int state = 0; state < libraryPictureStates; ++state)
        {
            auto& name = keyNames[(size_t) (drum * libraryPictureStates + state)];
            // Drums are numbered from 1 in the names, so drum 0 in state 2 is
            // "library-drum-key-1-on".
            name = "library-drum-key-" + std::to_string (drum + 1) + "-" + keyStateNames[state];
            set (LibraryDrumKeyPicture (drum, state), name.c_str(), 34, 14);
        }
    set (P::libraryKitIcon, "library-kit-icon", 32, 32);
    return specs;
}
} // namespace

// The first call builds the table, and the language makes that safe when threads race for it.
// Later calls return the same vector, which nothing changes afterwards.
const std::vector<RegistryPictureSpec>& RegistryPictures()
{
    static const std::vector<RegistryPictureSpec> specs = BuildRegistry();
    return specs;
}

// Searches from the front for an exact match of the key. For a key that shares a file, the result
// is the entry of the key asked for, not that of the file's owner; a key that HasKey refuses gives
// -1.
int FindRegistryPicture (const PictureKey& key)
{
    const auto& specs = RegistryPictures();
    for (size_t i = 0; i < specs.size(); ++i)
        if (specs[i].key == key)
            return (int) i;
    return -1;
}

// The enum value is the index itself and is not checked, so picture must be a real value below
// loosePictureCount. The reference stays valid, as the table is built once and never resized.
const LoosePictureSpec& GetLoosePictureSpec (LoosePicture picture)
{
    static const std::vector<LoosePictureSpec> specs = BuildLoose();
    return specs[(size_t) picture];
}

} // namespace vexel_resources
