/*
 * Checks that the file wrappers keep count of open files and pass data, offsets and failures
 * through as expected. Each test works in TestFolder; the first two compare the count with the
 * value read at their start, so they do not need it to be zero.
 */
#include "VXD/modules/CountedFile.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;
using vexel_test::TestFolder;

TEST (CountedFile, OpenCloseKeepTheCountAndDataRoundTrips)
{
    // A UTF-8 name with characters outside ASCII.
    const std::string path = (TestFolder() / "Gr\xC3\xBC\xC3\x9F" "e \xE2\x99\xAA.bin").string();
    const int64_t before = CountedFileOpenCount();

    std::FILE* out = CountedFileOpen (path.c_str(), "wb");
    ASSERT_TRUE (CountedFileIsOpen (out));
    EXPECT_EQ (CountedFileOpenCount(), before + 1);
    const int16_t words[4] { 1, -2, 3, -4 };
    EXPECT_EQ (CountedFileWrite (words, sizeof (int16_t), 4, out), 4u);
    EXPECT_EQ (CountedFileClose (out), 0);
    EXPECT_EQ (CountedFileOpenCount(), before);

    std::FILE* in = CountedFileOpen (path.c_str(), "rb");
    ASSERT_NE (in, nullptr);
    int16_t back[8] {};
    EXPECT_EQ (CountedFileRead (back, sizeof (int16_t), 8, in), 4u) << "a short file gives what it has";
    EXPECT_EQ (back[3], -4);
    // Offsets are bytes, items are int16_t: offset 2 is the second word, -2, and reading it moves
    // the position to 4.
    EXPECT_EQ (CountedFileSeek (in, 2, SEEK_SET), 0);
    EXPECT_EQ (CountedFileRead (back, sizeof (int16_t), 1, in), 1u);
    EXPECT_EQ (back[0], -2);
    EXPECT_EQ (CountedFileTell (in), 4);
    EXPECT_EQ (CountedFileClose (in), 0);
    EXPECT_EQ (CountedFileOpenCount(), before);
}

TEST (CountedFile, FailuresAndNullHandlesChangeNothing)
{
    const int64_t before = CountedFileOpenCount();
    EXPECT_EQ (CountedFileOpen ((TestFolder() / "missing" / "file").c_str(), "rb"), nullptr);
    EXPECT_EQ (CountedFileOpen (nullptr, "rb"), nullptr);
    EXPECT_EQ (CountedFileOpen ("", "rb"), nullptr);
    EXPECT_EQ (CountedFileOpen ((TestFolder() / "x").c_str(), nullptr), nullptr);
    // Failed opens must not be counted, or the count would never return to its old value.
    EXPECT_EQ (CountedFileOpenCount(), before);

    char buffer[4] {};
    EXPECT_FALSE (CountedFileIsOpen (nullptr));
    EXPECT_EQ (CountedFileRead (buffer, 1, 4, nullptr), 0u);
    EXPECT_EQ (CountedFileWrite (buffer, 1, 4, nullptr), 0u);
    EXPECT_EQ (CountedFileSeek (nullptr, 0, SEEK_SET), -1);
    EXPECT_EQ (CountedFileTell (nullptr), -1);
    EXPECT_EQ (CountedFileClose (nullptr), EOF);
    EXPECT_EQ (CountedFileOpenCount(), before);

    const std::string path = (TestFolder() / "small.bin").string();
    std::FILE* file = CountedFileOpen (path.c_str(), "w+b");
    ASSERT_NE (file, nullptr);
    // The handle is good from here on, so each refusal comes from the buffer, the origin or the
    // offset.
    EXPECT_EQ (CountedFileRead (nullptr, 1, 4, file), 0u);
    EXPECT_EQ (CountedFileSeek (file, 0, 17), -1) << "no such origin";
    EXPECT_EQ (CountedFileSeek (file, -5, SEEK_SET), -1);
    CountedFileClose (file);
}

TEST (CountedFile, SeeksPastFourGigabytes)
{
    const std::string path = (TestFolder() / "large.bin").string();
    std::FILE* file = CountedFileOpen (path.c_str(), "w+b");
    ASSERT_NE (file, nullptr);
    // This is 5368709120, more than the 4294967296 values 32 bits can tell apart; the cast comes
    // first because 5 << 30 overflows a 32-bit int.
    const int64_t far = (int64_t) 5 << 30;
    ASSERT_EQ (CountedFileSeek (file, far, SEEK_SET), 0);
    const char mark = 'x';
    ASSERT_EQ (CountedFileWrite (&mark, 1, 1, file), 1u);   // a sparse file: no 5 GB are written
    EXPECT_EQ (CountedFileTell (file), far + 1);
    // The file is one byte longer than far, so one back from the end is the mark. C also requires
    // a seek or flush between a write and a read on the same stream.
    ASSERT_EQ (CountedFileSeek (file, -1, SEEK_END), 0);
    EXPECT_EQ (CountedFileTell (file), far);
    char back = 0;
    EXPECT_EQ (CountedFileRead (&back, 1, 1, file), 1u);
    EXPECT_EQ (back, 'x');
    CountedFileClose (file);
    std::filesystem::remove (path);
}
