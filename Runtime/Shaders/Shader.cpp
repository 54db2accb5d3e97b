#include "Runtime/Shaders/Shader.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderBuilder.h"
#include "Runtime/Shaders/ShaderParser/ShaderParserData.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Compression/Compression.h"
#include "Runtime/Utilities/Word.h"

namespace
{
Shader* gDefaultShader = nullptr;
DadedoRoz::IntShader* gDefaultDadedoRozShader = nullptr;
Shader* s_ClearShader = nullptr;
// Instance IDs (0 for a null shader) queued for HandleShadersWithErrors.
std::vector<int> s_ShadersWithErrors;
std::vector<int> s_ShadersWithUnsupportedStates;

const char* const kShadowCasterName = "SHADOWCASTER";

uint32_t ReadU32(const uint8_t* bytes)
{
    return (uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8) | ((uint32_t)bytes[2] << 16) | ((uint32_t)bytes[3] << 24);
}

// The table of a decompressed blob: a count, then (offset, length) pairs,
// every entry within the blob.
bool IsBlobTableValid(const std::vector<uint8_t>& blob)
{
    if (blob.size() < 4)
        return false;
    const uint64_t count = ReadU32(blob.data());
    if (4 + 8 * count > blob.size())
        return false;
    for (uint64_t i = 0; i < count; ++i)
    {
        const uint64_t offset = ReadU32(blob.data() + 4 + 8 * i);
        const uint64_t length = ReadU32(blob.data() + 8 + 8 * i);
        if (offset + length > blob.size())
            return false;
    }
    return true;
}

// Runtime shaders are made under the shader label.
void DestroyRuntimeShader(DadedoRoz::IntShader* shader)
{
    if (shader != nullptr)
        ZUVEV_DELETE(shader, kMemShader);
}

Shader* ResolveShader(int instanceID)
{
    return instanceID == 0 ? nullptr : dynamic_instanceID_cast_object<Shader>(Object::IDToPointer(instanceID));
}
}

Shader::Shader(MemLabelIdentifier label, ObjectCreationMode mode)
    : TextAsset(label, mode)
    , m_RuntimeShader(nullptr)
    , m_ShadowCasterPass(nullptr)
    , m_ShadowCasterPassIndex(0)
    , m_ShaderIsBaked(false)
    , m_NeedsParsing(false)
{
    DadedoRoz::InitDadedoRoz();
    m_RuntimeShader = gDefaultDadedoRozShader;
    if (mode != kCreateObjectFromNonMainThread)
        PostLoad();
}

Shader::~Shader()
{
    // The main-thread clean-up forgot this shader already; the destructor may
    // run on the batch-delete thread, where those globals are not its own.
    if (Thread::CurrentThreadIsMainThread())
        ForgetAsBuiltin();
}

void Shader::ForgetAsBuiltin()
{
    if (gDefaultShader == this)
        gDefaultShader = nullptr;
    if (s_ClearShader == this)
        s_ClearShader = nullptr;
}

Object* Shader::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<Shader>(label, mode); }

void Shader::RegisterClass()
{
    DadedoRoz::ShaderAssetHooks hooks;
    hooks.getDefaultShader = &Shader::GetDefault;
    hooks.getRuntimeShader = [](const Shader* shader) { return shader->GetShader(); };
    hooks.getBlobData = [](const Shader* shader, int index, const uint8_t*& data, size_t& size) {
        return shader->GetBlobData(index, data, size);
    };
    hooks.isPersistent = [](const Shader* shader) { return shader->IsPersistent(); };
    // Messages of the first parse come before the text's name is stored.
    hooks.getName = [](const Shader* shader) {
        return shader->m_ShaderName.empty() ? DadedoRoz::g_LastParsedShaderName : shader->m_ShaderName;
    };
    hooks.findShader = &FindDadedoRozShader;
    hooks.markShaderHasErrors = &Shader::MarkShaderHasErrors;
    hooks.markShaderStateNotSupported = &Shader::MarkShaderStateNotSupported;
    DadedoRoz::SetShaderAssetHooks(hooks);

    if (Object::ClassIDToRTTI(TextAsset::GetClassIDStatic()) == nullptr)
        TextAsset::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), TextAsset::GetClassIDStatic(), "Shader", (int)sizeof(Shader), &Shader::PRODUCE,
                          false, false);
}

void Shader::MainThreadCleanup()
{
    if (m_RuntimeShader != gDefaultDadedoRozShader)
        DestroyRuntimeShader(m_RuntimeShader);
    m_RuntimeShader = nullptr;
    ClearShadowCasterPass();
    ForgetAsBuiltin();
    TextAsset::MainThreadCleanup();
}

void Shader::AwakeFromLoadThreaded()
{
    TextAsset::AwakeFromLoadThreaded();
    if (m_RuntimeShader == gDefaultDadedoRozShader)
        m_NeedsParsing = true;
    m_RuntimeShader = nullptr;
    ClearShadowCasterPass();
}

void Shader::AwakeFromLoad(AwakeFromLoadMode mode)
{
    TextAsset::AwakeFromLoad(mode);
    ParseAndPostLoad();
}

bool Shader::SetScript(const std::string& text)
{
    SetScriptDontDirty(text);
    m_NeedsParsing = true;
    ClearShadowCasterPass();
    ParseAndPostLoad();
    return IsSupported();
}

void Shader::ParseAndPostLoad()
{
    if (!m_NeedsParsing && m_RuntimeShader != nullptr)
        return;
    Parse();
    PostLoad();
}

void Shader::Parse()
{
    m_NeedsParsing = false;
    if (m_RuntimeShader != gDefaultDadedoRozShader)
        DestroyRuntimeShader(m_RuntimeShader);
    m_RuntimeShader = nullptr;

    DadedoRoz::ParserShader* parsed = nullptr;
    DadedoRoz::ShaderErrors errors;
    const int renderer = IsGfxDevice() ? (int)GetGfxDevice().GetRenderer() : (int)kGfxRendererNone;
    DadedoRoz::IntShader* result =
        DadedoRoz::ParseShader(m_Script.c_str(), m_Script.size(), m_Dependencies, m_ShaderIsBaked, parsed, errors, renderer, this);
    delete parsed;

    std::vector<uint8_t>().swap(m_SubProgramBlob);
    ClearShadowCasterPass();
    m_ShaderName = DadedoRoz::g_LastParsedShaderName;

    if (result == nullptr)
    {
        printf_console("WARNING: Shader Unsupported: '%s' - Setting to default shader.\n", m_ShaderName.c_str());
        m_RuntimeShader = gDefaultDadedoRozShader;
        return;
    }
    if (result->GetSubShaderCount() == 0)
    {
        printf_console("ERROR: Shader %s - Has No SubShaders - Setting to default shader.\n", m_ShaderName.c_str());
        char message[255];
        snprintf(message, sizeof(message), "No valid subshaders in '%s'.shader", m_ShaderName.c_str());
        DebugStringToFile(message, 0, __FILE__, __LINE__, kError, GetInstanceID());
        DestroyRuntimeShader(result);
        m_RuntimeShader = gDefaultDadedoRozShader;
        return;
    }
    m_RuntimeShader = result;
}

void Shader::PostLoad()
{
    if (m_RuntimeShader == nullptr)
    {
        ClearShadowCasterPass();
        return;
    }
    m_RuntimeShader->PostLoad();
    FindShadowCasterPass();
}

void Shader::ClearShadowCasterPass()
{
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
}

void Shader::FindShadowCasterPass()
{
    ClearShadowCasterPass();
    if (m_RuntimeShader == nullptr)
        return;
    for (DadedoRoz::SubShader* subShader : m_RuntimeShader->m_SubShaders)
    {
        for (int i = 0; i < subShader->GetPassCount(); ++i)
        {
            DadedoRoz::Pass* pass = subShader->GetPass(i);
            const auto tag = pass->GetTags().find(0);
            if (tag != pass->GetTags().end() && StrICmp(shadertag::GetShaderTagName(tag->second), kShadowCasterName) == 0)
            {
                m_ShadowCasterPass = pass;
                m_ShadowCasterPassIndex = i;
                return;
            }
        }
    }
}

void Shader::UseDefaultShader()
{
    if (m_RuntimeShader != gDefaultDadedoRozShader)
        DestroyRuntimeShader(m_RuntimeShader);
    m_RuntimeShader = gDefaultDadedoRozShader;
    ClearShadowCasterPass();
}

bool Shader::IsSupported() const { return m_RuntimeShader != nullptr && m_RuntimeShader != gDefaultDadedoRozShader; }

int Shader::GetActiveSubShaderIndex() const { return m_RuntimeShader != nullptr ? m_RuntimeShader->GetActiveSubShaderIndex() : 0; }

DadedoRoz::Pass* Shader::GetShadowCasterPassToUse(int subShaderIndex, int& passIndex) const
{
    passIndex = 0;
    if (m_RuntimeShader == nullptr || subShaderIndex < 0 || subShaderIndex >= (int)m_RuntimeShader->GetSubShaderCount())
        return nullptr;
    const DadedoRoz::SubShader& subShader = m_RuntimeShader->GetSubShader(subShaderIndex);
    if (!subShader.GetCastsShadows())
        return nullptr;
    const int own = subShader.GetShadowCasterPassIndex();
    if (own < 0)
    {
        passIndex = m_ShadowCasterPassIndex;
        return m_ShadowCasterPass;
    }
    passIndex = own;
    return subShader.GetPass(own);
}

int Shader::GetSubShaderWithTagValue(int tagID, int valueID) const
{
    if (m_RuntimeShader == nullptr)
        return -1;
    for (int i = 0; i < m_RuntimeShader->GetSubShaderCount(); ++i)
    {
        const DadedoRoz::ShaderTagMap& tags = m_RuntimeShader->GetSubShader(i).GetTags();
        const auto tag = tags.find(tagID);
        if (tag != tags.end() && tag->second == valueID)
            return (int)i;
    }
    return -1;
}

bool ShaderDisablesBatching(const Shader& shader, float lodFade)
{
    const DadedoRoz::IntShader* runtime = shader.GetShader();
    if (runtime == nullptr)
        return false;
    switch (runtime->GetDisableBatching())
    {
        case 1: return true;
        case 2: return lodFade != 0.0F;
        default: return false;
    }
}

bool Shader::GetBlobData(int index, const uint8_t*& data, size_t& length) const
{
    // The table was checked when the blob was read.
    if (m_SubProgramBlob.empty() || index < 0 || (uint32_t)index >= ReadU32(m_SubProgramBlob.data()))
        return false;
    const uint8_t* entry = m_SubProgramBlob.data() + 4 + 8 * (size_t)index;
    data = m_SubProgramBlob.data() + ReadU32(entry);
    length = ReadU32(entry + 4);
    return true;
}

void Shader::DecompressSubProgramBlob(const std::vector<uint8_t>& compressed, uint32_t size)
{
    std::vector<uint8_t>().swap(m_SubProgramBlob);
    if (compressed.empty() || size == 0)
        return;
    // LZ4 expands at most 255-fold: a larger size is corrupt, and is not allocated.
    const char* problem = nullptr;
    std::vector<uint8_t> blob;
    if ((uint64_t)size > (uint64_t)compressed.size() * 255 + 16)
        problem = "its size is larger than the data can hold";
    else
    {
        blob.resize(size);
        Decompressor* decompressor = CreateDecompressor(kCompressionLz4HC, kMemTempAlloc);
        size_t sourceSize = compressed.size();
        size_t destinationSize = blob.size();
        const bool decompressed = decompressor != nullptr &&
                                  decompressor->DecompressMemory(compressed.data(), sourceSize, blob.data(), destinationSize);
        ZUVEV_DELETE(decompressor, kMemTempAlloc);
        if (!decompressed)
            problem = "the data does not decompress";
        else if (destinationSize != size)
            problem = "the data decompresses to another size";
        else if (!IsBlobTableValid(blob))
            problem = "its table runs past its end";
    }
    if (problem != nullptr)
    {
        char message[512];
        snprintf(message, sizeof(message), "The compiled programs of shader '%s' are corrupt (%s): they are ignored.",
                 TextAsset::GetName(), problem);
        DebugStringToFile(message, 0, __FILE__, __LINE__, kError, GetInstanceID());
        return;
    }
    m_SubProgramBlob.swap(blob);
}

template<class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    TextAsset::Transfer(transfer);
    // The blob is kept only until parsing consumed it: a write stores none.
    uint32_t decompressedSize = 0;
    std::vector<uint8_t> compressed;
    transfer.Transfer(decompressedSize, "decompressedSize");
    transfer.Transfer(compressed, "m_SubProgramBlob");
    transfer.Align();
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    bool baked = transfer.IsReading() ? m_ShaderIsBaked : true;
    transfer.Transfer(baked, "m_ShaderIsBaked");
    transfer.Align();
    if (transfer.IsReading())
    {
        m_ShaderIsBaked = baked;
        DecompressSubProgramBlob(compressed, decompressedSize);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Shader)

Shader* Shader::GetDefault()
{
    if (gDefaultShader == nullptr)
    {
        // Loading parsed it; shaders loaded before it hold no runtime shader.
        gDefaultShader = GetBuiltinResource<Shader>("Internal-ErrorShader.shader");
        if (gDefaultShader != nullptr)
            gDefaultDadedoRozShader = gDefaultShader->m_RuntimeShader;
    }
    return gDefaultShader;
}

Shader* Shader::GetScreenClearShader()
{
    if (s_ClearShader == nullptr)
        s_ClearShader = GetBuiltinResource<Shader>("Internal-Clear.shader");
    return s_ClearShader;
}

void Shader::LoadDefaultShaders() { GetDefault(); }

int Shader::GetGlobalMaximumShaderLOD() { return DadedoRoz::g_GlobalMaximumShaderLOD; }

void Shader::MarkShaderHasErrors(Shader* shader) { s_ShadersWithErrors.push_back(shader != nullptr ? shader->GetInstanceID() : 0); }

void Shader::MarkShaderStateNotSupported(Shader* shader)
{
    s_ShadersWithUnsupportedStates.push_back(shader != nullptr ? shader->GetInstanceID() : 0);
}

void Shader::HandleShadersWithErrors()
{
    if (s_ShadersWithErrors.empty() && s_ShadersWithUnsupportedStates.empty())
        return;
    for (int instanceID : s_ShadersWithUnsupportedStates)
    {
        Shader* shader = ResolveShader(instanceID);
        if (shader == nullptr || shader->m_RuntimeShader == nullptr || !shader->IsSupported())
            continue;
        shader->m_RuntimeShader->RemoveUnsupportedSubShaders();
        if (shader->m_ShadowCasterPass != nullptr)
            shader->FindShadowCasterPass();
        if (shader->m_RuntimeShader->GetSubShaderCount() == 0)
            s_ShadersWithErrors.push_back(instanceID);
    }
    std::vector<int>().swap(s_ShadersWithUnsupportedStates);
    for (int instanceID : s_ShadersWithErrors)
    {
        // A shader listed twice is on the default shader the second time.
        Shader* shader = ResolveShader(instanceID);
        if (shader != nullptr && shader->IsSupported())
            shader->UseDefaultShader();
    }
    std::vector<int>().swap(s_ShadersWithErrors);
}

void CleanupShaders()
{
    // Shaders still alive stop pointing at it (it is no longer theirs to skip).
    dynamic_array<Object*> shaders(kMemTempAlloc);
    Object::FindObjectsOfType(Shader::GetClassIDStatic(), shaders);
    for (Object* object : shaders)
    {
        Shader* shader = static_cast<Shader*>(object);
        if (gDefaultDadedoRozShader != nullptr && shader->m_RuntimeShader == gDefaultDadedoRozShader)
        {
            shader->m_RuntimeShader = nullptr;
            shader->ClearShadowCasterPass();
        }
    }
    DestroyRuntimeShader(gDefaultDadedoRozShader);
    gDefaultDadedoRozShader = nullptr;
    DadedoRoz::CleanupDadedoRoz();
}

void RegisterClass_Shader()
{
    RegisterInitializeClassCallback(Shader::GetClassIDStatic(), &Shader::RegisterClass, nullptr, nullptr, nullptr);
}
