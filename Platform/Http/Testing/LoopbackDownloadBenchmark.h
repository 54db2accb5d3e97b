#pragma once
// For download benchmarks (header only): one loopback server for the process
// serving a 16 MiB body at "/file", and the plain libcurl easy GET of it that
// the pairs measure against.

#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <string>

#include "Platform/Http/Testing/LoopbackHttpServer.h"

namespace loopback_download
{
const size_t kSize = 16u << 20;

inline LoopbackHttpServer& Server()
{
    static LoopbackHttpServer* server = [] {
        LoopbackHttpServer* created = new LoopbackHttpServer();
        LoopbackHttpServer::Response response;
        response.body.resize(kSize);
        for (size_t i = 0; i < kSize; ++i)
            response.body[i] = char(i * 131 + 7);
        created->SetResponse("/file", response);
        return created;
    }();
    return *server;
}

inline std::string URL() { return Server().URL("/file"); }

// One easy GET per iteration; the write callback gets `user` and answers the
// bytes it took. `received` reads what the callback kept, after the transfer.
template <class Reset, class Received>
void RunCurlBaseline(benchmark::State& state, curl_write_callback write, void* user, Reset reset, Received received)
{
    std::string url = URL();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    for (auto _ : state)
    {
        reset();
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, user);
        CURLcode result = curl_easy_perform(easy);
        curl_easy_cleanup(easy);
        if (result != CURLE_OK || received() != kSize)
            state.SkipWithError("incomplete download");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}
}
