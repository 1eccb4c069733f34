#pragma once

#include "platform/rtas/PlugInHostInterface.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** What a processor may expose to the host stand-in's tests, found by a
    dynamic cast; a processor without it is driven just the same. */
class HostTestProbe
{
public:
    virtual ~HostTestProbe() = default;

    /** The instance number (1 for the first live instance); 0 when unknown. */
    virtual int GetInstanceNumber() const = 0;
    virtual bool IsAudioPathEnabled() const = 0;
    /** Message thread: copies one waiting kernel-to-editor event (at most
        `capacity` words) and returns its word count; 0 when none waits. */
    virtual int PopTestEvent (uint32_t* words, int capacity) = 0;

    /** Commands of the host stand-in's tests (message thread), word 0 the command. */
    enum TestCommandKind
    {
        /** Words 1, 2: track 0 to 15 and velocity 0 to 127 (0 releases):
            the pad pressed as the controller does it. 1 queued, 0 refused. */
        testPad = kPlugInTestPad,
        /** Words 1, 2: parameter id and the float's bits: stored and sent
            to the kernel as the editor writes a value. 1 sent, 0 refused. */
        testSetParameter = kPlugInTestSetParameter,
        /** 1 while the instance still sends its project to the kernel, else 0. */
        testSendsPending = kPlugInTestSendsPending,
        /** Words 1, 2: bank and pattern, then the packed path: the export run
            on its own thread, waited for. 1 written, 0 failed. */
        testExportAudio = kPlugInTestExportAudio,
        /** From word 1 the packed path: the current project exported there. 1 written, 0 failed. */
        testExportProject = kPlugInTestExportProject,
        /** From word 1 the packed path: an exported project imported into the library. 1 imported, 0 refused. */
        testImportProject = kPlugInTestImportProject,
        /** From word 1 a packed name (may be empty): the current project saved
            (under that name as a new user project). 1 written, 0 failed. */
        testSaveProject = kPlugInTestSaveProject,
        /** From word 1 the packed id or name of a library project (a factory
            one before a user one): it becomes the current project. 1 read, 0
            not found or not read. */
        testLoadProject = kPlugInTestLoadProject,
        /** Track 0-15, layer 0-5, from word 3 the packed path: the file loaded
            into the layer as the instrument editor loads it. 1 loaded, 0 refused. */
        testLoadLayerSample = kPlugInTestLoadLayerSample,
        /** Word 1: 1 undo, 0 redo, as the controller's keys ask the undo history. 1 asked. */
        testUndo = kPlugInTestUndo,
        /** From word 1 a packed item text: the next popup menu shown answers with that item. 1 queued. */
        testMenuAnswer = kPlugInTestMenuAnswer
    };
    /** The result of the command; -1 for one the processor does not know or whose words do not fit. */
    virtual int TestCommand (const int32_t*, int) { return -1; }

    /** Queries of the host stand-in (message thread), word 0 the query (see
        kPlugInQueryParameters and after): as much of the answer as fits in
        `capacity` bytes, terminator included, is written to `text`, and its
        whole length returned; -1 for a query the processor does not know. */
    virtual int TestQuery (const int32_t*, int, char*, int) { return -1; }
};

} // namespace NORVELL_VEXEL
