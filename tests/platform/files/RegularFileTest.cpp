/*
 * Puts regular files, pipes, links, a folder, a device and a socket in front of the file-opening
 * code and expects only plain files, or links to them, to open. The fixture builds these entries
 * in a test folder before each test. The first test sends one table of names through RegularFile's
 * static calls and through RegularFileInputStream, so that both ways in must agree on each name.
 * The other two cover the byte limit of a whole read, and seeking and length in the stream.
 */
#include "platform/files/RegularFile.h"
#include "platform/folders/RegularFileInputStream.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using platform::RegularFile;
using platform::RegularFileInputStream;

namespace
{
namespace fs = std::filesystem;

class RegularFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = vexel_test::FreshTestFolder();
        std::ofstream (folder / "plain.txt", std::ios::binary) << "hello, file";
        // Nothing opens the other end of this pipe, so an ordinary blocking open for reading would
        // hang the test instead of failing it.
        ASSERT_EQ (::mkfifo ((folder / "pipe").c_str(), 0600), 0);
        fs::create_directories (folder / "folder");
        fs::create_symlink (folder / "plain.txt", folder / "link-to-plain");
        fs::create_symlink (folder / "pipe", folder / "link-to-pipe");
        fs::create_symlink ("/dev/zero", folder / "link-to-zero");
        // The target is not created, so the link dangles and must be reported just as a missing
        // name is.
        fs::create_symlink (folder / "nowhere", folder / "link-to-nothing");
        // A socket file, as a program that listens leaves it.
        const int s = ::socket (AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const std::string socketPath = (folder / "socket").string();
        // The address holds its path in a small fixed array. A folder path too long for it leaves
        // hasSocket false, and the socket case is then skipped, not failed.
        if (s >= 0 && socketPath.size() < sizeof (address.sun_path))
        {
            std::strncpy (address.sun_path, socketPath.c_str(), sizeof (address.sun_path) - 1);
            hasSocket = ::bind (s, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;
        }
        // Closing the descriptor does not remove the name that bind created, so the socket file
        // stays in the folder for the test.
        if (s >= 0)
            ::close (s);
    }

    std::string Path (const char* name) const { return (folder / name).string(); }

    fs::path folder;
    bool hasSocket = false;
};
} // namespace

// Every reader opens through here: none of these may block, and none but a
// regular file (or a link to one) may be opened.
TEST_F (RegularFileTest, OnlyARegularFileOpensAndNothingElseEverWaits)
{
    struct Case
    {
        const char* name;
        bool opens;
        // A fragment the error text must contain. It stays empty for names that open, where no
        // error is looked at.
        const char* why;
    };
    const Case cases[] = {
        { "plain.txt", true, "" },
        { "link-to-plain", true, "" },
        { "pipe", false, "named pipe" },
        { "link-to-pipe", false, "named pipe" },
        { "link-to-zero", false, "device" },
        { "folder", false, "folder" },
        { "link-to-nothing", false, "does not exist" },
        { "missing", false, "does not exist" },
        { "socket", false, "socket" },
    };
    for (const auto& c : cases)
    {
        if (std::string (c.name) == "socket" && ! hasSocket)
            continue;
        std::string error;
        // On success the descriptor belongs to the caller, which is why the loop closes it before
        // going on to the next way of reading.
        const int fd = RegularFile::Open (Path (c.name), error);
        EXPECT_EQ (fd >= 0, c.opens) << c.name;
        if (fd >= 0)
        {
            ::close (fd);
        }
        else
        {
            EXPECT_NE (error.find (c.why), std::string::npos) << c.name << ": " << error;
        }
        EXPECT_EQ (RegularFile::IsRegular (Path (c.name)), c.opens) << c.name;

        std::string bytes;
        EXPECT_EQ (RegularFile::ReadAll (Path (c.name), 1000, bytes, error), c.opens) << c.name;
        // A refusal must leave the result empty as well as return false.
        EXPECT_EQ (bytes, c.opens ? "hello, file" : "") << c.name;

        RegularFileInputStream stream (juce::File (Path (c.name)));
        EXPECT_EQ (stream.openedOk(), c.opens) << c.name;
        // Reading a stream that did not open must end at once with an empty string; for the pipe,
        // a read that waited would hang here.
        EXPECT_EQ (stream.readEntireStreamAsString(), c.opens ? "hello, file" : "") << c.name;

        juce::MemoryBlock block;
        juce::String why;
        EXPECT_EQ (RegularFileInputStream::ReadWhole (juce::File (Path (c.name)), 1000, block, &why), c.opens) << c.name;
        EXPECT_EQ (why.isEmpty(), c.opens) << c.name << ": " << why;
    }
}

TEST_F (RegularFileTest, AWholeReadStopsAtItsLimitWhateverSizeTheFileTells)
{
    const std::string text (5000, 'x');
    std::ofstream (folder / "big.txt", std::ios::binary) << text;
    // The limit is inclusive: 5000 bytes pass a limit of 5000. At 4999 the read is refused as a
    // whole and yields 0 bytes, not the first 4999.
    for (const size_t limit : { (size_t) 4999, (size_t) 5000, (size_t) 100000 })
    {
        std::string bytes, error;
        const bool fits = limit >= text.size();
        EXPECT_EQ (RegularFile::ReadAll (Path ("big.txt"), limit, bytes, error), fits) << limit;
        EXPECT_EQ (bytes.size(), fits ? text.size() : 0u) << limit;
        if (! fits)
        {
            EXPECT_NE (error.find ("larger than"), std::string::npos) << error;
        }

        juce::MemoryBlock block;
        EXPECT_EQ (RegularFileInputStream::ReadWhole (juce::File (Path ("big.txt")), limit, block), fits) << limit;
        EXPECT_EQ (block.getSize(), fits ? text.size() : 0u) << limit;
    }
}

TEST_F (RegularFileTest, TheStreamSeeksAndTellsItsLengthLikeAFileStream)
{
    RegularFileInputStream stream (juce::File (Path ("plain.txt")));
    ASSERT_TRUE (stream.openedOk());
    EXPECT_EQ (stream.getTotalLength(), 11);
    char word[5] {};
    // Offset 7 of "hello, file" is the "f", which leaves 11 - 7 = 4 bytes. The read reports those
    // four, and only then is the stream exhausted.
    ASSERT_TRUE (stream.setPosition (7));
    EXPECT_EQ (stream.read (word, 10), 4);
    EXPECT_STREQ (word, "file");
    EXPECT_TRUE (stream.isExhausted());
    ASSERT_TRUE (stream.setPosition (0));
    // readString stops at a zero byte or at the end of the stream. The file has no zero byte, so
    // the text read is the whole file.
    EXPECT_EQ (stream.readString(), "hello, file");
}
