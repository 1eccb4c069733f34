// Cost of the graph analysis the kernel runs on the audio thread after every
// connection edit, with a full table, and of loading a full stored list.

#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/modules/connections/ConnectionRecord.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
/** 80 connections among voice and program modules, the busiest table a program can hold. */
void FillTable (ConnectionManager& table)
{
    const int sources[] { 0, 1, 2, 3, 4, 14, 15, 16, 22, 23, 24, 38, 48 };
    const int destinations[][2] { { 1, 4 }, { 2, 4 }, { 10, 4 }, { 11, 4 }, { 20, 4 }, { 21, 4 }, { 24, 6 }, { 49, 10 } };
    for (int source : sources)
        for (const auto& destination : destinations)
            for (int port = 0; port < destination[1] && table.GetConnectionCount() < ConnectionManager::maxConnections; ++port)
                if (source != destination[0])
                    table.AddConnection (1, source, 0, 0, destination[0], port, 16256, 0, 0);
}
} // namespace

static void BM_ConnectionRebuildFullTable (benchmark::State& state)
{
    ConnectionManager table;
    FillTable (table);
    ConnectionManager::RemapTable remap;
    for (auto _ : state)
    {
        table.RebuildGraph (&remap);
        benchmark::DoNotOptimize (remap[0]);
    }
    state.counters["connections"] = table.GetConnectionCount();
}
BENCHMARK (BM_ConnectionRebuildFullTable);

static void BM_ConnectionRecordsCommitFullList (benchmark::State& state)
{
    ConnectionManager source;
    FillTable (source);
    std::vector<int16_t> words ((size_t) source.GetConnectionCount() * ConnectionRecord::wordCount);
    WriteConnectionRecords (source.GetEntries(), source.GetConnectionCount(), words.data(), (int) words.size());
    std::array<ConnectionEntry, ConnectionManager::maxConnections> entries {};
    for (auto _ : state)
    {
        ConnectionManager table;
        table.AddConnectionsFromRecords (words.data(), (int) words.size(), source.GetConnectionCount(), true, 0,
                                         entries.data());
        benchmark::DoNotOptimize (table.GetTotalOrdered());
    }
}
BENCHMARK (BM_ConnectionRecordsCommitFullList);
