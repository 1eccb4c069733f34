#pragma once

/* The C interface between a host and a plug-in library: the exported entry
   points, the routine table the host drives a plug-in through, and the
   services a host lends each plug-in slot. Plain C so that a host never needs
   the library's classes, only this header and dlopen. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PLUGIN_ABI_VERSION 1

typedef int32_t PlugInResult;

enum
{
    kPlugInOk = 0,
    kPlugInError = -1,
    kPlugInBadArgument = -2,
    kPlugInNotOpen = -3,
    kPlugInUnknownChunk = -4,
    kPlugInBadChunk = -5,
    kPlugInBufferTooSmall = -6,
    kPlugInNoView = -7,
    kPlugInAlreadyOpen = -8,
    kPlugInNoGroup = -9,
    kPlugInOutOfMemory = -10 /* the system had no memory for what the call needed; nothing was made */
};

/** Four characters packed big-endian first, as in 'juce'. */
typedef uint32_t PlugInOSType;

/** Selectors of _PI_GetRoutineDescriptor. */
enum
{
    kPlugInRoutineTable = 1
};

/** One MIDI packet: at most four bytes travel; `length` is the message's own
    length, which may be longer. `timeStamp` counts frames from the start of
    the render call it belongs to. */
typedef struct PlugInMidiPacket
{
    int32_t timeStamp;
    int32_t length;
    uint8_t data[4];
} PlugInMidiPacket;

typedef struct PlugInTransportState
{
    double tempo;
    int32_t numerator;
    int32_t denominator;
    int32_t playing;
    int32_t reserved;
    /** Timeline location, in samples, of the start of the current render call while playing. */
    int64_t playbackSampleLocation;
    /** The location the transport rests at while stopped. */
    int64_t stoppedSampleLocation;
} PlugInTransportState;

/** What a host states about itself when it opens the library. */
typedef struct PlugInHostInfo
{
    uint32_t structSize;
    uint32_t abiVersion;
    const char* hostName;
} PlugInHostInfo;

/** Services a host lends one plug-in slot. Any callback may be null, which
    gives a neutral answer. The real-time ones are called on the render thread
    and must neither block nor allocate. */
typedef struct PlugInHostServices
{
    uint32_t structSize;
    void* context;
    int32_t sampleRate;
    int32_t hardwareBufferSize;
    /** Zero refuses the MIDI log-in. */
    int32_t midiAvailable;
    int32_t reserved;

    /* Real-time. */
    int64_t (*GetRunningTime) (void* context);
    /** Packets due in [startTime, startTime + frames), stamped from startTime. Returns the count, or < 0 on failure. */
    int32_t (*ReadMidiInput) (void* context, int64_t startTime, int32_t frames, PlugInMidiPacket* packets, int32_t capacity);
    int32_t (*WriteMidiOutput) (void* context, const PlugInMidiPacket* packet);
    void (*GetTransport) (void* context, PlugInTransportState* state);
    int64_t (*TicksAtSampleLocation) (void* context, int64_t sampleLocation);
    void (*GetTimeCode) (void* context, int32_t* frameRateCode, int64_t* frameOffset);

    /* Any thread. */
    void (*ControlChanged) (void* context, int32_t controlIndex, int32_t value);
    void (*ControlGesture) (void* context, int32_t controlIndex, int32_t begin);

    /* Message thread. */
    void (*WindowSizeChanged) (void* context, int32_t width, int32_t height);

    /* Any thread. The hardware buffer size now: a host may change it while it
       runs. Null, or an answer below 1, leaves hardwareBufferSize in force. */
    int32_t (*GetHardwareBufferSize) (void* context);

    /* Any thread. Non-zero while the host renders without a clock to keep
       (an offline bounce, a host not paced to an audio device): the plug-in
       may then let a render call wait for what it reads from disk. Null, or
       zero, is real time. */
    int32_t (*IsRenderingOffline) (void* context);
} PlugInHostServices;

/** The header in front of every state chunk. `size` counts the whole chunk. */
typedef struct PlugInChunkHeader
{
    int32_t size;
    int32_t version;
    PlugInOSType manufacturerId;
    PlugInOSType productId;
    PlugInOSType typeId;
    PlugInOSType chunkType;
    char name[32];
} PlugInChunkHeader;

#define PLUGIN_CHUNK_HEADER_SIZE 56
#define PLUGIN_CHUNK_VERSION 1
#define PLUGIN_TEXT_SIZE 128
#define PLUGIN_MAX_GESTALTS 16

typedef struct PlugInIdentity
{
    uint32_t structSize;
    PlugInOSType manufacturerId;
    uint32_t version;
    int32_t groupFlag;
    int32_t gestaltCount;
    int32_t gestalts[PLUGIN_MAX_GESTALTS];
    int32_t effectTypeCount;
    char manufacturerNames[PLUGIN_TEXT_SIZE];
    char plugInNames[PLUGIN_TEXT_SIZE];
} PlugInIdentity;

typedef struct PlugInEffectTypeInfo
{
    uint32_t structSize;
    PlugInOSType typeId;
    PlugInOSType productId;
    uint32_t category;
    int32_t categoryVariant;
    int32_t sampleRateSupport;
    int32_t stemFormats[3];
    int32_t gestaltCount;
    int32_t gestalts[PLUGIN_MAX_GESTALTS];
    char names[PLUGIN_TEXT_SIZE];
} PlugInEffectTypeInfo;

typedef struct PlugInControlInfo
{
    uint32_t structSize;
    uint32_t id;
    int32_t defaultValue;
    uint32_t numSteps;
    int32_t priority;
    int32_t orientation;
    int32_t controlType;
    int32_t automatable;
    int32_t value;
    char name[PLUGIN_TEXT_SIZE];
} PlugInControlInfo;

typedef struct PlugInStemInfo
{
    uint32_t structSize;
    int32_t format;
    int32_t firstChannel; /* 1-based output channel */
    int32_t channelCount;
    int32_t flag;
    char name[PLUGIN_TEXT_SIZE];
} PlugInStemInfo;

typedef struct PlugInChunkTypeInfo
{
    uint32_t structSize;
    PlugInOSType type;
    int32_t value;
    char name[PLUGIN_TEXT_SIZE];
} PlugInChunkTypeInfo;

enum
{
    kPlugInMidiInputNode = 0,
    kPlugInMidiOutputNode = 1
};

typedef struct PlugInMidiNodeInfo
{
    uint32_t structSize;
    int32_t present;
    int32_t bufferPackets;
    int32_t nodeKind;
    int32_t initMode;
    int32_t initEnabled;
    int32_t scheduleAheadTime;
    char name[PLUGIN_TEXT_SIZE];
} PlugInMidiNodeInfo;

/** What a host may want to know about one slot; fields a plug-in does not
    know stay -1. */
typedef struct PlugInProcessStatus
{
    uint32_t structSize;
    int32_t initialised;
    int32_t prepared;
    int32_t blockSize;
    double sampleRate;
    int32_t bypassed;
    int32_t latency;
    int32_t midiLoggedIn;
    int32_t inputChannels;
    int32_t outputChannels;
    int32_t instanceNumber;
    int32_t audioPathEnabled;
    int32_t viewOpen;
    int32_t viewWidth;
    int32_t viewHeight;
    int32_t windowSizeTokens;
    int64_t renderCalls;
    int64_t bypassRenders;
    int64_t processorRenders;
    int64_t suspendedRenders;
} PlugInProcessStatus;

typedef struct PlugInProcess PlugInProcess;

/* Test commands (word 0 of PlugInRoutines::TestCommand). */
enum
{
    kPlugInTestPad = 1,           /* track 0-15, velocity 0-127: a pad as the controller presses it */
    kPlugInTestSetParameter = 2,  /* id, the float's bits: a value as the editor writes it */
    kPlugInTestSendsPending = 3,  /* 1 while the plug-in still sends its project to its engine */
    kPlugInTestExportAudio = 4,   /* bank (0-3, or -2 the song), pattern (0-15, or -1 the bank), then the
                                     UTF-8 path packed 4 bytes a word, low byte first, zero-terminated:
                                     the plug-in's own audio export; 1 written, 0 failed */
    kPlugInTestExportProject = 5, /* the packed path: the current project exported there; 1 written, 0 failed */
    kPlugInTestImportProject = 6, /* the packed path: that exported project imported into the library;
                                     1 imported, 0 refused (the library left as it was) */
    kPlugInTestLoadProject = 7,   /* a project's id or name, packed as a path: that project of the library (a
                                     factory one before a user one) made the current one through the plug-in's
                                     loader and sent to the engine; 1 loaded, 0 when none of that name is read */
    kPlugInTestSaveProject = 8,   /* a name packed as a path is (none: the current project's own): the current
                                     project saved, under that name as a new user project; 1 saved, 0 failed */
    kPlugInTestLoadLayerSample = 9, /* track 0-15, layer 0-5, then the packed path: that sound file loaded into the
                                     layer as the instrument editor loads it (the track made a sample
                                     instrument first); 1 loaded, 0 refused */
    kPlugInTestUndo = 10,         /* 1 undo, 0 redo: the controller's undo or redo key, as its press reaches the
                                     plug-in's undo history; 1 done or refused with the controller's text */
    kPlugInTestMenuAnswer = 11    /* an item's text, packed as a path: the next popup menu the plug-in shows is
                                     answered with the item of that text, as a user's pick; 1 queued */
};

/* Test queries (word 0 of PlugInRoutines::TestQuery): what a plug-in tells a
   host's user in words, as UTF-8 text, one record a line, its fields
   separated by tabs; control characters inside a field come as spaces. */
enum
{
    kPlugInQueryParameters = 1, /* every parameter id, or only the one of word 1 (no line when it is none):
                                   "ID\tLOWEST\tHIGHEST\tNAME", the values it takes and the name it has now
                                   (empty for an id without one) */
    kPlugInQueryProjects = 2,   /* the library's projects: "NAME\tID\tfactory" or "NAME\tID\tuser" */
    kPlugInQuerySong = 3,       /* one line on the current project's song chain: "ENTRIES\tQUARTER_NOTES\tBPM\tHOST_TEMPO",
                                   the quarter notes of one pass, the project's tempo, and 1 when the host's
                                   tempo is followed instead (0 when not) */
    kPlugInQueryEffects = 4,    /* word 1 an effect slot's kind parameter: the kinds the slot offers, in menu
                                   order, "VALUE\tNAME" (VALUE the parameter's value for the kind) */
    kPlugInQueryUndo = 5,       /* one line on the undo history: "UNDOABLE\tREDOABLE\tNAME", the steps that can be
                                   undone and redone and the name of the one an undo takes back (empty for none) */
    kPlugInQueryValue = 6,      /* word 1 a parameter id: "ID\tVALUE", its stored value (no line when it is no id) */
    kPlugInQueryConnections = 7 /* word 1 a track 1-16: the connections of its program as the plug-in keeps it
                                   (what its engine is sent), one a line,
                                   "SOURCE\tSOURCE_KIND\tSOURCE_PORT\tDESTINATION\tDESTINATION_KIND\tDESTINATION_PORT\tAMOUNT"
                                   (instances and ports as numbers, kinds by name, AMOUNT -1 to 1) */
};

/** Everything a host calls after the entry points. Calls other than
    RenderAudio and SetControlValue belong to the host's main thread, which is
    also the plug-in's message thread (see PumpMessages). */
typedef struct PlugInRoutines
{
    uint32_t structSize;
    uint32_t abiVersion;

    PlugInResult (*GetIdentity) (PlugInIdentity* identity);
    PlugInResult (*GetEffectTypeInfo) (int32_t typeIndex, PlugInEffectTypeInfo* info);

    /** Null when the plug-in refuses to make a slot. `services` is copied. */
    PlugInProcess* (*CreateProcess) (int32_t typeIndex, const PlugInHostServices* services);
    void (*DestroyProcess) (PlugInProcess* process);
    PlugInResult (*InitializeProcess) (PlugInProcess* process);

    /** Render thread. Calls longer than the hardware buffer size are cut into pieces. */
    void (*RenderAudio) (PlugInProcess* process, const float* const* inputs, float* const* outputs, int32_t frames);

    int32_t (*GetControlCount) (PlugInProcess* process);
    int32_t (*GetMasterBypassControlIndex) (PlugInProcess* process);
    /** Controls count from 1; `nameLength` bounds the name. */
    PlugInResult (*GetControlInfo) (PlugInProcess* process, int32_t index, int32_t nameLength, PlugInControlInfo* info);
    PlugInResult (*GetControlValue) (PlugInProcess* process, int32_t index, int32_t* value);
    /** Any thread. */
    PlugInResult (*SetControlValue) (PlugInProcess* process, int32_t index, int32_t value);
    PlugInResult (*GetControlValueText) (PlugInProcess* process, int32_t index, int32_t value, char* text, int32_t maxLength);
    PlugInResult (*GetControlValueFromText) (PlugInProcess* process, int32_t index, const char* text, int32_t* value);

    int32_t (*GetStemCount) (PlugInProcess* process);
    PlugInResult (*GetStemInfo) (PlugInProcess* process, int32_t index, PlugInStemInfo* info);
    PlugInResult (*GetMidiNodeInfo) (PlugInProcess* process, int32_t which, PlugInMidiNodeInfo* info);

    int32_t (*GetChunkTypeCount) (PlugInProcess* process);
    PlugInResult (*GetChunkTypeInfo) (PlugInProcess* process, int32_t index, PlugInChunkTypeInfo* info);
    PlugInResult (*GetChunkSize) (PlugInProcess* process, PlugInOSType type, int32_t* size);
    /** `buffer` must be 4-byte aligned; the header's size field tells how much was written. */
    PlugInResult (*GetChunk) (PlugInProcess* process, PlugInOSType type, void* buffer, int32_t capacity);
    PlugInResult (*SetChunk) (PlugInProcess* process, PlugInOSType type, const void* buffer, int32_t size);

    PlugInResult (*GetProcessStatus) (PlugInProcess* process, PlugInProcessStatus* status);

    /** `nativeParent` 0 shows the view in a top-level window of the plug-in's own toolkit. */
    PlugInResult (*OpenView) (PlugInProcess* process, uintptr_t nativeParent, int32_t* width, int32_t* height);
    PlugInResult (*CloseView) (PlugInProcess* process);

    /** Runs the plug-in's message loop on the calling thread for about `milliseconds`. */
    PlugInResult (*PumpMessages) (int32_t milliseconds);

    /** Test events a plug-in may expose (kernel-to-editor traffic): copies one
        event's words, returns their count, 0 when none is waiting. */
    int32_t (*PopTestEvent) (PlugInProcess* process, uint32_t* words, int32_t capacity);

    /** A test command a plug-in may understand (word 0 names it); returns
        its result, -1 when the plug-in does not know it. Main thread. */
    int32_t (*TestCommand) (PlugInProcess* process, const int32_t* words, int32_t count);

    /** A test query a plug-in may answer (word 0 names it): writes as much
        of the answer as fits in `capacity` bytes, terminator included, into
        `text` and returns the answer's whole length, so a host asks again with
        more room when it is `capacity` or more; -1 when the plug-in does not
        know the query or its words. Main thread. */
    int32_t (*TestQuery) (PlugInProcess* process, const int32_t* words, int32_t count, char* text, int32_t capacity);

    /** The host's window of the view was given `*width` x `*height` by its
        user: the view takes as much of that size as it allows, and `*width`
        and `*height` come back as the size it has then (its window-size
        token follows when that changed). kPlugInNoView without a view. */
    PlugInResult (*SetViewSize) (PlugInProcess* process, int32_t* width, int32_t* height);

    /** With the view open: the plug-in takes in everything the window system
        has sent its windows so far, answers it, paints what that changed and
        hands the painting to the window system, spending about
        `milliseconds` on it. A host calls it after it has made input at the
        view and before it reads the view's pixels back. kPlugInNoView without
        a view. */
    PlugInResult (*SettleView) (PlugInProcess* process, int32_t milliseconds);
} PlugInRoutines;

/* The exported entry points, in the order a host calls them. */
typedef PlugInResult (*PlugInOpenProc) (const PlugInHostInfo* host);
typedef PlugInResult (*PlugInNewProc) (void);
typedef const void* (*PlugInRoutineDescriptorProc) (int32_t selector);
typedef PlugInResult (*PlugInCloseProc) (void);

#define PLUGIN_EXPORT __attribute__ ((visibility ("default")))

PLUGIN_EXPORT PlugInResult WinPlugInOpen (const PlugInHostInfo* host);
PLUGIN_EXPORT PlugInResult NewPlugIn (void);
PLUGIN_EXPORT const void* _PI_GetRoutineDescriptor (int32_t selector);
PLUGIN_EXPORT PlugInResult WinPlugInClose (void);

#ifdef __cplusplus
} /* extern "C" */
#endif
