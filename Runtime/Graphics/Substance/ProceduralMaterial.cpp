#include "Runtime/Graphics/Substance/ProceduralMaterial.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "Platform/ManagedRuntime/Vu2RidReflection.h"
#include "Runtime/Graphics/Substance/ProceduralTexture.h"
#include "Runtime/Graphics/Substance/SubstanceData.h"
#include "Runtime/Graphics/Substance/SubstanceSystem.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    bool IsLazyBehavior(int behavior) { return behavior == kProceduralLoadingNothing || behavior == kProceduralLoadingCacheOnly; }

    int RoundToInt32(float value) { return TruncateToInt32(value + 0.5F); }
}

ProceduralMaterial::ProceduralMaterial(MemLabelIdentifier label, ObjectCreationMode mode)
    : Zuvev::Material(label, mode), m_LoadCounterAtCreation(GetSubstanceSystem() != nullptr ? GetSubstanceSystem()->GetLoadCounter() : 0)
{
}

ProceduralMaterial::~ProceduralMaterial() = default;

Object* ProceduralMaterial::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<ProceduralMaterial>(label, mode);
}

void ProceduralMaterial::RegisterClass()
{
    if (Object::ClassIDToRTTI(Zuvev::Material::GetClassIDStatic()) == nullptr)
        Zuvev::Material::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Zuvev::Material::GetClassIDStatic(), "ProceduralMaterial", (int)sizeof(ProceduralMaterial),
                          &ProceduralMaterial::PRODUCE, false, false);
}

template<class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Zuvev::Material::Transfer(transfer);
    if constexpr (std::is_same<TransferFunction, SafeBinaryRead>::value)
    {
        // Data of version 2 and older kept one size for both sides, and some
        // had no mipmap field: the default is then to make mipmaps.
        if (transfer.IsVersionSmallerOrEqual(2))
        {
            int maximumSize = m_Width;
            transfer.Transfer(maximumSize, "m_MaximumSize");
            m_Width = maximumSize;
            m_Height = maximumSize;
        }
        else
        {
            transfer.Transfer(m_Width, "m_Width");
            transfer.Transfer(m_Height, "m_Height");
        }
        m_GenerateMipmaps = true;
    }
    else
    {
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
    }
    transfer.Transfer(m_GenerateMipmaps, "m_GenerateMipmaps");
    transfer.Align();
    transfer.Transfer(m_Textures, "m_Textures");
    if (!transfer.IsReading())
        m_Data.EnableFlag(kProceduralCacheDirty, false);
    transfer.Transfer(m_Data.m_Flags, "m_Flags");
    // Old data without the field keeps the meaning of the legacy bit.
    if (transfer.IsReading())
        m_Data.m_LoadingBehavior = (int)(m_Data.m_Flags & kProceduralGenerateAtLoad);
    transfer.Transfer(m_Data.m_LoadingBehavior, "m_LoadingBehavior");
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    transfer.Transfer(m_Data.m_Inputs, "m_Inputs");
    transfer.Transfer(m_Data.m_PrototypeName, "m_PrototypeName");
    transfer.Align();
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
    transfer.Transfer(m_Data.m_Hash, "m_Hash");
    if (transfer.IsReading())
        m_Data.m_Flags = (m_Data.m_Flags & ~(uint32_t)(kProceduralCacheDirty | kProceduralGenerateAtLoad)) | kProceduralForceAllOutputs;
    if (m_Data.m_PrototypeName.empty())
        m_Data.m_PrototypeName = GetName();
}

IMPLEMENT_OBJECT_SERIALIZE(ProceduralMaterial)

void ProceduralMaterial::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Zuvev::Material::AwakeFromLoad(mode);
    m_Data.materialInstanceID = GetInstanceID();
    AwakeDependencies(false);
    FixAlphaSourcesUIDs();
    SubstanceSystem* system = GetSubstanceSystem();
    if (!IsLazyBehavior(m_Data.m_LoadingBehavior) && !IsFlagged(kProceduralBroken))
    {
        if (!(IsWorldPlaying() && m_Data.m_LoadingBehavior == kProceduralLoadingBaked))
            m_PendingRebuildCount = 1;
        QueueInSystem(false);
    }
    if (system != nullptr)
        system->NotifySubstanceCreation(*this);
}

void ProceduralMaterial::QueueInSystem(bool release)
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueSubstance(*this, release);
}

void ProceduralMaterial::AwakeDependencies(bool)
{
    if (m_Textures.empty())
    {
        EnableFlag(kProceduralBroken);
        return;
    }
    SubstanceArchive* package = m_SubstancePackage;
    if (package == nullptr)
    {
        m_SubstancePackage = nullptr;
        if (m_Data.m_LoadingBehavior != kProceduralLoadingBaked)
        {
            EnableFlag(kProceduralBroken);
            return;
        }
    }
    m_Data.SetArchiveData(package != nullptr ? package->GetSubstanceArchiveData() : nullptr);

    size_t image = 0;
    for (SubstanceInput& input : m_Data.m_Inputs)
    {
        if (input.internalType != kSubstanceInputImage)
            continue;
        Texture2D* texture = input.value.texture;
        if (texture == nullptr)
            input.value.texture = nullptr;
        const int id = texture != nullptr ? texture->GetInstanceID() : 0;
        if (image < m_Data.textureInputs.size())
            m_Data.textureInputs[image].textureInstanceID = id;
        else
        {
            m_Data.textureInputs.emplace_back();
            m_Data.textureInputs.back().textureInstanceID = id;
        }
        ++image;
    }

    if (m_Data.textureData.size() != m_Textures.size())
        m_Data.textureData.resize(m_Textures.size());
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        ProceduralTexture* texture = m_Textures[i];
        if (texture == nullptr)
        {
            m_Textures[i] = nullptr;
            m_Data.textureData[i] = ProceduralTextureData();
            EnableFlag(kProceduralBroken);
            return;
        }
        ProceduralTextureData& entry = m_Data.textureData[i];
        entry = texture->GetData();
        // The texture may not be awake yet in the same load.
        entry.textureInstanceID = texture->GetInstanceID();
        entry.hasData = texture->GetDataWidth() != 0;
        entry.usageMode = texture->GetUsageMode();
        texture->SetOwner(this);
    }
}

void ProceduralMaterial::FixAlphaSourcesUIDs()
{
    for (ProceduralTextureData& entry : m_Data.textureData)
    {
        if (entry.alphaSource == 0 || (entry.alphaSourceUID >> 32) != 0)
            continue;
        for (const ProceduralTextureData& source : m_Data.textureData)
            if (source.type == entry.alphaSource)
            {
                entry.alphaSourceUID = (source.substanceTextureUID & 0xFFFFFFFF00000000ull) | (entry.alphaSourceUID & 0xFFFFFFFFull);
                break;
            }
    }
}

bool ProceduralMaterial::ThrowOrWarnIfMaterialIsFrozen(const char* methodName) const
{
    if (!IsFlagged(kProceduralFrozen))
        return true;
    static const char* const kText = "ProceduralMaterial %s has been frozen with FreezeAndReleaseSourceData() and %s() cannot be used anymore.";
    // A script gets the exception; engine code (a load's awake) cannot take
    // one, so there the text is logged and the operation skipped.
    if (Vu2Rid::CurrentFrameCount() > 0)
        Scripting::RaiseInvalidOperationException(kText, GetName(), methodName);
    DebugStringToFile(Format(kText, GetName(), methodName).c_str(), 0, __FILE__, __LINE__, kError, GetInstanceID());
    return false;
}

ProceduralMaterial* ProceduralMaterial::Clone()
{
    if (!ThrowOrWarnIfMaterialIsFrozen("Clone"))
        return nullptr;
    ProceduralMaterial* clone = CreateObjectFromCode<ProceduralMaterial>();
    clone->m_SubstancePackage = m_SubstancePackage;
    clone->m_Data.m_PrototypeName = m_Data.m_PrototypeName;
    clone->m_Width = m_Width;
    clone->m_Height = m_Height;
    clone->m_GenerateMipmaps = m_GenerateMipmaps;
    clone->m_Textures = m_Textures;
    clone->m_AnimationUpdateRate = m_AnimationUpdateRate;
    clone->m_Data.m_Inputs = m_Data.m_Inputs;
    clone->m_Data.m_Flags = (m_Data.m_Flags & ~(uint32_t)(kProceduralCloneAwaitingRebuild | kProceduralFixedOutputSizeAndSeed | kProceduralClone)) |
                            kProceduralCloneAwaitingRebuild | kProceduralClone;
    clone->m_Data.SetArchiveData(m_Data.archiveData);
    clone->m_Data.m_LoadingBehavior = m_Data.m_LoadingBehavior;
    clone->AwakeDependencies(false);
    return clone;
}

void ProceduralMaterial::RebuildClone()
{
    EnableFlag(kProceduralCloneAwaitingRebuild, false);
    if (IsWorldPlaying() && m_Data.m_LoadingBehavior == kProceduralLoadingBaked)
        return;
    for (PPtr<ProceduralTexture>& reference : m_Textures)
        if (ProceduralTexture* texture = reference)
            reference = texture->Clone(this);
    for (SubstanceInput& input : m_Data.m_Inputs)
        input.EnableFlag(kSubstanceInputForce);
    EnableFlag(kProceduralForceAllOutputs);
    AwakeDependencies(false);
    if (IsLazyBehavior(m_Data.m_LoadingBehavior))
        EnableFlag(kProceduralGenerationRequested);
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueLoading(*this);
}

void ProceduralMaterial::RebuildTextures()
{
    const bool baked = IsWorldPlaying() && m_Data.m_LoadingBehavior == kProceduralLoadingBaked;
    if (!baked)
        ++m_PendingRebuildCount;
    if (IsFlagged(kProceduralCloneAwaitingRebuild))
    {
        RebuildClone();
        return;
    }
    if (!baked)
        QueueInSystem(false);
}

SubstanceHandle_* ProceduralMaterial::GetSubstanceHandle() const
{
    return m_Data.substanceData != nullptr ? m_Data.substanceData->handle : nullptr;
}

void ProceduralMaterial::SetSubstanceVector(const std::string& name, const Vector4f& value)
{
    for (SubstanceInput& input : m_Data.m_Inputs)
    {
        if (input.name != name)
            continue;
        SubstanceValue newValue;
        newValue.scalar[0] = value.x;
        newValue.scalar[1] = value.y;
        newValue.scalar[2] = value.z;
        newValue.scalar[3] = value.w;
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->QueueInput(*this, input, newValue);
        else if (!IsFlagged(kProceduralBroken))
            Callback_SetSubstanceInput(input, newValue);
        return;
    }
}

void ProceduralMaterial::Callback_SetSubstanceInput(SubstanceInput& input, const SubstanceValue& value)
{
    SubstanceValue normalised = value;
    const int kind = input.internalType;
    const int count = GetSubstanceInputComponentCount(kind);
    if (input.type == 7 && !input.enumValues.empty())
    {
        const int chosen = TruncateToInt32(normalised.scalar[0]);
        const bool known = std::any_of(input.enumValues.begin(), input.enumValues.end(), [&](const SubstanceEnumItem& item) { return item.value == chosen; });
        normalised.scalar[0] = (float)(known ? chosen : input.enumValues.front().value);
    }
    else if (!input.IsFlagged(kSubstanceInputClamp))
    {
        if (IsSubstanceInputIntegerKind(kind))
            for (int i = 0; i < count; ++i)
                normalised.scalar[i] = (float)RoundToInt32(normalised.scalar[i]);
    }
    else if (IsSubstanceInputIntegerKind(kind))
    {
        const int low = TruncateToInt32(input.minimum);
        const int high = TruncateToInt32(input.maximum);
        for (int i = 0; i < count; ++i)
        {
            const int rounded = RoundToInt32(normalised.scalar[i]);
            normalised.scalar[i] = (float)(rounded < low ? low : rounded > high ? high : rounded);
        }
    }
    else
        for (int i = 0; i < count; ++i)
        {
            if (normalised.scalar[i] < input.minimum)
                normalised.scalar[i] = input.minimum;
            else if (normalised.scalar[i] > input.maximum)
                normalised.scalar[i] = input.maximum;
        }

    bool changed = false;
    if (input.type == 8)
    {
        if (input.value.texture.GetInstanceID() != normalised.texture.GetInstanceID())
            input.value.texture = normalised.texture;
        changed = true;
    }
    else if (std::memcmp(input.value.scalar, normalised.scalar, sizeof(float) * (size_t)count) != 0)
    {
        std::memcpy(input.value.scalar, normalised.scalar, sizeof(float) * (size_t)count);
        changed = true;
    }
    if (changed)
    {
        input.EnableFlag(kSubstanceInputChanged);
        if (m_Data.m_LoadingBehavior == kProceduralLoadingCache || m_Data.m_LoadingBehavior == kProceduralLoadingCacheOnly)
            EnableFlag(kProceduralCacheDirty);
    }

    if (IsFlagged(kProceduralFixedOutputSizeAndSeed) && (input.name == "$outputsize" || input.name == "$randomseed"))
    {
        // Those inputs were fixed into the linked graph: link it anew without.
        EnableFlag(kProceduralFixedOutputSizeAndSeed, false);
        Clean();
        SubstanceArchive* package = m_SubstancePackage;
        m_Data.SetArchiveData(package != nullptr ? package->GetSubstanceArchiveData() : nullptr);
        if (!IsLazyBehavior(m_Data.m_LoadingBehavior))
            if (SubstanceSystem* system = GetSubstanceSystem())
                system->QueueLoading(*this);
    }
}

void ProceduralMaterial::SetData(const ProceduralMaterialData& data)
{
    const std::vector<SubstanceInput> current = m_Data.m_Inputs;
    m_Data.CopyFromData(data);
    const size_t kept = std::min(current.size(), m_Data.m_Inputs.size());
    for (size_t i = 0; i < kept; ++i)
    {
        std::memcpy(m_Data.m_Inputs[i].value.scalar, current[i].value.scalar, sizeof(current[i].value.scalar));
        m_Data.m_Inputs[i].value.texture = current[i].value.texture;
    }
    m_Data.SyncMaterial();
}

void ProceduralMaterial::Clean()
{
    if (m_Data.substanceData != nullptr)
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->RemoveMaterialWithImageInput(m_Data.substanceData->handle, GetInstanceID());
    m_Data.Clean();
    for (SubstanceInput& input : m_Data.m_Inputs)
        input.EnableFlag(kSubstanceInputForce);
    EnableFlag(kProceduralForceAllOutputs);
}

void ProceduralMaterial::MainThreadCleanup()
{
    Zuvev::Material::MainThreadCleanup();
    Clean();
    SubstanceSystem* system = GetSubstanceSystem();
    if (system != nullptr && IsFlagged(kProceduralAnimated))
        system->RemoveFromAnimatedSubstanceList(GetInstanceID());
}

void ProceduralMaterial::UpdateAnimation(float time)
{
    if (m_AnimationUpdateRate < 1)
        return;
    if (!(time < m_LastAnimationTime || time > m_LastAnimationTime + (float)m_AnimationUpdateRate / 1000.0F))
        return;
    m_LastAnimationTime = time;
    SetSubstanceVector("$time", Vector4f(time, 0.0F, 0.0F, 0.0F));
    RebuildTextures();
}

void ProceduralMaterial::ReloadAll(bool unload, bool load)
{
    dynamic_array<Object*> materials;
    Object::FindObjectsOfType(GetClassIDStatic(), materials, true);
    if (materials.empty())
        return;
    SubstanceSystem* system = GetSubstanceSystem();
    if (system != nullptr)
        system->WaitFinished(nullptr);
    for (Object* object : materials)
    {
        ProceduralMaterial& material = *static_cast<ProceduralMaterial*>(object);
        bool reloadable = load;
        if (unload)
            for (const PPtr<ProceduralTexture>& reference : material.m_Textures)
            {
                ProceduralTexture* texture = reference;
                if (texture == nullptr)
                    continue;
                const int state = texture->GetData().uploadState;
                if (state == ProceduralTextureData::kBaked || state == ProceduralTextureData::kGenerated)
                {
                    texture->Invalidate();
                    texture->UnloadFromGfxDevice(false);
                }
                else
                    reloadable = false;
            }
        material.EnableFlag(kProceduralReloaded);
        if (!reloadable || !load)
            continue;
        if (material.m_Data.m_LoadingBehavior == kProceduralLoadingBaked)
        {
            for (const PPtr<ProceduralTexture>& reference : material.m_Textures)
                if (ProceduralTexture* texture = reference)
                    texture->UploadToGfxDevice();
        }
        else
        {
            for (SubstanceInput& input : material.m_Data.m_Inputs)
                input.EnableFlag(kSubstanceInputForce);
            material.EnableFlag(kProceduralForceAllOutputs);
            material.RebuildTextures();
        }
    }
    if (system != nullptr)
        system->WaitFinished(nullptr);
}

namespace
{
    Zuvev::Material* CloneProceduralMaterial(Zuvev::Material& source)
    {
        ProceduralMaterial* procedural = dynamic_instanceID_cast_object<ProceduralMaterial>(&source);
        return procedural != nullptr ? procedural->Clone() : nullptr;
    }
}

void ProceduralMaterial::InitializeClass()
{
    SubstanceSystem* system = ZUVEV_NEW(SubstanceSystem, kMemSubstance)();
    system->StartWorker();
    SetSubstanceSystem(system);
    SetSubstanceSystemPtr(system);
    Texture::s_ReloadProceduralMaterials = &ProceduralMaterial::ReloadAll;
    Zuvev::Material::s_CloneDerivedMaterial = &CloneProceduralMaterial;
}

void ProceduralMaterial::CleanupClass()
{
    Zuvev::Material::s_CloneDerivedMaterial = nullptr;
    Texture::s_ReloadProceduralMaterials = nullptr;
    SubstanceSystem* system = GetSubstanceSystem();
    SetSubstanceSystemPtr(nullptr);
    SetSubstanceSystem(nullptr);
    if (system != nullptr)
        ZUVEV_DELETE(system, kMemSubstance);
}

void RegisterClass_ProceduralMaterial()
{
    RegisterInitializeClassCallback(ProceduralMaterial::GetClassIDStatic(), &ProceduralMaterial::RegisterClass, &ProceduralMaterial::InitializeClass,
                                    nullptr, &ProceduralMaterial::CleanupClass);
}
