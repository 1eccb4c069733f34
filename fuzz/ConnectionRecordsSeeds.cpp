// Writes the seed corpus of the connection record fuzzer: programs made of an
// Oscillator record and a Connections record holding what the connection
// table's writer produces for a few typical tables.

#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/modules/connections/ConnectionRecord.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
std::vector<int16_t> Program (const ConnectionManager& table)
{
    std::vector<int16_t> words (3 + 20, 0);
    ModuleRecordHeader::WriteShort (words.data(), 0, ModuleKindTable::GetVersion (ModuleKinds::oscillator),
                                    ModuleKinds::oscillator, 0, 23);
    const size_t at = words.size();
    const int count = table.GetConnectionCount();
    words.resize (at + 3 + (size_t) count * 8);
    ModuleRecordHeader::WriteShort (&words[at], 1, ModuleKindTable::GetVersion (ModuleKinds::connections),
                                    ModuleKinds::connections, 0, 3 + 8 * count);
    WriteConnectionRecords (table.GetEntries(), count, &words[at + 3], count * 8);
    return words;
}

bool Write (const std::string& folder, const char* name, const std::vector<int16_t>& words)
{
    const std::string path = folder + "/" + name;
    std::FILE* file = std::fopen (path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool ok = std::fwrite (words.data(), 2, words.size(), file) == words.size();
    return std::fclose (file) == 0 && ok;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];

    ConnectionManager empty;

    ConnectionManager voice;
    voice.AddConnection (4, 0, 0, 0, 14, 0, 16256, 0, 0);   // Keyboard trig into Envelope 1
    voice.AddConnection (3, 0, 1, 0, 1, 0, 16256, 0, 0);    // Keyboard pitch into Oscillator 1
    voice.AddConnection (1, 1, 0, 0, 10, 0, 16256, 0, 0);   // Oscillator 1 into Filter 1
    voice.AddConnection (0, 14, 0, 0, 10, 1, 4064, 0, 0);   // Envelope 1 into the cutoff
    voice.AddConnection (1, 10, 0, 0, 20, 0, 16256, 0, 0);  // Filter 1 into Vca 1
    voice.AddConnection (0, 14, 0, 0, 20, 1, 16256, 7, 2);  // inverted, second value 7
    voice.AddConnection (3, 48, 0, 3, 1, 1, -8128, 0, 1);   // ProgInputs with sub-index 3

    ConnectionManager full;
    for (int source = 1; source <= 9 && full.GetConnectionCount() < 80; ++source)
        for (int port = 0; port < 2; ++port)
            for (int destination = 49; destination <= 50; ++destination)
                for (int input = 0; input < 10 && full.GetConnectionCount() < 80; ++input)
                    full.AddConnection (port == 0 ? 1 : 5, source, port, 0, destination, input, 16256, 0, 0);

    const bool ok = Write (folder, "empty", Program (empty)) && Write (folder, "voice", Program (voice))
                    && Write (folder, "full", Program (full));
    return ok ? 0 : 1;
}
