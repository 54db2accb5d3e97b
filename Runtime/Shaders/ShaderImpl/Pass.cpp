#include "Runtime/Shaders/ShaderImpl/Pass.h"

#include <cstring>
#include <strings.h>

#include "External/MurmurHash/MurmurHash.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/GpuPrograms/Program.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderImpl/GrabPass.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace DadedoRoz
{
    const char* const kPassLightModeTypeNames[kPassTypeCount] = { "ALWAYS", "VERTEX", "VERTEXLM", "VERTEXLMRGBM", "FORWARDBASE", "FORWARDADD",
                                                                  "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR", "DEFERRED", "META" };
    const int kPassLightModeToRenderPath[kPassTypeCount] = { 5, 0, 1, 1, 2, 2, 3, 3, 5, 5, 4, 5 };

    Pass::Pass(PassType type) : m_Type(type), m_RefCount(1), m_RequireSoftVegetation(0), m_GrabTextureName(-1) {}

    void Pass::Release()
    {
        if (--m_RefCount == 0)
            delete_internal(this, kMemShader);
    }

    int Pass::GetTag(int key) const
    {
        const ShaderTagMap::const_iterator it = m_Tags.find(key);
        return it != m_Tags.end() ? it->second : -1;
    }

    void Pass::SetupPassOptions()
    {
        m_State.m_LightMode = kPassAlways;
        const int lightMode = GetTag(shadertag::kLightMode);
        if (lightMode != -1)
        {
            const char* text = shadertag::GetShaderTagName(lightMode);
            int found = -1;
            for (int i = 0; i < kPassTypeCount && found < 0; ++i)
                if (strcasecmp(text, kPassLightModeTypeNames[i]) == 0)
                    found = i;
            if (found < 0)
                ErrorString((std::string("Invalid lightMode: ") + text).c_str());
            else
                m_State.m_LightMode = (ShaderPassType)found;
        }
        m_RequireSoftVegetation = 0;
        const int options = GetTag(shadertag::kRequireOptions);
        if (options != -1)
        {
            std::string upper = shadertag::GetShaderTagName(options);
            for (char& c : upper)
                if (c >= 'a' && c <= 'z')
                    c = (char)(c - 'a' + 'A');
            m_RequireSoftVegetation = upper.find("SOFTVEGETATION") != std::string::npos ? 1 : 0;
        }
    }

    bool Pass::IsPassSupported() const
    {
        switch (m_Type)
        {
            case kPassUse:
                return false;
            case kPassGrab:
            {
                const GraphicsCaps& caps = GetGraphicsCaps();
                return caps.hasRenderToTexture && caps.npotRenderTextures > 0;
            }
            default:
                break;
        }
        if (m_State.m_Programs[kShaderVertex] == nullptr)
        {
            printf_console("WARNING: Shader Unsupported: '%s' - Pass '%s' has no vertex shader\n", g_LastParsedShaderName.c_str(), m_Name.c_str());
            return false;
        }
        if (m_State.m_Programs[kShaderFragment] == nullptr)
        {
            printf_console("WARNING: Shader Unsupported: '%s' - Pass '%s' has no fragment shader\n", g_LastParsedShaderName.c_str(), m_Name.c_str());
            return false;
        }
        return m_State.IsShaderStateSupported();
    }

    const ChannelAssigns* Pass::ApplyPass(uint32_t key, const ShaderPropertySheet* local, ShaderPassContext& context, Shader* shader, int)
    {
        switch (m_Type)
        {
            case kPassNormal:
                return m_State.ApplyShaderState(key, local, context, shader, this);
            case kPassGrab:
                ApplyGrabPass(*this, context);
                return nullptr;
            default:
                return nullptr;
        }
    }

    uint32_t Pass::ComputePassValuesHash(const ShaderKeywordSet& keywords, const ShaderPropertySheet* local, const ShaderPropertySheet* global,
                                         const IntShader* shader) const
    {
        dynamic_array<uint8_t> buffer(kMemTempAlloc);
        const Pass* self = this;
        const uint8_t* identity = reinterpret_cast<const uint8_t*>(&self);
        buffer.insert(buffer.end(), identity, identity + sizeof(self));
        const uint64_t words[2] = { keywords.GetWord(0), keywords.GetWord(1) };
        const uint8_t* keywordBytes = reinterpret_cast<const uint8_t*>(words);
        buffer.insert(buffer.end(), keywordBytes, keywordBytes + sizeof(words));
        for (Program* program : m_State.m_Programs)
        {
            if (program == nullptr)
                continue;
            ShaderKeywordSet matched;
            ShaderSnippetResult result;
            if (SubProgram* sub = program->GetMatchingSubProgram(shader, this, keywords, matched, result))
                sub->GetParams().PrepareValues(local, global, buffer);
        }
        return MurmurHash2A(buffer.data(), (int)buffer.size(), 0x9747B28Cu);
    }

    void Pass::DidClearAllTempRenderTextures()
    {
        s_GrabState.m_GrabTexture = nullptr;
        s_GrabState.m_NamedGrabs.clear();
    }
}
