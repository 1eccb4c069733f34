// The plug-in library stand-in as a host sees it through the routine table:
// names, chunk checks, render pieces and the window-size token.

#include "platform/rtas/CEffectGroupMIDI.h"
#include "platform/rtas/CEffectMIDIRTASBufferedOutputNode.h"
#include "platform/rtas/CEffectProcessMIDI.h"
#include "platform/rtas/CEffectProcessRTAS.h"
#include "platform/rtas/CPluginControl_OnOff.h"
#include "platform/rtas/FicSDSDispatchToken.h"
#include "platform/rtas/PlugInLibrary.h"
#include "platform/rtas/CCustomView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using namespace platform;

// RecordingProcess defines this chunk type and MakeChunk writes it by default; the accepted chunk
// depends on the two agreeing.
constexpr OSType stateType = MakeOSType ("stat");

// The host's side of the tests. The service callbacks reach it through their context pointer. Its
// running time stays at 1000, so differences between rendered pieces must come from the library.
struct HostRecord
{
    int64_t runningTime = 1000;
    std::vector<PlugInMidiPacket> written;
    std::vector<std::pair<int32_t, int32_t>> windowSizes;
};

/** A process that records what the library hands it. */
class RecordingProcess : public CEffectProcessMIDI, public CEffectProcessRTAS
{
public:
    // Keeps addresses, not samples, so that a test can check where in the host's buffers each
    // piece began.
    struct Piece
    {
        int32_t frames;
        const float* input;
        float* output;
        int64_t runningTime;
    };

    // The library creates this object through a creator function, so last is how a test gets hold
    // of it. It is not cleared on destruction and means something only between SetUp and TearDown.
    RecordingProcess() : CEffectProcessMIDI (true), CEffectProcessRTAS (true) { last = this; }

    static inline RecordingProcess* last = nullptr;

    void EffectInit() override
    {
        // The only control defined here, which makes 1 the sole valid control index in the tests.
        AddControl (new CPluginControl_OnOff (MakeOSType ("bypa"), "Master Bypass\nMByp", 0, 1, 0, 0));
        // The second argument runs from 3 for k = 1 to 33 for k = 16. Changing these stems also
        // changes what other tests rely on: the 16 stems and 34 output channels in the status, and
        // the 34 output pointers for rendering.
        for (int k = 1; k <= 16; ++k)
            AddAuxOutputStem (new CAOSInfo (1, 2 * k + 1, "aux", 1));
        DefineChunk (stateType, "State", -1);
        // Without a MIDI login there is no output node, so the later uses of output test the
        // pointer first. The fixture's host reports MIDI as available.
        if (MIDILogIn())
            output = std::make_unique<CEffectMIDIRTASBufferedOutputNode> (GetMIDIWorld(), "out", 16);
        if (output)
            output->Initialize (true);
    }

    void RenderAudio (const float* const* inputs, float* const* outputs, int32_t frames) override
    {
        pieces.push_back ({ frames, inputs[0], outputs[0], GetRunningTime() });
        // The stamp of 1 counts from the start of the current piece; the library has to add the
        // piece's offset before the host sees it. The three bytes are a note-on for note 60 with
        // velocity 100.
        if (output)
            output->PostMIDIPacket ({ 1, 3, { 0x90, 60, 100, 0 } });
    }

    PlugInResult SetChunk (OSType, const PlugInChunkHeader* chunk) override
    {
        // The size field covers header and payload together. Copying by it relies on the library
        // having compared it with the byte count the host passed.
        received.assign (reinterpret_cast<const uint8_t*> (chunk), reinterpret_cast<const uint8_t*> (chunk) + chunk->size);
        return kPlugInOk;
    }

    std::vector<Piece> pieces;
    std::vector<uint8_t> received;
    std::unique_ptr<CEffectMIDIRTASBufferedOutputNode> output;

protected:
    CCustomView* CreateCustomView() override
    {
        auto* view = new CCustomView();
        // The order is top, left, bottom, right: 200 is the height and 300 the width, as the view
        // tests expect.
        view->SetRect ({ 0, 0, 200, 300 });
        return view;
    }
};

CEffectProcess* MakeRecordingProcess() { return new RecordingProcess(); }

// Describes one maker and one plug-in type. The codes "mkr1", "prod" and "type" are repeated in
// MakeChunk, and a chunk whose codes differ from them is refused.
class TestGroup : public CEffectGroupMIDI
{
public:
    TestGroup() : CEffectGroupMIDI (true)
    {
        DefineManufacturerNamesAndID ("Maker\n", MakeOSType ("mkr1"));
        DefinePlugInNamesAndVersion ("Tester\nTest", 0x10000);
    }

protected:
    void CreateEffectTypes() override
    {
        auto* type = new CEffectTypeRTAS (MakeOSType ("type"), MakeOSType ("prod"), 0x800, 1);
        type->DefineTypeNames ("Tester\nTest");
        type->DefineStemFormats (1, 1, 0);
        type->AttachEffectProcessCreator (&MakeRecordingProcess);
        AddEffectType (type);
    }
};

// Sets up a group and one initialized process for each test and talks to them through the routine
// table, as a host would. HostRecord collects what comes back. The library object is shared by the
// whole test program, so TearDown has to return it to having no group and no processes.
class PlugInLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The group must be in place first, because CreateProcess below picks an effect type out
        // of it.
        PlugInLibrary::Get().SetGroup (new TestGroup());
        services.structSize = sizeof (services);
        // The callbacks are plain function pointers and their lambdas can capture nothing, so this
        // pointer is their only way to the record.
        services.context = &host;
        services.sampleRate = 48000;
        // Sets the longest piece a render call may hand to the plug-in; the render test's 100,
        // 100, 50 follows from it.
        services.hardwareBufferSize = 100;
        services.midiAvailable = 1;
        services.GetRunningTime = [] (void* c) { return static_cast<HostRecord*> (c)->runningTime; };
        services.WriteMidiOutput = [] (void* c, const PlugInMidiPacket* p) {
            static_cast<HostRecord*> (c)->written.push_back (*p);
            return 0;
        };
        services.WindowSizeChanged = [] (void* c, int32_t w, int32_t h) {
            static_cast<HostRecord*> (c)->windowSizes.emplace_back (w, h);
        };
        handle = routines.CreateProcess (0, &services);
        ASSERT_NE (handle, nullptr);
        ASSERT_EQ (routines.InitializeProcess (handle), kPlugInOk);
    }

    void TearDown() override
    {
        // The process goes before the group that supplied its type, and the count of zero
        // afterwards shows that none was left over.
        routines.DestroyProcess (handle);
        PlugInLibrary::Get().SetGroup (nullptr);
        EXPECT_EQ (PlugInLibrary::Get().GetNumProcesses(), 0);
    }

    RecordingProcess& Process() { return *RecordingProcess::last; }

    std::vector<uint32_t> MakeChunk (int32_t payload, OSType type = stateType)
    {
        // Using 32-bit words gives the storage the alignment the header is read with. Adding 3
        // rounds the byte count up, so 41 bytes would take 11 words. The payload stays zero.
        std::vector<uint32_t> words (size_t (PLUGIN_CHUNK_HEADER_SIZE + payload + 3) / 4);
        PlugInChunkHeader header {};
        header.size = PLUGIN_CHUNK_HEADER_SIZE + payload;
        header.version = PLUGIN_CHUNK_VERSION;
        header.manufacturerId = MakeOSType ("mkr1");
        header.productId = MakeOSType ("prod");
        header.typeId = MakeOSType ("type");
        header.chunkType = type;
        // The header is copied in whole, so callers can spoil single fields in place afterwards.
        std::memcpy (words.data(), &header, sizeof (header));
        return words;
    }

    const PlugInRoutines& routines = GetPlugInRoutines();
    HostRecord host;
    PlugInHostServices services {};
    PlugInProcess* handle = nullptr;
};

TEST (PlugInNames, OnOffControlGivesTheLongestNameThatFits)
{
    const CPluginControl_OnOff control (MakeOSType ("bypa"), "Master Bypass\nMastrByp\nMByp\nByp", 0, 1, 0, 0);
    // The length does not count the terminating zero: "Master Bypass" has 13 characters and still
    // fits at 13, while 12 falls back to the 8 of "MastrByp". Below the shortest name, that name
    // is cut, so 2 gives "By".
    const struct { int32_t length; const char* name; } cases[] = {
        { 31, "Master Bypass" }, { 13, "Master Bypass" }, { 12, "MastrByp" }, { 8, "MastrByp" },
        { 4, "MByp" }, { 3, "Byp" }, { 2, "By" }, { 0, "" },
    };
    for (const auto& c : cases)
    {
        char name[64];
        control.GetNameOfLength (name, c.length);
        EXPECT_STREQ (name, c.name) << "length " << c.length;
    }
    // Starts at a value the control does not produce here, so the 1 below proves that the text was
    // converted and stored.
    int32_t value = -1;
    EXPECT_TRUE (control.GetValueFromText ("On", value));
    EXPECT_EQ (value, 1);
    EXPECT_FALSE (control.GetValueFromText ("maybe", value));
}

TEST_F (PlugInLibraryTest, ChannelsComeFromTheMainFormatsAndTheStems)
{
    PlugInProcessStatus status;
    ASSERT_EQ (routines.GetProcessStatus (handle, &status), kPlugInOk);
    EXPECT_EQ (status.inputChannels, 2);
    EXPECT_EQ (status.outputChannels, 34);
    EXPECT_EQ (routines.GetStemCount (handle), 16);
}

TEST_F (PlugInLibraryTest, LongHostCallsAreRenderedInPiecesOfTheHardwareBuffer)
{
    // All inputs share one buffer and all outputs another. That is enough, because the test
    // compares addresses and looks at no samples.
    std::vector<float> in (250), out (250);
    std::vector<const float*> inputs (2, in.data());
    std::vector<float*> outputs (34, out.data());

    routines.RenderAudio (handle, inputs.data(), outputs.data(), 250);

    auto& pieces = Process().pieces;
    ASSERT_EQ (pieces.size(), 3u);
    // 250 frames split at a buffer size of 100 leave a last piece of 50. The pieces begin at
    // frames 0, 100 and 200, so their running times are 1000, 1100 and 1200.
    const int32_t frames[] = { 100, 100, 50 };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (pieces[i].frames, frames[i]);
        EXPECT_EQ (pieces[i].input, in.data() + 100 * i);
        EXPECT_EQ (pieces[i].output, out.data() + 100 * i);
        EXPECT_EQ (pieces[i].runningTime, 1000 + int64_t (100 * i));
    }
    // MIDI out is stamped from the start of the host's call.
    ASSERT_EQ (host.written.size(), 3u);
    EXPECT_EQ (host.written[0].timeStamp, 1);
    EXPECT_EQ (host.written[1].timeStamp, 101);
    EXPECT_EQ (host.written[2].timeStamp, 201);

    // Exactly one buffer makes one piece with no empty one after it, and the stamp starts again at
    // 1 because the offset belongs to a single host call.
    routines.RenderAudio (handle, inputs.data(), outputs.data(), 100);
    EXPECT_EQ (pieces.size(), 4u);
    EXPECT_EQ (host.written.back().timeStamp, 1);
}

TEST_F (PlugInLibraryTest, ChunksAreCheckedBeforeThePlugInSeesThem)
{
    auto good = MakeChunk (8);
    // An untouched chunk has to pass first; otherwise the refusals below could come from MakeChunk
    // itself and not from the spoiled field.
    EXPECT_EQ (routines.SetChunk (handle, stateType, good.data(), PLUGIN_CHUNK_HEADER_SIZE + 8), kPlugInOk);
    EXPECT_EQ (Process().received.size(), size_t (PLUGIN_CHUNK_HEADER_SIZE + 8));

    struct Case
    {
        const char* what;
        // Changes one header field of an otherwise good chunk, so each refusal can be put down to
        // that field alone.
        void (*spoil) (PlugInChunkHeader&);
        PlugInResult expected;
    };
    const Case cases[] = {
        { "size field larger than the bytes", [] (PlugInChunkHeader& h) { h.size += 4; }, kPlugInBadChunk },
        { "size field smaller than the bytes", [] (PlugInChunkHeader& h) { h.size -= 4; }, kPlugInBadChunk },
        { "another chunk type", [] (PlugInChunkHeader& h) { h.chunkType = MakeOSType ("othr"); }, kPlugInBadChunk },
        { "another plug-in", [] (PlugInChunkHeader& h) { h.productId = MakeOSType ("else"); }, kPlugInBadChunk },
        { "another maker", [] (PlugInChunkHeader& h) { h.manufacturerId = 0; }, kPlugInBadChunk },
    };
    for (const auto& c : cases)
    {
        // Bytes from the accepted chunk would otherwise still be there and hide whether the
        // refused one was passed on.
        Process().received.clear();
        auto chunk = MakeChunk (8);
        c.spoil (*reinterpret_cast<PlugInChunkHeader*> (chunk.data()));
        EXPECT_EQ (routines.SetChunk (handle, stateType, chunk.data(), PLUGIN_CHUNK_HEADER_SIZE + 8), c.expected) << c.what;
        EXPECT_TRUE (Process().received.empty()) << c.what;
    }

    // One byte less than a header, so there is not enough to read the fields from.
    EXPECT_EQ (routines.SetChunk (handle, stateType, good.data(), PLUGIN_CHUNK_HEADER_SIZE - 1), kPlugInBadChunk);
    // Here the type asked for is one the process never defined, which is a different error from a
    // header that disagrees with the type asked for.
    EXPECT_EQ (routines.SetChunk (handle, MakeOSType ("none"), good.data(), PLUGIN_CHUNK_HEADER_SIZE + 8), kPlugInUnknownChunk);
    auto bytes = std::vector<uint8_t> (PLUGIN_CHUNK_HEADER_SIZE + 16);
    // One byte into the buffer, the address is no longer aligned for the header. The buffer is
    // long enough for the stated length even so, which leaves the address itself as the reason for
    // refusal.
    EXPECT_EQ (routines.SetChunk (handle, stateType, bytes.data() + 1, PLUGIN_CHUNK_HEADER_SIZE + 8), kPlugInBadArgument);
    EXPECT_EQ (routines.SetChunk (handle, stateType, nullptr, 100), kPlugInBadArgument);
}

TEST_F (PlugInLibraryTest, WindowSizeTokenReachesTheHostOfItsProcessOnly)
{
    int32_t width = 0, height = 0;
    ASSERT_EQ (routines.OpenView (handle, 0, &width, &height), kPlugInOk);
    EXPECT_EQ (width, 300);
    EXPECT_EQ (height, 200);

    const auto id = Process().GetRootNameID();
    // The token carries the process's own id, which is how the library finds the host to notify
    // without being given a handle.
    auto token = MakeProcessWindowSizeToken (id);
    EXPECT_EQ (FicSDSDispatchToken (token.data(), (int32_t) token.size()), kPlugInOk);
    // The count of one also shows that opening the view did not itself report a size; the token
    // did.
    ASSERT_EQ (host.windowSizes.size(), 1u);
    EXPECT_EQ (host.windowSizes[0], std::make_pair (300, 200));

    auto mismatched = token;
    // A single flipped bit must be enough for the token to be refused.
    mismatched[12] ^= 1;
    // No process has this id, so a well-formed token still has nowhere to go.
    const auto unknown = MakeProcessWindowSizeToken (id + 777);
    EXPECT_NE (FicSDSDispatchToken (mismatched.data(), (int32_t) mismatched.size()), kPlugInOk);
    EXPECT_NE (FicSDSDispatchToken (token.data(), (int32_t) token.size() - 1), kPlugInOk);
    EXPECT_NE (FicSDSDispatchToken (unknown.data(), (int32_t) unknown.size()), kPlugInOk);
    EXPECT_NE (FicSDSDispatchToken (nullptr, 38), kPlugInOk);
    // None of the refused tokens may have reached the host, so the one earlier entry is still
    // alone.
    EXPECT_EQ (host.windowSizes.size(), 1u);

    EXPECT_EQ (routines.CloseView (handle), kPlugInOk);
    // Closing a view that is already closed is reported as an error and does no harm to the
    // process.
    EXPECT_EQ (routines.CloseView (handle), kPlugInNoView);
}

TEST_F (PlugInLibraryTest, AUserResizeReachesTheViewWhichAnswersWithTheSizeItKept)
{
    int32_t width = 500, height = 400;
    // Without an open view there is nothing to resize or settle, and the answer differs from that
    // for a bad argument.
    EXPECT_EQ (routines.SetViewSize (handle, &width, &height), kPlugInNoView);
    EXPECT_EQ (routines.SettleView (handle, 5), kPlugInNoView);

    ASSERT_EQ (routines.OpenView (handle, 0, &width, &height), kPlugInOk);
    // This library's own view does not resize: the host is told the size it keeps.
    width = 500;
    height = 400;
    // Width and height go in as the wish and come back as the result, so a host must read them
    // again after a successful call.
    EXPECT_EQ (routines.SetViewSize (handle, &width, &height), kPlugInOk);
    EXPECT_EQ (width, 300);
    EXPECT_EQ (height, 200);
    EXPECT_EQ (routines.SettleView (handle, 5), kPlugInOk);

    // Both sides must be above zero. Each pair has one valid side, so either bad side alone must
    // cause the refusal.
    for (const auto& [w, h] : { std::pair { 0, 100 }, std::pair { 100, -1 } })
    {
        width = w;
        height = h;
        EXPECT_EQ (routines.SetViewSize (handle, &width, &height), kPlugInBadArgument) << w << " x " << h;
    }
    EXPECT_EQ (routines.SetViewSize (handle, nullptr, &height), kPlugInBadArgument);
    EXPECT_EQ (routines.SetViewSize (nullptr, &width, &height), kPlugInBadArgument);
    EXPECT_EQ (routines.SettleView (nullptr, 5), kPlugInBadArgument);
    EXPECT_EQ (routines.CloseView (handle), kPlugInOk);
}

TEST_F (PlugInLibraryTest, ControlsCountFromOneAndRefuseOtherIndexes)
{
    EXPECT_EQ (routines.GetControlCount (handle), 1);
    EXPECT_EQ (routines.SetControlValue (handle, 1, 1), kPlugInOk);
    int32_t value = 0;
    EXPECT_EQ (routines.GetControlValue (handle, 1, &value), kPlugInOk);
    EXPECT_EQ (value, 1);
    // With a single control, 2 is just past the end, and 0 catches code that counts from zero.
    for (const int32_t index : { 0, 2, -1 })
    {
        EXPECT_EQ (routines.SetControlValue (handle, index, 1), kPlugInBadArgument) << index;
        EXPECT_EQ (routines.GetControlValue (handle, index, &value), kPlugInBadArgument) << index;
    }
}

// Works on the shared library object without the fixture, and walks it from closed through open to
// closed again. It has to end closed, since other tests use the same object.
TEST (PlugInLibraryOpen, RefusesAHostOfAnotherInterfaceVersion)
{
    auto& library = PlugInLibrary::Get();
    PlugInHostInfo info { sizeof (PlugInHostInfo), PLUGIN_ABI_VERSION + 1, "old" };
    EXPECT_EQ (library.Open (&info), kPlugInBadArgument);
    EXPECT_EQ (library.Open (nullptr), kPlugInBadArgument);
    // The refused Open calls must have left the library closed, so no group can be made yet.
    EXPECT_EQ (library.CreateGroup ([]() -> CEffectGroupMIDI* { return new TestGroup(); }), kPlugInNotOpen);

    info.abiVersion = PLUGIN_ABI_VERSION;
    ASSERT_EQ (library.Open (&info), kPlugInOk);
    EXPECT_EQ (library.Open (&info), kPlugInAlreadyOpen);
    // A creator that returns null is an error but does not close the library, so the next attempt
    // can succeed.
    EXPECT_EQ (library.CreateGroup ([]() -> CEffectGroupMIDI* { return nullptr; }), kPlugInNoGroup);
    EXPECT_EQ (library.CreateGroup ([]() -> CEffectGroupMIDI* { return new TestGroup(); }), kPlugInOk);
    ASSERT_NE (library.GetGroup(), nullptr);
    // The group's CreateEffectTypes must have run by now, since it is what adds the one type.
    EXPECT_EQ (library.GetGroup()->GetNumEffectTypes(), 1);
    // Closing also drops the group, and a second Close finds nothing open.
    EXPECT_EQ (library.Close(), kPlugInOk);
    EXPECT_EQ (library.GetGroup(), nullptr);
    EXPECT_EQ (library.Close(), kPlugInNotOpen);
}

} // namespace
