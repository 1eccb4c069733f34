/*
 * Draws the sample-instrument tree of a processor in several stages and saves each stage both as a
 * picture of its own and as part of one contact sheet. It first turns two drums into sample drums
 * with generated tones, then shoots the tree closed and opened, draws two item menus and performs
 * their add commands, and shoots the tree again. The order matters, since each stage shows what
 * the steps before it did to the project. The changes stay in the processor afterwards.
 */
#include "SampleTreeSheet.h"

#include "ContactSheet.h"
#include "EmbeddedBlob.h"
#include "MenuPicture.h"
#include "PictureEncoder.h"
#include "VXD/commands/VXDSampleInstrumentEditor.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/instrument/NamedItem.h"
#include "VXD/gui/instrument/SampleInstrumentEditorTreeView.h"
#include "VXD/gui/shell/SampleInstrumentEditorComp.h"
#include "VXD/host/VXDAudioProcessor.h"
#include "resources/PictureCatalogue.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

using namespace NORVELL_VEXEL;
using namespace vexel_tools;

namespace
{
// Encodes as an opaque PNG and leaves the file alone when its content is the same. False when
// writing fails.
bool WritePicture (const juce::File& file, const juce::Image& picture)
{
    const juce::MemoryBlock png = PictureEncoder::Encode (picture, vexel_resources::PictureFormat::pngOpaque);
    return EmbeddedBlob::WriteIfChanged (file, png.getData(), png.getSize(), "vexel-editor-sheets");
}

// Opens the item before asking for its children, since a JUCE tree item may create them on
// opening. The root has depth 0, so items down to depth 4 are opened and nothing below them is
// visited.
void OpenAll (juce::TreeViewItem& item, int depth)
{
    item.setOpen (true);
    if (depth >= 4)
        return;
    for (int i = 0; i < item.getNumSubItems(); ++i)
        if (auto* child = item.getSubItem (i))
            OpenAll (*child, depth + 1);
}

/** The tree in `comp`, opened down to the samples of the drums that hold any, else to the instruments. */
juce::Image Shoot (SampleInstrumentEditorComp& comp, bool opened)
{
    // Rebuilding first lets each shot show the project as it is now, including what the menus have
    // just added.
    comp.RebuildTree();
    if (auto* view = dynamic_cast<SampleInstrumentEditorTreeView*> (&comp.GetTree()))
        if (auto* root = view->GetTreeView().getRootItem())
        {
            if (opened)
                OpenAll (*root, 0);
            else
                root->setOpen (true);
        }
    // The tree lays its rows out on its next update.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    return comp.createComponentSnapshot (comp.getLocalBounds(), true, 1.0f);
}

/** The id of the first item of `item`'s own menu whose text starts with `word`, 0 when none does. */
int MenuItemId (const NamedItem& item, const juce::String& word)
{
    // The iterator refers to this menu while it runs, so the menu must be a named object that
    // outlives the loop. Submenus are not searched.
    const juce::PopupMenu menu = item.MakeMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text.startsWith (word))
            return it.getItem().itemID;
    return 0;
}

/** Instrument `track`'s item of the tree in `comp`. */
NamedItem* InstrumentItem (SampleInstrumentEditorComp& comp, int track)
{
    // Null when the tree is of another type, has no root or has no item at that position. Tracks
    // count from zero, so 2 is the drum the captions call 3.
    auto* view = dynamic_cast<SampleInstrumentEditorTreeView*> (&comp.GetTree());
    auto* root = view != nullptr ? view->GetTreeView().getRootItem() : nullptr;
    return root != nullptr ? dynamic_cast<NamedItem*> (root->getSubItem (track)) : nullptr;
}

/** A decaying tone of `cycles` a second as a WAV file in the data folder. */
juce::File WriteTone (const juce::String& name, float hz)
{
    // VEXEL_DATA_DIR has to name the data folder before this runs.
    const juce::File wav = juce::File (juce::SystemStats::getEnvironmentVariable ("VEXEL_DATA_DIR", {})).getChildFile (name);
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (wav.createOutputStream().release(), 48000.0, 1, 16, {}, 0));
    // 12000 samples at 48000 a second last a quarter of a second. The level falls from 0.8 to 0.8
    // * exp (-5), about 0.005, so the tone ends almost silent.
    juce::AudioBuffer<float> tone (1, 12000);
    for (int i = 0; i < tone.getNumSamples(); ++i)
        tone.setSample (0, i, 0.8f * std::exp (-5.0f * (float) i / 12000.0f) * std::sin (juce::MathConstants<float>::twoPi * hz * (float) i / 48000.0f));
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    // The writer is destroyed as the function returns, which completes the WAV header, so the
    // caller gets the path of a finished file. The path is returned even when no writer could be
    // made.
    return wav;
}

/** Two drums made sample drums as a dropped file makes them, with samples in some of their layers. */
void MakeSampleDrums (VXDUIEventManager& events)
{
    struct Load
    {
        int track, layer;
        const char* name;
        float hz;
    };
    // Tracks and layers count from zero. Track 2 leaves layer 2 empty between its loaded layers.
    static constexpr Load loads[] = { { 2, 0, "tree-low.wav", 110.0f }, { 2, 1, "tree-mid.wav", 220.0f }, { 2, 3, "tree-high.wav", 440.0f },
                                      { 5, 0, "tree-tom.wav", 150.0f } };
    // Has to name every track used in loads, so that each is a sample drum before its layers are
    // filled.
    for (int track : { 2, 5 })
    {
        events.MakeSampleType (track);
        events.ResetInstrumentType (track, VXDSampleInstrumentEditor::sampleGenerator);
    }
    for (const Load& load : loads)
        events.GetSampleInstrumentEditor().SetLayerSample (load.track, load.layer, VXDSampleInstrumentEditor::sampleGenerator,
                                                           WriteTone (load.name, load.hz), false, true);
}
} // namespace

bool WriteSampleTreeSheet (VXDAudioProcessor& processor, const juce::File& sheetsFolder, const juce::File& screensFolder)
{
    VXDUIEventManager* events = processor.GetUIEventManager();
    if (events == nullptr)
        return false;
    bool ok = true;
    MakeSampleDrums (*events);
    ContactSheet sheet ("The sample-instrument tree editor (sound-designer mode), drawn by its own component", 1700);
    SampleInstrumentEditorComp comp (processor.GetChunkManager(), &events->GetSampleInstrumentEditor());
    const juce::Image closed = Shoot (comp, false);
    // The write stands to the left of && here and below, so it runs even after an earlier failure,
    // while ok can never turn true again.
    ok = WritePicture (screensFolder.getChildFile ("sample-tree-instruments.png"), closed) && ok;
    sheet.Add ("the sixteen instruments", closed);
    const juce::Image opened = Shoot (comp, true);
    ok = WritePicture (screensFolder.getChildFile ("sample-tree-opened.png"), opened) && ok;
    sheet.Add ("every item opened: two sample drums (3 and 6), their samples loaded", opened);

    // A group added to drum 3 from its item's menu, and a zone to that group, as a user adds them.
    if (NamedItem* drum = InstrumentItem (comp, 2))
    {
        // Drawn before the command runs, so the picture shows the menu the user would choose from.
        const juce::Image menu = MenuPicture::Draw (drum->MakeMenu(), comp.getLookAndFeel());
        ok = WritePicture (screensFolder.getChildFile ("sample-tree-instrument-menu.png"), menu) && ok;
        sheet.Add ("an instrument's menu", menu);
        drum->PerformMenuItem (MenuItemId (*drum, "Add"));
    }
    // Looked up afresh, so nothing depends on the earlier item surviving the add. If the item or
    // its first child is missing, the group's menu is skipped and ok stays as it was.
    if (NamedItem* drum = InstrumentItem (comp, 2))
        if (auto* group = drum->GetChildItems().getFirst())
        {
            const juce::Image menu = MenuPicture::Draw (group->MakeMenu(), comp.getLookAndFeel());
            ok = WritePicture (screensFolder.getChildFile ("sample-tree-group-menu.png"), menu) && ok;
            sheet.Add ("a group's menu", menu);
            group->PerformMenuItem (MenuItemId (*group, "Add"));
        }
    const juce::Image added = Shoot (comp, true);
    ok = WritePicture (screensFolder.getChildFile ("sample-tree-added.png"), added) && ok;
    sheet.Add ("drum 3 with a group and a zone added from the menus", added);
    // The sheet is rendered once, after the last picture has been added.
    const juce::MemoryBlock png = PictureEncoder::Encode (sheet.Render(), vexel_resources::PictureFormat::pngOpaque);
    return EmbeddedBlob::WriteIfChanged (sheetsFolder.getChildFile ("sample-tree-sheet.png"), png.getData(), png.getSize(),
                                         "vexel-editor-sheets")
           && ok;
}
