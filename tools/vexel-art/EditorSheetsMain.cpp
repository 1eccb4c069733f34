// vexel-editor-sheets: screenshots of the whole editor, drawn by the editor
// itself on a real instance: each skin of the full-size controller, the small
// controller, its screens open, its popups, the about box and the editor of
// an instance past the fourth; one PNG per state and a review sheet of all;
// and the upper screen alone, the studio page in its five layouts and the top
// panel's three pages in each skin, on a sheet of their own.
//
//   vexel-editor-sheets --fonts <DejaVu folder> --sheets <folder> --screens <folder>

#include "BrowserSheet.h"
#include "CoverFlowSheet.h"
#include "CaptionFonts.h"
#include "ContactSheet.h"
#include "EmbeddedBlob.h"
#include "GraphEditorSheet.h"
#include "SampleTreeSheet.h"
#include "LibrarySheet.h"
#include "PictureEncoder.h"
#include "SheetToolFolders.h"

#include "platform/temp/OwnedTemporaryFolder.h"
#include "VXD/commands/VXDSampleInstrumentEditor.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/commands/NJKernelMessage.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/gui/mixer/MixerPage.h"
#include "VXD/gui/mixer/VXDFxPanel.h"
#include "VXD/gui/instrument/InstrumentParameterIds.h"
#include "VXD/gui/shell/EmptyControllerPanel.h"
#include "VXD/gui/views/lower/VXDSeqPanel.h"
#include "VXD/gui/shell/VXDEditorComponent.h"
#include "VXD/gui/shell/VXDEditorObjects.h"
#include "VXD/gui/shell/VXDPluginEditorFactory.h"
#include "VXD/gui/shell/VXDTopPanel.h"
#include "VXD/gui/views/studio/VXDStudioView.h"
#include "VXD/host/HostTestProbe.h"
#include "VXD/host/VXDAudioProcessor.h"
#include "VXD/host/VXDEditorFactory.h"
#include "VXD/host/VXDProcessWideObjects.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/streaming/StreamServer.h"
#include "resources/PictureCatalogue.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
using namespace NORVELL_VEXEL;
using namespace vexel_tools;
namespace P = ParameterIds;

// One kept picture with its caption. The name is the file stem, so a shot called
// "lower-song-skin0" ends up as lower-song-skin0.png in the screens folder, and two shots of one
// name would share one file.
struct Shot
{
    juce::String name, label;
    juce::Image picture;
};

// The value goes in as each parameter counts it, which differs: the skin takes its index as a
// float, while the selected drum takes a fraction of 15.
void Store (VXDAudioProcessor& processor, int id, float value)
{
    processor.GetUIEventManager()->SetParameter (id, value, false, true, false, false, false, true, true);
}

/** A groove in the current pattern (kick, snare, hats, an accent and a
    cutoff sweep on page 2) and a short song, so the pages show what they draw. */
void SeedPattern (VXDAudioProcessor& processor)
{
    // Despite its name the reader also writes. The groove goes straight into the pattern that the
    // bank and pattern parameters select now, not through Store.
    VXDPatternRecallInfoReader& reader = processor.GetChunkManager()->GetPatternReader();
    const auto bank = (uint8_t) processor.GetParameter (P::currentBank), pattern = (uint8_t) processor.GetParameter (P::currentPattern);
    reader.SetPatternLength (bank, pattern, 32);
    // 32 steps make two pages of 16. The step comes before the track in these calls, and both
    // count from 0.
    for (uint8_t s = 0; s < 32; ++s)
    {
        if (s % 4 == 0)
            reader.SetStepVelocity (bank, pattern, s, 0, 100);
        if (s % 8 == 4)
            reader.SetStepVelocity (bank, pattern, s, 1, 90);
        // The hats rise within a page: step 0 gets 40, step 2 gets 50 and step 14 gets 110, then
        // step 16 starts at 40 again.
        if (s % 2 == 0)
            reader.SetStepVelocity (bank, pattern, s, 2, (uint8_t) (40 + 5 * (s % 16)));
        // Four values per step make a ramp of 64 points over 16 steps. Step 0 starts at 0 / 63 =
        // 0, step 15 ends at (15 * 4 + 3) / 63 = 1, and step 16 starts over. It belongs to track
        // index 1, whose lane the sequencer shots open.
        for (uint8_t sub = 0; sub < 4; ++sub)
            reader.SetCutoffAutomation (bank, pattern, 1, s, sub, (float) (s % 16 * 4 + sub) / 63.0f);
    }
    // Both accents sit on track index 2 at even steps, where the loop above has placed hats. The
    // accent mode shot opens that same track.
    reader.SetStepAccent (bank, pattern, 0, 2, 1);
    reader.SetStepAccent (bank, pattern, 8, 2, 1);
    const uint8_t song[] = { 0, 0, 1, 0, 2, 17, 17, 3 };
    reader.SetSongChainLength ((uint8_t) std::size (song));
    for (size_t i = 0; i < std::size (song); ++i)
        reader.SetSongChainEntry ((uint8_t) i, song[i]);
}

/** The slides and timers of the screens run to their end, as a second later. */
void Settle (VXDEditorComponent& editor)
{
    // Ending an animation can set off callbacks that start another one, so finishing the moves and
    // running the message loop are repeated. The caller must have checked that the editor has
    // content.
    for (int i = 0; i < 3; ++i)
    {
        editor.GetContent()->GetAnimator().cancelAllAnimations (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
}

// Gathers pictures in memory while the processor is moved from state to state, and puts them on
// disk only in Write. A failure on the way clears ok but does not stop the remaining shots.
class Sheets
{
public:
    Sheets (juce::File screensFolder, juce::String sheetTitle, juce::String sheetFile)
        : screens (std::move (screensFolder)), title (std::move (sheetTitle)), file (std::move (sheetFile))
    {
    }

    /** Opens the editor of `processor`, lets `prepare` act on it and keeps its
        picture, or the picture of the part `part` names. */
    void Take (VXDAudioProcessor& processor, const juce::String& name, const juce::String& label,
               const std::function<void (VXDEditorComponent&)>& prepare = {},
               const std::function<juce::Component& (VXDEditorComponent&)>& part = {})
    {
        // The previous shot reported its editor as gone, so a new one is made here. What an
        // earlier prepare did to the editor's own components is lost, but what it changed in the
        // processor carries over to the next shot, which is why the callers put parameters back.
        std::unique_ptr<VXDEditorComponent> editor (dynamic_cast<VXDEditorComponent*> (processor.createEditorIfNeeded()));
        if (editor == nullptr)
        {
            std::fprintf (stderr, "vexel-editor-sheets: no editor for %s\n", name.toRawUTF8());
            ok = false;
            return;
        }
        // Lets the messages and timers posted while the editor was built run before prepare acts
        // on it.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        if (prepare)
            prepare (*editor);
        // An editor can come without content, and Settle would dereference it.
        if (editor->GetContent() != nullptr)
            Settle (*editor);
        // The part is looked up only now, after prepare and Settle, so its bounds are those of the
        // finished layout.
        juce::Component& shown = part ? part (*editor) : *editor;
        shots.push_back ({ name, label, shown.createComponentSnapshot (shown.getLocalBounds(), true, 1.0f) });
        // JUCE expects the processor to drop its pointer to the editor before the editor is
        // destroyed, which happens when the unique_ptr leaves scope just after this.
        processor.editorBeingDeleted (editor.get());
    }

    /** Every effect panel, bound to a track's first slot of an open editor, as the edit window shows it. */
    void TakeEffectPanels (VXDAudioProcessor& processor)
    {
        // One editor serves all the panels and has to outlive them, since each panel is given a
        // pointer to it.
        std::unique_ptr<VXDEditorComponent> editor (dynamic_cast<VXDEditorComponent*> (processor.createEditorIfNeeded()));
        if (editor == nullptr)
        {
            ok = false;
            return;
        }
        for (const auto& spec : vexel_resources::EffectPanels())
        {
            // The panel lives for one round only. Its picture is an image of its own, so it
            // remains after the panel is gone.
            VXDFxPanel panel (editor.get(), nullptr, spec.kind);
            panel.SetSlot (0, 0);
            panelShots.push_back ({ "fx-panel-" + juce::String (spec.kind), juce::String (spec.kind) + " " + spec.name,
                                   panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f) });
        }
        processor.editorBeingDeleted (editor.get());
    }

    // Returns true only if each picture was written and no editor failed to open earlier. The
    // individual screens go to the folder given to the constructor, the review sheets to
    // sheetsFolder.
    bool Write (const juce::File& sheetsFolder)
    {
        ContactSheet panels ("The effect panels, drawn by their own components", 1600);
        for (const Shot& shot : panelShots)
        {
            const juce::MemoryBlock png = PictureEncoder::Encode (shot.picture, vexel_resources::PictureFormat::pngOpaque);
            // The write stands left of && so that it still runs after an earlier failure; with ok
            // first, one bad file would skip the rest.
            ok = EmbeddedBlob::WriteIfChanged (screens.getChildFile (shot.name + ".png"), png.getData(), png.getSize(), "vexel-editor-sheets")
                 && ok;
            panels.Add (shot.label, shot.picture);
        }
        // The file name is fixed, and two Sheets objects write to the same folder. Without this
        // test the one that took no panels would replace the panel sheet with an empty one.
        if (! panelShots.empty())
        {
            const juce::MemoryBlock png = PictureEncoder::Encode (panels.Render(), vexel_resources::PictureFormat::pngOpaque);
            ok = EmbeddedBlob::WriteIfChanged (sheetsFolder.getChildFile ("effect-panels-sheet.png"), png.getData(), png.getSize(),
                                               "vexel-editor-sheets")
                 && ok;
        }
        ContactSheet sheet (title, 2000);
        for (const Shot& shot : shots)
        {
            const juce::MemoryBlock png = PictureEncoder::Encode (shot.picture, vexel_resources::PictureFormat::pngOpaque);
            // As with the panels, the write comes first and the old result second, so an earlier
            // failure is remembered without skipping this file.
            ok = EmbeddedBlob::WriteIfChanged (screens.getChildFile (shot.name + ".png"), png.getData(), png.getSize(), "vexel-editor-sheets")
                 && ok;
            sheet.Add (shot.label, shot.picture);
        }
        const juce::MemoryBlock png = PictureEncoder::Encode (sheet.Render(), vexel_resources::PictureFormat::pngOpaque);
        return EmbeddedBlob::WriteIfChanged (sheetsFolder.getChildFile (file), png.getData(), png.getSize(), "vexel-editor-sheets")
               && ok;
    }

    bool ok = true;

private:
    juce::File screens;
    juce::String title, file;
    // Kept in the order they were taken, which is also the order in which they are added to the
    // sheets.
    std::vector<Shot> shots, panelShots;
};

/** The instrument edit view of drum 3 as each generator shows it; the sample
    one with a generated sound in its first layer. */
void TakeInstrumentShots (VXDAudioProcessor& processor, Sheets& sheets)
{
    namespace Ids = InstrumentParameterIds;
    // Counted from 0, so this is the drum the captions call 3. As a parameter value it becomes 2 /
    // 15, about 0.133.
    constexpr int drum = 2;
    const auto editLayout = [] (VXDEditorComponent& editor) { editor.ShowUpperScreen (true, TopScreenView::studioEditLayout); };
    Store (processor, Ids::selectedDrum, (float) drum / 15.0f);
    Store (processor, Ids::Generator (drum), (float) Ids::analogGenerator);
    sheets.Take (processor, "editor-instrument-analog", "instrument edit view, analog drum", editLayout);
    // The sound designer mode is on for the physical model's picture alone and is switched off
    // again before the sample drum is drawn.
    Store (processor, Ids::soundDesignerMode, 1.0f);
    Store (processor, Ids::Generator (drum), (float) Ids::physicalGenerator);
    sheets.Take (processor, "editor-instrument-physical", "instrument edit view, physical model (sound designer)", editLayout);
    Store (processor, Ids::soundDesignerMode, 0.0f);

    // main points this variable at the tool's temporary data folder, so the tone is not written
    // among the user's own files.
    const juce::File wav = juce::File (juce::SystemStats::getEnvironmentVariable ("VEXEL_DATA_DIR", {})).getChildFile ("sheet-tone.wav");
    {
        // The inner scope matters: the writer's destructor completes the WAV header and closes the
        // file, which has to happen before the sample editor below is handed the path.
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (wav.createOutputStream().release(), 48000.0, 1, 16, {}, 0));
        // 24000 samples at 48000 Hz are half a second.
        juce::AudioBuffer<float> tone (1, 24000);
        // A decaying sine: 0.0576 radians per sample times 48000, divided by 2 pi, is about 440
        // Hz. The envelope falls from 0.8 to 0.8 * e^-6, about 0.002, so the tone ends without an
        // audible step.
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, 0.8f * std::exp (-6.0f * (float) i / 24000.0f) * std::sin ((float) i * 0.0576f));
        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    }
    Store (processor, Ids::Generator (drum), (float) Ids::sampleGenerator);
    // The drum is switched to the sample generator first, then the tone goes into layer index 0.
    // The drum stays in this state for the pictures taken after this function.
    processor.GetUIEventManager()->GetSampleInstrumentEditor().SetLayerSample (drum, 0, Ids::sampleGenerator, wav, false, true);
    sheets.Take (processor, "editor-instrument-sample", "instrument edit view, sample drum, layer 1 loaded", editLayout);
}

// Null when the editor has no content or its top panel is of another type, so callers test the
// result before using it.
VXDTopPanel* TopPanelOf (VXDEditorComponent& editor)
{
    return editor.GetContent() != nullptr ? dynamic_cast<VXDTopPanel*> (&editor.GetContent()->GetTopPanel()) : nullptr;
}

/** The upper screen open on the studio page in one of its five layouts. */
void ShowStudioLayout (VXDEditorComponent& editor, int layout)
{
    // The screen is opened and settled before the panel is touched, so the keys act on a page that
    // is already in place.
    editor.ShowUpperScreen (true, TopScreenView::studio);
    Settle (editor);
    VXDTopPanel* panel = TopPanelOf (editor);
    if (panel == nullptr)
        return;
    panel->ShowStudio();
    // The synchronous notification makes the key's listeners run before the call returns, so the
    // instrument selected below meets the new layout. JUCE sends nothing for a button that is
    // already on.
    const auto press = [panel] (VXDTopPanel::Key key) { panel->GetKey (key).setToggleState (true, juce::sendNotificationSync); };
    // Layout 0 presses no key. Layouts 1 and 2 show the lower half, 3 and 4 all sixteen, and 2 and
    // 4 also select an instrument: index 2 is drum 3 and index 9 is drum 10.
    if (layout == 1 || layout == 2)
        press (VXDTopPanel::lowerHalfKey);
    if (layout == 3 || layout == 4)
        press (VXDTopPanel::allInstrumentsKey);
    if (layout == 2)
        panel->GetStudio().InstrumentSelected (2, true);
    if (layout == 4)
        panel->GetStudio().InstrumentSelected (9, true);
    // The background's cross-fade runs to its end.
    for (int tick = 0; tick < 12; ++tick)
        panel->GetStudio().TimerTick (VXDStudioView::crossFadeTimer);
}

// Passed to Take as the part to photograph. Without content the whole editor stands in, so there
// is still a component to draw.
juce::Component& UpperScreen (VXDEditorComponent& editor)
{
    if (editor.GetContent() == nullptr)
        return editor;
    return editor.GetContent()->GetUpperScreen();
}

/** Makes the library's project of that name the current one, as a user's load does; false when it is not read. */
bool LoadProject (VXDAudioProcessor& processor, const char* name)
{
    // The command goes in the first word and the name follows, packed four characters to a word.
    std::vector<int32_t> words { HostTestProbe::testLoadProject };
    const size_t length = std::strlen (name);
    // The extra word leaves at least one zero byte after the name. "Hand Drums" has 10 characters
    // and gives 1 + 2 + 1 = 4 words, the last one half zero; "Neon Circuit" has 12 and gives 5,
    // the last one all zero.
    words.resize (1 + length / 4 + 1, 0);
    // The first character takes the lowest byte, so "Hand" becomes 0x646E6148. The cast to uint8_t
    // keeps a character above 127 from spreading its sign bit over the bytes above it.
    for (size_t i = 0; i < length; ++i)
        words[1 + i / 4] |= (int32_t) ((uint32_t) (uint8_t) name[i] << (8 * (i % 4)));
    return processor.TestCommand (words.data(), (int) words.size()) == 1;
}

/** Each factory project's drums on the studio page, 1-8 and 9-16, as its load shows them. */
bool TakeFactoryProjectShots (Sheets& studio, VXDAudioProcessor& processor)
{
    // A project that cannot be loaded is reported and passed over; the others still get their
    // pictures, and the result turns false.
    bool ok = true;
    for (const char* project : { "Hand Drums", "Neon Circuit", "Tape Samples", "Analog Heat" })
    {
        if (! LoadProject (processor, project))
        {
            std::fprintf (stderr, "vexel-editor-sheets: the factory project %s is not read\n", project);
            ok = false;
            continue;
        }
        // "Hand Drums" becomes studio-project-hand-drums, to which the drum range is added.
        const juce::String stem = "studio-project-" + juce::String (project).toLowerCase().replaceCharacter (' ', '-');
        studio.Take (
            processor, stem + "-1-8", juce::String ("\"") + project + "\", drums 1-8",
            [] (VXDEditorComponent& editor) { ShowStudioLayout (editor, 1); }, UpperScreen);
        studio.Take (
            processor, stem + "-9-16", juce::String ("\"") + project + "\", drums 9-16",
            [] (VXDEditorComponent& editor) {
                // The page is first brought up on drums 1-8, then the upper half key changes it to
                // 9-16. Take settles the editor once more before the picture.
                ShowStudioLayout (editor, 1);
                if (VXDTopPanel* panel = TopPanelOf (editor))
                    panel->GetKey (VXDTopPanel::upperHalfKey).setToggleState (true, juce::sendNotificationSync);
            },
            UpperScreen);
    }
    return ok;
}

/** The studio page in its five layouts and the top panel's pages, in each skin. */
void TakeStudioSheet (Sheets& studio, VXDAudioProcessor& processor)
{
    // Indexed by the layout number of ShowStudioLayout, so the order here has to follow the cases
    // there.
    static const char* const layoutNames[] = { "the background alone", "instruments 1-8", "instruments 1-8 and drum 3 edited",
                                               "all sixteen", "all sixteen compact and drum 10 edited" };
    for (int skin = 0; skin < vexel_resources::skinCount; ++skin)
    {
        // Set before Take opens the editor, so the editor is built with this skin.
        Store (processor, P::skin, (float) skin);
        const juce::String inSkin = ", skin " + juce::String (skin);
        for (int layout = 0; layout < 5; ++layout)
            studio.Take (
                processor, "studio-layout" + juce::String (layout) + "-skin" + juce::String (skin),
                "studio layout " + juce::String (layout) + ": " + layoutNames[layout] + inSkin,
                [layout] (VXDEditorComponent& editor) { ShowStudioLayout (editor, layout); }, UpperScreen);
        // The lambda copies the key with an initialiser because C++17 does not allow a structured
        // binding to be captured by its plain name.
        for (const auto& [key, page] : { std::pair { VXDTopPanel::mixerKey, "mixer" }, std::pair { VXDTopPanel::libraryKey, "library" } })
            studio.Take (
                processor, juce::String ("top-panel-") + page + "-skin" + juce::String (skin),
                juce::String ("the top panel's ") + page + " page" + inSkin,
                [key = key] (VXDEditorComponent& editor) {
                    editor.ShowUpperScreen (true, TopScreenView::studio);
                    Settle (editor);
                    if (VXDTopPanel* panel = TopPanelOf (editor))
                        panel->GetKey (key).setToggleState (true, juce::sendNotificationSync);
                },
                UpperScreen);
    }
    // The loop leaves the last skin set. The background shots are taken in skin 0 alone, and both
    // parameters end at values the later pictures of this processor rely on.
    Store (processor, P::skin, 0.0f);
    Store (processor, P::studioBackground, (float) VXDStudioView::technoBox);
    for (int layout : { 0, 1, 3 })
        studio.Take (
            processor, "studio-techno-box-layout" + juce::String (layout),
            "the Techno Box background, layout " + juce::String (layout),
            [layout] (VXDEditorComponent& editor) { ShowStudioLayout (editor, layout); }, UpperScreen);
    Store (processor, P::studioBackground, (float) VXDStudioView::classicDrums);
}

// Sets up the process-wide objects, takes the pictures in an order where each state builds on the
// one before, and closes the instances. Returns 0 only if all sheets were written, otherwise 1.
int Run (const juce::File& fonts, const juce::File& sheetsFolder, const juce::File& screensFolder)
{
    if (! CaptionFonts::Load (fonts))
        return 1;
    screensFolder.createDirectory();
    sheetsFolder.createDirectory();
    // The stream server settings, the observer, the editor objects and the editor factory are all
    // put in place before the first instance is constructed.
    StreamingService::StreamServerConfig server;
    server.blockCount = 8;
    VXDProcessWideObjects::SetStreamServerConfig (server);
    VXDProcessWideObjects::SetObserver ([] (VXDProcessWideObjects::Step, const char*) {});
    VXDProcessWideObjects::SetEditorObjects (&VXDEditorObjects::Get());
    VXDEditorFactory::Set (&VXDPluginEditorFactory::Get());

    Sheets sheets (screensFolder, "The editor, drawn by its own components", "editor-sheet.png");
    Sheets studio (screensFolder, "The upper screen: the studio page's layouts and the top panel's pages", "studio-sheet.png");
    // Holds pointers, so the reference to the first instance below stays valid when the vector
    // grows to five.
    std::vector<std::unique_ptr<VXDAudioProcessor>> instances;
    instances.push_back (std::make_unique<VXDAudioProcessor>());
    VXDAudioProcessor& processor = *instances.front();
    if (! processor.Initialise())
    {
        std::fprintf (stderr, "vexel-editor-sheets: the instance could not start\n");
        return 1;
    }
    // No controller is looked for: the pictures show the editor at rest.
    Store (processor, P::controllerDetection, 0.0f);
    // These pictures come before SeedPattern, so they show the instance without the groove.
    for (int skin = 0; skin < vexel_resources::skinCount; ++skin)
    {
        Store (processor, P::skin, (float) skin);
        sheets.Take (processor, "editor-model0-skin" + juce::String (skin),
                     "full-size controller, skin " + juce::String (skin) + " \"" + vexel_resources::skinNames[skin] + "\"");
    }
    SeedPattern (processor);
    // The lower screen's sequencer and song pages alone, at their 900 x 498, in each skin.
    const auto lowerScreen = [] (VXDEditorComponent& editor) -> juce::Component& { return editor.GetContent()->GetLowerScreen(); };
    // The cast to a reference throws if the panel is of another type, unlike TopPanelOf, which
    // gives null.
    const auto seqPanel = [] (VXDEditorComponent& editor) -> VXDSeqPanel& {
        return dynamic_cast<VXDSeqPanel&> (editor.GetContent()->GetSeqPanel());
    };
    for (int skin = 0; skin < vexel_resources::skinCount; ++skin)
    {
        Store (processor, P::skin, (float) skin);
        const juce::String inSkin = ", skin " + juce::String (skin);
        sheets.Take (processor, "lower-sequencer-skin" + juce::String (skin), "the sequencer page" + inSkin,
                     [] (VXDEditorComponent& editor) { editor.ShowLowerScreen (true, LowerScreenView::sequencer); }, lowerScreen);
        // Capturing by reference is fine here, as Take calls prepare before it returns and does
        // not keep it.
        sheets.Take (processor, "lower-sequencer-lane-skin" + juce::String (skin), "track 2 open on its cutoff lane, page 2" + inSkin,
                     [&] (VXDEditorComponent& editor) {
                         editor.ShowLowerScreen (true, LowerScreenView::sequencer);
                         VXDSequencerView& view = seqPanel (editor).GetSequencerView();
                         // Pages count from 0, so this is page 2, steps 17 to 32, where the cutoff
                         // ramp runs through once more.
                         view.GetToolBar().SelectPage (1);
                         view.GetTracksView().OpenLane (1, 0);
                     },
                     lowerScreen);
        // Back to the first page, where the accents on steps 0 and 8 lie.
        Store (processor, P::shownStepPage, 0.0f);
        // Before the editor opens, so its rows read the accents from the start.
        Store (processor, P::accentMode, 1.0f);
        sheets.Take (processor, "lower-sequencer-accent-skin" + juce::String (skin), "accent mode, track 3 open on its velocity lane" + inSkin,
                     [&] (VXDEditorComponent& editor) {
                         editor.ShowLowerScreen (true, LowerScreenView::sequencer);
                         seqPanel (editor).GetSequencerView().GetTracksView().OpenLane (2, 38);
                     },
                     lowerScreen);
        // Switched off again so that the song page and the next skin's sequencer pages are drawn
        // without accent mode.
        Store (processor, P::accentMode, 0.0f);
        sheets.Take (processor, "lower-song-skin" + juce::String (skin), "the song page" + inSkin,
                     [] (VXDEditorComponent& editor) { editor.ShowLowerScreen (true, LowerScreenView::song); }, lowerScreen);
    }
    Store (processor, P::skin, 0.0f);
    sheets.Take (processor, "editor-model0-preferences", "the lower screen on the preferences page",
                 [] (VXDEditorComponent& editor) { editor.ShowLowerScreen (true, LowerScreenView::preferences); });
    sheets.Take (processor, "editor-model0-upper-screen", "the upper screen open",
                 [] (VXDEditorComponent& editor) { editor.ShowUpperScreen (true, TopScreenView::studio); });
    sheets.Take (processor, "editor-model0-mixer", "the upper screen on the mixer page, the meters as a groove lights them",
                 [] (VXDEditorComponent& editor) {
                     editor.ShowUpperScreen (true, TopScreenView::mixer);
                     // One meter report of the engine: tracks at their own levels, the returns and the master.
                     uint32_t words[12] = { 83 | 23 << 8 };
                     // 22 entries of 16 bits, two to a word, fill words 1 to 11 behind the header
                     // word.
                     for (int entry = 0; entry < 22; ++entry)
                     {
                         // The tracks step down from -2 dB by 5 and start over after nine: entry 0
                         // is -2, entry 8 is -42, entry 9 is -2 again. Entry 20 gets +6, and the
                         // others past the tracks get -18.
                         const int db = entry < 16 ? -2 - 5 * (entry % 9) : (entry == 20 ? 6 : -18);
                         // Two signed bytes, the level below and the level less 3 dB above. For
                         // entry 0, -2 is 0xFE and -5 is 0xFB, which gives 0xFBFE. Going through
                         // uint8_t keeps the sign bits out of the neighbouring byte.
                         const uint32_t half = (uint32_t) (uint8_t) (int8_t) db | (uint32_t) (uint8_t) (int8_t) (db - 3) << 8;
                         // Even entries take the low half of a word and odd ones the high half, so
                         // entry 21 is the upper half of word 11.
                         words[1 + entry / 2] |= entry % 2 == 0 ? half : half << 16;
                     }
                     // The message number is the same 23 that stands in the second byte of the
                     // header word.
                     editor.DispatchKernelMessage (23, std::make_unique<NJKernelMessage> (words, 12u));
                 });
    sheets.Take (processor, "editor-model0-mixer-effects", "the mixer's effect window open on track 1",
                 [] (VXDEditorComponent& editor) {
                     editor.ShowUpperScreen (true, TopScreenView::mixer);
                     VXDTopPanel* panel = TopPanelOf (editor);
                     // If the mixer page is not there, the shot is still taken, only without the
                     // effect window.
                     if (auto* page = panel != nullptr ? dynamic_cast<MixerPage*> (&panel->GetMixer()) : nullptr)
                     {
                         page->GetMixer().OpenFxEditor (0, 0);
                         // The window slides in over half a second.
                         juce::MessageManager::getInstance()->runDispatchLoopUntil (VXDMixerView::slideMs + 150);
                     }
                 });
    sheets.TakeEffectPanels (processor);
    // The popup is shown by hand, because controller detection was turned off at the start.
    sheets.Take (processor, "editor-model0-connecting", "looking for the controller",
                 [] (VXDEditorComponent& editor) { editor.GetConnectPopup()->Show (ConnectPopupState::connecting); });
    sheets.Take (processor, "editor-model0-rendering", "an audio export half done",
                 [] (VXDEditorComponent& editor) {
                     editor.GetRenderPopup()->SetShowHoldLine (true);
                     editor.GetRenderPopup()->SetProgress (0.5f);
                 });
    sheets.Take (processor, "editor-model0-about", "the about box", [] (VXDEditorComponent& editor) {
        if (auto* panel = dynamic_cast<EmptyControllerPanel*> (editor.GetContent()->GetControllerPanel()))
        {
            panel->GetAboutPanel().setVisible (true);
            panel->GetAboutPanel().GetScrollingText().Tick();
        }
    });
    // Leaves drum 3 on the sample generator with the tone loaded, and the studio pictures that
    // follow are drawn from that state.
    TakeInstrumentShots (processor, sheets);
    TakeStudioSheet (studio, processor);
    Store (processor, P::controllerModel, 1.0f);
    sheets.Take (processor, "editor-model1-skin0", "small controller");
    // Back to the full-size controller, as the sheet writers below use this same processor.
    Store (processor, P::controllerModel, 0.0f);

    // The fifth instance of a process shows only why it does nothing.
    while (instances.size() < 5)
    {
        instances.push_back (std::make_unique<VXDAudioProcessor>());
        if (! instances.back()->Initialise())
        {
            std::fprintf (stderr, "vexel-editor-sheets: a further instance could not start\n");
            return 1;
        }
    }
    sheets.Take (*instances.back(), "editor-fifth-instance", "the fifth instance");
    // Each result is kept in a variable instead of returning at once, so one failed sheet does not
    // cost the others.
    const bool graphWritten = WriteGraphEditorSheet (processor, sheetsFolder, screensFolder);
    // Write stands first so that it runs even if the graph editor's sheet failed. The studio sheet
    // below is handled the same way.
    const bool written = sheets.Write (sheetsFolder) && graphWritten;
    const bool libraryWritten = WriteLibrarySheet (processor, screensFolder, sheetsFolder);
    // The browser sheet gets a working folder of its own. If that cannot be made, the sheet is
    // left out and counts as failed.
    platform::OwnedTemporaryFolder browserWork ("vexel-browser-sheet");
    const bool browserWritten = browserWork.IsValid()
                                && WriteBrowserSheet (processor, juce::File (browserWork.GetPath().string()), screensFolder, sheetsFolder);
    // This writer takes the screens folder first, whereas the graph editor and sample tree calls
    // pass the sheets folder first. Both are juce::File, so the compiler would not notice a swap.
    const bool coverFlowWritten = WriteCoverFlowSheet (processor, screensFolder, sheetsFolder);
    // Then the sample tree, since it makes drums of the project sample drums.
    const bool treeWritten = WriteSampleTreeSheet (processor, sheetsFolder, screensFolder);
    // Last, as the loads replace the project the other pictures were drawn with.
    const bool projectsShown = TakeFactoryProjectShots (studio, processor);
    const bool studioWritten = studio.Write (sheetsFolder) && projectsShown;
    // The last instance to close takes the process-wide objects with it.
    while (! instances.empty())
        instances.pop_back();
    // Cleared only after the instances are gone, so the steps of their closing still reach the
    // empty observer.
    VXDProcessWideObjects::SetObserver (nullptr);
    return written && libraryWritten && browserWritten && coverFlowWritten && treeWritten && studioWritten ? 0 : 1;
}
} // namespace

// Exits with 2 when the folders cannot be read from the arguments, with 1 when the temporary
// folder or a sheet fails, and with 0 otherwise.
int main (int argc, char** argv)
{
    SheetToolFolders folders;
    if (! ReadSheetToolFolders (argc, argv, "vexel-editor-sheets", true, folders))
        return 2;
    const juce::File &fonts = folders.fonts, &sheets = folders.sheets, &screens = folders.screens;
    // A private data and settings folder: the pictures never read or write the user's.
    platform::OwnedTemporaryFolder home ("vexel-editor-sheets");
    if (! home.IsValid())
        return 1;
    const juce::File root (home.GetPath().string());
    for (const char* name : { "data", "config" })
        root.getChildFile (name).createDirectory();
    // The environment is set before the toolkit and the first instance start, so whatever reads it
    // later finds the temporary folders. The final 1 replaces a value the user may already have
    // set.
    setenv ("VEXEL_DATA_DIR", root.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
    setenv ("VEXEL_CONFIG_DIR", root.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    setenv ("VEXEL_DIALOGS", "dismiss", 1);
    int result = 0;
    {
        // The scope shuts the toolkit down after Run has released its components and before the
        // temporary home folder goes out of scope.
        juce::ScopedJuceInitialiser_GUI toolkit;
        result = Run (fonts, sheets, screens);
    }
    return result;
}
