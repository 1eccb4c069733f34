#pragma once

namespace NORVELL_VEXEL
{
class Program;
class Voice;
struct ConnectionEntry;
struct PortBuffer;

/** A program's connections inserted or removed while its voices play: the
    connection table, the instances' connection counts, the program's module
    table and every voice of the program follow the change at once, taking or
    giving back the modules and buffers the connection's source needs. Audio
    thread only; a missing state or buffer raises the engine's fatal error. */
class ProgramLiveConnections
{
public:
    explicit ProgramLiveConnections (Program& owner) noexcept : program (owner) {}

    /** The connection at table position `index`; false when it was not taken. */
    [[nodiscard]] bool Insert (int index, const ConnectionEntry& entry) noexcept;
    [[nodiscard]] bool Remove (int index) noexcept;

private:
    /** What a connection inserted while voices play changes. */
    struct LiveConnection
    {
        int index = 0;
        int source = 0;
        int port = 0;
        int destination = 0;
        int sourceKind = 0;
        int sourceLevel = 0;
        bool audio = false;
        bool newSource = false;       // the source was not in the processing order
        bool newDestination = false;
        bool shared = false;          // another connection reads the same output
        int oldVoices = 0;            // voice- and program-level modules before and after
        int oldPrograms = 0;
        int newVoices = 0;
        PortBuffer* programBuffer = nullptr;
    };
    /** carryOn: the next step follows; skip: the connection reads nothing here
        (for a voice: that voice); fail: a fatal error was raised. */
    enum class LiveStep { carryOn, skip, fail };

    // The steps of Insert.
    /** Into the connection table, the instances' connection counts and the modules' view. */
    bool InsertIntoTable (LiveConnection& live, const ConnectionEntry& entry) noexcept;
    /** The program's module table follows the new order; the new connection's source slot opens. */
    void OpenSourceSlot (const LiveConnection& live) noexcept;
    /** A program-level source: its module and the one buffer the program and every voice read. */
    LiveStep ConnectProgramSource (LiveConnection& live) noexcept;
    /** One voice follows the new order and reads the source: a voice-level
        source's module and buffer in the voice, or the program's buffer. */
    LiveStep ConnectVoiceSource (const LiveConnection& live, Voice& voice) noexcept;
    /** A VCA that the connection brings into the voice. */
    bool AddVoiceVca (const LiveConnection& live, Voice& voice) noexcept;


    Program& program;
};

} // namespace NORVELL_VEXEL
