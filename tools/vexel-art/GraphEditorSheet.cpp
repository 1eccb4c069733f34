/*
 * Opens the plug-in's editor, builds the graph editor and its windows on the same processor, and
 * turns each one into a snapshot without showing it on screen. Every snapshot goes two ways: at
 * once into its own PNG, and into a contact sheet that is rendered and written last. A failed
 * write does not stop the run; it only makes the final result false. The editor must outlive all
 * components built here, because they are handed a raw pointer to it.
 */
#include "GraphEditorSheet.h"

#include "ContactSheet.h"
#include "EmbeddedBlob.h"
#include "MenuPicture.h"
#include "PictureEncoder.h"
#include "VXD/gui/graph/GraphDocumentComponent.h"
#include "VXD/gui/graph/ModulePanelTable.h"
#include "VXD/gui/graph/ModuleWindow.h"
#include "VXD/gui/graph/VXDParameterAssignPanel.h"
#include "VXD/gui/shell/VXDEditorComponent.h"
#include "VXD/host/VXDAudioProcessor.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetManager.h"
#include "resources/PictureCatalogue.h"

#include <memory>

using namespace NORVELL_VEXEL;
using namespace vexel_tools;

namespace
{
bool WritePicture (const juce::File& file, const juce::Image& picture)
{
    const juce::MemoryBlock png = PictureEncoder::Encode (picture, vexel_resources::PictureFormat::pngOpaque);
    return EmbeddedBlob::WriteIfChanged (file, png.getData(), png.getSize(), "vexel-editor-sheets");
}

/** Spreads the shown boxes over the canvas in rows, for a readable picture (nothing is stored). */
void LayOut (GraphDocumentComponent& document)
{
    PresetGraph& graph = document.GetGraph();
    constexpr int columnWidth = 200, rowHeight = 150, perRow = 5;
    // Fills five columns before starting a new row: node 7 gets column 2 and row 1, so x = 200 +
    // 400 = 600 and y = 150 + 150 = 300.
    for (int i = 0; i < graph.GetNumNodes(); ++i)
    {
        const double x = 200 + columnWidth * (i % perRow), y = 150 + rowHeight * (i / perRow);
        // Positions are given to the graph as fractions of the canvas, so the pixel values are
        // divided by its size.
        graph.SetNodePosition (graph.GetNode (i)->id, x / GraphEditorPanel::canvasWidth, y / GraphEditorPanel::canvasHeight);
    }
    document.GetCanvas().UpdateComponents();
}
} // namespace

bool WriteGraphEditorSheet (VXDAudioProcessor& processor, const juce::File& sheetsFolder, const juce::File& screensFolder)
{
    std::unique_ptr<VXDEditorComponent> editor (dynamic_cast<VXDEditorComponent*> (processor.createEditorIfNeeded()));
    if (editor == nullptr)
        return false;
    bool ok = true;
    ContactSheet sheet ("The module-graph editor and its windows, drawn by their own components", 2000);
    // Holds the editor as a plain pointer; the editor is declared first and is therefore destroyed
    // after everything that uses this context.
    const ModuleEditContext context { editor.get(), processor.GetChunkManager(), processor.GetUIEventManager(), 1 };
    {
        GraphDocumentComponent document (context, VXDPresetManager::GetInstance(), processor.GetFilterManager (0));
        document.setSize (1128, 720);
        document.GetCanvas().SetInstrument (0);
        LayOut (document);
        document.GetNavigator().RefreshThumbnail();
        const juce::Image shot = document.createComponentSnapshot (document.getLocalBounds(), true, 1.0f);
        // The write stands to the left of && so that it still runs after an earlier failure;
        // swapped round, one failed file would suppress all later ones.
        ok = WritePicture (screensFolder.getChildFile ("graph-editor-drum1.png"), shot) && ok;
        sheet.Add ("the Preset Editor on drum 1 of the start project", shot);

        // The canvas's own menu, as a right click on its free space opens it.
        const juce::Image menu = MenuPicture::Draw (document.GetCanvas().BuildModuleMenu(), document.getLookAndFeel());
        ok = WritePicture (screensFolder.getChildFile ("graph-canvas-menu.png"), menu) && ok;
        sheet.Add ("the canvas's menu: Add module", menu);

        // Each module kind's window content, on the first module of its kind in that program.
        for (const auto& spec : ModulePanelTable::All())
        {
            const int instance = ModuleInstanceTable::FindInstance (0, spec.kind, 0);
            PresetGraph& graph = document.GetGraph();
            const Node* node = graph.GetNodeForId (instance);
            // A program without a module of this kind gets a node in the middle of the canvas, so
            // that the window has something to show. The document's own picture has been taken by
            // then and does not change.
            if (node == nullptr)
                node = graph.AddNode (ModuleNodeInfo::ForInstance (instance, context.chunks->GetModuleInstanceDisplayName (instance), 0), 0.5, 0.5);
            ModuleContainer container (graph, *node, spec.kind);
            const juce::Image panel = container.createComponentSnapshot (container.getLocalBounds(), true, 1.0f);
            ok = WritePicture (screensFolder.getChildFile ("graph-module-" + juce::String (spec.panelName) + ".png"), panel) && ok;
            sheet.Add (juce::String (spec.panelName) + " (" + node->info.name + ")", panel);
        }
    }
    VXDParameterAssignPanel assign (context, 0, 0);
    const juce::Image assignShot = assign.createComponentSnapshot (assign.getLocalBounds(), true, 1.0f);
    ok = WritePicture (screensFolder.getChildFile ("graph-parameter-assign.png"), assignShot) && ok;
    sheet.Add ("Assign Instrument 1 Parameter 1", assignShot);
    ok = WritePicture (sheetsFolder.getChildFile ("graph-editor-sheet.png"), sheet.Render()) && ok;
    // The processor must let go of its active editor before the unique_ptr deletes it at the end
    // of the function.
    processor.editorBeingDeleted (editor.get());
    return ok;
}
