#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GameManagers/GameManagerBenchmarkSupport.h"
#include "Runtime/GameManagers/PlayerSettingsTestSupport.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestWrite.h"

namespace
{
    const int kClassCount = 400;

    // 400 distinct class IDs with hashes, and the same IDs in a random order.
    struct ClassHashTable
    {
        ClassHashTable()
        {
            std::mt19937 random(27);
            std::vector<int> ids;
            for (int id = -50; (int)ids.size() < kClassCount; id += 1 + (int)(random() % 3))
                ids.push_back(id);
            for (int id : ids)
                pairs.push_back(std::make_pair(id, Hash128((uint64_t)id * 7919u, (uint64_t)id)));
            lookups = ids;
            std::shuffle(lookups.begin(), lookups.end(), random);
            std::shuffle(pairs.begin(), pairs.end(), random);
        }
        std::vector<std::pair<int, Hash128> > pairs;
        std::vector<int> lookups;
    };

    const ClassHashTable& HashTable()
    {
        static ClassHashTable table;
        return table;
    }

    // The same player settings values in the layout before the five renames
    // (with its type tree) and in the current layout.
    struct PlayerSettingsData
    {
        PlayerSettingsData()
        {
            PlayerSettingsWithOldNames old;
            old.companyName = "Company";
            old.productName = "Egg Car";
            old.bundleIdentifier = "com.zuvev.eggcar";
            old.cloudProjectId = "0123456789abcdef";
            old.defaultScreenWidthWeb = 1280;
            old.submitAnalytics = false;
            oldBytes = WriteToBytes(old);
            ProxyTransfer proxy(oldTree, 0, &old, (int)sizeof(old));
            proxy.Transfer(old, "Base");
            PlayerSettingsFieldsOnly current;
            static_cast<PlayerSettingsFields&>(current) = old;
            currentBytes = WriteToBytes(current);
            oldBlocks.push_back(oldBytes.data());
            currentBlocks.push_back(currentBytes.data());
        }
        // The current layout outside the object, for the bytes the baseline reads.
        struct PlayerSettingsFieldsOnly : PlayerSettingsFields
        {
            static const char* GetTypeString() { return "PlayerSettings"; }
            template<class TransferFunction>
            void Transfer(TransferFunction& transfer) { TransferFields(transfer); }
        };
        std::vector<uint8_t> oldBytes;
        std::vector<uint8_t> currentBytes;
        std::vector<uint8_t*> oldBlocks;
        std::vector<uint8_t*> currentBlocks;
        TypeTree oldTree;
    };

    PlayerSettingsData& PlayerSettingsBytes()
    {
        static PlayerSettingsData data;
        return data;
    }
}

static void BM_BuildSettingsHashLookup(benchmark::State& state)
{
    const ClassHashTable& table = HashTable();
    BuildSettings* settings = ProduceManager<BuildSettings>();
    for (const auto& pair : table.pairs)
        settings->runtimeClassHashes.push_unsorted(pair.first, pair.second);
    settings->runtimeClassHashes.sort_clear_duplicates();
    for (auto _ : state)
    {
        for (int id : table.lookups)
            benchmark::DoNotOptimize(settings->GetHashOfClass(id));
    }
    state.SetItemsProcessed((int64_t)state.iterations() * kClassCount);
    DestroySingleObject(settings);
}
BENCHMARK(BM_BuildSettingsHashLookup);

static void BM_BuildSettingsHashLookup_Baseline(benchmark::State& state)
{
    const ClassHashTable& table = HashTable();
    const std::vector<std::pair<int, Hash128> > pairs = table.pairs;
    for (auto _ : state)
    {
        for (int id : table.lookups)
        {
            Hash128 hash;
            for (const auto& pair : pairs)
            {
                if (pair.first == id)
                {
                    hash = pair.second;
                    break;
                }
            }
            benchmark::DoNotOptimize(hash);
        }
    }
    state.SetItemsProcessed((int64_t)state.iterations() * kClassCount);
}
BENCHMARK(BM_BuildSettingsHashLookup_Baseline);

static void BM_PlayerSettingsSafeRead(benchmark::State& state)
{
    PlayerSettingsData& data = PlayerSettingsBytes();
    PlayerSettings* settings = ProduceManager<PlayerSettings>();
    PlayerSettings::InitializeClass();
    MemoryCacherReadBlocks back(data.oldBlocks.data(), data.oldBytes.size(), (int)data.oldBytes.size());
    SafeBinaryRead reader;
    for (auto _ : state)
    {
        reader.Init(data.oldTree.Root(), 0, (int64_t)data.oldBytes.size(), 0, kMemDefault).InitRead(back, 0, data.oldBytes.size());
        settings->VirtualRedirectTransfer(reader);
        benchmark::DoNotOptimize(reader.GetCachedReader().End());
    }
    if (settings->submitAnalytics || settings->defaultScreenWidthWeb != 1280)
        state.SkipWithError("the old names were not read");
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.oldBytes.size());
    DestroySingleObject(settings);
}
BENCHMARK(BM_PlayerSettingsSafeRead);

static void BM_PlayerSettingsSafeRead_Baseline(benchmark::State& state)
{
    PlayerSettingsData& data = PlayerSettingsBytes();
    PlayerSettings* settings = ProduceManager<PlayerSettings>();
    MemoryCacherReadBlocks back(data.currentBlocks.data(), data.currentBytes.size(), (int)data.currentBytes.size());
    for (auto _ : state)
    {
        StreamedBinaryRead<false> reader;
        reader.Init(0).InitRead(back, 0, data.currentBytes.size());
        settings->VirtualRedirectTransfer(reader);
        benchmark::DoNotOptimize(reader.GetCachedReader().End());
    }
    if (settings->submitAnalytics || settings->defaultScreenWidthWeb != 1280)
        state.SkipWithError("the values were not read");
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.currentBytes.size());
    DestroySingleObject(settings);
}
BENCHMARK(BM_PlayerSettingsSafeRead_Baseline);
