#include "Runtime/Shaders/GlobalShaderProperties.h"

#include <bit>
#include <cmath>
#include <deque>

#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

ShaderPassContext* g_SharedPassContextPtr = nullptr;

void ShaderPassContext::CopyFrom(const ShaderPassContext& other)
{
    m_StateWord = other.m_StateWord;
    m_Keywords = other.m_Keywords;
    m_GlobalProperties.CopyFrom(other.m_GlobalProperties);
    m_ExecutingCommandBuffer = other.m_ExecutingCommandBuffer;
}

namespace
{
    const GlobalShaderTimeQuery* s_TimeQuery = nullptr;

    std::deque<DadedoRoz::ParserShaderState*>* g_StateStack = nullptr;
    bool s_IsDadedoRozInitialized = false;

    // Interned by the name tables' runtime initializer.
    DadedoRoz::FastPropertyName kTime("_Time");
    DadedoRoz::FastPropertyName kSinTime("_SinTime");
    DadedoRoz::FastPropertyName kCosTime("_CosTime");
    DadedoRoz::FastPropertyName kPiTime("_PiTime");
    DadedoRoz::FastPropertyName kDeltaTime("zuvev_DeltaTime");
    DadedoRoz::FastPropertyName kColorSpaceGrey("zuvev_ColorSpaceGrey");
    DadedoRoz::FastPropertyName kColorSpaceDouble("zuvev_ColorSpaceDouble");
    DadedoRoz::FastPropertyName kColorSpaceDielectricSpec("zuvev_ColorSpaceDielectricSpec");
    DadedoRoz::FastPropertyName kColorSpaceLuminance("zuvev_ColorSpaceLuminance");

    float Bits(uint32_t bits) { return std::bit_cast<float>(bits); }

    void SetBuiltinVector(BuiltinShaderParamValues& values, DadedoRoz::FastPropertyName name, const Vector4f& value)
    {
        if (name.IsBuiltinVector() && name.BuiltinIndex() < kShaderVecCount)
            values.SetVectorParam(name.BuiltinIndex(), value);
    }

    float ClampDelta(float delta) { return delta < 0.005F ? 0.005F : (delta > 0.2F ? 0.2F : delta); }

    void StaticInitializeCallback(void*)
    {
        g_SharedPassContextPtr = new ShaderPassContext();
        DadedoRoz::StaticInitializeDadedoRoz();
    }
    void StaticCleanupCallback(void*)
    {
        DadedoRoz::StaticDestroyDadedoRoz();
        delete g_SharedPassContextPtr;
        g_SharedPassContextPtr = nullptr;
    }
    // After the name tables (order 0), whose words the keywords and tags do not need but the context's sheet does.
    RegisterRuntimeInitializeAndCleanup s_DadedoRozCallbacks(StaticInitializeCallback, StaticCleanupCallback, 1);
}

void SetGlobalShaderTimeQuery(const GlobalShaderTimeQuery* query)
{
    s_TimeQuery = query;
}

namespace DadedoRoz
{
    int g_GlobalMaximumShaderLOD = 0;
    int g_GlobalFogMode = 0;
    std::string g_LastParsedShaderName;

    void UpdateGlobalShaderProperties(float t)
    {
        if (t < 0.0F)
            t = s_TimeQuery != nullptr ? (float)s_TimeQuery->timeSinceSceneLoad() : 0.0F;
        const float dt = ClampDelta(s_TimeQuery != nullptr ? s_TimeQuery->deltaTime() : 0.0F);
        const float ds = ClampDelta(s_TimeQuery != nullptr ? s_TimeQuery->smoothDeltaTime() : 0.0F);
        BuiltinShaderParamValues* values = GetCurrentBuiltinShaderParamValues();
        if (values == nullptr)
            return;
        const float pi = 3.1415927F;
        SetBuiltinVector(*values, kTime, Vector4f(t * 0.05F, t, 2.0F * t, 3.0F * t));
        SetBuiltinVector(*values, kSinTime, Vector4f(std::sin(t / 8.0F), std::sin(t / 4.0F), std::sin(t / 2.0F), std::sin(t)));
        SetBuiltinVector(*values, kCosTime, Vector4f(std::cos(t / 8.0F), std::cos(t / 4.0F), std::cos(t / 2.0F), std::cos(t)));
        SetBuiltinVector(*values, kPiTime, Vector4f(std::fmod(t, pi), std::fmod(2.0F * t, pi), std::fmod(3.0F * t, pi), std::fmod(4.0F * t, pi)));
        SetBuiltinVector(*values, kDeltaTime, Vector4f(dt, 1.0F / dt, ds, 1.0F / ds));

        if (GetActiveColorSpace() == kLinearColorSpace)
        {
            const float grey = Bits(0x3E5B2D9Au), twice = Bits(0x4093088Du), spec = Bits(0x3D23D706u);
            SetBuiltinVector(*values, kColorSpaceGrey, Vector4f(grey, grey, grey, 0.5F));
            SetBuiltinVector(*values, kColorSpaceDouble, Vector4f(twice, twice, twice, 2.0F));
            SetBuiltinVector(*values, kColorSpaceDielectricSpec, Vector4f(spec, spec, spec, 1.0F - spec));
            SetBuiltinVector(*values, kColorSpaceLuminance, Vector4f(Bits(0x3D228981u), Bits(0x3EEA81D5u), Bits(0x3BC7C57Bu), 1.0F));
        }
        else
        {
            const float spec = Bits(0x3E6237E2u);
            SetBuiltinVector(*values, kColorSpaceGrey, Vector4f(0.5F, 0.5F, 0.5F, 0.5F));
            SetBuiltinVector(*values, kColorSpaceDouble, Vector4f(2.0F, 2.0F, 2.0F, 2.0F));
            SetBuiltinVector(*values, kColorSpaceDielectricSpec, Vector4f(spec, spec, spec, 1.0F - spec));
            SetBuiltinVector(*values, kColorSpaceLuminance, Vector4f(0.22F, 0.707F, 0.071F, 0.0F));
        }
    }

    void InitDadedoRoz()
    {
        if (s_IsDadedoRozInitialized)
            return;
        s_IsDadedoRozInitialized = true;
        g_GlobalMaximumShaderLOD = 2147483647;
    }

    bool IsDadedoRozInitialized() { return s_IsDadedoRozInitialized; }

    void CleanupDadedoRoz()
    {
        s_IsDadedoRozInitialized = false;
        std::string().swap(g_LastParsedShaderName);
    }

    void StaticInitializeDadedoRoz()
    {
        keywords::Initialize();
        shadertag::Initialize();
        if (g_StateStack == nullptr)
            g_StateStack = new std::deque<ParserShaderState*>();
    }

    void StaticDestroyDadedoRoz()
    {
        delete g_StateStack;
        g_StateStack = nullptr;
        keywords::Cleanup();
        shadertag::Cleanup();
    }

    void PushParserState(ParserShaderState* state) { g_StateStack->push_back(state); }

    ParserShaderState* PopParserState()
    {
        ParserShaderState* top = g_StateStack->back();
        g_StateStack->pop_back();
        return top;
    }

    ParserShaderState* TopParserState() { return g_StateStack->back(); }
    size_t ParserStateStackSize() { return g_StateStack != nullptr ? g_StateStack->size() : 0; }

    void ClearParserStateStack()
    {
        if (g_StateStack != nullptr)
            std::deque<ParserShaderState*>().swap(*g_StateStack);
    }
}
