/*
 * Loads a REX library at run time, calls it through the binder and checks how failures are told
 * apart. Acquire and Release count the users, and the module is closed and unloaded when the last
 * one leaves. The first test walks a handle from Create through its queries and a render to
 * Delete. The others use a library lacking entry points, a missing path and a file that is no
 * library, and then switch the process-wide default through its search folder.
 */
#include "platform/rex/RexLibraryBinder.h"
#include "tests/support/TestFolder.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

using platform::RexLibrary;
using platform::RexLibraryBinder;

TEST (RexLibraryBinderTest, AnInstalledLibraryIsBoundByNameAndClosedAfterTheLastUser)
{
    RexLibraryBinder binder (VEXEL_TEST_REX_LIBRARY_PATH);
    ASSERT_EQ (binder.Acquire(), RexLibrary::ok);
    // Each Acquire needs its own Release, including one that finds the library already loaded.
    EXPECT_EQ (binder.Acquire(), RexLibrary::ok) << "a second user finds it loaded";
    EXPECT_EQ (binder.GetUseCount(), 2);

    RexLibrary::Handle handle = 0;
    const char bytes[] = "loop";
    ASSERT_EQ (binder.Create (&handle, bytes, 4), RexLibrary::ok);
    EXPECT_EQ (binder.SetOutputSampleRate (handle, 44100), RexLibrary::ok);
    platform::RexInfo info {};
    ASSERT_EQ (binder.GetInfo (handle, (int32_t) sizeof (info), &info), RexLibrary::ok);
    EXPECT_EQ (info.sliceCount, 4);
    // Positions are in units of 15360: the four slices span 61440, and the slice at index 2 begins
    // at 30720.
    EXPECT_EQ (info.ppqLength, 4 * 15360);
    char creator[RexLibrary::creatorInfoBytes];
    EXPECT_EQ (binder.GetCreatorInfo (handle, RexLibrary::creatorInfoBytes, creator), RexLibrary::noCreatorInfo);
    platform::RexSliceInfo slice {};
    ASSERT_EQ (binder.GetSliceInfo (handle, 2, (int32_t) sizeof (slice), &slice), RexLibrary::ok);
    EXPECT_EQ (slice.ppqPosition, 2 * 15360);
    float left[10] {}, right[10] {};
    float* outputs[2] = { left, right };
    ASSERT_EQ (binder.RenderSlice (handle, 2, 10, outputs), RexLibrary::ok);
    // Index 9 is the last of the ten frames asked for, so a render that stopped short would leave
    // a zero here. The opposite sign on the right shows that the two channels are not mixed up.
    EXPECT_FLOAT_EQ (left[9], 0.3f);
    EXPECT_FLOAT_EQ (right[0], -0.3f);
    binder.Delete (&handle);
    // Delete takes the handle's address so that it can zero the caller's copy.
    EXPECT_EQ (handle, 0);

    // The module stays mapped while this test holds it, so its counters can be read.
    void* module = dlopen (VEXEL_TEST_REX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (module, nullptr);
    // Opening the same file again yields the module that is already mapped, so this function reads
    // the very counter that the binder's Close will raise.
    auto closes = reinterpret_cast<int (*)()> (dlsym (module, "TestCloseCount"));
    ASSERT_NE (closes, nullptr);
    const int before = closes();
    // Two users were counted above. The first Release must leave the library loaded and unclosed,
    // and the second ends it.
    binder.Release();
    EXPECT_TRUE (binder.IsLoaded());
    EXPECT_EQ (closes(), before);
    binder.Release();
    EXPECT_FALSE (binder.IsLoaded()) << "the last user unloads it";
    EXPECT_EQ (closes(), before + 1) << "after its Close";
    dlclose (module);
}

TEST (RexLibraryBinderTest, ALibraryWithoutEveryEntryPointIsTooOld)
{
    RexLibraryBinder binder (VEXEL_TEST_OLD_REX_LIBRARY_PATH);
    // A failed Load must leave nothing behind: neither a loaded module nor a counted user.
    EXPECT_EQ (binder.Load(), RexLibrary::tooOld);
    EXPECT_FALSE (binder.IsLoaded());
    EXPECT_EQ (binder.GetUseCount(), 0);
}

TEST (RexLibraryBinderTest, ALibraryThatIsNotThereOrDoesNotLoadIsReported)
{
    const juce::File folder (vexel_test::FreshTestFolder().string());
    platform::RexLibraryBinder absent (folder.getChildFile ("librexshared.so").getFullPathName().toStdString());
    EXPECT_EQ (absent.Load(), platform::RexLibrary::notFound);
    const juce::File junk = folder.getChildFile ("junk.so");
    ASSERT_TRUE (junk.replaceWithText ("not a shared object"));
    platform::RexLibraryBinder broken (junk.getFullPathName().toStdString());
    // This file exists but cannot be loaded, which must give a different result from a path where
    // there is nothing.
    EXPECT_EQ (broken.Load(), platform::RexLibrary::unableToLoad);
    EXPECT_FALSE (broken.IsLoaded());
    platform::RexLibrary::Handle handle = 0;
    // With no library behind it, the call must return the load error instead of going through an
    // unbound entry point.
    EXPECT_EQ (broken.Create (&handle, "x", 1), platform::RexLibrary::unableToLoad);

    // The process default with nothing installed is the missing library;
    // once the library is in the search folder, the default is bound to it.
    platform::RexLibrary::SetSearchFolder (folder.getFullPathName().toRawUTF8());
    EXPECT_EQ (platform::RexLibrary::Get().Acquire(), platform::RexLibrary::notFound);
    const juce::File installed = folder.getChildFile ("installed");
    ASSERT_TRUE (installed.createDirectory());
    ASSERT_TRUE (juce::File (VEXEL_TEST_REX_LIBRARY_PATH).copyFileTo (installed.getChildFile (platform::RexLibrary::sharedObjectName)));
    platform::RexLibrary::SetSearchFolder (installed.getFullPathName().toRawUTF8());
    // Get is called again after the search folder has changed, instead of reusing an earlier
    // result, since the change decides what the default is bound to.
    auto& library = platform::RexLibrary::Get();
    ASSERT_EQ (library.Acquire(), platform::RexLibrary::ok);
    EXPECT_NE (dynamic_cast<platform::RexLibraryBinder*> (&library), nullptr);
    library.Release();
    platform::RexLibrary::SetSearchFolder ("");
}
