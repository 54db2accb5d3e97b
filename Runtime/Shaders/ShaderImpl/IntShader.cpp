#include "Runtime/Shaders/ShaderImpl/IntShader.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace DadedoRoz
{
    bool ParseQueueAndOffset(const std::string& text, int& queue)
    {
        static const struct { const char* name; int value; } kQueues[] = {
            { "BACKGROUND", 1000 }, { "GEOMETRY", 2000 }, { "ALPHATEST", 2450 }, { "TRANSPARENT", 3000 }, { "OVERLAY", 4000 },
        };
        std::string upper = text;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = (char)(c - 'a' + 'A');
        for (const auto& entry : kQueues)
        {
            const size_t length = std::strlen(entry.name);
            if (upper.compare(0, length, entry.name) != 0)
                continue;
            if (upper.size() == length)
            {
                queue = entry.value;
                return true;
            }
            const char* rest = upper.c_str() + length;
            char* end = nullptr;
            errno = 0;
            const long offset = std::strtol(rest, &end, 10);
            if (end == rest || errno == ERANGE || offset > 1000000000L || offset < -1000000000L)
                continue;
            queue = entry.value + (int)offset;
            return true;
        }
        return false;
    }

    IntShader::IntShader()
        : m_SubShaderIndexForRenderPath{ -1, -1, -1, -1, -1 }
        , m_ActiveSubShaderIndex(0)
        , m_RenderQueue(2000)
        , m_MaximumShaderLOD(-1)
        , m_IgnoreProjector(false)
        , m_DisableBatching(0)
        , m_HasLitPasses(false)
        , m_DefaultProperties(nullptr)
    {
    }

    IntShader::~IntShader()
    {
        SetDefaultProperties(nullptr);
        for (SubShader* subShader : m_SubShaders)
            ZUVEV_DELETE(subShader, kMemShader);
    }

    void IntShader::SetDefaultProperties(ShaderPropertySheet* sheet)
    {
        if (m_DefaultProperties != nullptr)
            m_DefaultProperties->Release(kMemShader);
        m_DefaultProperties = sheet;
    }

    int IntShader::GetTag(int key, bool onlyActive) const
    {
        if (onlyActive)
            return m_SubShaders.empty() ? -1 : GetActiveSubShader().GetTag(key);
        for (const SubShader* subShader : m_SubShaders)
        {
            const int value = subShader->GetTag(key);
            if (value != -1)
                return value;
        }
        return -1;
    }

    int IntShader::GetRenderQueue(int subShaderIndex) const
    {
        if (subShaderIndex < 0 || (size_t)subShaderIndex >= m_SubShaders.size())
            return m_RenderQueue;
        const int queue = m_SubShaders[(size_t)subShaderIndex]->m_RenderQueue;
        return queue != -1 ? queue : m_RenderQueue;
    }

    void IntShader::ResolveFallback(const ParserShader&, Shader* shader, ShaderDependencies& dependencies, bool keepDependencies)
    {
        (void)shader;
        if (m_Fallback.empty())
            return;
        Shader* found = shaderasset::Find(m_Fallback, dependencies, keepDependencies);
        if (found == nullptr)
        {
            printf_console("Shader '%s': fallback shader '%s' not found\n", g_LastParsedShaderName.c_str(), m_Fallback.c_str());
            return;
        }
        const IntShader* fallback = shaderasset::GetRuntimeShader(found);
        if (fallback == nullptr)
        {
            printf_console("Shader '%s': failed to set fallback shader '%s'\n", g_LastParsedShaderName.c_str(), m_Fallback.c_str());
            return;
        }
        for (const SubShader* subShader : fallback->m_SubShaders)
            m_SubShaders.push_back(SubShader::CreateFromSubShader(*subShader));
    }

    void IntShader::RemoveUnsupportedSubShaders()
    {
        for (size_t i = m_SubShaders.size(); i-- > 0;)
        {
            if (m_SubShaders[i]->IsSubShaderSupported())
                continue;
            ZUVEV_DELETE(m_SubShaders[i], kMemShader);
            m_SubShaders.erase(m_SubShaders.begin() + (std::ptrdiff_t)i);
        }
    }

    void IntShader::LinkShader(ShaderDependencies& dependencies, bool keepDependencies, ShaderErrors&)
    {
        for (const std::pair<std::string, std::string>& dependency : m_Dependencies)
            if (shaderasset::Find(dependency.second, dependencies, keepDependencies) == nullptr)
                printf_console("Shader '%s': dependency '%s' shader '%s' not found\n", g_LastParsedShaderName.c_str(), dependency.first.c_str(),
                               dependency.second.c_str());
        RemoveUnsupportedSubShaders();
        for (SubShader* subShader : m_SubShaders)
            for (Pass* pass : subShader->m_Passes)
                pass->m_State.FindPropsAffectingStateBlocks(m_DefaultProperties, m_PropsAffectingStateBlocks);
    }

    void IntShader::CreateStateBlocksForKey(uint32_t key, const ShaderPropertySheet* local, const ShaderPropertySheet* global)
    {
        for (SubShader* subShader : m_SubShaders)
            for (Pass* pass : subShader->m_Passes)
                pass->m_State.BuildDeviceStates(key, local, global);
    }

    void IntShader::PostLoad()
    {
        m_HasLitPasses = false;
        for (SubShader* subShader : m_SubShaders)
        {
            subShader->PostLoad();
            m_HasLitPasses = m_HasLitPasses || subShader->m_HasLitPasses;
        }
        const int limit = m_MaximumShaderLOD != -1 ? m_MaximumShaderLOD : g_GlobalMaximumShaderLOD;
        m_ActiveSubShaderIndex = -1;
        for (int path = 0; path < kRenderPathCount; ++path)
        {
            m_SubShaderIndexForRenderPath[path] = -1;
            for (size_t i = 0; i < m_SubShaders.size(); ++i)
            {
                const SubShader& subShader = *m_SubShaders[i];
                if (subShader.m_PassCount == 0 || subShader.m_LOD > limit)
                    continue;
                if (m_ActiveSubShaderIndex == -1)
                    m_ActiveSubShaderIndex = (int)i;
                if ((subShader.m_RenderPathMask & (1 << path)) != 0)
                {
                    m_SubShaderIndexForRenderPath[path] = (int)i;
                    break;
                }
            }
        }
        // A path is offered only when no more basic path is served by an earlier sub-shader.
        for (int path = 2; path < kRenderPathCount; ++path)
        {
            const int index = m_SubShaderIndexForRenderPath[path];
            if (index == -1)
                continue;
            for (int earlier = 0; earlier < path; ++earlier)
            {
                const int other = m_SubShaderIndexForRenderPath[earlier];
                if (other != -1 && other < index)
                {
                    m_SubShaderIndexForRenderPath[path] = -1;
                    break;
                }
            }
        }
        if (m_ActiveSubShaderIndex == -1)
            m_ActiveSubShaderIndex = 0;

        m_RenderQueue = 2000;
        m_IgnoreProjector = false;
        m_DisableBatching = 0;
        if (m_SubShaders.empty())
            return;
        const SubShader& active = GetActiveSubShader();
        const int queue = active.GetTag(shadertag::kQueue);
        if (queue != -1)
        {
            const std::string text = shadertag::GetShaderTagName(queue);
            if (!ParseQueueAndOffset(text, m_RenderQueue))
                ErrorString(("Undefined Queue: '" + text + "'").c_str());
        }
        m_IgnoreProjector = active.GetTag(shadertag::kIgnoreProjector) == shadertag::kTrue;
        const int batching = active.GetTag(shadertag::GetShaderTagID("DisableBatching"));
        if (batching == shadertag::kTrue)
            m_DisableBatching = 1;
        else if (batching != -1 && batching == shadertag::GetShaderTagID("LodFading"))
            m_DisableBatching = 2;
    }
}
