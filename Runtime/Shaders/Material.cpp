#include "Runtime/Shaders/Material.h"

#include <atomic>
#include <cstring>
#include <new>

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/Pass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderState.h"
#include "Runtime/Shaders/ShaderTags.h"

// What the material reads of the runtime shader, in one place.
namespace
{
    // Hide and don't save: the engine's own materials.
    const int kBuiltinHideFlags = 61;

    DadedoRoz::IntShader* RuntimeOf(const Shader* shader) { return shader != nullptr ? shader->GetShader() : nullptr; }
}

SharedMaterialData::SharedMaterialData() : m_Properties(kMemMaterial) {}

SharedMaterialData::SharedMaterialData(const SharedMaterialData& other)
    : ThreadSharedObject(), m_BuiltShader(other.m_BuiltShader), m_Properties(kMemMaterial, other.m_Properties), m_KeywordSet(other.m_KeywordSet),
      m_ShadowCasterHash(other.m_ShadowCasterHash), m_StateKeyHash(other.m_StateKeyHash), m_Flags(other.m_Flags)
{
}

namespace Zuvev
{
    Material* Material::s_DefaultMaterial = nullptr;
    Material* Material::s_DefaultDiffuseMaterial = nullptr;

    Material::Material(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    Material::~Material()
    {
        if (m_SharedMaterialData != nullptr)
            m_SharedMaterialData->Release(kMemMaterial);
    }

    Object* Material::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<Material>(label, mode); }

    void Material::RegisterClass()
    {
        if (Object::ClassIDToRTTI(NamedObject::GetClassIDStatic()) == nullptr)
            NamedObject::RegisterClass();
        Object::RegisterClass(GetClassIDStatic(), NamedObject::GetClassIDStatic(), "Material", (int)sizeof(Material), &Material::PRODUCE, false, false);
    }

    void Material::InitializeClass() {}

    void Material::CleanupClass()
    {
        s_DefaultMaterial = nullptr;
        s_DefaultDiffuseMaterial = nullptr;
    }

    void Material::MainThreadCleanup()
    {
        if (m_SharedMaterialData != nullptr)
        {
            m_SharedMaterialData->Release(kMemMaterial);
            m_SharedMaterialData = nullptr;
        }
        NamedObject::MainThreadCleanup();
    }

    void Material::AwakeFromLoad(AwakeFromLoadMode mode)
    {
        NamedObject::AwakeFromLoad(mode);
        keywords::StringToKeywordSet(m_ShaderKeywords, GetSharedMaterialData().m_KeywordSet);
        ClearProperties();
        BuildProperties();
    }

    void Material::Reset()
    {
        NamedObject::Reset();
        m_CustomRenderQueue = -1;
        if (m_SharedMaterialData != nullptr)
        {
            UnshareMaterialData();
            m_SharedMaterialData->m_Properties.Clear(false);
            m_SharedMaterialData->SetFlag(SharedMaterialData::kPropertiesBuilt, false);
        }
        m_SavedProperties.m_TexEnvs.clear();
        m_SavedProperties.m_Floats.clear();
        m_SavedProperties.m_Colors.clear();
        Shader* shader = GetShaderNoDefault();
        GetSharedMaterialData().m_BuiltShader = shader;
        if (shader == nullptr && Shader::GetDefault() == nullptr)
            return;
        keywords::StringToKeywordSet(m_ShaderKeywords, m_SharedMaterialData->m_KeywordSet);
        BuildProperties();
    }

    int Material::GetRuntimeMemorySize() const
    {
        int size = NamedObject::GetRuntimeMemorySize();
        if (m_SharedMaterialData != nullptr && m_SharedMaterialData->HasFlag(SharedMaterialData::kPropertiesBuilt))
            size += (int)m_SharedMaterialData->m_Properties.GetSerializeSize() + 176;
        return size;
    }

    template<class TransferFunction>
    void Material::Transfer(TransferFunction& transfer)
    {
        if (transfer.IsWriting())
            AddDefaultShaderPropertiesToSavedProperties();
        NamedObject::Transfer(transfer);
        transfer.SetVersion(6);
        transfer.Transfer(m_Shader, "m_Shader");
        transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
        transfer.Align();
        transfer.Transfer(m_LightmapFlags, "m_LightmapFlags");
        transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
        // Tags by text, so files depend on no interning order; a std::map
        // keeps them in the byte order of their keys.
        std::map<std::string, std::string> tags;
        if (!transfer.IsReading())
            for (const auto& entry : m_OverrideTags)
                tags[shadertag::GetShaderTagName(entry.first)] = shadertag::GetShaderTagName(entry.second);
        transfer.Transfer(tags, "stringTagMap");
        if (transfer.IsReading())
        {
            m_OverrideTags.clear();
            for (const auto& entry : tags)
                m_OverrideTags[shadertag::GetShaderTagID(entry.first.c_str())] = shadertag::GetShaderTagID(entry.second.c_str());
        }
        transfer.Transfer(m_SavedProperties, "m_SavedProperties");
    }

    IMPLEMENT_OBJECT_SERIALIZE(Material)
    // For the procedural material's transfer, in its own library.
    template void Material::Transfer(StreamedBinaryWrite<false>&);
    template void Material::Transfer(StreamedBinaryRead<false>&);
    template void Material::Transfer(StreamedBinaryRead<true>&);
    template void Material::Transfer(RemapPPtrTransfer&);
    template void Material::Transfer(ProxyTransfer&);
    template void Material::Transfer(SafeBinaryRead&);

    // Creation.

    Material* Material::CreateMaterial(Shader* shader, int hideFlags)
    {
        Material* material = CreateObjectFromCode<Material>();
        material->SetHideFlags(hideFlags);
        if (shader != nullptr)
            material->SetName(shader->GetName());
        material->m_Shader = shader;
        material->GetSharedMaterialData().m_BuiltShader = shader;
        material->BuildProperties();
        return material;
    }

    Material* Material::CreateMaterial(const Material& source, int hideFlags)
    {
        Material* material = CreateObjectFromCode<Material>();
        material->SetHideFlags(hideFlags);
        material->SetName(source.GetName());
        material->m_Shader = source.m_Shader;
        material->GetSharedMaterialData().m_BuiltShader = source.GetShaderNoDefault();
        material->m_SavedProperties.AddNewSerializedProps(source.m_SavedProperties);
        material->BuildProperties();
        material->CopySettingsFromOther(source);
        return material;
    }

    void Material::CopySettingsFromOther(const Material& source)
    {
        m_ShaderKeywords = source.m_ShaderKeywords;
        m_CustomRenderQueue = source.m_CustomRenderQueue;
        m_OverrideTags = source.m_OverrideTags;
        m_LightmapFlags = source.m_LightmapFlags;
        if (source.m_SharedMaterialData != nullptr)
        {
            ShaderKeywordSet set = source.m_SharedMaterialData->m_KeywordSet;
            UnshareMaterialData();
            GetSharedMaterialData().m_KeywordSet = set;
        }
        else
        {
            UnshareMaterialData();
            keywords::StringToKeywordSet(m_ShaderKeywords, GetSharedMaterialData().m_KeywordSet);
        }
        InvalidateHashes();
    }

    Material* Material::GetDefault()
    {
        if (s_DefaultMaterial == nullptr)
        {
            s_DefaultMaterial = CreateObjectFromCode<Material>();
            s_DefaultMaterial->SetHideFlags(kBuiltinHideFlags);
        }
        return s_DefaultMaterial;
    }

    Material* Material::GetDefaultDiffuseMaterial()
    {
        if (s_DefaultDiffuseMaterial == nullptr)
        {
            ScriptMapper* registry = GetScriptMapperPtr();
            Shader* shader = registry != nullptr ? registry->FindShader("Standard") : nullptr;
            s_DefaultDiffuseMaterial = CreateMaterial(shader != nullptr ? shader : Shader::GetDefault(), kBuiltinHideFlags);
        }
        return s_DefaultDiffuseMaterial;
    }

    Material::CloneDerivedMaterialFunc* Material::s_CloneDerivedMaterial = nullptr;

    Material* Material::GetInstantiatedMaterial(Material* material, const Object& owner, bool allowInEditMode)
    {
        Material* source = material != nullptr ? material : GetDefaultDiffuseMaterial();
        if (source->m_OwnerInstanceID == owner.GetInstanceID())
            return source;
        if (!allowInEditMode && !IsWorldPlaying())
            DebugStringToFile("Instantiating material due to calling renderer.material during edit mode. This will leak materials into the scene. "
                              "You most likely want to use renderer.sharedMaterial instead.",
                              0, __FILE__, __LINE__, kError, owner.GetInstanceID());
        source->EnsurePropertiesBuilt();
        Material* copy = nullptr;
        if (source->GetClassIDVirtualInternal() != GetClassIDStatic() && s_CloneDerivedMaterial != nullptr)
            copy = s_CloneDerivedMaterial(*source);
        if (copy == nullptr)
            copy = CreateObjectFromCode<Material>();
        copy->SetName((std::string(source->GetName()) + " (Instance)").c_str());
        copy->m_Shader = source->m_Shader;
        copy->m_OwnerInstanceID = owner.GetInstanceID();
        if (copy->m_SharedMaterialData != nullptr)
        {
            copy->m_SharedMaterialData->Release(kMemMaterial);
            copy->m_SharedMaterialData = nullptr;
        }
        if (source->m_SharedMaterialData != nullptr)
            copy->m_SharedMaterialData = ZUVEV_NEW(SharedMaterialData, kMemMaterial)(*source->m_SharedMaterialData);
        copy->CopySettingsFromOther(*source);
        copy->m_SavedProperties = source->m_SavedProperties;
        return copy;
    }

    // Shader, passes and queue.

    Shader* Material::GetShaderNoDefault() const { return m_Shader; }

    Shader* Material::GetShader() const
    {
        Shader* shader = m_Shader;
        return shader != nullptr ? shader : Shader::GetDefault();
    }

    void Material::SetShader(Shader* shader)
    {
        m_Shader = shader;
        UnshareMaterialData();
        GetSharedMaterialData().m_BuiltShader = shader;
        if (shader == nullptr)
            return;
        BuildProperties();
        DadedoRoz::IntShader* runtime = RuntimeOf(shader);
        m_CustomRenderQueue = runtime != nullptr ? runtime->GetRenderQueue() : -1;
        InvalidateDisplayLists();
    }

    int Material::GetPassCount() const
    {
        DadedoRoz::IntShader* runtime = RuntimeOf(GetShader());
        return runtime != nullptr ? runtime->GetActiveSubShader().GetPassCount() : 0;
    }

    const ChannelAssigns* Material::SetPassFast(DadedoRoz::Pass* pass, ShaderPassContext& context, Shader* shader, int passIndex)
    {
        const ShaderKeywordSet saved = context.m_Keywords;
        // Built, hashed and clean is the usual case: nothing to bring up to date.
        if (m_SharedMaterialData == nullptr ||
            (m_SharedMaterialData->m_Flags & (SharedMaterialData::kPropertiesBuilt | SharedMaterialData::kHashesDirty | SharedMaterialData::kDisplayListsDirty)) !=
                SharedMaterialData::kPropertiesBuilt)
            BringUpToDate();
        SharedMaterialData& data = *m_SharedMaterialData;
        context.m_Keywords.Add(data.m_KeywordSet);
        if (IsGfxDevice())
            GetGfxDevice().AddSetPassStat();
        const ChannelAssigns* channels = pass != nullptr ? pass->ApplyPass(data.m_StateKeyHash, &data.m_Properties, context, shader, passIndex) : nullptr;
        context.m_Keywords = saved;
        return channels;
    }

    const ChannelAssigns* Material::SetPassSlow(int passIndex, ShaderPassContext& context, int subShaderIndex)
    {
        Shader* shader = GetShader();
        DadedoRoz::IntShader* runtime = RuntimeOf(shader);
        if (runtime == nullptr || subShaderIndex < 0 || subShaderIndex >= runtime->GetSubShaderCount())
            return nullptr;
        DadedoRoz::SubShader& subShader = runtime->GetSubShader(subShaderIndex);
        if (passIndex < 0 || passIndex >= subShader.GetPassCount())
            return nullptr;
        return SetPassFast(subShader.GetPass(passIndex), context, shader, passIndex);
    }

    int Material::GetActualRenderQueue() const
    {
        if (m_CustomRenderQueue >= 0)
            return m_CustomRenderQueue;
        DadedoRoz::IntShader* runtime = RuntimeOf(GetShader());
        return runtime != nullptr ? runtime->GetRenderQueue() : 2000;
    }

    int Material::GetOverrideTag(int tag) const
    {
        auto found = m_OverrideTags.find(tag);
        return found != m_OverrideTags.end() ? found->second : -1;
    }

    bool Material::ShaderHasErrors() const
    {
        Shader* shader = GetShaderNoDefault();
        return shader == nullptr || !shader->IsSupported();
    }

    // Properties.

    template<class Write>
    void Material::WriteRuntimeProperty(DadedoRoz::FastPropertyName name, Write&& write)
    {
        EnsurePropertiesBuilt();
        UnshareMaterialData();
        m_SharedMaterialData->SetFlag(SharedMaterialData::kDisplayListsDirty, true);
        write(m_SharedMaterialData->m_Properties);
        UpdateHashesOnPropertyChange(name);
    }

    void Material::SetFloat(DadedoRoz::FastPropertyName name, float value)
    {
        auto saved = m_SavedProperties.m_Floats.find(name);
        if (saved != m_SavedProperties.m_Floats.end())
            saved->second = value;
        WriteRuntimeProperty(name, [&](ShaderPropertySheet& sheet) { sheet.SetFloat(name, value, false); });
    }

    void Material::SetColor(DadedoRoz::FastPropertyName name, const ColorRGBAf& color)
    {
        auto saved = m_SavedProperties.m_Colors.find(name);
        if (saved != m_SavedProperties.m_Colors.end())
            saved->second = color;
        WriteRuntimeProperty(name, [&](ShaderPropertySheet& sheet) { sheet.SetVector(name, Vector4f(color.r, color.g, color.b, color.a), false); });
    }

    void Material::SetColorIndexed(DadedoRoz::FastPropertyName name, int component, float value)
    {
        if (component < 0 || component > 3)
            return;
        auto saved = m_SavedProperties.m_Colors.find(name);
        if (saved != m_SavedProperties.m_Colors.end())
            saved->second[component] = value;
        WriteRuntimeProperty(name, [&](ShaderPropertySheet& sheet) { sheet.SetVectorIndexed(name, component, value, Vector4f(0.0F, 0.0F, 0.0F, 0.0F), false); });
    }

    void Material::SetTexture(DadedoRoz::FastPropertyName name, Texture* texture)
    {
        auto saved = m_SavedProperties.m_TexEnvs.find(name);
        if (saved != m_SavedProperties.m_TexEnvs.end())
            saved->second.m_Texture = PPtr<Texture>(texture);
        if (RuntimeOf(GetShaderNoDefault()) == nullptr)
            return;
        WriteRuntimeProperty(name, [&](ShaderPropertySheet& sheet) { sheet.SetTexture(name, texture); });
    }

    void Material::SetTextureScaleAndOffset(DadedoRoz::FastPropertyName name, const Vector2f& scale, const Vector2f& offset)
    {
        auto saved = m_SavedProperties.m_TexEnvs.find(name);
        if (saved != m_SavedProperties.m_TexEnvs.end())
        {
            saved->second.m_Scale = scale;
            saved->second.m_Offset = offset;
        }
        WriteRuntimeProperty(name, [&](ShaderPropertySheet& sheet) { sheet.SetTextureScaleAndOffset(name, scale, offset); });
    }

    void Material::SetTextureScaleAndOffsetIndexed(DadedoRoz::FastPropertyName name, int component, float value)
    {
        if (component < 0 || component > 3)
            return;
        auto saved = m_SavedProperties.m_TexEnvs.find(name);
        if (saved != m_SavedProperties.m_TexEnvs.end())
        {
            float* values[4] = { &saved->second.m_Scale.x, &saved->second.m_Scale.y, &saved->second.m_Offset.x, &saved->second.m_Offset.y };
            *values[component] = value;
        }
        WriteRuntimeProperty(name, [&](ShaderPropertySheet& sheet) { sheet.SetTextureScaleAndOffsetIndexed(name, component, value); });
    }

    float Material::GetFloat(DadedoRoz::FastPropertyName name)
    {
        EnsurePropertiesBuilt();
        const ShaderPropertySheet& sheet = m_SharedMaterialData->m_Properties;
        for (int i = sheet.GetTypeBegin(ShaderPropertySheet::kPropertyFloat); i < sheet.GetTypeEnd(ShaderPropertySheet::kPropertyFloat); ++i)
            if (sheet.GetName(i) == name)
                return sheet.GetFloatValueInsRGBSpace(i);
        return 0.0F;
    }

    ColorRGBAf Material::GetColor(DadedoRoz::FastPropertyName name)
    {
        EnsurePropertiesBuilt();
        const ShaderPropertySheet& sheet = m_SharedMaterialData->m_Properties;
        for (int i = sheet.GetTypeBegin(ShaderPropertySheet::kPropertyVector); i < sheet.GetTypeEnd(ShaderPropertySheet::kPropertyVector); ++i)
            if (sheet.GetName(i) == name)
            {
                const Vector4f value = sheet.GetVectorValueInsRGBSpace(i);
                return ColorRGBAf(value.x, value.y, value.z, value.w);
            }
        return ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
    }

    Texture* Material::GetTexture(DadedoRoz::FastPropertyName name) const
    {
        auto saved = m_SavedProperties.m_TexEnvs.find(name);
        return saved != m_SavedProperties.m_TexEnvs.end() ? static_cast<Texture*>(saved->second.m_Texture) : nullptr;
    }

    bool Material::HasProperty(DadedoRoz::FastPropertyName name)
    {
        EnsurePropertiesBuilt();
        return m_SharedMaterialData->m_Properties.HasProperty(name);
    }

    // Keywords.

    void Material::EnableKeyword(const std::string& keyword)
    {
        UnshareMaterialData();
        ShaderKeywordSet& set = GetSharedMaterialData().m_KeywordSet;
        const int index = keywords::Create(keyword.c_str());
        if (set.IsEnabled(index))
            return;
        set.Enable(index);
        keywords::KeywordSetToString(set, m_ShaderKeywords);
        InvalidateHashes();
    }

    void Material::DisableKeyword(const std::string& keyword)
    {
        UnshareMaterialData();
        ShaderKeywordSet& set = GetSharedMaterialData().m_KeywordSet;
        const int index = keywords::Create(keyword.c_str());
        if (!set.IsEnabled(index))
            return;
        set.Disable(index);
        keywords::KeywordSetToString(set, m_ShaderKeywords);
        InvalidateHashes();
    }

    bool Material::IsKeywordEnabled(const std::string& keyword)
    {
        return GetSharedMaterialData().m_KeywordSet.IsEnabled(keywords::Create(keyword.c_str()));
    }

    std::vector<std::string> Material::GetShaderKeywords() const
    {
        std::vector<std::string> names;
        for (size_t start = 0; start < m_ShaderKeywords.size();)
        {
            size_t end = m_ShaderKeywords.find(' ', start);
            if (end == std::string::npos)
                end = m_ShaderKeywords.size();
            if (end > start)
                names.push_back(m_ShaderKeywords.substr(start, end - start));
            start = end + 1;
        }
        return names;
    }

    // Runtime data.

    SharedMaterialData& Material::GetSharedMaterialData()
    {
        if (m_SharedMaterialData == nullptr)
            m_SharedMaterialData = ZUVEV_NEW(SharedMaterialData, kMemMaterial)();
        return *m_SharedMaterialData;
    }

    void Material::UnshareMaterialData()
    {
        if (m_SharedMaterialData == nullptr || m_SharedMaterialData->GetRefCount() == 1)
            return;
        SharedMaterialData* copy = ZUVEV_NEW(SharedMaterialData, kMemMaterial)(*m_SharedMaterialData);
        m_SharedMaterialData->Release(kMemMaterial);
        m_SharedMaterialData = copy;
    }

    void Material::BringUpToDate()
    {
        SharedMaterialData& data = GetSharedMaterialData();
        if (!data.HasFlag(SharedMaterialData::kPropertiesBuilt))
            BuildProperties();
        if (m_SharedMaterialData->HasFlag(SharedMaterialData::kHashesDirty))
            UpdateHashes();
        if (m_SharedMaterialData->HasFlag(SharedMaterialData::kDisplayListsDirty))
            InvalidateDisplayLists();
    }

    SharedMaterialData* Material::AcquireSharedMaterialData()
    {
        BringUpToDate();
        SharedMaterialData* data = m_SharedMaterialData;
        data->AddRef();
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (data->m_BuiltShader == nullptr)
            data->m_BuiltShader = GetShaderNoDefault();
        return data;
    }

    void Material::EnsurePropertiesBuilt()
    {
        if (!GetSharedMaterialData().HasFlag(SharedMaterialData::kPropertiesBuilt))
            BuildProperties();
    }

    void Material::BuildProperties()
    {
        Shader* shader = GetShader();
        DadedoRoz::IntShader* runtime = RuntimeOf(shader);
        if (runtime == nullptr)
        {
            GetSharedMaterialData();
            return;
        }
        UnshareMaterialData();
        SharedMaterialData& data = GetSharedMaterialData();
        const ShaderPropertySheet* defaults = runtime->GetDefaultProperties();
        if (defaults != nullptr)
        {
            data.m_Properties.CopyFrom(*defaults);
            m_SavedProperties.AddNewDadedorozProps(*defaults);
        }
        else
            data.m_Properties.Clear(true);
        m_SavedProperties.AssignDefinedPropertiesTo(data.m_Properties);
        data.m_BuiltShader = shader;
        data.SetFlag(SharedMaterialData::kPropertiesBuilt, true);
        UpdateHashes();
    }

    void Material::ClearProperties()
    {
        UnshareMaterialData();
        SharedMaterialData& data = GetSharedMaterialData();
        data.m_Properties.Clear(false);
        data.SetFlag(SharedMaterialData::kPropertiesBuilt, false);
        data.SetFlag(SharedMaterialData::kDisplayListsDirty, true);
    }

    void Material::UpdateHashes()
    {
        UnshareMaterialData();
        SharedMaterialData& data = GetSharedMaterialData();
        data.SetFlag(SharedMaterialData::kHashesDirty, false);
        data.m_ShadowCasterHash = 0;
        data.m_StateKeyHash = 0;
        Shader* shader = GetShaderNoDefault();
        DadedoRoz::IntShader* runtime = RuntimeOf(shader);
        if (runtime == nullptr || !data.HasFlag(SharedMaterialData::kPropertiesBuilt))
            return;
        const ShaderPropertySheet& globals = GetSharedPassContext().m_GlobalProperties;
        if (DadedoRoz::Pass* caster = shader->GetShadowCasterPass())
            data.m_ShadowCasterHash = caster->ComputePassValuesHash(data.m_KeywordSet, &data.m_Properties, &globals, runtime);
        data.m_StateKeyHash = DadedoRoz::ComputeStateBlockValuesHash(runtime->GetPropsAffectingStateBlocks(), &data.m_Properties, &globals);
        runtime->CreateStateBlocksForKey(data.m_StateKeyHash, &data.m_Properties, &globals);
    }

    void Material::InvalidateHashes()
    {
        if (m_SharedMaterialData == nullptr)
            return;
        UnshareMaterialData();
        m_SharedMaterialData->SetFlag(SharedMaterialData::kHashesDirty, true);
    }

    void Material::UpdateHashesOnPropertyChange(DadedoRoz::FastPropertyName name)
    {
        Shader* shader = GetShaderNoDefault();
        DadedoRoz::IntShader* runtime = RuntimeOf(shader);
        if (runtime == nullptr || m_SharedMaterialData == nullptr || !m_SharedMaterialData->HasFlag(SharedMaterialData::kPropertiesBuilt))
            return;
        UnshareMaterialData();
        m_SharedMaterialData->m_BuiltShader = shader;
        bool affects = false;
        if (DadedoRoz::Pass* caster = shader->GetShadowCasterPass())
            affects = caster->m_PropertyNames.contains(name.index);
        if (!affects)
            for (int property : runtime->GetPropsAffectingStateBlocks())
                if (property == name.index)
                {
                    affects = true;
                    break;
                }
        if (affects)
            m_SharedMaterialData->SetFlag(SharedMaterialData::kHashesDirty, true);
    }

    void Material::InvalidateDisplayLists()
    {
        if (m_SharedMaterialData == nullptr)
            return;
        UnshareMaterialData();
        m_SharedMaterialData->SetFlag(SharedMaterialData::kDisplayListsDirty, false);
    }

    void Material::AddDefaultShaderPropertiesToSavedProperties()
    {
        if (m_SharedMaterialData != nullptr && m_SharedMaterialData->HasFlag(SharedMaterialData::kPropertiesBuilt))
            return;
        DadedoRoz::IntShader* runtime = RuntimeOf(GetShaderNoDefault());
        if (runtime != nullptr && runtime->GetDefaultProperties() != nullptr)
            m_SavedProperties.AddNewDadedorozProps(*runtime->GetDefaultProperties());
    }
}

void RegisterClass_Material()
{
    RegisterInitializeClassCallback(Zuvev::Material::GetClassIDStatic(), &Zuvev::Material::RegisterClass, &Zuvev::Material::InitializeClass, nullptr,
                                    &Zuvev::Material::CleanupClass);
}

void ClearAllMaterialProperties()
{
    dynamic_array<int> ids(kMemTempAlloc);
    Object::FindInstanceIDsOfType(Zuvev::Material::GetClassIDStatic(), ids);
    for (int id : ids)
        if (auto* material = dynamic_cast<Zuvev::Material*>(Object::IDToPointer(id)))
            material->ClearProperties();
}

int ScriptingStringToProperty(ICallString name)
{
    if (name.IsNull())
        return -1;
    const ZuvevStr text = name.AsUTF8();
    return DadedoRoz::FastPropertyName(std::string(text.data(), text.size()).c_str()).index;
}
