// The audio thread and the message thread write and read one parameter image
// at once, without a lock. Every read must see a value some thread wrote
// (never a torn or invented word), a single writer's values must never appear
// to go backwards, and ThreadSanitizer must see no data race.

#include "VXD/parameters/VXDParameterImage.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using namespace NORVELL_VEXEL;
namespace P = ParameterIds;

TEST (VXDParameterImageConcurrency, WritersAndReadersNeverSeeTornOrStaleValues)
{
    auto image = std::make_unique<VXDParameterImage>();
    image->ResetKernelState (1);
    image->ResetPresetParameters();

    // The audio thread owns these ids (host automation, engine state) ...
    const ParameterId audioIds[] = { 0, 7, 335, 1751, 2982, 3137, 3763, 4482 };
    // ... the message thread these, including the mirrored volumes.
    const ParameterId messageIds[] = { 39, 44, 3116, 3117, 2990, 3114 };
    constexpr int rounds = 20000;

    std::atomic<bool> audioDone { false };
    std::thread audio ([&] {
        for (int r = 1; r <= rounds; ++r)
            for (ParameterId id : audioIds)
                image->SetValue (id, (float) r);
        audioDone.store (true, std::memory_order_release);
    });

    std::thread message ([&] {
        for (int r = 1; r <= rounds; ++r)
        {
            image->SetValue (39 + r % 16, (float) r / (float) rounds);
            image->SetValue (P::selectedDrum, (float) (r % 16) / 15.0f);
            image->SetValue (P::selectedDrumVolume, 0.5f);
            image->SetValue (P::firstGlobalSetting + 6, (float) r);
            image->SetValue (P::tempo, (float) r);
        }
    });

    // A third thread reads as the GUI and the controller link do, and takes snapshots.
    int backwards = 0, invented = 0, snapshots = 0;
    std::vector<unsigned char> snapshot (VXDParameterImage::byteCount);
    std::vector<float> last (std::size (audioIds), 0.0f);
    // At least one pass, however fast the writers finish on a loaded machine.
    do
    {
        for (size_t i = 0; i < std::size (audioIds); ++i)
        {
            const float v = image->GetValue (audioIds[i]);
            const bool initial = v == VXDParameterImage::GetPresetDefault (audioIds[i])
                              || v == VXDParameterImage::GetKernelStateDefault (audioIds[i], 1);
            if (! initial && (v != std::floor (v) || v < 1.0f || v > (float) rounds))
                ++invented;
            if (! initial && v < last[i])
                ++backwards;
            if (! initial)
                last[i] = v;
        }
        for (ParameterId id : messageIds)
        {
            const float v = image->GetValue (id);
            if (! std::isfinite (v) || v < 0.0f || v > (float) rounds)
                ++invented;
        }
        if (image->CopyTo (snapshot.data(), snapshot.size()))
            ++snapshots;
    } while (! audioDone.load (std::memory_order_acquire));

    audio.join();
    message.join();
    EXPECT_EQ (invented, 0);
    EXPECT_EQ (backwards, 0);
    EXPECT_GT (snapshots, 0);
    for (ParameterId id : audioIds)
        EXPECT_EQ (image->GetValue (id), (float) rounds) << id;
    EXPECT_EQ (image->GetValue (P::firstGlobalSetting + 6), (float) rounds);

    // Restoring a snapshot while the audio thread keeps writing is just as safe.
    std::thread writer ([&] {
        for (int r = 0; r < rounds; ++r)
            image->SetValue (P::trackMute, (float) (r & 1));
    });
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE (image->RestoreFrom (snapshot.data(), snapshot.size()));
    writer.join();
    const float mute = image->GetValue (P::trackMute);
    EXPECT_EQ (mute, std::floor (mute)) << "a whole value some thread wrote";
}
