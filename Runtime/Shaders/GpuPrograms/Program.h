#pragma once
// The variants of one stage of a pass, and the choice of the variant for the
// keywords active when the pass is drawn. The choice scores every variant's
// keyword set against the wanted one (missing keywords cost 1, extra ones 16)
// and caches the answer per wanted set; the chosen variant is compiled on its
// first use. Variants the device turns out not to run are remembered by their
// keyword sets, and later choices skip them.
//
// Threads: the thread that applies passes (the main thread); nothing is
// locked. The reference count is atomic, so render jobs may hold a program.

#include <cstdint>

#include <sparsehash/dense_hash_map>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Containers/stl_allocator.h"
#include "Runtime/Shaders/GpuPrograms/SubProgram.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/ThreadSharedObject.h"

enum ShaderSnippetResult
{
    kShaderSnippetFound = 0,
    kShaderSnippetUnsupported = 2,  // the chosen variant does not run on the device
};

namespace DadedoRoz
{
    class IntShader;
    class Pass;

    // The position of the best set for the wanted keywords, skipping sets
    // equal to one in unsupported (when given); ties keep the earlier set.
    // -1 for no sets, or when every one is unsupported.
    int FindBestMatchingShaderKeywordSet(const ShaderKeywordSet& wanted, const dynamic_array<ShaderKeywordSet>& sets,
                                         const dynamic_array<ShaderKeywordSet>* unsupported);

    class Program : public ThreadSharedObject
    {
    public:
        // Mixes the first word only: the common keywords live there.
        struct ShaderKeywordHashFunctor
        {
            size_t operator()(const ShaderKeywordSet& set) const
            {
                uint64_t h = set.GetWord(0) * 4097 + 0x7ED55D16;
                h = h ^ (h >> 19) ^ 0xC761C23C;
                return (size_t)(h * 33 + 0x165667B1);
            }
        };
        typedef google::dense_hash_map<ShaderKeywordSet, SubProgram*, ShaderKeywordHashFunctor, std::equal_to<ShaderKeywordSet>,
                                       stl_allocator<std::pair<const ShaderKeywordSet, SubProgram*>, kMemShader> > VariantCache;
        // The cache's reserved key (keywords 0 to 63): never cached.
        static ShaderKeywordSet GetEmptyCacheKey();
        static bool IsEmptyCacheKey(const ShaderKeywordSet& set) { return set.GetWord(0) == ~uint64_t(0) && set.GetWord(1) == 0; }

        Program(int capacity, ShaderType stage);
        // Hands every variant to the device's DestroySubProgram.
        ~Program() override;

        // Takes ownership. A variant whose device program already reports
        // itself unsupported (not on the null device) is deleted and its
        // keyword set remembered instead.
        void AddSubProgram(SubProgram* sub);
        bool IsSupported(const IntShader* shader) const { return m_HasSubPrograms && !m_SubPrograms.empty(); }
        void ComputeSupportsShadows();
        bool GetSupportsShadows() const { return m_SupportsShadows; }
        void MarkVariantAsUnsupported(const ShaderKeywordSet& set);
        // Empties the cache and destroys every variant whose keyword set is
        // in the list.
        void RemoveVariants(const dynamic_array<ShaderKeywordSet>& sets);

        // The variant for the wanted keywords, or null; matched gets the
        // chosen variant's keyword set (the wanted one when there is none).
        // A variant the device refuses is answered once with result
        // kShaderSnippetUnsupported, uncached; the caller discards it.
        // A cache hit costs one lookup here; a miss scans (out of line).
        SubProgram* GetMatchingSubProgram(const IntShader* shader, const Pass* pass, const ShaderKeywordSet& wanted, ShaderKeywordSet& matched,
                                          ShaderSnippetResult& result)
        {
            result = kShaderSnippetFound;
            matched = wanted;
            if (m_SubPrograms.empty() && m_GpuProgramID == -1)
                return nullptr;
            // The reserved key would break the map: that set is chosen by the scan each time.
            if (IsEmptyCacheKey(wanted))
                return ChooseSubProgram(wanted, matched, result, false);
            const VariantCache::const_iterator cached = m_VariantCache.find(wanted);
            if (cached == m_VariantCache.end())
                return ChooseSubProgram(wanted, matched, result, true);
            if (cached->second != nullptr)
                matched = cached->second->GetKeywordSet();
            return cached->second;
        }

        int GetSubProgramCount() const { return (int)m_SubPrograms.size(); }
        SubProgram* GetSubProgram(int index) const { return m_SubPrograms[(size_t)index]; }
        const dynamic_array<ShaderKeywordSet>& GetKeywordSets() const { return m_KeywordSets; }
        const dynamic_array<ShaderKeywordSet>& GetUnsupportedKeywordSets() const { return m_UnsupportedKeywordSets; }
        size_t GetCachedVariantCount() const { return m_VariantCache.size(); }
        int GetGpuProgramID() const { return m_GpuProgramID; }
        void SetGpuProgramID(int id) { m_GpuProgramID = id; }
        ShaderType GetShaderType() const { return m_ShaderType; }

    private:
        SubProgram* ChooseSubProgram(ShaderKeywordSet wanted, ShaderKeywordSet& matched, ShaderSnippetResult& result, bool cacheable);

        dynamic_array<SubProgram*> m_SubPrograms;
        dynamic_array<ShaderKeywordSet> m_KeywordSets;
        VariantCache m_VariantCache;
        int m_GpuProgramID = -1;
        ShaderType m_ShaderType;
        dynamic_array<ShaderKeywordSet> m_UnsupportedKeywordSets;
        bool m_HasSubPrograms = false;
        bool m_SupportsShadows = false;
    };
}
