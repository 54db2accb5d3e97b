#include <benchmark/benchmark.h>

#include <strings.h>

#include <map>
#include <string>
#include <vector>

#include "Runtime/WebRequest/Helpers/HeaderHelper.h"

namespace
{
// A response header block of 40 lines as the shell hands it over, and the
// 40 names looked up afterwards, each in another letter case.
struct HeaderBlock
{
    std::string text;
    std::vector<std::string> lookups;

    HeaderBlock()
    {
        static const char* const names[] = {
            "Status", "Date", "Server", "Content-Type", "Content-Length", "Connection", "Cache-Control", "ETag",
            "Last-Modified", "Expires", "Vary", "Accept-Ranges", "Age", "Via", "X-Cache", "X-Cache-Hits",
            "X-Served-By", "X-Timer", "Strict-Transport-Security", "X-Content-Type-Options", "X-Frame-Options",
            "Content-Security-Policy", "Referrer-Policy", "Access-Control-Allow-Origin", "Set-Cookie", "Pragma",
            "Content-Encoding", "Transfer-Encoding", "X-Request-Id", "X-Runtime", "X-Powered-By", "Alt-Svc",
            "Link", "Location", "Retry-After", "Warning", "X-RateLimit-Limit", "X-RateLimit-Remaining",
            "X-RateLimit-Reset", "X-Zuvev-Version"};
        for (const char* name : names)
        {
            text += name;
            text += ": value-of-";
            text += name;
            text += " ; some=parameter\n";
            std::string lookup = name;
            for (size_t i = 0; i < lookup.size(); i += 2)
                lookup[i] = char(lookup[i] >= 'a' && lookup[i] <= 'z' ? lookup[i] - 32 : (lookup[i] >= 'A' && lookup[i] <= 'Z' ? lookup[i] + 32 : lookup[i]));
            lookups.push_back(lookup);
        }
    }
};

struct CaseInsensitive
{
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};
typedef std::map<std::string, std::string, CaseInsensitive> PlainHeaderMap;

// A plain parse: std::string::find for the line ends and the colons, the
// pairs into a case-insensitive std::map, a repeated name keeping its last value.
void PlainParse(const std::string& text, PlainHeaderMap& headers)
{
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        size_t lineEnd = end > start && text[end - 1] == '\r' ? end - 1 : end;
        size_t colon = text.find(':', start);
        if (colon < lineEnd)
        {
            size_t value = text.find_first_not_of(" \t", colon + 1);
            if (value == std::string::npos || value > lineEnd)
                value = lineEnd;
            headers[text.substr(start, colon - start)] = text.substr(value, lineEnd - value);
        }
        start = end + 1;
    }
}
}

// SetAllHeaders of a 40-line block into a fresh helper, then 40 lookups.
static void BM_HeaderHelperParse(benchmark::State& state)
{
    HeaderBlock block;
    for (auto _ : state)
    {
        HeaderHelper headers;
        headers.SetAllHeaders(block.text.data(), block.text.size());
        size_t found = 0;
        for (const std::string& name : block.lookups)
            found += headers.GetHeader(name).size();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 40);
}
BENCHMARK(BM_HeaderHelperParse);

static void BM_HeaderHelperParse_Baseline(benchmark::State& state)
{
    HeaderBlock block;
    for (auto _ : state)
    {
        PlainHeaderMap headers;
        PlainParse(block.text, headers);
        size_t found = 0;
        for (const std::string& name : block.lookups)
        {
            PlainHeaderMap::const_iterator at = headers.find(name);
            found += (at == headers.end() ? std::string() : at->second).size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 40);
}
BENCHMARK(BM_HeaderHelperParse_Baseline);
