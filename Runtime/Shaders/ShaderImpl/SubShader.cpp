#include "Runtime/Shaders/ShaderImpl/SubShader.h"

#include <set>
#include <strings.h>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace DadedoRoz
{
    SubShader::~SubShader()
    {
        for (Pass* pass : m_Passes)
            pass->Release();
    }

    SubShader* SubShader::CreateFromSubShader(const SubShader& other)
    {
        SubShader* copy = ZUVEV_NEW(SubShader, kMemShader)();
        for (Pass* pass : other.m_Passes)
        {
            pass->Retain();
            copy->m_Passes.push_back(pass);
        }
        copy->m_PassCount = other.m_PassCount;
        copy->m_Tags = other.m_Tags;
        copy->m_LOD = other.m_LOD;
        copy->m_CastsShadows = other.m_CastsShadows;
        copy->m_ShadowCasterPassIndex = other.m_ShadowCasterPassIndex;
        return copy;
    }

    void SubShader::AddPass(Pass* pass)
    {
        m_Passes.push_back(pass);
        m_PassCount = (int)m_Passes.size();
    }

    int SubShader::GetTag(int key) const
    {
        const ShaderTagMap::const_iterator it = m_Tags.find(key);
        return it != m_Tags.end() ? it->second : -1;
    }

    void SubShader::FindNamedPasses(const std::string& name, std::vector<Pass*>& out) const
    {
        for (Pass* pass : m_Passes)
        {
            if (pass->m_Name != name)
                continue;
            pass->Retain();
            out.push_back(pass);
        }
    }

    int FindLightModePass(const SubShader& subShader, ShaderPassType lightMode)
    {
        for (int i = 0; i < subShader.m_PassCount; ++i)
        {
            const int value = subShader.m_Passes[(size_t)i]->GetTag(shadertag::kLightMode);
            if (value != -1 && strcasecmp(shadertag::GetShaderTagName(value), kPassLightModeTypeNames[lightMode]) == 0)
                return i;
        }
        return -1;
    }

    bool SubShader::IsSubShaderSupported()
    {
        std::set<int> removedPaths;
        bool removedAny = false;
        for (size_t i = 0; i < m_Passes.size();)
        {
            Pass* pass = m_Passes[i];
            pass->SetupPassOptions();
            if (pass->IsPassSupported())
            {
                ++i;
                continue;
            }
            const int lightMode = pass->GetTag(shadertag::kLightMode);
            if (lightMode == -1 || lightMode == shadertag::kVertex || lightMode == shadertag::kVertexLM || lightMode == shadertag::kVertexLMRGBM)
                return false;
            removedPaths.insert(kPassLightModeToRenderPath[pass->m_State.m_LightMode]);
            pass->Release();
            m_Passes.erase(m_Passes.begin() + i);
            removedAny = true;
        }
        if (!removedPaths.empty())
        {
            for (size_t i = 0; i < m_Passes.size();)
            {
                Pass* pass = m_Passes[i];
                if (removedPaths.count(kPassLightModeToRenderPath[pass->m_State.m_LightMode]) == 0)
                {
                    ++i;
                    continue;
                }
                pass->Release();
                m_Passes.erase(m_Passes.begin() + i);
            }
        }
        m_PassCount = (int)m_Passes.size();
        if (removedAny && m_ShadowCasterPassIndex >= 0)
            m_ShadowCasterPassIndex = FindLightModePass(*this, kPassShadowCaster);
        if (m_PassCount > 0)
            return true;
        printf_console("WARNING: Shader Unsupported: '%s' - All passes removed\n", g_LastParsedShaderName.c_str());
        return false;
    }

    void SubShader::PostLoad()
    {
        m_RenderPathMask = 0;
        m_ForwardAddSupportsShadows = false;
        m_HasLitPasses = false;
        bool hasAlwaysPass = false;
        for (int i = 0; i < m_PassCount; ++i)
        {
            const Pass& pass = *m_Passes[(size_t)i];
            const int lightMode = pass.m_State.m_LightMode;
            if ((lightMode >= kPassVertex && lightMode <= kPassPrePassFinal) || lightMode == kPassDeferred)
            {
                m_RenderPathMask |= 1 << kPassLightModeToRenderPath[lightMode];
                m_HasLitPasses = m_HasLitPasses || (m_RenderPathMask & 13) != 0;
            }
            if (lightMode == kPassAlways)
                hasAlwaysPass = true;
            if (lightMode == kPassForwardAdd)
            {
                m_HasForwardAddPass = true;
                m_ForwardAddSupportsShadows = m_ForwardAddSupportsShadows || pass.m_State.GetSupportsFullForwardShadows() ||
                                              pass.GetTag(shadertag::kShadowSupport) != -1;
            }
        }
        if (m_RenderPathMask == 0 && hasAlwaysPass)
            m_RenderPathMask = 5;
        m_ShadowCasterPassIndex = FindLightModePass(*this, kPassShadowCaster);
        if (GetTag(shadertag::kForceNoShadowCasting) == shadertag::kTrue)
            m_CastsShadows = false;
        m_RenderQueue = -1;
        const int queue = GetTag(shadertag::kQueue);
        if (queue != -1)
        {
            const std::string text = shadertag::GetShaderTagName(queue);
            if (!ParseQueueAndOffset(text, m_RenderQueue))
                ErrorString(("Undefined Queue: '" + text + "'").c_str());
        }
    }
}
