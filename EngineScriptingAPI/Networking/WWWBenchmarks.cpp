// URL escaping as script code calls it (script string to UTF-8, escape, back
// to a script string) against a plain table-driven escape of the same text's
// UTF-8 bytes into a byte buffer, so the ratio includes the conversions.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Networking/WWW.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

namespace
{
    constexpr size_t kTextLength = 1 << 20;

    // Mixed text: words, spaces, punctuation of a query string, and accented
    // letters (two UTF-8 bytes each).
    const std::u16string& MixedText()
    {
        static const std::u16string s_Text = [] {
            const std::u16string piece = u"name=Caf\u00e9 cr\u00e8me&score=1234 points/level?x";
            std::u16string text;
            while (text.size() < kTextLength)
                text += piece;
            text.resize(kTextLength);
            return text;
        }();
        return s_Text;
    }

    void StartRuntime()
    {
        // Naming the registration links the engine assembly in, which then
        // queues itself.
        static const bool s_Started = ((void)&ZuvevEngine::RegisterZuvevEngineAssembly, Vu2Rid::StartRuntimeForTests(), true);
        (void)s_Started;
    }

    std::string Utf8Of(const std::u16string& text)
    {
        std::string utf8;
        for (char16_t c : text)
        {
            if (c < 0x80)
                utf8 += char(c);
            else if (c < 0x800)
            {
                utf8 += char(0xC0 | (c >> 6));
                utf8 += char(0x80 | (c & 0x3F));
            }
            else
            {
                utf8 += char(0xE0 | (c >> 12));
                utf8 += char(0x80 | ((c >> 6) & 0x3F));
                utf8 += char(0x80 | (c & 0x3F));
            }
        }
        return utf8;
    }
}

static void BM_EscapeURL(benchmark::State& state)
{
    StartRuntime();
    System::String* text = System::String::New(MixedText());
    ScriptingGCHandle handle = scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(text));
    for (auto _ : state)
        benchmark::DoNotOptimize(ZuvevEngine::WWW::EscapeURL(text));
    scripting_gchandle_free(handle);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTextLength));
}
BENCHMARK(BM_EscapeURL)->Unit(benchmark::kMicrosecond);

static void BM_EscapeURL_Baseline(benchmark::State& state)
{
    const std::string utf8 = Utf8Of(MixedText());
    static const char kForbidden[] = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    bool escaped[256];
    for (int b = 0; b < 256; ++b)
        escaped[b] = b < 32 || b > 126;
    for (const char* f = kForbidden; *f != 0; ++f)
        escaped[(uint8_t)*f] = true;
    const char* hex = "0123456789abcdef";
    std::vector<uint8_t> out;
    for (auto _ : state)
    {
        out.clear();
        out.reserve(utf8.size() * 3);
        for (char c : utf8)
        {
            const uint8_t b = (uint8_t)c;
            if (b == ' ')
                out.push_back('+');
            else if (escaped[b])
            {
                out.push_back('%');
                out.push_back((uint8_t)hex[b >> 4]);
                out.push_back((uint8_t)hex[b & 15]);
            }
            else
                out.push_back(b);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTextLength));
}
BENCHMARK(BM_EscapeURL_Baseline)->Unit(benchmark::kMicrosecond);
