#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <string>
#include <vector>

#include "Platform/Http/Testing/LoopbackHttpServer.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"

namespace
{
const size_t kDownloadSize = 16u << 20;

// One server for both sides, serving the same 16 MiB file.
LoopbackHttpServer& Server()
{
    static LoopbackHttpServer* server = [] {
        LoopbackHttpServer* created = new LoopbackHttpServer();
        LoopbackHttpServer::Response response;
        response.body.resize(kDownloadSize);
        for (size_t i = 0; i < kDownloadSize; ++i)
            response.body[i] = char(i * 131 + 7);
        created->SetResponse("/file", response);
        return created;
    }();
    return *server;
}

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
    std::string url = Server().URL("/file");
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
    std::string url = Server().URL("/file");
    curl_global_init(CURL_GLOBAL_DEFAULT);
    for (auto _ : state)
    {
        std::vector<char> buffer;
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendToBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &buffer);
        CURLcode result = curl_easy_perform(easy);
        curl_easy_cleanup(easy);
        if (result != CURLE_OK || buffer.size() != kDownloadSize)
            state.SkipWithError("incomplete download");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDownloadSize));
}
BENCHMARK(BM_WWWDownload_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();
