/*
 * Checks that registration fills the dispatch table for the voice kinds, then runs a whole voice
 * patch and demands that processing allocates no memory. The patch goes from keyboard to envelope
 * and LFO, on to the oscillators, and from there to the amplifier, mixer, modulators and physical
 * models. Building, connecting and initialising all happen before the allocation counter starts.
 * Once the blocks are done, the outputs are checked for finite values and the states are released.
 */
#include "VoiceModuleFixture.h"

#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/modules/voice/EnvelopeModule.h"
#include "VXD/modules/voice/KeyboardModule.h"
#include "VXD/modules/voice/LfoModule.h"
#include "VXD/modules/voice/OscillatorModule.h"
#include "VXD/modules/voice/OscillatorWords.h"
#include "VXD/modules/voice/VcaModule.h"

#include "tests/support/AudioThreadAllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NORVELL_VEXEL;
using vexel_test::VoiceModuleFixture;

TEST (VoiceModules, RegistrationFillsTheDispatchTableForTheVoiceKinds)
{
    VoiceModuleFixture fixture;
    const ModuleCatalogue& catalogue = *fixture.globals->catalogue;
    for (int kind : { 2, 3, 4, 6, 7, 8, 9, 13, 14, 73, 75, 82, 83, 104 })
    {
        const ModuleKindFunctions* functions = fixture.table.Find (kind);
        ASSERT_NE (functions, nullptr) << kind;
        EXPECT_NE (functions->init, nullptr);
        EXPECT_NE (functions->voice, nullptr);
        // A state larger than its pool class would overrun the block that AllocateForKind hands
        // out.
        EXPECT_LE (functions->stateSize, ModuleStatePools::GetPayloadSize (catalogue.GetModuleStateClass (kind))) << kind;
        EXPECT_EQ (functions->portTableOffset, sizeof (ModuleSlot)) << "the port table follows the slot";
    }
    EXPECT_NE (fixture.table.Find (2)->release, nullptr) << "the keyboard clears its gates on release";
    EXPECT_NE (fixture.table.Find (82)->release, nullptr) << "the plucked string clears its line on release";
    // Kinds without a registered entry must give null, not an empty entry.
    for (int kind : { 0, 11, 12, 45 })
        EXPECT_EQ (fixture.table.Find (kind), nullptr) << kind;

    // A registration into a table that already holds the kinds succeeds again.
    EXPECT_TRUE (ModuleLibrary::RegisterModuleKinds (fixture.table, &catalogue));
}

TEST (VoiceModules, ProcessingAllocatesNothing)
{
    VoiceModuleFixture fixture;
    KernelGlobals& globals = *fixture.globals;
    ModuleStatePools pools;
    // The pools must be created before the add helper below asks them for states.
    pools.Create (&globals);
    globals.statePools = &pools;
    fixture.SetProgramHeader ((2u << 12) | (1u << 10) | 3u, 0.3f, 0.5f, 0.5f);

    std::vector<std::vector<int16_t>> oscillators;
    // Four models with seven waves each give 28 oscillators, so each pairing runs in the same
    // patch.
    for (int model : { 0, 2, 3, 7 })
        for (int wave : { 0, 1, 2, 3, 4, 7, 10 })
        {
            std::vector<int16_t> record = VoiceModuleFixture::Record (3);
            record[5] = (int16_t) model;
            record[8] = 6000;
            record[9] = record[10] = 8128;
            record[12] = (int16_t) wave;
            record[13] = record[14] = record[15] = 11;
            record[20] = 1;
            record[21] = 9000;
            record[22] = 8000;
            oscillators.push_back (record);
        }

    // Build everything before counting: pool states, records, buffers.
    std::vector<std::unique_ptr<vexel_test::TestModule>> modules;
    // The modules are held by unique_ptr, so the references returned here stay valid while the
    // vector grows.
    auto add = [&] (int kind, int instance, std::vector<int16_t> record) -> vexel_test::TestModule&
    {
        modules.push_back (std::make_unique<vexel_test::TestModule> (globals, kind, instance, std::move (record)));
        vexel_test::TestModule& module = *modules.back();
        // Run the module in a state from the kernel's pools, as the engine does.
        ModuleSlot* pooled = pools.AllocateForKind (kind);
        EXPECT_NE (pooled, nullptr) << kind;
        // The pooled state knows nothing of the buffers the constructor gave to its own slot, so
        // they are handed over again. The loaded engine record stays in use.
        for (int port = 0; port < module.slot->outputCount; ++port)
            pooled->SetOutput (port, &module.outputs[port]);
        module.slot = pooled;
        // Init must follow the swap of slots, or it would prepare the state that is no longer
        // used.
        module.Init (3);
        return module;
    };
    std::vector<int16_t> keyboardRecord = VoiceModuleFixture::Record (2);
    keyboardRecord[9] = 127;
    keyboardRecord[11] = 16256;
    vexel_test::TestModule& keyboard = add (2, 0, keyboardRecord);
    KeyboardModule::SetNoteAndVelocity (*keyboard.slot, 64, 90);
    // The gate is opened before the first block, so the envelope and LFO see it from the start.
    KeyboardModule::SetRangedOutputs (*keyboard.slot, 64, 1.0f);

    std::vector<int16_t> envelopeRecord = VoiceModuleFixture::Record (6);
    envelopeRecord[8] = envelopeRecord[9] = envelopeRecord[10] = 3000;
    envelopeRecord[11] = 8000;
    envelopeRecord[12] = envelopeRecord[16] = envelopeRecord[19] = 5000;
    vexel_test::TestModule& envelope = add (6, 14, envelopeRecord);
    envelope.Connect (EnvelopeModule::gateInput, &keyboard.outputs[0]);

    std::vector<int16_t> lfoRecord = VoiceModuleFixture::Record (8);
    lfoRecord[8] = 9000;
    lfoRecord[9] = 4;
    lfoRecord[14] = 3000;
    vexel_test::TestModule& lfo = add (8, 22, lfoRecord);
    lfo.Connect (LfoModule::gateInput, &keyboard.outputs[0]);

    std::vector<vexel_test::TestModule*> oscillatorModules;
    for (size_t i = 0; i < oscillators.size(); ++i)
    {
        vexel_test::TestModule& osc = add (3, 1, oscillators[i]);
        osc.Connect (OscillatorModule::pitchInput, &keyboard.outputs[1], 16256, ModuleConnectionEntry::modeWithoutBase);
        osc.Connect (OscillatorModule::amplitudeInput, &envelope.outputs[0], 16256);
        osc.Connect (OscillatorModule::widthInput, &lfo.outputs[0], 8000);
        // The first oscillator has nothing to sync to: the list is still empty, and front() on it
        // would be undefined. The other 27 take their sync from its second output.
        if (i > 0)
            osc.Connect (OscillatorModule::syncInput, &oscillatorModules.front()->outputs[1]);
        oscillatorModules.push_back (&osc);
    }

    std::vector<int16_t> vcaRecord = VoiceModuleFixture::Record (7);
    vcaRecord[7] = 5000;
    vcaRecord[8] = 16256;
    vcaRecord[9] = 9000;
    vexel_test::TestModule& vca = add (7, 20, vcaRecord);
    vca.Connect (VcaModule::audioInput, &oscillatorModules.front()->outputs[0]);
    vca.Connect (VcaModule::amplitudeInput, &envelope.outputs[0]);

    // The mixers, modulators and physical models, fed by the first oscillator.
    PortBuffer* tone = &oscillatorModules.front()->outputs[0];
    std::vector<int16_t> mixerRecord = VoiceModuleFixture::Record (9);
    mixerRecord[7] = 16256;
    vexel_test::TestModule& mixer = add (9, 24, mixerRecord);
    mixer.Connect (0, tone);
    // Inputs 1 to 4 stay unconnected with a count of 0, so this entry still belongs to input 5.
    mixer.Connect (5, &lfo.outputs[0], 4000);
    // Two modules of this kind are built, one with only input 1 connected and one that also takes
    // the mixer on input 2, so both arrangements are run.
    for (bool external : { false, true })
    {
        std::vector<int16_t> ringRecord = VoiceModuleFixture::Record (13);
        ringRecord[7] = 12000;
        ringRecord[13] = 9000;
        vexel_test::TestModule& ring = add (13, 28, ringRecord);
        ring.Connect (1, tone);
        if (external)
            ring.Connect (2, &mixer.outputs[0]);
    }
    std::vector<int16_t> shifterRecord = VoiceModuleFixture::Record (14);
    shifterRecord[9] = 3;
    shifterRecord[10] = 11000;
    shifterRecord[11] = 5000;
    vexel_test::TestModule& shifter = add (14, 30, shifterRecord);
    shifter.Connect (0, tone);
    shifter.Connect (1, &lfo.outputs[0], 3000);
    shifter.Connect (2, &envelope.outputs[0], 3000);
    vexel_test::TestModule& cv = add (73, 38, VoiceModuleFixture::Record (73));
    cv.Connect (0, &lfo.outputs[0]);
    cv.Connect (1, &envelope.outputs[0]);
    std::vector<int16_t> stringRecord = VoiceModuleFixture::Record (82);
    stringRecord[7] = 15000;
    stringRecord[8] = 6000;
    stringRecord[9] = 7000;
    vexel_test::TestModule& string = add (82, 42, stringRecord);
    string.Connect (0, &vca.outputs[0]);
    string.Connect (1, &cv.outputs[0], 2000);
    string.Connect (2, &envelope.outputs[0], 2000);
    std::vector<int16_t> chainRecord = VoiceModuleFixture::Record (83);
    // Words 9 to 31, 23 in all, are set to 8128, half of the full 16256.
    for (int column = 9; column <= 31; ++column)
        chainRecord[(size_t) column] = 8128;
    vexel_test::TestModule& chain = add (83, 44, chainRecord);
    chain.Connect (0, &vca.outputs[0]);
    // The inputs are connected in rising order, as Connect needs.
    for (int input = 1; input <= 4; ++input)
        chain.Connect (input, &lfo.outputs[0], 2000);

    // Starting the counter any earlier would count the vectors and pool states built above.
    // Process itself does not grow counts, because Connect has already sized them.
    vexel_test::ScopedAllocationCounter counter;
    for (int block = 0; block < 300; ++block)
    {
        // The first 200 blocks run with the gate open; the last 100 cover the envelope's release
        // and the amplifier's fade-out, so those paths are checked for allocations too.
        if (block == 200)
        {
            KeyboardModule::SetRangedOutputs (*keyboard.slot, 64, 0.0f);
            vca.slot->SetModeByte (VcaModule::fadeOutMode);
        }
        // Modules run in the order they were added. Each source was added before the modules it
        // feeds, so they read values from the current block rather than the one before.
        for (auto& module : modules)
            module->Process();
    }
    // The count is read before the checks below, so nothing they allocate can affect it.
    EXPECT_EQ (counter.GetCount(), 0);

    for (auto& module : modules)
    {
        for (int port = 0; port < module->slot->outputCount; ++port)
            for (float v : module->outputs[port].values)
                ASSERT_TRUE (std::isfinite (v)) << "kind " << module->kind << " port " << port;
        // Release comes after this module's outputs are checked, since a release may clear them,
        // as the keyboard's does with its gates.
        ModuleRelease (*module->slot);
    }
}
