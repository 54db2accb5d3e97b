// Property lookups through a material-like sheet, a global sheet and the
// built-ins against hash-map finds; the flat form of a sheet written and read
// in place against a copy of as many bytes; keyword texts to keyword sets
// against a split and ordered-map finds.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderProps.h"

using DadedoRoz::FastPropertyName;

namespace
{
    FastPropertyName Named(const char* prefix, int i) { return FastPropertyName((prefix + std::to_string(i)).c_str()); }

    struct LookupScene
    {
        ShaderPropertySheet local, global;
        BuiltinShaderParamValues builtins;
        std::vector<int> names;  // 16 local, 16 global, 16 built-in, interleaved
        std::unordered_map<int, Vector4f> localMap, globalMap;

        LookupScene()
        {
            for (int i = 0; i < 8; ++i)
                local.SetFloat(Named("_Float", i), (float)i);
            for (int i = 0; i < 12; ++i)
            {
                local.SetVector(Named("_Local", i), Vector4f((float)i, 0, 0, 1));
                localMap[Named("_Local", i).index] = Vector4f((float)i, 0, 0, 1);
            }
            for (int i = 0; i < 4; ++i)
                local.SetTextureWithNoAuxiliaryProperties(Named("_Tex", i), 10 + i, 2);
            for (int i = 0; i < 40; ++i)
            {
                global.SetVector(Named("_Global", i), Vector4f(0, (float)i, 0, 1));
                globalMap[Named("_Global", i).index] = Vector4f(0, (float)i, 0, 1);
            }
            for (int i = 0; i < 16; ++i)
            {
                names.push_back(Named("_Local", i % 12).index);
                names.push_back(Named("_Global", (i * 7) % 40).index);
                names.push_back(kShaderPropBuiltinVectorBits | (i * 5));
            }
        }
    };

    void BM_ShaderPropsLookup(benchmark::State& state)
    {
        LookupScene scene;
        const CurrentGfxDeviceParams previous = g_CurrentGfxDeviceParams;
        g_CurrentGfxDeviceParams.values = &scene.builtins;
        for (auto _ : state)
        {
            Vector4f sum(0, 0, 0, 0);
            DadedoRoz::shaderprops::Location where;
            for (int name : scene.names)
                sum += DadedoRoz::shaderprops::GetVector(&scene.local, &scene.global, name, where);
            benchmark::DoNotOptimize(sum);
        }
        g_CurrentGfxDeviceParams = previous;
        state.SetItemsProcessed(state.iterations() * 48);
    }
    BENCHMARK(BM_ShaderPropsLookup);

    void BM_ShaderPropsLookup_Baseline(benchmark::State& state)
    {
        LookupScene scene;
        for (auto _ : state)
        {
            Vector4f sum(0, 0, 0, 0);
            for (int name : scene.names)
            {
                if ((name & kShaderPropBuiltinMask) != 0)
                {
                    sum += scene.builtins.vectors[name & kShaderPropBuiltinIndexMask];
                    continue;
                }
                auto found = scene.localMap.find(name);
                if (found != scene.localMap.end())
                {
                    sum += found->second;
                    continue;
                }
                found = scene.globalMap.find(name);
                if (found != scene.globalMap.end())
                    sum += found->second;
            }
            benchmark::DoNotOptimize(sum);
        }
        state.SetItemsProcessed(state.iterations() * 48);
    }
    BENCHMARK(BM_ShaderPropsLookup_Baseline);

    struct FlattenScene
    {
        ShaderPropertySheet sheet;
        std::vector<uint8_t> bytes;
        FlattenScene()
        {
            for (int i = 0; i < 16; ++i)
                sheet.SetFloat(Named("_FlatFloat", i), (float)i);
            for (int i = 0; i < 24; ++i)
                sheet.SetVector(Named("_FlatVector", i), Vector4f((float)i, 1, 2, 3));
            for (int i = 0; i < 8; ++i)
                sheet.SetMatrix(Named("_FlatMatrix", i), Matrix4x4f(Matrix4x4f::kIdentity));
            sheet.ComputeHash();
            bytes.resize(sheet.GetSerializeSize());
        }
    };

    void BM_PropertySheetFlatten(benchmark::State& state)
    {
        FlattenScene scene;
        ShaderPropertySheet view;
        for (auto _ : state)
        {
            scene.sheet.SerializeTo(scene.bytes.data());
            view.SerializeFromExternal(scene.bytes.data(), scene.bytes.size());
            benchmark::DoNotOptimize(view.GetHash());
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(state.iterations() * (int64_t)scene.bytes.size());
    }
    BENCHMARK(BM_PropertySheetFlatten);

    void BM_PropertySheetFlatten_Baseline(benchmark::State& state)
    {
        FlattenScene scene;
        std::vector<uint8_t> source(scene.bytes.size(), 1);
        for (auto _ : state)
        {
            std::memcpy(scene.bytes.data(), source.data(), source.size());
            benchmark::DoNotOptimize(scene.bytes.data());
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(state.iterations() * (int64_t)scene.bytes.size());
    }
    BENCHMARK(BM_PropertySheetFlatten_Baseline);

    const std::string kKeywordText = "DIRECTIONAL SHADOWS_SCREEN SHADOWS_NATIVE LIGHTMAP_OFF DIRLIGHTMAP_OFF DYNAMICLIGHTMAP_OFF FOG_EXP2 VERTEXLIGHT_ON";

    void BM_KeywordSetFromString(benchmark::State& state)
    {
        keywords::Initialize();
        ShaderKeywordSet set;
        for (auto _ : state)
        {
            keywords::StringToKeywordSet(kKeywordText, set);
            benchmark::DoNotOptimize(set);
        }
    }
    BENCHMARK(BM_KeywordSetFromString);

    void BM_KeywordSetFromString_Baseline(benchmark::State& state)
    {
        std::map<std::string, int, std::less<>> table;
        for (int i = 0; i < 31; ++i)
            table.emplace(keywords::GetKeywordName(i), i);
        ShaderKeywordSet set;
        for (auto _ : state)
        {
            set.Reset();
            std::string_view rest(kKeywordText);
            while (!rest.empty())
            {
                const size_t space = rest.find(' ');
                const std::string_view piece = rest.substr(0, space);
                if (!piece.empty())
                {
                    auto found = table.find(piece);
                    if (found != table.end())
                        set.Enable(found->second);
                }
                if (space == std::string_view::npos)
                    break;
                rest.remove_prefix(space + 1);
            }
            benchmark::DoNotOptimize(set);
        }
    }
    BENCHMARK(BM_KeywordSetFromString_Baseline);
}
