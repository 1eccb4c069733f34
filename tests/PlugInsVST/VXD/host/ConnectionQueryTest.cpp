// The host stand-in's connections query lists a track program's connection
// table as the instance keeps it: every connection once, its ends and amount
// as the table has them, and refuses a track that is none.

#include "ProcessorTestSupport.h"

#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "platform/rtas/PlugInHostInterface.h"

#include <sstream>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
// Returns the query's own result and fills the text only when that is not negative, so a refusal
// leaves no text from an earlier call.
int Ask (VXDAudioProcessor& processor, std::vector<int32_t> words, std::string& text)
{
    // The vector starts as zeros, and the text is read up to the first zero.
    std::vector<char> buffer (1 << 16);
    const int length = processor.TestQuery (words.data(), (int) words.size(), buffer.data(), (int) buffer.size());
    text = length >= 0 ? std::string (buffer.data()) : std::string();
    return length;
}

// A final newline adds no empty line, and an empty text gives no lines, so a track without
// connections compares as 0 with 0.
std::vector<std::string> Lines (const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in (text);
    for (std::string line; std::getline (in, line);)
        lines.push_back (line);
    return lines;
}

using ConnectionQueryTest = ProcessorTest;
} // namespace

TEST_F (ConnectionQueryTest, EachTrackListsItsTableOnceInItsOrder)
{
    auto processor = Open();
    ASSERT_NE (processor, nullptr);
    VXDPresetChunkManager& chunks = *processor->GetChunkManager();
    int listed = 0;
    for (int track = 1; track <= 16; ++track)
    {
        std::string text;
        // A length of 0 is accepted, since a track may have an empty table; only a negative result
        // is a refusal.
        ASSERT_GE (Ask (*processor, { kPlugInQueryConnections, track }, text), 0) << "track " << track;
        const ConnectionManager& table = *chunks.GetTrackConnectionManager (track);
        const auto lines = Lines (text);
        // Must stop the test on a mismatch, because the loop below uses the table's index for the
        // lines as well.
        ASSERT_EQ ((int) lines.size(), table.GetConnectionCount()) << "track " << track;
        for (int i = 0; i < table.GetConnectionCount(); ++i)
        {
            const uint32_t word = table.GetEntries()[i].word;
            // Seven fields parted by tabs. A missing field leaves its string empty, and stoi or
            // stod then throws, which fails the test.
            std::istringstream fields (lines[(size_t) i]);
            std::string source, sourceKind, sourcePort, destination, destinationKind, destinationPort, amount;
            std::getline (fields, source, '\t');
            std::getline (fields, sourceKind, '\t');
            std::getline (fields, sourcePort, '\t');
            std::getline (fields, destination, '\t');
            std::getline (fields, destinationKind, '\t');
            std::getline (fields, destinationPort, '\t');
            std::getline (fields, amount, '\t');
            EXPECT_EQ (std::stoi (source), ConnectionWord::GetSourceInstance (word));
            EXPECT_EQ (std::stoi (sourcePort), ConnectionWord::GetSourcePort (word));
            EXPECT_EQ (std::stoi (destination), ConnectionWord::GetDestinationInstance (word));
            EXPECT_EQ (std::stoi (destinationPort), ConnectionWord::GetDestinationPort (word));
            // The table keeps whole amounts and the text a fraction of 16256: 8128 is listed as
            // 0.5. The tolerance allows for the digits lost in printing.
            EXPECT_NEAR (std::stod (amount), table.GetEntries()[i].amount / 16256.0, 1e-5);
            // The kinds are only required to be present; their wording is not compared.
            EXPECT_FALSE (sourceKind.empty());
            EXPECT_FALSE (destinationKind.empty());
        }
        listed += (int) lines.size();
    }
    // Without this, sixteen empty tables would pass with nothing compared.
    EXPECT_GT (listed, 0) << "the start project's drums are wired";
}

TEST_F (ConnectionQueryTest, ATrackThatIsNoneIsRefused)
{
    auto processor = Open();
    ASSERT_NE (processor, nullptr);
    std::string text;
    // The neighbours of the valid range 1 to 16, and a negative number.
    for (const int track : { 0, 17, -1 })
        EXPECT_EQ (Ask (*processor, { kPlugInQueryConnections, track }, text), -1) << "track " << track;
    EXPECT_EQ (Ask (*processor, { kPlugInQueryConnections }, text), -1) << "no track";
}
