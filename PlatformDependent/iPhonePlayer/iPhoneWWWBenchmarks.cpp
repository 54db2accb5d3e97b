#include <benchmark/benchmark.h>

#include <vector>

#include "Platform/Http/Testing/LoopbackDownloadBenchmark.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"

namespace
{
const size_t kDownloadSize = loopback_download::kSize;

size_t AppendToBuffer(char* data, size_t size, size_t count, void* user)
{
    std::vector<char>& buffer = *static_cast<std::vector<char>*>(user);
    buffer.insert(buffer.end(), data, data + size * count);
    return size * count;
}
}

// A WWW from creation until it is done with the whole body in its buffer:
// the transport thread, the handlers and the buffer's locking.
static void BM_WWWDownload(benchmark::State& state)
{
    std::string url = loopback_download::URL();
    for (auto _ : state)
    {
        WWW* www = WWW::Create(url.c_str(), nullptr, -1, WWW::HeaderMap());
        www->BlockUntilDone();
        if (www->GetSize() != kDownloadSize || !www->GetError().empty())
            state.SkipWithError("incomplete download");
        www->Release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDownloadSize));
}
BENCHMARK(BM_WWWDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

// One plain easy GET of the same URL into a growing memory buffer.
static void BM_WWWDownload_Baseline(benchmark::State& state)
{
    std::vector<char> buffer;
    loopback_download::RunCurlBaseline(state, &AppendToBuffer, &buffer, [&] { buffer = std::vector<char>(); }, [&] { return buffer.size(); });
}
BENCHMARK(BM_WWWDownload_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();
