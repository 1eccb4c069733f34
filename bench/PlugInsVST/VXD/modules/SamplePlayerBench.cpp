// Sixteen sample-player voices per 32-frame block, each streaming a stereo
// file through the stream server at its own pitch while the server's worker
// reads ahead on its thread: the cost of a block, also as a share of the
// real-time budget of a block (counter "percent_44k" for all sixteen; the
// library prints an inverted rate with a seconds suffix: read the number).

#include "VXD/kernel/KernelSampleStreams.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleLibrary.h"
#include "VXD/modules/ModuleLibraryCatalogue.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/KernelMessenger.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/ModuleSlot.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/samples/SampleWords.h"
#include "VXD/modules/samples/SampleZoneGroupWords.h"
#include "VXD/modules/samples/SampleZoneWords.h"
#include "VXD/streaming/SampleFileHeaderParser.h"
#include "VXD/streaming/StreamFacade.h"
#include "VXD/streaming/StreamServer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
// Sets the number of slots, output pairs and registered voices alike. All voices share one program
// and one engine record; what differs is the voice number given to ModuleInit, from which
// NoteKernel derives the note.
constexpr int voices = 16;
constexpr int playerKind = 104;

/** Answers every voice's note: 48 + voice, so the sixteen play at sixteen steps around the root 60. */
class NoteKernel : public KernelMessenger
{
public:
    KernelMessage* AllocOutgoing (int) override { return nullptr; }
    ModuleInstance* GetInstanceRecord (int, int) noexcept override { return nullptr; }
    int GetVoiceState (int) const noexcept override { return 0; }
    void GetVoiceNoteFields (int voice, int& note, int& velocity) const noexcept override
    {
        // Voice 0 plays note 48, an octave below the root, at half speed; voice 15 plays 63, three
        // semitones above it, at 2^(3/12), about 1.19 file frames per output frame.
        note = 48 + voice;
        velocity = 100;
    }
};

/** A stereo 16-bit WAV of `frames` frames of a slow ramp in a temporary file. */
std::FILE* MakeWav (int frames, StreamingService::SampleFileFormat& format)
{
    // Two channels of 16 bits make 4 bytes a frame, after a 44-byte header; 60 s at 44100 Hz come
    // to 10,584,000 data bytes.
    const uint32_t dataBytes = (uint32_t) frames * 4;
    std::vector<uint8_t> bytes (44 + dataBytes, 0);
    // Writes the low byte first whatever the machine's own order, as WAV requires: 44100 is 0xAC44
    // and becomes 44 AC 00 00.
    auto put32 = [&] (size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) bytes[at + (size_t) i] = (uint8_t) (v >> (8 * i)); };
    auto put16 = [&] (size_t at, uint32_t v) { bytes[at] = (uint8_t) v; bytes[at + 1] = (uint8_t) (v >> 8); };
    std::memcpy (&bytes[0], "RIFF", 4);
    // A RIFF size leaves out the first 8 bytes of the file: 44 + dataBytes - 8.
    put32 (4, 36 + dataBytes);
    std::memcpy (&bytes[8], "WAVEfmt ", 8);
    put32 (16, 16);
    put16 (20, 1);
    put16 (22, 2);
    put32 (24, 44100);
    put32 (28, 44100 * 4);
    put16 (32, 4);
    put16 (34, 16);
    std::memcpy (&bytes[36], "data", 4);
    put32 (40, dataBytes);
    // The low 8 bits of seven times the offset, so 52 at offset 44, repeating every 256 bytes or
    // 64 frames. The data must not be silent, because the bench checks that the voices can be
    // heard.
    for (size_t i = 44; i < bytes.size(); ++i)
        bytes[i] = (uint8_t) (i * 7);
    // A file from tmpfile disappears once it is closed, so it is returned open. Parsing moves the
    // read position, hence the rewind before it is handed over.
    std::FILE* file = std::tmpfile();
    std::fwrite (bytes.data(), 1, bytes.size(), file);
    StreamingService::SampleFileHeaderParser::Parse (file, format);
    std::rewind (file);
    return file;
}

// Holds the stream server's client, the program and the sixteen voices, ready to play once
// constructed. The globals, zones and slots point at other members, so the object must not move.
// The server is a single shared instance that this type creates and deletes, so only one
// PlayerVoices may exist at a time.
struct PlayerVoices
{
    PlayerVoices()
    {
        StreamingService::StreamServerConfig config;
        config.blockCount = 128;
        config.pollNanoseconds = 1'000'000;
        StreamingService::StreamServer::CreateInstance (config);
        client = StreamingService::StreamRegisterClient (nullptr);
        StreamingService::SampleFileFormat format;
        object = StreamingService::StreamOpenSampleObject (client, MakeWav (60 * 44100, format), {}, format);
        // The head block loads on the worker's thread.
        std::this_thread::sleep_for (std::chrono::milliseconds (50));

        globals = std::make_unique<KernelGlobals>();
        globals->catalogue = &ModuleLibraryCatalogue::Get();
        globals->dispatch = &table;
        ModuleLibrary::RegisterModuleKinds (table, globals->catalogue);
        SetSampleRateConstants (*globals, 44100.0);
        globals->kernel = &kernel;
        globals->voiceTable = reinterpret_cast<Voice*> (&kernel);
        globals->registeredVoiceCount = voices;
        globals->sampleStreams = &streams;
        globals->streamClient = client;

        // One group, one zone for every note, one sample: the streamed file at root 60.
        sample.dspValues = sampleBytes;
        sample.dspCapacity = sizeof (sampleBytes);
        // The walk looks at all 64 zones of the program: the others answer no note.
        for (int z = 0; z < zoneCount; ++z)
        {
            // The records hold no data themselves: each one points at a byte array of this object,
            // with its size as the capacity.
            zones[z].dspValues = zoneBytes[z];
            zones[z].dspCapacity = sizeof (zoneBytes[z]);
            // The high note stays 0 from the zero fill, so the range 127 to 0 is empty and no note
            // falls into it. Zone 0 gets its real range further down.
            zoneBytes[z][SampleZoneWords::lowNoteByte] = 127;
        }
        group.dspValues = groupBytes;
        group.dspCapacity = sizeof (groupBytes);
        const int32_t id = object;
        const float root = 60.0f, gain = 1.0f;
        // Fields are addressed by byte offset, so each value is copied as its four bytes and needs
        // no alignment.
        std::memcpy (sampleBytes + SampleWords::sampleIdByte, &id, 4);
        std::memcpy (sampleBytes + SampleWords::pitchByte, &root, 4);
        std::memcpy (sampleBytes + SampleWords::gainByte, &gain, 4);
        uint8_t* zone = zoneBytes[0];
        // Sample slots are two bytes each, so this fills 36 of them with 0xffff. It has to come
        // before the first slot is set to 0, the index of the only sample.
        std::memset (zone + SampleZoneWords::firstSampleSlotByte, 0xff, 72);
        zone[SampleZoneWords::lowNoteByte] = 0;
        // With the low note at 0 the zone covers notes 0 to 127, and with the low velocity left at
        // 0 it also takes the velocity of 100 that NoteKernel reports.
        zone[SampleZoneWords::highNoteByte] = 127;
        zone[SampleZoneWords::highVelocityByte] = 127;
        zone[SampleZoneWords::selectionModeByte] = 1;
        zone[SampleZoneWords::firstSampleSlotByte] = 0;
        zone[SampleZoneWords::firstSampleSlotByte + 1] = 0;
        // The group's 128 bytes are 64 two-byte zone slots, as many as there are zones; all are
        // set to 0xffff, then the first to zone 0.
        std::memset (groupBytes + SampleZoneGroupWords::firstZoneSlotByte, 0xff, 128);
        groupBytes[SampleZoneGroupWords::firstZoneSlotByte] = 0;
        groupBytes[SampleZoneGroupWords::firstZoneSlotByte + 1] = 0;
        globals->programAreas[0].samples = &sample;
        globals->programAreas[0].zones = zones;
        globals->programAreas[0].groups = &group;

        std::vector<int16_t> record ((size_t) (3 + ModuleKindTable::GetWordCount (playerKind)), 0);
        ModuleRecordHeader::WriteShort (record.data(), 0, ModuleKindTable::GetVersion (playerKind), playerKind, 0, (int) record.size());
        record[5] = 8129; // 0 semitones
        engineRecord.header.Init (1, 45, globals.get());
        ModuleStateWords words (engineRecord.header);
        ModuleParameterHandlers::LoadRecord (record.data(), (int) record.size(), words, ModuleHandlerContext::FromGlobals (*globals));
        for (int v = 0; v < voices; ++v)
        {
            // Each slot is built at the front of its voice's own 2048 bytes, aligned to 16. The
            // size is fixed here and not taken from the kind's registration, so the player's whole
            // state has to fit.
            slots[v] = new (storage[v]) ModuleSlot();
            slots[v]->Init (playerKind, globals.get());
            for (int port = 0; port < 2; ++port)
            {
                outputs[v][port] = PortBuffer (PortBuffer::layoutBlock);
                outputs[v][port].referenceCount = 1;
                slots[v]->SetOutput (port, &outputs[v][port]);
            }
        }
        // Comes last, since ModuleInit needs the globals, the program, the loaded record and the
        // bound outputs.
        Start();
    }

    ~PlayerVoices()
    {
        // Undoes the constructor in reverse: the voices let go of their streams first, then the
        // object, the client and the server go.
        for (ModuleSlot* slot : slots)
            ModuleDispatch::Release (*slot);
        StreamingService::StreamReleaseSampleObject (client, object);
        // Twenty of the server's 1 ms poll periods, which gives the worker thread time to deal
        // with the released object before its client goes.
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        StreamingService::StreamUnregisterClient (client);
        StreamingService::StreamServer::DeleteInstance();
    }

    /** Every voice starts its note again, from the top of its stream. */
    void Start()
    {
        for (int v = 0; v < voices; ++v)
        {
            // The mode byte is 1 for the first start and 0 for each restart. The flag changes only
            // after the loop, so all sixteen voices get the same value.
            slots[v]->SetModeByte (started ? 0 : 1);
            ModuleInit (*slots[v], playerKind, &engineRecord.header, v, *globals);
        }
        started = true;
    }

    void Block()
    {
        // The voices have no modulation inputs connected, so there are no connection, source or
        // count lists to pass.
        for (ModuleSlot* slot : slots)
            ModuleProcessVoice (*slot, nullptr, nullptr, nullptr);
    }

    NoteKernel kernel;
    KernelSampleStreams streams;
    std::unique_ptr<KernelGlobals> globals;
    ModuleDispatchTable table;
    int client = -1;
    int object = -1;
    static constexpr int zoneCount = 64;
    ModuleInstance sample, group;
    ModuleInstance zones[zoneCount];
    uint8_t sampleBytes[48] {};
    uint8_t zoneBytes[zoneCount][120] {};
    uint8_t groupBytes[168] {};
    ModuleInstanceStorage<64> engineRecord;
    alignas (16) uint8_t storage[voices][2048] {};
    ModuleSlot* slots[voices] {};
    PortBuffer outputs[voices][2];
    bool started = false;
};
} // namespace

static void BM_SixteenSamplePlayerVoicesPerBlock (benchmark::State& state)
{
    // On the heap because the voice storage and zone bytes make it large; its address also stays
    // fixed for the pointers inside it.
    auto players = std::make_unique<PlayerVoices>();
    players->Block();
    float heard = 0.0f;
    // Absolute values, so voices of opposite sign cannot cancel out. The sum shows that at least
    // one voice sounds at frame 16, not that all of them do.
    for (int v = 0; v < voices; ++v)
        heard += std::fabs (players->outputs[v][0].values[16]);
    // Written as a negation so that a NaN also counts as failure. After SkipWithError the timed
    // loop does not run its body.
    if (! (heard > 0.0f))
        state.SkipWithError ("the voices do not play their streams");
    // 40000 blocks are 1,280,000 frames, about 29 s; voice 15, the fastest, has then read about
    // 34.5 s of the file.
    int64_t blocks = 0;
    for (auto _ : state)
    {
        // 30 s of playing at the highest step stays inside the 60 s file.
        if (++blocks % 40000 == 0)
        {
            // Restarting sixteen voices is not part of a block's cost, so the clock stands still
            // meanwhile.
            state.PauseTiming();
            players->Start();
            state.ResumeTiming();
        }
        players->Block();
        benchmark::DoNotOptimize (players->outputs[0][0].values[0]);
        benchmark::ClobberMemory();
    }
    // One iteration is a block of all sixteen voices, so 100 would mean that they use up the whole
    // 725.6 µs a block lasts.
    state.counters["percent_44k"] = benchmark::Counter ((double) state.iterations() * 32.0 / 44100.0 / 100.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // An item is one voice's block, sixteen per iteration, so the item rate is per voice while the
    // percentage is for all of them.
    state.SetItemsProcessed (state.iterations() * voices);
}
BENCHMARK (BM_SixteenSamplePlayerVoicesPerBlock);
