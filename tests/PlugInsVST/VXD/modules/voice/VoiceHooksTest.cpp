/*
 * Drives a keyboard and an envelope through the ModuleDispatch functions instead of calling the
 * modules' own note, gate and running functions. The keyboard test reads the results from its
 * state and first output. The envelope test opens a gate for a single block, closes it, and then
 * processes blocks until the envelope reports that it has stopped.
 */
#include "VoiceModuleFixture.h"

#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/voice/EnvelopeModule.h"
#include "VXD/modules/voice/KeyboardModule.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using vexel_test::TestModule;
using vexel_test::VoiceModuleFixture;

TEST (VoiceModuleHooks, TheKeyboardTakesNotesAndGatesThroughTheDispatcher)
{
    // The voices reach the Keyboard only through the registered hooks.
    VoiceModuleFixture fixture;
    TestModule keyboard (*fixture.globals, ModuleKinds::keyboard, 0, VoiceModuleFixture::Record (ModuleKinds::keyboard));
    keyboard.outputs[0].referenceCount = 1;
    keyboard.Init();

    ModuleDispatch::SetNote (*keyboard.slot, 64, 100, true);
    EXPECT_EQ (keyboard.As<KeyboardState>().targetNote, 64.0f);
    EXPECT_EQ (keyboard.As<KeyboardState>().velocity, 100);
    ModuleDispatch::SetNote (*keyboard.slot, 70, 5, false);
    EXPECT_EQ (keyboard.As<KeyboardState>().targetNote, 70.0f);
    EXPECT_EQ (keyboard.As<KeyboardState>().velocity, 100) << "a note without velocity keeps it";

    // The record's parameters are all zero, yet note 70 still reaches output 0: the value passed
    // in appears there unchanged.
    ModuleDispatch::SetRangedOutputs (*keyboard.slot, 70, 1.0f);
    EXPECT_EQ (keyboard.outputs[0].values[0], 1.0f);
    ModuleDispatch::SetRangedOutputs (*keyboard.slot, 70, 0.0f);
    EXPECT_EQ (keyboard.outputs[0].values[0], 0.0f);
}

TEST (VoiceModuleHooks, AnEnvelopeRunsFromItsGateUntilItIsIdleAgain)
{
    VoiceModuleFixture fixture;
    std::vector<int16_t> record = VoiceModuleFixture::Record (ModuleKinds::envelope);
    record[3] = 0;       // mode
    record[9] = 1000;    // a short decay
    record[10] = 1000;   // a short release
    record[11] = 0;      // no sustain level
    record[13] = 16256;
    TestModule envelope (*fixture.globals, ModuleKinds::envelope, 14, record);
    // The envelope holds a pointer to this buffer, so changing values[0] below moves the gate
    // without connecting again.
    PortBuffer gate (PortBuffer::layoutFourValues);
    envelope.Connect (EnvelopeModule::gateInput, &gate);
    envelope.Init();
    EXPECT_FALSE (ModuleDispatch::IsRunning (*envelope.slot)) << "idle after Init";

    gate.values[0] = 1.0f;
    envelope.Process();
    EXPECT_TRUE (ModuleDispatch::IsRunning (*envelope.slot));
    // The gate closes after one block, so the envelope has to find its way back to idle from an
    // early point.
    gate.values[0] = 0.0f;
    int blocks = 0;
    // The limit keeps an envelope that never stops from hanging the test; the stage check below
    // then shows whether idle was reached.
    while (ModuleDispatch::IsRunning (*envelope.slot) && blocks < 100000)
    {
        envelope.Process();
        ++blocks;
    }
    EXPECT_GT (blocks, 1) << "the release takes its time";
    EXPECT_EQ (EnvelopeModule::GetStage (*envelope.slot), EnvelopeModule::idle);
}
