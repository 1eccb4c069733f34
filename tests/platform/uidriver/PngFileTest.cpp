/*
 * Exercises PngFile's Write and Read on real files in a fresh folder for each test. Gradient makes
 * a picture whose pixels depend on their position, Write stores it, and Read must give the same
 * bytes back. Bytes and Put go round PngFile, to look at a written file or to plant a damaged one.
 * A failed call must return false, give its reason in the error string and leave the old file or
 * picture as it was.
 */
#include "platform/uidriver/PngFile.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using platform::PngFile;
using platform::RgbImage;
namespace fs = std::filesystem;

namespace
{
// Red follows x, green follows y and blue mixes both, so swapped channels or axes show up in a
// comparison. The casts keep the low eight bits: at x = 63, 63 * 7 = 441 is stored as 185.
RgbImage Gradient (int width, int height)
{
    RgbImage image;
    image.Resize (width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Set (x, y, { (uint8_t) (x * 7), (uint8_t) (y * 11), (uint8_t) (x ^ y) });
    return image;
}

std::string Bytes (const fs::path& path)
{
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream file (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>() };
}

void Put (const fs::path& path, const std::string& bytes)
{
    // The unnamed stream dies at the end of the statement, which flushes and closes the file
    // before a test reads it.
    std::ofstream (path, std::ios::binary) << bytes;
}
} // namespace

TEST (PngFileTest, APictureWrittenIsReadBackPixelForPixel)
{
    const auto folder = vexel_test::FreshTestFolder();
    const auto path = (folder / "shot.png").string();
    const RgbImage written = Gradient (37, 23);
    std::string error;
    ASSERT_TRUE (PngFile::Write (path, written, error)) << error;
    EXPECT_EQ (Bytes (path).substr (0, 8), std::string ("\x89PNG\r\n\x1a\n", 8));

    RgbImage read;
    ASSERT_TRUE (PngFile::Read (path, read, error)) << error;
    EXPECT_EQ (read.width, 37);
    EXPECT_EQ (read.height, 23);
    EXPECT_EQ (read.bytes, written.bytes);
    // The last pixel of the last row, 252, 242, 50: a wrong row length would show here.
    EXPECT_EQ (read.At (36, 22), (RgbImage::Pixel { (uint8_t) (36 * 7), (uint8_t) (22 * 11), (uint8_t) (36 ^ 22) }));
    EXPECT_EQ (read.At (37, 0), RgbImage::Pixel {}) << "outside the picture is black";

    // Written again over the old file: replaced whole, nothing left beside it.
    ASSERT_TRUE (PngFile::Write (path, Gradient (5, 4), error)) << error;
    ASSERT_TRUE (PngFile::Read (path, read, error)) << error;
    EXPECT_EQ (read.width, 5);
    EXPECT_EQ (std::distance (fs::directory_iterator (folder), fs::directory_iterator()), 1);
}

TEST (PngFileTest, AFailedWriteKeepsTheOldFileAndSaysWhy)
{
    const auto folder = vexel_test::FreshTestFolder();
    std::string error;
    EXPECT_FALSE (PngFile::Write ((folder / "missing" / "shot.png").string(), Gradient (4, 4), error));
    EXPECT_NE (error.find ("cannot write"), std::string::npos) << error;
    EXPECT_FALSE (fs::exists (folder / "missing"));

    // A folder where the file should go: the rename fails, the folder stays and no temporary is left.
    fs::create_directory (folder / "taken.png");
    error.clear();
    EXPECT_FALSE (PngFile::Write ((folder / "taken.png").string(), Gradient (4, 4), error));
    EXPECT_FALSE (error.empty());
    EXPECT_TRUE (fs::is_directory (folder / "taken.png"));
    EXPECT_EQ (std::distance (fs::directory_iterator (folder), fs::directory_iterator()), 1);

    error.clear();
    EXPECT_FALSE (PngFile::Write ((folder / "empty.png").string(), RgbImage {}, error));
    EXPECT_NE (error.find ("no picture"), std::string::npos) << error;
    EXPECT_FALSE (fs::exists (folder / "empty.png"));
}

TEST (PngFileTest, FilesThatAreNoWholePngAreRefused)
{
    const auto folder = vexel_test::FreshTestFolder();
    std::string error;
    ASSERT_TRUE (PngFile::Write ((folder / "good.png").string(), Gradient (64, 64), error)) << error;
    const std::string good = Bytes (folder / "good.png");
    Put (folder / "text.png", "this is no picture");
    Put (folder / "empty.png", "");
    Put (folder / "header.png", good.substr (0, 8));
    Put (folder / "cut.png", good.substr (0, good.size() / 2));
    // The header's width made zero (its CRC then fails as well).
    std::string zeroWidth = good;
    // A PNG starts with 8 signature bytes, then the first chunk's 4-byte length and 4-byte type,
    // so the width is the four bytes from offset 16.
    zeroWidth.replace (16, 4, std::string (4, '\0'));
    Put (folder / "zero.png", zeroWidth);

    for (const char* name : { "missing.png", "text.png", "empty.png", "header.png", "cut.png", "zero.png" })
    {
        SCOPED_TRACE (name);
        RgbImage image;
        // The size differs from the good file's 64 x 64, so a reader that resized the picture
        // before failing would be caught.
        image.Resize (2, 2);
        error.clear();
        EXPECT_FALSE (PngFile::Read ((folder / name).string(), image, error));
        EXPECT_NE (error.find ("cannot read"), std::string::npos) << error;
        EXPECT_EQ (image.width, 2) << "a refused file leaves the picture as it was";
    }
}
