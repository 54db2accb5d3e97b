#include <benchmark/benchmark.h>

#include <string>

#include "Classes/Zuvev/ZuvevWWWConnection.h"
#include "Platform/Http/Testing/LoopbackDownloadBenchmark.h"

namespace
{
const size_t kDownloadSize = loopback_download::kSize;

// The engine's side, counting what the reports bring (no copy).
struct CountingTransport
{
    size_t bytes = 0;
    int finished = 0;
};

const ZuvevWWWReports& CountingReports()
{
    static const ZuvevWWWReports reports = [] {
        ZuvevWWWReports r;
        r.receivedResponse = [](void*, int, unsigned, const char*) {};
        r.receivedData = [](void* udata, const void*, unsigned length, unsigned) { static_cast<CountingTransport*>(udata)->bytes += length; };
        r.sentData = [](void*, unsigned, unsigned) {};
        r.statusError = [](void*, int, const char*) {};
        r.finishedLoadingData = [](void* udata) { ++static_cast<CountingTransport*>(udata)->finished; };
        return r;
    }();
    return reports;
}

size_t CountBytes(char*, size_t size, size_t count, void* user)
{
    *static_cast<size_t*>(user) += size * count;
    return size * count;
}
}

// One request through the six functions, from start until done.
static void BM_WWWConnectionDownload(benchmark::State& state)
{
    std::string url = loopback_download::URL();
    InstallWWWConnection();
    ZuvevShellSetWWWReports(&CountingReports());
    SetWWWConnectionLogForTests([](const char*) {});
    for (auto _ : state)
    {
        CountingTransport transport;
        ZuvevWWWConnection* connection = ZuvevStartWWWConnectionCustom(&transport, "GET", nullptr, url.c_str());
        ZuvevSendWWWConnection(connection, nullptr, 0, false);
        ZuvevBlockWWWConnectionUntilDone(connection);
        ZuvevDestroyWWWConnection(connection);
        if (transport.bytes != kDownloadSize || transport.finished != 1)
            state.SkipWithError("incomplete download");
    }
    SetWWWConnectionLogForTests(nullptr);
    ZuvevShellSetWWWReports(nullptr);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDownloadSize));
}
BENCHMARK(BM_WWWConnectionDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

// One plain easy GET of the same URL, counting the bytes.
static void BM_WWWConnectionDownload_Baseline(benchmark::State& state)
{
    size_t bytes = 0;
    loopback_download::RunCurlBaseline(state, &CountBytes, &bytes, [&] { bytes = 0; }, [&] { return bytes; });
}
BENCHMARK(BM_WWWConnectionDownload_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();
