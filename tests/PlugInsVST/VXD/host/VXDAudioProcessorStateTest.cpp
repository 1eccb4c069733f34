/*
 * Checks saving and restoring of the processor's state: its byte layout, its compression, the
 * round trip between instances, and the refusal of damaged or oversized input. A state is a
 * compressed body that begins with the project identifier; a current body goes on with the number
 * 4, a preset file holding the data part, and the filter settings, while an older one goes on
 * directly with a data part of version 3. The helpers build such bodies by hand or by cutting up
 * the processor's own data part, so that one piece can be wrong while the rest stays well formed.
 * Tests then load them into a fresh instance and compare parameters, the current preset and the
 * time of the last load, which keeps its default value when a state is refused.
 */
#include "ProcessorTestSupport.h"

#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/NorvellPresetChunkInterface.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetManager.h"
#include "VXD/storage/ZlibBlock.h"
#include "VXD/parameters/ParameterId.h"

#include <zlib.h>

#include <cstring>
#include <random>
#include <string>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
class ProcessorStateTest : public ProcessorTest
{
protected:
    juce::MemoryBlock StateOf (VXDAudioProcessor& processor)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return state;
    }

    juce::MemoryBlock Inflate (const juce::MemoryBlock& state)
    {
        // The stream reads the block in place without copying it, so the block must stay alive
        // while it is read.
        juce::MemoryInputStream in (state, false);
        juce::MemoryBlock body;
        // Inflating stops at 1 << 28 bytes, 268,435,456. A failure is recorded with EXPECT because
        // ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ (ZlibBlock::Inflate (in, body, 1 << 28), ZlibBlock::Result::ok);
        return body;
    }

    static void SetValues (TestProcessor& processor, const std::vector<std::pair<int, float>>& values)
    {
        // Values go straight into the handler, so setting up a test neither stages kernel messages
        // nor notifies the host.
        for (const auto& [id, value] : values)
            processor.GetParameterHandler()->SetValue (id, value);
    }

    // Ids spread over the range, with distinct values. The tests compare them for equality, so a
    // state has to bring each float back exactly.
    const std::vector<std::pair<int, float>> saved { { 0, 0.3f }, { 100, 0.7f }, { 2000, 0.9f }, { 2982, 0.125f } };
};

/** Writes given bytes as the data part of whatever preset asks. */
struct GivenDataPart : NorvellPresetChunkInterface
{
    explicit GivenDataPart (juce::MemoryBlock part) : bytes (std::move (part)) {}
    // The helper serves for writing alone, so reading reports failure.
    bool ReadDataPart (juce::InputStream*, NorvellPreset*) override { return false; }
    bool WriteDataPart (juce::OutputStream& stream, NorvellPreset*) override { return stream.write (bytes.getData(), bytes.getSize()); }
    juce::MemoryBlock bytes;
};

/** A state of the current project with the given data part. */
juce::MemoryBlock StateWithDataPart (VXDAudioProcessor& processor, juce::MemoryBlock part)
{
    GivenDataPart chunk (std::move (part));
    juce::MemoryOutputStream body;
    // The current preset lends its identifier and file frame, and only the data part inside it is
    // swapped.
    NorvellPreset* preset = processor.GetCurrentPreset();
    body.writeString (preset->GetId());
    // This number marks a current body. In an older body the version of the data part, 3, stands
    // in the same place, which is how the two can be told apart.
    body.writeShort (4);
    preset->WriteToStream (&chunk, body);
    body.writeInt (0); // no filter settings
    juce::MemoryOutputStream compressed;
    ZlibBlock::Deflate (body.getData(), body.getDataSize(), compressed);
    // The block copies the bytes, so the result outlives the local stream.
    return { compressed.getData(), compressed.getDataSize() };
}

/** A state of the current project whose data part is the processor's own
    with its parameter list replaced by `list` (written as it stands). */
juce::MemoryBlock StateWithParameterList (VXDAudioProcessor& processor, const std::string& list)
{
    juce::MemoryOutputStream written;
    processor.GetChunkManager()->WriteDataPart (written, nullptr);
    const std::string whole (static_cast<const char*> (written.getData()), written.getDataSize());
    // The cut falls at the start of the list, and everything behind it goes too. The new list is
    // added without a closing zero, so a caller that wants one has to include it in the string.
    const std::string part = whole.substr (0, whole.find ("<VstParams")) + list;
    return StateWithDataPart (processor, { part.data(), part.size() });
}

/** The processor's own data part (its project blob holds the whole pattern
    store), or the same as one of version 3: no sample paths. */
juce::MemoryBlock OwnDataPart (VXDAudioProcessor& processor, bool older = false)
{
    juce::MemoryOutputStream written;
    processor.GetChunkManager()->WriteDataPart (written, nullptr);
    if (! older)
        return written.getMemoryBlock();
    const auto* own = static_cast<const uint8_t*> (written.getData());
    // The part starts with a two-byte version and a four-byte blob size, so the blob begins at
    // byte 6. A blob of 100 bytes ends at 106.
    const size_t blobEnd = 6 + (size_t) juce::ByteOrder::littleEndianInt (own + 2);
    // The sample paths follow the blob: four bytes, a four-byte length, then the content. With the
    // blob ending at 106 and a length of 20, the length stands at 110, the content starts at 114
    // and the section ends at 134.
    const size_t listEnd = blobEnd + 8 + (size_t) juce::ByteOrder::littleEndianInt (own + blobEnd + 4);
    juce::MemoryOutputStream part;
    part.writeShort (3);
    // Copies the size field together with the blob, starting behind the old version number. For
    // the 100-byte blob that is 104 bytes, and the sample paths from 106 to 133 are then left out.
    part.write (own + 2, blobEnd - 2);
    part.write (own + listEnd, written.getDataSize() - listEnd);
    return part.getMemoryBlock();
}

/** The processor's data part with its project blob replaced by `blobBytes`
    zeros: well framed, and past any limit when large enough. */
juce::MemoryBlock PaddedDataPart (VXDAudioProcessor& processor, size_t blobBytes, bool older = false)
{
    const juce::MemoryBlock own = OwnDataPart (processor, older);
    const auto* bytes = static_cast<const char*> (own.getData());
    // Holds for both versions, since the blob's size field stands at the same offset in each.
    const size_t blobEnd = 6 + (size_t) juce::ByteOrder::littleEndianInt (bytes + 2);
    juce::MemoryOutputStream part;
    part.write (bytes, 2);
    // The size field has to match the zeros that follow, or the part would be refused for its
    // framing and not for its length. The field is a signed 32-bit integer, so the count must fit
    // in one.
    part.writeInt ((int) blobBytes);
    part.writeRepeatedByte (0, blobBytes);
    part.write (bytes + blobEnd, own.getSize() - blobEnd);
    return part.getMemoryBlock();
}

/** An older body whose project blob is `blobBytes` zeros, compressed. */
juce::MemoryBlock PaddedOlderBody (VXDAudioProcessor& processor, size_t blobBytes)
{
    juce::MemoryOutputStream body;
    body.writeString (processor.GetCurrentPreset()->GetId());
    // The version 3 part follows the identifier directly, with no preset file and no inner
    // compression around it. With a blob as large as the limit, the remaining fields push the
    // whole body past it.
    const juce::MemoryBlock part = PaddedDataPart (processor, blobBytes, true);
    body.write (part.getData(), part.getSize());
    juce::MemoryOutputStream compressed;
    ZlibBlock::Deflate (body.getData(), body.getDataSize(), compressed);
    return { compressed.getData(), compressed.getDataSize() };
}

/** An older body (the identifier, then a bare data part of version 3), compressed. */
juce::MemoryBlock OlderBody (VXDAudioProcessor& processor)
{
    juce::MemoryOutputStream body;
    body.writeString (processor.GetCurrentPreset()->GetId());
    // Same layout as the padded body, but with the real project blob, so this one has to load.
    const juce::MemoryBlock part = OwnDataPart (processor, true);
    body.write (part.getData(), part.getSize());
    juce::MemoryOutputStream compressed;
    ZlibBlock::Deflate (body.getData(), body.getDataSize(), compressed);
    return { compressed.getData(), compressed.getDataSize() };
}
} // namespace

TEST_F (ProcessorStateTest, TheStateIsALevelNineZlibStreamOfTheBodyOfTheCurrentProject)
{
    auto processor = OpenPrepared();
    const juce::MemoryBlock state = StateOf (*processor);
    ASSERT_GE (state.getSize(), 2u);
    // The two bytes of a zlib header for a 32 KB window and the strongest compression setting.
    EXPECT_EQ ((uint8_t) state[0], 0x78);
    EXPECT_EQ ((uint8_t) state[1], 0xDA);

    const juce::MemoryBlock body = Inflate (state);
    juce::MemoryInputStream in (body, false);
    // The reads follow the order of writing, identifier first and then the body number.
    EXPECT_EQ (in.readString(), processor->GetCurrentPreset()->GetId());
    EXPECT_EQ (in.readShort(), 4);
}

TEST_F (ProcessorStateTest, TheStateAndItsDataPartAreStreamsZlibReadsAtMostAFewPercentPastLevelNine)
{
    // A factory project with its patterns, saved, then saved again after an
    // edit of one pattern: each stored stream is what zlib itself inflates,
    // and no more than 5 % larger than zlib's own level 9 of the same bytes.
    auto processor = OpenPrepared();
    ASSERT_TRUE (LoadLibraryProject (*processor, "Analog Heat"));
    const auto zlibInflated = [] (const uint8_t* stream, size_t size, size_t most) {
        // The output gets a fixed size and is then cut to the length zlib reports. A stream that
        // needs more than that fails the Z_OK check. Bytes behind the end of the stream do no
        // harm, which the data part check below depends on.
        std::vector<uint8_t> out (most);
        uLongf length = (uLongf) out.size();
        EXPECT_EQ (uncompress (out.data(), &length, stream, (uLong) size), Z_OK);
        out.resize (length);
        return out;
    };
    const auto level9 = [] (const std::vector<uint8_t>& bytes) {
        // compressBound gives the largest size the result can take, so the call cannot fail for
        // lack of room.
        std::vector<uint8_t> out (compressBound ((uLong) bytes.size()));
        uLongf length = (uLongf) out.size();
        EXPECT_EQ (compress2 (out.data(), &length, bytes.data(), (uLong) bytes.size(), 9), Z_OK);
        return (double) length;
    };
    // Both rounds use the same processor, and the unedited one has to come first. The second round
    // saves again after one step has changed, which covers a save that follows an earlier one.
    for (const bool edited : { false, true })
    {
        SCOPED_TRACE (edited ? "after an edit" : "as loaded");
        if (edited)
            processor->GetChunkManager()->GetPatternReader().SetStepVelocity (2, 5, 9, 3, 100);
        const juce::MemoryBlock state = StateOf (*processor);
        const auto* stateBytes = static_cast<const uint8_t*> (state.getData());
        const std::vector<uint8_t> body = zlibInflated (stateBytes, state.getSize(), 64 << 20);
        EXPECT_LE ((double) state.getSize(), 1.05 * level9 (body));

        // The body's preset file: its data part after "DATA", its zero and the flags.
        const std::string text (body.begin(), body.end());
        // The length of 5 is given so that the zero behind "DATA" becomes part of the search text;
        // a plain literal would end before it.
        const size_t data = text.find (std::string ("DATA\0", 5));
        ASSERT_NE (data, std::string::npos);
        // Five bytes for the mark and its zero, four for the flags. A mark found at 100 puts the
        // compressed part at 109.
        const size_t start = data + 5 + 4;
        juce::MemoryOutputStream expected;
        ASSERT_TRUE (processor->GetChunkManager()->WriteDataPart (expected, processor->GetCurrentPreset()));
        // One byte of room beyond the expected size lets a part that is one byte too long inflate
        // and be caught by the size comparison.
        const std::vector<uint8_t> part = zlibInflated (body.data() + start, body.size() - start, expected.getDataSize() + 1);
        ASSERT_EQ (part.size(), expected.getDataSize());
        EXPECT_EQ (std::memcmp (part.data(), expected.getData(), part.size()), 0);
        // The stream's own length: what follows it is the filter settings.
        juce::MemoryInputStream rest (body.data() + start, body.size() - start, false);
        juce::MemoryBlock ignored;
        // Inflating from a stream leaves its position behind the last compressed byte, which gives
        // the stored length of the part. The zlib call above does not report that.
        ASSERT_EQ (ZlibBlock::Inflate (rest, ignored, 64 << 20), ZlibBlock::Result::ok);
        EXPECT_LE ((double) rest.getPosition(), 1.05 * level9 (part));
    }
}

TEST_F (ProcessorStateTest, AStateSavedByOneInstanceRestoresTheParametersInAnother)
{
    juce::MemoryBlock state;
    {
        // The first instance is gone before the second opens, so nothing but the saved bytes can
        // carry the values over.
        auto first = OpenPrepared();
        SetValues (*first, saved);
        first->GetParameterHandler()->SetValue (P::nextPattern, 0.5f); // a command, not stored
        state = StateOf (*first);
    }
    // The same body is also given without its outer compression, since both forms are accepted
    // when loading.
    for (const bool compressed : { true, false })
    {
        auto second = OpenPrepared();
        const juce::MemoryBlock given = compressed ? state : Inflate (state);
        second->setStateInformation (given.getData(), (int) given.getSize());
        for (const auto& [id, value] : saved)
            EXPECT_EQ (second->GetParameter (id), value) << "id " << id << (compressed ? " compressed" : " uncompressed");
        // The 0.5 set in the first instance must not come back, because restoring a command would
        // carry it out again.
        EXPECT_EQ (second->GetParameter (P::nextPattern), 0.0f);
        EXPECT_NE (second->GetLastStateLoadTime(), juce::Time());
    }
}

TEST_F (ProcessorStateTest, AStateThatCannotBeReadLeavesTheInstanceAsItWas)
{
    juce::MemoryBlock good;
    {
        auto source = OpenPrepared();
        SetValues (*source, saved);
        good = StateOf (*source);
    }
    const juce::MemoryBlock body = Inflate (good);

    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random (11);
    juce::MemoryBlock garbage (4096);
    for (size_t i = 0; i < garbage.getSize(); ++i)
        garbage[i] = (char) random();

    // Inflates without error, so it gets past the decompression and has to be refused by the
    // reading of the body.
    juce::MemoryOutputStream compressedGarbage;
    ZlibBlock::Deflate (garbage.getData(), garbage.getSize(), compressedGarbage);

    // The size is limited to that of the block, so a cut cannot read past its end.
    auto cut = [] (const juce::MemoryBlock& block, size_t size) { return juce::MemoryBlock (block.getData(), std::min (size, block.getSize())); };
    juce::MemoryBlock flipped = good;
    // Exclusive or with a non-zero value always changes the byte, whatever it held before.
    flipped[flipped.getSize() / 2] = (char) (flipped[flipped.getSize() / 2] ^ 0x5a);

    // Parameter lists that do not read whole, or hold far too many children.
    auto source = OpenPrepared();
    SetValues (*source, saved);
    juce::MemoryOutputStream ownPart;
    source->GetChunkManager()->WriteDataPart (ownPart, nullptr);
    const std::string ownText (static_cast<const char*> (ownPart.getData()), ownPart.getDataSize());
    // Taken from the real list, so the cut versions below differ from a good one only in where
    // they end.
    const std::string ownList = ownText.substr (ownText.find ("<VstParams"));
    std::string manyChildren = "<VstParams>";
    // Each child is four characters long, so the text comes to about 640,000 bytes. It is complete
    // and well formed, and the number of children is what has to be refused.
    for (int i = 0; i < 160000; ++i)
        manyChildren += "<a/>";
    manyChildren += "</VstParams>";

    struct Case
    {
        const char* name;
        juce::MemoryBlock state;
    };
    // The cases fail at different depths: in the outer stream, in the body, in the embedded
    // preset, in the parameter list, or at a size limit. The bare identifier is given 12 bytes, 11
    // characters and the closing zero, so the string itself reads whole and what should follow is
    // absent.
    const Case cases[] = {
        { "truncated compressed state", cut (good, good.getSize() / 2) },
        { "compressed state with a damaged byte", flipped },
        { "garbage", garbage },
        { "compressed garbage", juce::MemoryBlock (compressedGarbage.getData(), compressedGarbage.getDataSize()) },
        { "body cut inside the embedded project", cut (body, body.getSize() - 200) },
        { "body cut inside the filter settings", cut (body, body.getSize() - 2) },
        { "only an identifier", juce::MemoryBlock ("New Project", 12) },
        { "a parameter list cut in half", StateWithParameterList (*source, ownList.substr (0, ownList.size() / 2)) },
        { "a parameter list cut before its close", StateWithParameterList (*source, ownList.substr (0, ownList.rfind ("</"))) },
        { "a parameter list of 160,000 children", StateWithParameterList (*source, manyChildren) },
        { "no parameter list", StateWithParameterList (*source, std::string (1, '\0')) },
        // Whole and well formed, but past what any state can hold.
        { "a body that inflates past the limit", PaddedOlderBody (*source, VXDAudioProcessor::maxStateBytes) },
        { "a data part that inflates past the limit", StateWithDataPart (*source, PaddedDataPart (*source, NorvellPreset::maxDataPartBytes)) },
    };
    for (const auto& c : cases)
    {
        auto processor = OpenPrepared();
        // 0.5 differs from the saved 0.3 and 0.7 of these two ids, so a load that applies some
        // values before it fails would be seen.
        SetValues (*processor, { { 0, 0.5f }, { 100, 0.5f } });
        // Kept as a pointer, because even an equal preset in its place would mean the project had
        // been replaced.
        const NorvellPreset* before = processor->GetCurrentPreset();
        processor->setStateInformation (c.state.getData(), (int) c.state.getSize());
        EXPECT_EQ (processor->GetParameter (P::mainVolume), 0.5f) << c.name;
        EXPECT_EQ (processor->GetParameter (P::trackSend2 + 11), 0.5f) << c.name;
        EXPECT_EQ (processor->GetCurrentPreset(), before) << c.name;
        EXPECT_EQ (processor->GetLastStateLoadTime(), juce::Time()) << c.name;
    }

    auto processor = OpenPrepared();
    // An empty input and a negative size with a valid pointer must both be turned away before the
    // data is read.
    processor->setStateInformation (nullptr, 0);
    processor->setStateInformation (good.getData(), -5);
    EXPECT_EQ (processor->GetLastStateLoadTime(), juce::Time());
}

TEST_F (ProcessorStateTest, AnOlderBodyRestoresItsDataPartAndKeepsTheCurrentProject)
{
    // Version 3: the identifier, then a data part without sample paths.
    juce::MemoryOutputStream body;
    // An identifier other than the current project's. It must neither stop the load nor switch the
    // project.
    body.writeString ("Somewhere Else");
    body.writeShort (3);
    // A blob size of 0 means that no blob bytes follow. The sixteen zeros after it fill the
    // program entries.
    body.writeInt (0); // project blob
    for (int program = 0; program < 16; ++program)
        body.writeInt (0);
    // Three kinds of entry: one complete, one with an id but no value, and one with a value but no
    // id.
    body.writeString ("<VstParams><VstParam id=\"5\" value=\"0.5\"/><VstParam id=\"6\"/><VstParam value=\"0.9\"/></VstParams>");

    auto processor = OpenPrepared();
    const NorvellPreset* before = processor->GetCurrentPreset();
    // Starts away from 0, so the 0 expected below must have been written by the load and cannot be
    // a leftover default.
    processor->GetParameterHandler()->SetValue (P::masterFilterBypass, 0.8f);
    processor->setStateInformation (body.getData(), (int) body.getDataSize());
    EXPECT_EQ (processor->GetParameter (P::masterFilterType), 0.5f);
    EXPECT_EQ (processor->GetParameter (P::masterFilterBypass), 0.0f) << "a value without \"value\" applies 0";
    EXPECT_EQ (processor->GetCurrentPreset(), before);
}

TEST_F (ProcessorStateTest, ARateChangeReloadsTheStateAroundTheEnginesRateChange)
{
    auto processor = OpenPrepared();
    SetValues (*processor, saved);
    processor->prepareToPlay (48000.0, 128);
    // The processor has to be running again after the reload, or it would stay silent at the new
    // rate.
    EXPECT_FALSE (processor->isSuspended());
    EXPECT_NE (processor->GetLastStateLoadTime(), juce::Time()) << "the state went out and back";
    EXPECT_EQ (processor->GetEngineData()->sampleRate, 48000.0f);
    // The new rate has to stand in the parameter too. The state was saved before the change, so
    // restoring it must not bring the old rate back.
    EXPECT_EQ (processor->GetParameter (P::sampleRate), 48000.0f);
    for (const auto& [id, value] : saved)
        EXPECT_EQ (processor->GetParameter (id), value) << "id " << id;
}

TEST_F (ProcessorStateTest, AStateAsLargeAsAWholeProjectLoads)
{
    // A project blob of the whole pattern store's size, in a current body and in an older one.
    auto source = OpenPrepared();
    SetValues (*source, saved);
    // The counterpart to the oversized cases above: the limits have to leave room for the largest
    // real project in both body forms.
    for (const bool older : { false, true })
    {
        SCOPED_TRACE (older ? "older body" : "current body");
        const juce::MemoryBlock state = older ? OlderBody (*source) : StateWithDataPart (*source, OwnDataPart (*source));
        auto processor = OpenPrepared();
        processor->setStateInformation (state.getData(), (int) state.getSize());
        // A refused state would leave the default time. This is checked first, so a refusal is
        // told apart from values that were lost in a load.
        EXPECT_NE (processor->GetLastStateLoadTime(), juce::Time());
        for (const auto& [id, value] : saved)
            EXPECT_EQ (processor->GetParameter (id), value) << "id " << id;
    }
}
