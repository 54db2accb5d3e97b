#include "Runtime/Shaders/GpuPrograms/Program.h"

#include <bit>
#include <climits>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"

namespace
{
    bool IsNullDevice()
    {
        return GetCurrentGfxDeviceRenderer() == kGfxRendererNone;
    }

    bool Contains(const dynamic_array<ShaderKeywordSet>& sets, const ShaderKeywordSet& set)
    {
        for (const ShaderKeywordSet& entry : sets)
            if (entry == set)
                return true;
        return false;
    }

    void DestroyOnDevice(DadedoRoz::SubProgram* sub)
    {
        if (GfxDevice* device = GetUncheckedGfxDevice())
            device->DestroySubProgram(sub);
        else
            ZUVEV_DELETE(sub, kMemShader);
    }
}

namespace DadedoRoz
{
    int FindBestMatchingShaderKeywordSet(const ShaderKeywordSet& wanted, const dynamic_array<ShaderKeywordSet>& sets,
                                         const dynamic_array<ShaderKeywordSet>* unsupported)
    {
        const uint64_t w0 = wanted.GetWord(0);
        const uint64_t w1 = wanted.GetWord(1);
        int best = -1;
        int bestScore = INT_MIN;
        const size_t count = sets.size();
        for (size_t i = 0; i < count; ++i)
        {
            const uint64_t k0 = sets[i].GetWord(0);
            const uint64_t k1 = sets[i].GetWord(1);
            const int both = std::popcount(k0 & w0) + std::popcount(k1 & w1);
            const int extra = std::popcount(k0 & ~w0) + std::popcount(k1 & ~w1);
            const int score = both - 16 * extra;
            if (score > bestScore && (unsupported == nullptr || !Contains(*unsupported, sets[i])))
            {
                bestScore = score;
                best = (int)i;
            }
        }
        return best;
    }

    ShaderKeywordSet Program::GetEmptyCacheKey()
    {
        ShaderKeywordSet key;
        for (int i = 0; i < 64; ++i)
            key.Enable(i);
        return key;
    }


    Program::Program(int capacity, ShaderType stage)
        : m_SubPrograms(kMemShader)
        , m_KeywordSets(kMemShader)
        , m_ShaderType(stage)
        , m_UnsupportedKeywordSets(kMemShader)
    {
        m_SubPrograms.reserve((size_t)capacity);
        m_KeywordSets.reserve((size_t)capacity);
        m_VariantCache.set_empty_key(GetEmptyCacheKey());
        // The hash's low bits come from a few keywords only, so sets cluster:
        // a sparse table keeps the probe chains of a hit short.
        m_VariantCache.max_load_factor(0.25F);
    }

    Program::~Program()
    {
        for (SubProgram* sub : m_SubPrograms)
            DestroyOnDevice(sub);
    }

    void Program::AddSubProgram(SubProgram* sub)
    {
        m_HasSubPrograms = true;
        const GpuProgram* program = sub->GetGpuProgram();
        if (program != nullptr && !program->IsSupported() && !IsNullDevice())
        {
            m_UnsupportedKeywordSets.push_back(sub->GetKeywordSet());
            ZUVEV_DELETE(sub, kMemShader);
            return;
        }
        m_SubPrograms.push_back(sub);
        m_KeywordSets.push_back(sub->GetKeywordSet());
    }

    void Program::ComputeSupportsShadows()
    {
        m_SupportsShadows = false;
        for (const ShaderKeywordSet& set : m_KeywordSets)
            if (set.IsEnabled(6) || set.IsEnabled(7) || set.IsEnabled(8))
                m_SupportsShadows = true;
    }

    void Program::MarkVariantAsUnsupported(const ShaderKeywordSet& set)
    {
        if (!Contains(m_UnsupportedKeywordSets, set))
            m_UnsupportedKeywordSets.push_back(set);
    }

    void Program::RemoveVariants(const dynamic_array<ShaderKeywordSet>& sets)
    {
        m_VariantCache.clear();
        for (const ShaderKeywordSet& removed : sets)
        {
            size_t i = 0;
            while (i < m_SubPrograms.size())
            {
                if (m_KeywordSets[i] != removed)
                {
                    ++i;
                    continue;
                }
                DestroyOnDevice(m_SubPrograms[i]);
                // The last variant moves into the freed place and is examined next.
                m_SubPrograms[i] = m_SubPrograms.back();
                m_KeywordSets[i] = m_KeywordSets.back();
                m_SubPrograms.pop_back();
                m_KeywordSets.pop_back();
            }
        }
    }

    SubProgram* Program::ChooseSubProgram(ShaderKeywordSet wanted, ShaderKeywordSet& matched, ShaderSnippetResult& result, bool cacheable)
    {
        SubProgram* sub = nullptr;
        const int index = FindBestMatchingShaderKeywordSet(wanted, m_KeywordSets, &m_UnsupportedKeywordSets);
        if (index >= 0)
        {
            sub = m_SubPrograms[(size_t)index];
            matched = sub->GetKeywordSet();
            sub->EnsureCompiled();
            const GpuProgram* program = sub->GetGpuProgram();
            if ((program == nullptr || !program->IsSupported()) && !IsNullDevice())
            {
                MarkVariantAsUnsupported(wanted);
                MarkVariantAsUnsupported(matched);
                result = kShaderSnippetUnsupported;
                return sub;
            }
        }
        if (cacheable)
            m_VariantCache.insert(VariantCache::value_type(wanted, sub));
        return sub;
    }
}
