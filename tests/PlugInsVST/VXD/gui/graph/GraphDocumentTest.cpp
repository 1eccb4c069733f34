/*
 * Tests that module windows, graph files and edits agree on one track's connection table. The
 * first test works on the fixture's own document. The two file tests open a real editor, build a
 * second document component on it, save the graph, change it, load the file and compare connection
 * words from before and after. Loading may finish through the message loop, so those tests pump
 * messages before they compare.
 */
#include "GraphTestSupport.h"

#include "VXD/gui/graph/GraphPortModel.h"
#include "VXD/gui/graph/ModuleWindow.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/storage/VXDPresetFilterManager.h"

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
/** The shown track's connections as their words, in table order. */
std::vector<uint32_t> Words (const PresetGraph& graph)
{
    // Equal lists mean the same connections in the same order. The amount is kept beside the word
    // in each entry, so this comparison does not cover it.
    std::vector<uint32_t> words;
    for (int i = 0; i < graph.GetNumConnections(); ++i)
        words.push_back (graph.GetConnection (i)->word);
    return words;
}
} // namespace

// Building the window's content sets its sliders from stored amounts, and a slider that reported
// its rounded value back would change the preset. A quarter is 0.25 * 16256 = 4064, so 4065 lies
// one raw step off it and such a write would show.
TEST_F (GraphEditorTest, OpeningAModuleWindowLeavesStoredAmountsAsTheyAre)
{
    Canvas().SetInstrument (0);
    ASSERT_GT (Graph().GetNumConnections(), 0);
    // Find a modulation connection and give it an amount the slider's steps cannot show exactly.
    const ConnectionEntry* entry = nullptr;
    // The search stops at the first match, because the loop condition also tests entry.
    for (int i = 0; i < Graph().GetNumConnections() && entry == nullptr; ++i)
        if (GraphPortModel::IsModulationInput (GraphPortModel::GetInputPortKind (
                ModuleInstanceTable::GetKind (ConnectionWord::GetDestinationInstance (Graph().GetConnection (i)->word)),
                ConnectionWord::GetDestinationPort (Graph().GetConnection (i)->word))))
            entry = Graph().GetConnection (i);
    ASSERT_NE (entry, nullptr);
    // The word is copied out because it is the key for the amount calls below. Instrument 0 is
    // track 1 there.
    const uint32_t word = entry->word;
    ASSERT_TRUE (events->SetConnectionAmount (1, word, 4065));
    const int destination = ConnectionWord::GetDestinationInstance (word);
    const Node* node = Graph().GetNodeForId (destination);
    ASSERT_NE (node, nullptr);
    ModuleContainer container (Graph(), *node, ModuleInstanceTable::GetKind (destination));
    EXPECT_EQ (events->GetConnectionAmountRaw (1, word), 4065);
    // The pin that lists it shows it.
    bool shown = false;
    for (int p = 0; p < container.GetInputs().GetNumPins(); ++p)
        shown = shown || container.GetInputs().GetPin (p)->GetConnectionList().getNumItems() > 0;
    EXPECT_TRUE (shown);
}

TEST_F (GraphEditorTest, ASavedGraphFileLoadsBackWithTheSameGraph)
{
    auto editor = OpenEditor (*processor);
    ASSERT_NE (editor, nullptr);
    Pump (50);
    // This component reports to the real editor, where the fixture's document reports to the
    // recording interface.
    GraphDocumentComponent shown ({ editor.get(), chunks, events, 1 }, VXDPresetManager::GetInstance(), processor->GetFilterManager (0));
    shown.GetCanvas().SetInstrument (0);
    const auto before = Words (shown.GetGraph());
    ASSERT_FALSE (before.empty());
    const int boxes = shown.GetCanvas().GetNumModuleBoxes();

    const juce::File file = Folder().getChildFile ("graph").withFileExtension (PresetGraph::GetGraphFileExtension());
    ASSERT_TRUE (shown.GetGraph().saveDocument (file).wasOk());
    ASSERT_TRUE (file.existsAsFile());

    // Change the graph, then load the file back.
    const uint32_t w = before.front();
    // The wire is named by its four endpoints, unpacked from a copy of the word taken before the
    // table changes.
    shown.GetCanvas().RemoveConnection (ConnectionWord::GetSourceInstance (w), ConnectionWord::GetSourcePort (w),
                                        ConnectionWord::GetDestinationInstance (w), ConnectionWord::GetDestinationPort (w));
    ASSERT_NE (Words (shown.GetGraph()), before);
    const juce::Result loaded = shown.GetGraph().loadDocument (file);
    ASSERT_TRUE (loaded.wasOk()) << loaded.getErrorMessage();
    // The wait's outcome is not looked at here, so the comparison is made again below and prints
    // both lists on failure.
    PumpUntil ([&] { return Words (shown.GetGraph()) == before; });
    EXPECT_EQ (Words (shown.GetGraph()), before);
    EXPECT_EQ (shown.GetCanvas().GetNumModuleBoxes(), boxes);

    // Without an owner the document cannot be read or written.
    shown.GetGraph().SetOwner (nullptr);
    EXPECT_EQ (shown.GetGraph().loadDocument (file).getErrorMessage(), "Unable to Load file");
    EXPECT_EQ (shown.GetGraph().getDocumentTitle(), "Unnamed");
}

TEST_F (GraphEditorTest, ASavedGraphFileKeepsTheEditsMadeBeforeItsSaveAndWhereTheBoxesWere)
{
    auto editor = OpenEditor (*processor);
    ASSERT_NE (editor, nullptr);
    Pump (50);
    GraphDocumentComponent shown ({ editor.get(), chunks, events, 1 }, VXDPresetManager::GetInstance(), processor->GetFilterManager (0));
    shown.GetCanvas().SetInstrument (0);
    // Two connections are needed because removeFirst runs twice, once on each side of the save.
    ASSERT_GE (shown.GetGraph().GetNumConnections(), 2);
    ASSERT_GT (shown.GetGraph().GetNumNodes(), 0);

    // Edited as a user does before saving: a box moved, a wire taken out.
    const int moved = shown.GetGraph().GetNode (0)->id;
    shown.GetCanvas().StoreModulePosition (moved, 321, 234);
    // Reads entry 0 afresh on every call, so the second call takes out a different wire from the
    // first.
    const auto removeFirst = [&] {
        const uint32_t w = shown.GetGraph().GetConnection (0)->word;
        shown.GetCanvas().RemoveConnection (ConnectionWord::GetSourceInstance (w), ConnectionWord::GetSourcePort (w),
                                            ConnectionWord::GetDestinationInstance (w), ConnectionWord::GetDestinationPort (w));
    };
    removeFirst();
    // Taken after the first removal, so this is the state the file must bring back, not the one
    // the preset started with.
    const auto saved = Words (shown.GetGraph());
    const juce::File file = Folder().getChildFile ("edited").withFileExtension (PresetGraph::GetGraphFileExtension());
    ASSERT_TRUE (shown.GetGraph().saveDocument (file).wasOk());

    // Further edits, then the file loaded back.
    shown.GetCanvas().StoreModulePosition (moved, 40, 50);
    removeFirst();
    ASSERT_NE (Words (shown.GetGraph()), saved);
    const juce::Result loaded = shown.GetGraph().loadDocument (file);
    ASSERT_TRUE (loaded.wasOk()) << loaded.getErrorMessage();
    PumpUntil ([&] { return Words (shown.GetGraph()) == saved; });
    EXPECT_EQ (Words (shown.GetGraph()), saved);
    // A box's place is its bottom-right corner.
    const ModuleComponent* box = shown.GetCanvas().FindModuleComponent (moved);
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getRight(), 321);
    EXPECT_EQ (box->getBottom(), 234);
}
