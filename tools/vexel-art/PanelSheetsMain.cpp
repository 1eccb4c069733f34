// vexel-panel-sheets: the controller panel's sections drawn by themselves on
// the controller picture of each model, in the states a review needs (lights
// from the engine, pad modes, the help overlay, erase mode, screen texts, the
// jog wheel turned), one PNG per state in screens/ and a review sheet per
// model beside the art's own pictures.
//
//   vexel-panel-sheets --fonts <DejaVu folder> --sheets <folder> --screens <folder>

#include "CaptionFonts.h"
#include "ContactSheet.h"
#include "EmbeddedBlob.h"
#include "PictureEncoder.h"
#include "SheetToolFolders.h"

#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/gui/panel/VXDLivePadSection.h"
#include "VXD/gui/panel/VXDMainPanel.h"
#include "VXD/gui/shell/ContentServices.h"
#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/gui/shell/VXDLookAndFeel.h"
#include "VXD/parameters/ParameterId.h"
#include "resources/PictureCatalogue.h"
#include "tests/support/PanelSectionsBench.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

namespace
{
using namespace vexel_tools;
namespace P = NORVELL_VEXEL::ParameterIds;
using Bench = vexel_test::PanelSectionsBench;
using Layout = NORVELL_VEXEL::PanelSectionLayout;

// One picture to take of the bench. Run builds a fresh Bench for each entry, so a state starts
// from the bench's defaults and needs to set just what differs from them.
struct State
{
    // Becomes part of the PNG's file name and of the sheet's caption, so it has to be unique
    // within the list and fit for a file name. Run also compares it with "lights" to choose the
    // state that gets close-ups.
    const char* name;
    std::function<void (Bench&)> set;
};

// The list is built on the first call and shared by both models. Its order is the order of the
// pictures on the review sheet.
const std::vector<State>& States()
{
    static const std::vector<State> states = {
        { "rest", [] (Bench&) {} },
        { "lights", [] (Bench& b) {
             // Run lights the same ids and sets the same screen text on the whole panel, so the
             // two pictures can be compared. Change both places together.
             for (const int id : { 53, 55, 60, 39, 16 + 4, 33, 45 })
                 b.gui.Light (id, true);
             b.gui.ScreenText ("Analog Heat\nPattern B5");
         } },
        { "select-drum-10", [] (Bench& b) {
             b.gui.Echo (P::shift, 1.0f);
             // The drum goes out as a fraction, 10 / 15 = 0.667, while the jog wheel below gets
             // the plain number 7.
             b.gui.Echo (P::selectedDrum, 10.0f / 15.0f);
             b.gui.Echo (P::jogWheel, 7.0f);
         } },
        { "mute-mode", [] (Bench& b) {
             // The two mute values are written straight into the array before shift is echoed, so
             // they are in place when that echo arrives.
             b.gui.values[P::trackMute + 1] = 1.0f;
             b.gui.values[P::trackMute + 6] = 1.0f;
             b.gui.Echo (P::shift, 2.0f);
         } },
        { "erase-mode", [] (Bench& b) { b.gui.Echo (P::erase, 1.0f); } },
        { "help-overlay", [] (Bench& b) { b.gui.Echo (P::panelHelp, 1.0f); } },
    };
    return states;
}

// Stores the picture as a PNG without alpha, since pngOpaque makes the encoder convert it to RGB.
// The result feeds the exit code through the callers' `ok`.
bool Write (const juce::File& file, const juce::Image& image)
{
    const juce::MemoryBlock png = PictureEncoder::Encode (image, vexel_resources::PictureFormat::pngOpaque);
    return EmbeddedBlob::WriteIfChanged (file, png.getData(), png.getSize(), "vexel-panel-sheets");
}

/** The transport playing and armed, TAP and the filter key lit, a trail on the live pad. */
void LightMainAndLivePad (Bench& bench, NORVELL_VEXEL::VXDMainPanel& panel)
{
    bench.gui.Echo (P::play, 1.0f);
    bench.gui.Echo (P::record, 1.0f);
    for (const int id : { 41, 49, 50 })
        bench.gui.Light (id, true);
    // Skipped for a panel that has no live pad section. The eleven points run in a straight line
    // from (0.15, 0.8) to (0.85, 0.3).
    if (auto* live = panel.GetLivePadSection())
        for (int i = 0; i <= 10; ++i)
            live->GetPad().SetPosition (0.15f + 0.07f * (float) i, 0.8f - 0.05f * (float) i, false);
}

/** The main and live pad sections in the states of each kind of the pad, cut from the whole panel. */
bool AddMainAndLivePadStates (int model, ContactSheet& sheet, const juce::File& screens)
{
    // Unlike State, these setters also receive the live pad section, because a trail is drawn by
    // moving the pad itself and not by echoing a parameter.
    const struct
    {
        const char* name;
        std::function<void (Bench&, NORVELL_VEXEL::VXDLivePadSection&)> set;
    } states[] = {
        { "filter-trail", [] (Bench&, NORVELL_VEXEL::VXDLivePadSection& live) {
             // Thirteen points along a sine wave: x goes from 0.1 to 0.94 and y stays within 0.5
             // plus or minus 0.3, inside the 0 to 1 range. They follow the straight trail that
             // LightMainAndLivePad has already put on this pad.
             for (int i = 0; i <= 12; ++i)
                 live.GetPad().SetPosition (0.1f + 0.07f * (float) i, 0.5f + 0.3f * std::sin ((float) i * 0.6f), false);
         } },
        { "slicer-cells", [] (Bench& b, NORVELL_VEXEL::VXDLivePadSection&) {
             b.gui.Echo (P::selectedLiveEffect, 1.0f);
             b.gui.Echo (P::slicerSize, 0.6f);
         } },
        { "roller-rates", [] (Bench& b, NORVELL_VEXEL::VXDLivePadSection&) {
             b.gui.Echo (P::selectedLiveEffect, 2.0f);
             b.gui.Echo (P::rollerFeel, 0.2f);
             b.gui.Echo (P::rollerRate, 4.0f);
         } },
        { "filter-types-held", [] (Bench& b, NORVELL_VEXEL::VXDLivePadSection&) { b.gui.Echo (P::heldLiveEffect, 0.0f); } },
        { "slicer-help", [] (Bench& b, NORVELL_VEXEL::VXDLivePadSection&) {
             b.gui.Echo (P::selectedLiveEffect, 1.0f);
             b.gui.Echo (P::panelHelp, 1.0f);
         } },
    };
    bool ok = true;
    for (const auto& state : states)
    {
        // A new bench and panel for each state keep one effect selection from leaking into the
        // next picture. The bench is declared first because the services keep a pointer to its
        // gui, and so it outlives the panel.
        Bench bench (model);
        NORVELL_VEXEL::ContentServices services;
        services.gui = &bench.gui;
        const auto panel = NORVELL_VEXEL::CreateControllerMainPanel (services);
        // Gives up on the remaining states. Run records the failure but still renders the sheet
        // with what was added before.
        if (panel == nullptr || panel->GetLivePadSection() == nullptr)
            return false;
        panel->SetKitPreset (nullptr);
        LightMainAndLivePad (bench, *panel);
        // Runs after the common lights, so a state can override what they set.
        state.set (bench, *panel->GetLivePadSection());
        // The union is the smallest rectangle around both sections, so whatever lies between them
        // is in the shot too.
        const juce::Rectangle<int> area = Layout::Bounds (model, Layout::mainSection).getUnion (Layout::Bounds (model, Layout::livePad));
        const juce::Image shot = panel->createComponentSnapshot (area, true, 1.0f);
        const juce::String name = "panel-model" + juce::String (model) + "-live-" + state.name;
        // Write stands on the left of `&&` so that it still runs after an earlier failure; the
        // other way round, the first failed file would stop the later ones from being written.
        ok = Write (screens.getChildFile (name + ".png"), shot) && ok;
        sheet.Add (name, shot);
    }
    return ok;
}

// Returns 0 when the fonts loaded and `ok` was never cleared, otherwise 1. Fonts come first, so a
// failed load ends the run before any picture is made.
int Run (const juce::File& fonts, const juce::File& sheets, const juce::File& screens)
{
    if (! CaptionFonts::Load (fonts))
        return 1;
    NORVELL_VEXEL::VXDLookAndFeel* lookAndFeel = NORVELL_VEXEL::VXDLookAndFeel::CreateInstance();
    // Set before the first bench exists, so that the components made below pick it up.
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel);
    bool ok = true;
    for (const int model : { 0, 1 })
    {
        ContactSheet sheet (juce::String ("Controller panel sections, model ") + juce::String (model)
                            + (model == 0 ? " (full-size)" : " (small)") + ", skin 0");
        {
            Bench bench (model);
            sheet.Add ("the art's controller picture (id 1)", bench.picture);
        }
        // The art's own preview of the controller put together, drawn with the resources before this tool runs.
        const juce::String previewName = "preview-model" + juce::String (model) + "-skin0.png";
        // This picture is optional: a missing file loads as an invalid image and is left off the
        // sheet without counting as a failure.
        if (const juce::Image preview = juce::ImageFileFormat::loadFrom (sheets.getChildFile (previewName)); preview.isValid())
            sheet.Add ("the art's preview (" + previewName + ")", preview);
        for (const State& state : States())
        {
            Bench bench (model);
            state.set (bench);
            const juce::Image shot = bench.Shoot();
            const juce::String name = "panel-model" + juce::String (model) + "-" + state.name;
            ok = Write (screens.getChildFile (name + ".png"), shot) && ok;
            sheet.Add (name, shot);
            // Close-ups of two sections, taken from the same lit bench. They go on the sheet
            // without a PNG of their own. Spelling out the pair type in the first entry fixes the
            // type of the second.
            for (const auto& [label, section] : { std::pair<const char*, Layout::Section> { "pattern recall", Layout::patternRecall },
                                                  { "screen", Layout::screen } })
                if (std::strcmp (state.name, "lights") == 0)
                    sheet.Add (juce::String (label) + ", lit", bench.Shoot (Layout::Bounds (model, section)));
        }
        // The whole panel as the editor makes it, with the help overlay off and on.
        for (const bool help : { false, true })
        {
            Bench bench (model);
            // Stored before the panel is made, so the value is already there during its
            // construction.
            bench.gui.values[P::panelHelp] = help ? 1.0f : 0.0f;
            NORVELL_VEXEL::ContentServices services;
            services.gui = &bench.gui;
            const auto panel = NORVELL_VEXEL::CreateControllerMainPanel (services);
            if (panel == nullptr)
                continue;
            for (const int id : { 53, 55, 60, 39, 16 + 4, 33, 45 })
                bench.gui.Light (id, true);
            bench.gui.ScreenText ("Analog Heat\nPattern B5");
            LightMainAndLivePad (bench, *panel);
            const juce::Image shot = panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f);
            const juce::String name = "panel-model" + juce::String (model) + (help ? "-frame-help" : "-frame");
            ok = Write (screens.getChildFile (name + ".png"), shot) && ok;
            sheet.Add (name, shot);
        }
        // The step strip and the sequencer block lit: step, page and erase lights, accent and loop on,
        // the second page shown; on the small model also its keys as bank keys.
        for (const int keyMode : { 0, 1 })
        {
            // The small model gets both pictures, the full-size one just the sequencer picture.
            if (keyMode == 1 && model != 1)
                continue;
            Bench bench (model);
            // A first pattern of 16 steps, so every step key can be pressed.
            auto reader = std::make_unique<NORVELL_VEXEL::VXDPatternRecallInfoReader>();
            reader->SetPatternLength (0, 0, 16);
            NORVELL_VEXEL::ContentServices services;
            services.gui = &bench.gui;
            // A plain pointer: `reader` keeps ownership and is declared before the services and
            // the panel, so it is destroyed after them.
            services.patternReader = reader.get();
            const auto panel = NORVELL_VEXEL::CreateControllerMainPanel (services);
            if (panel == nullptr)
                continue;
            for (const int id : { P::accentMode, P::loopMode })
                bench.gui.Echo (id, 1.0f);
            if (keyMode == 1)
                bench.gui.Echo (P::stepKeyMode, 1.0f);
            for (const int id : { 0, 4, 8, 12, 6, 36, 48 })
                bench.gui.Light (id, true);
            const juce::Image shot = panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f);
            const juce::String name = "panel-model" + juce::String (model) + (keyMode == 1 ? "-frame-bank-keys" : "-frame-sequencer");
            ok = Write (screens.getChildFile (name + ".png"), shot) && ok;
            sheet.Add (name, shot);
        }
        // The call comes before `&& ok` so that it runs even after a failed write.
        ok = AddMainAndLivePadStates (model, sheet, screens) && ok;
        // Rendered last, once the pictures of this model have been added, and written beside the
        // art's sheets instead of into the screens folder.
        ok = Write (sheets.getChildFile ("panel-sections-model" + juce::String (model) + ".png"), sheet.Render()) && ok;
    }
    // Clears the default before the instance is deleted, since JUCE would otherwise keep a
    // dangling pointer. The benches and panels are local to the loops above and are gone by now.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    NORVELL_VEXEL::VXDLookAndFeel::DeleteInstance();
    NORVELL_VEXEL::ImageRegistry::ReleaseInstance();
    return ok ? 0 : 1;
}
} // namespace

// Exit code 2 means the arguments could not be read; 0 and 1 come from Run.
int main (int argc, char** argv)
{
    SheetToolFolders folders;
    if (! ReadSheetToolFolders (argc, argv, "vexel-panel-sheets", true, folders))
        return 2;
    const juce::File &fonts = folders.fonts, &sheets = folders.sheets, &screens = folders.screens;
    // Starts JUCE's message manager and GUI support, which components need, and shuts them down
    // after Run has returned.
    juce::ScopedJuceInitialiser_GUI toolkit;
    sheets.createDirectory();
    screens.createDirectory();
    return Run (fonts, sheets, screens);
}
