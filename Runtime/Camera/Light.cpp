#include "Runtime/Camera/Light.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Utilities/BitField.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/zevuvaz/AnimationBinding.h"

// The flare asset's class is not registered: its references keep their
// stored type name.
template<>
const char* GetPPtrTypeString<Flare>()
{
    return "PPtr<Flare>";
}

namespace
{
    // The animatable attributes, by binding index.
    const char* const kAnimatedAttributes[] = {
        "m_Color.r", "m_Color.g", "m_Color.b", "m_Color.a", "m_CookieSize", "m_DrawHalo",
        "m_Intensity", "m_Range", "m_Shadows.m_Strength", "m_Shadows.m_Bias", "m_Shadows.m_NormalBias", "m_SpotAngle",
    };
    const int kAnimatedAttributeCount = (int)(sizeof(kAnimatedAttributes) / sizeof(kAnimatedAttributes[0]));
    const int kDrawHaloAttribute = 5;
    const int kLightBindingType = ZuvevEngine::Animation::kBindLightProperty;

    uint32_t HashAttribute(const char* text, size_t length) { return CRCDone(CRCFeed(CRCBegin(), text, length)); }

    // Curves on a light's colour, range, spot angle, cookie size, halo flag,
    // intensity and shadow strength and biases.
    class LightPropertyBinding : public IAnimationBinding
    {
    public:
        LightPropertyBinding()
        {
            for (int i = 0; i < kAnimatedAttributeCount; ++i)
                m_Hashes[i] = HashAttribute(kAnimatedAttributes[i], std::strlen(kAnimatedAttributes[i]));
        }

        float GetFloatValue(const ZuvevEngine::Animation::BoundCurve& bound) const override
        {
            const int attribute = IndexOf(bound.customBindingValue);
            return attribute < 0 ? 0.0F : static_cast<Light*>(bound.targetObject)->GetAnimatedValue(attribute);
        }
        void SetFloatValue(const ZuvevEngine::Animation::BoundCurve& bound, float value) const override
        {
            const int attribute = IndexOf(bound.customBindingValue);
            if (attribute >= 0)
                static_cast<Light*>(bound.targetObject)->SetAnimatedValue(attribute, value);
        }
        void SetPPtrValue(const ZuvevEngine::Animation::BoundCurve&, int32_t) const override {}
        int32_t GetPPtrValue(const ZuvevEngine::Animation::BoundCurve&) const override { return 0; }
        bool GenerateBinding(const ZuvevStr& attribute, bool, ZuvevEngine::Animation::GenericBinding& output) const override
        {
            output.attribute = HashAttribute(attribute.data(), attribute.size());
            return IndexOf(output.attribute) >= 0;
        }
        int BindValue(Object&, const ZuvevEngine::Animation::GenericBinding& binding, ZuvevEngine::Animation::BoundCurve& bound) const override
        {
            const int attribute = binding.isPPtrCurve ? -1 : IndexOf(binding.attribute);
            if (attribute < 0)
                return ZuvevEngine::Animation::kBindFailed;
            bound.customBindingValue = binding.attribute;
            return attribute == kDrawHaloAttribute ? ZuvevEngine::Animation::kBoolValueClass : ZuvevEngine::Animation::kFloatValueClass;
        }

    private:
        int IndexOf(uint32_t hash) const
        {
            for (int i = 0; i < kAnimatedAttributeCount; ++i)
                if (m_Hashes[i] == hash)
                    return i;
            return -1;
        }

        uint32_t m_Hashes[kAnimatedAttributeCount];
    };

    LightPropertyBinding* s_LightBinding = nullptr;

    void OnTransformChanged(void* receiver, int, MessageData&) { static_cast<Light*>(receiver)->TransformChanged(); }

    // Whether a pass writes the record: every read, and a remap that writes
    // remapped references back.
    template<class TransferFunction>
    bool WritesLightData(TransferFunction& transfer) { return transfer.IsReading(); }
    bool WritesLightData(RemapPPtrTransfer& transfer) { return transfer.IsReadingPPtr(); }

    // ColorRGBA32::Set: each channel clamped to [0, 1], then c·255 + 0.5 truncated.
    ColorRGBA32 ToColor32(const ColorRGBAf& color)
    {
        auto channel = [](float c) { return (uint8_t)(std::min(std::max(c, 0.0F), 1.0F) * 255.0F + 0.5F); };
        return ColorRGBA32(channel(color.r), channel(color.g), channel(color.b), channel(color.a));
    }
}

void InitializeLightAnimationBindingInterface()
{
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr)
        return;
    s_LightBinding = ZUVEV_NEW(LightPropertyBinding, kMemAnimation)();
    animation->RegisterIAnimationBinding(Light::GetClassIDStatic(), kLightBindingType, s_LightBinding);
}

void CleanupLightAnimationBindingInterface()
{
    ZUVEV_DELETE(s_LightBinding, kMemAnimation);
    s_LightBinding = nullptr;
}

Light::Light(MemLabelIdentifier label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_ListNode(this), m_LightData(ZUVEV_NEW(SharedLightData, label)())
{
}

Light::~Light()
{
    if (m_LightData != nullptr)
        m_LightData->Release(GetMemoryLabel());
}

Object* Light::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<Light>(label, mode); }

void Light::RegisterClass()
{
    if (Object::ClassIDToRTTI(Behaviour::GetClassIDStatic()) == nullptr)
        Behaviour::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Behaviour::GetClassIDStatic(), "Light", (int)sizeof(Light), &Light::PRODUCE, false, true);
}

void Light::InitializeClass()
{
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kTransformChanged, &OnTransformChanged, MessageIdentifier::kIntParameter);
    RegisterAllowNameConversion("Light", "m_IndirectIntensity", "m_BounceIntensity");
    InitializeLightAnimationBindingInterface();
    LightManager::InitializeClass();
}

void Light::CleanupClass()
{
    CleanupLightAnimationBindingInterface();
    LightManager::CleanupClass();
}

void RegisterClass_Light()
{
    RegisterInitializeClassCallback(Light::GetClassIDStatic(), &Light::RegisterClass, &Light::InitializeClass, &Light::CleanupClass, nullptr);
}

template<class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    if (WritesLightData(transfer))
        UnshareLightData();
    SharedLightData& data = *m_LightData;
    transfer.SetVersion(6);
    transfer.Transfer(data.m_Type, "m_Type", 0x800);
    transfer.Transfer(data.m_Color, "m_Color", 0x800);
    transfer.Transfer(data.m_Intensity, "m_Intensity");
    transfer.Transfer(data.m_Range, "m_Range", 0x800);
    transfer.Transfer(data.m_SpotAngle, "m_SpotAngle", 0x800);
    transfer.Transfer(data.m_CookieSize, "m_CookieSize");
    transfer.Transfer(data.m_Shadows, "m_Shadows");
    transfer.Transfer(data.m_Cookie, "m_Cookie");
    transfer.Transfer(data.m_DrawHalo, "m_DrawHalo", 0x800);
    transfer.Transfer(data.m_ActuallyLightmapped, "m_ActuallyLightmapped", 0x800001);
    transfer.Align();
    transfer.Transfer(data.m_Flare, "m_Flare");
    transfer.Transfer(data.m_RenderMode, "m_RenderMode");
    BitField cullingMask(data.m_CullingMask);
    transfer.Transfer(cullingMask, "m_CullingMask");
    data.m_CullingMask = cullingMask.m_Bits;
    transfer.Transfer(data.m_Lightmapping, "m_Lightmapping");
    transfer.Transfer(m_BounceIntensity, "m_BounceIntensity");

    if (transfer.IsVersionSmallerOrEqual(2))
        data.m_CookieSize = 2.0F * data.m_SpotAngle;
    if (transfer.IsVersionSmallerOrEqual(5))
    {
        data.m_Intensity *= 2.0F;
        if (GetActiveColorSpace() == kLinearColorSpace)
            data.m_Intensity = LinearToGammaSpace(data.m_Intensity);
    }
}

template<class TransferFunction>
void ShadowSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Type, "m_Type", 0x800);
    transfer.Transfer(m_Resolution, "m_Resolution");
    transfer.Transfer(m_Strength, "m_Strength");
    transfer.Transfer(m_Bias, "m_Bias");
    transfer.Transfer(m_NormalBias, "m_NormalBias");
    transfer.Transfer(m_NearPlane, "m_NearPlane");
}

IMPLEMENT_OBJECT_SERIALIZE(Light)

SharedLightData& Light::Writable()
{
    UnshareLightData();
    return *m_LightData;
}

void Light::UnshareLightData()
{
    if (m_LightData->GetRefCount() == 1)
        return;
    SharedLightData* copy = ZUVEV_NEW(SharedLightData, GetMemoryLabel())(*m_LightData);
    m_LightData->Release(GetMemoryLabel());
    m_LightData = copy;
}

void Light::Reset()
{
    Behaviour::Reset();
    Writable().Reset();
    m_BounceIntensity = 1.0F;
}

void Light::CheckConsistency()
{
    Behaviour::CheckConsistency();
    Writable().CheckConsistency();
}

void Light::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    SharedLightData& data = Writable();
    data.m_LightInstanceID = GetInstanceID();
    if ((mode & 1) == 0 && GetEnabled() && IsActive())
        if (const Transform* transform = QueryComponent<Transform>())
            data.UpdateTransform(*transform);
    Precalc();
}

void Light::MainThreadCleanup()
{
    Behaviour::MainThreadCleanup();
    if (m_LightData != nullptr)
    {
        m_LightData->MainThreadCleanup();
        m_LightData->Release(GetMemoryLabel());
        m_LightData = nullptr;
    }
}

void Light::AddToManager()
{
    SharedLightData& data = Writable();
    if (const Transform* transform = QueryComponent<Transform>())
        data.UpdateTransform(*transform);
    GetLightManager().AddLight(*this);
    SetupHalo();
    SetupFlare();
}

void Light::RemoveFromManager()
{
    GetLightManager().RemoveLight(*this);
    if (m_HaloHandle != 0)
    {
        if (HaloManager* halos = GetHaloManagerPtr())
            halos->DeleteHalo(m_HaloHandle, this);
        m_HaloHandle = 0;
    }
    if (m_FlareHandle != -1)
    {
        GetFlareManager().DeleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

void Light::TransformChanged()
{
    if (!m_ListNode.IsInList())
        return;
    SharedLightData& data = Writable();
    if (const Transform* transform = QueryComponent<Transform>())
        data.UpdateTransform(*transform);
    Precalc();
}

void Light::Precalc()
{
    Writable().Precalc();
    SetupHalo();
    SetupFlare();
}

bool Light::IsEnabledAndActive() const { return IsActive() && GetEnabled(); }

void Light::SetupHalo()
{
    const SharedLightData& data = *m_LightData;
    HaloManager* halos = GetHaloManagerPtr();
    if (halos != nullptr && data.m_DrawHalo && IsEnabledAndActive())
    {
        if (m_HaloHandle == 0)
            m_HaloHandle = halos->AddHalo();
        const RenderSettings* settings = GetRenderSettingsPtr();
        const float strength = settings != nullptr ? settings->GetHaloStrength() : 0.5F;
        const float scale = data.m_Intensity * LinearToGammaSpace(strength);
        const ColorRGBAf color(data.m_Color.r * scale, data.m_Color.g * scale, data.m_Color.b * scale, data.m_Color.a * scale);
        halos->UpdateHalo(m_HaloHandle, data.GetPosition(), ToColor32(color), strength * data.m_Range, 1u << GetGameObject().GetLayer(), this);
    }
    else if (m_HaloHandle != 0)
    {
        if (halos != nullptr)
            halos->DeleteHalo(m_HaloHandle, this);
        m_HaloHandle = 0;
    }
}

void Light::SetupFlare()
{
    const SharedLightData& data = *m_LightData;
    // The stored reference never resolves: no persistent class carries a
    // flare, so no flare comes from data.
    const Flare* flare = nullptr;
    if (flare != nullptr && IsEnabledAndActive())
    {
        const bool infinite = data.m_Type == kLightDirectional;
        const Vector3f position = infinite ? data.GetForward() : data.GetPosition();
        FlareManager& flares = GetFlareManager();
        if (m_FlareHandle == -1)
            m_FlareHandle = flares.AddFlare();
        const RenderSettings* settings = GetRenderSettingsPtr();
        const ColorRGBAf color(data.m_Color.r * data.m_Intensity, data.m_Color.g * data.m_Intensity, data.m_Color.b * data.m_Intensity,
                               data.m_Color.a * data.m_Intensity);
        // Layers 1 and 2 never block the flare's visibility ray.
        flares.UpdateFlare(m_FlareHandle, flare, position, infinite, settings != nullptr ? settings->GetFlareStrength() : 1.0F, color,
                           settings != nullptr ? settings->GetFlareFadeSpeed() : 3.0F,
                           1u << GetGameObject().GetLayer(), 6u);
    }
    else if (m_FlareHandle != -1)
    {
        GetFlareManager().DeleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

void Light::SetType(LightType type)
{
    Writable().m_Type = type;
    Precalc();
}

void Light::SetColor(const ColorRGBAf& color)
{
    Writable().m_Color = color;
    Precalc();
}

void Light::SetIntensity(float intensity)
{
    Writable().m_Intensity = std::min(std::max(intensity, 0.0F), 8.0F);
    Precalc();
}

void Light::SetRange(float range)
{
    Writable().m_Range = std::max(range, 0.0F);
    Precalc();
}

void Light::SetSpotAngle(float angle)
{
    Writable().m_SpotAngle = angle;
    CheckConsistency();
    Precalc();
}

void Light::SetCookie(Texture* cookie)
{
    Writable().m_Cookie = cookie;
    Precalc();
}

void Light::SetCullingMask(uint32_t mask) { Writable().m_CullingMask = mask; }

void Light::SetRenderMode(LightRenderMode mode) { Writable().m_RenderMode = mode; }

void Light::SetLightmapping(int lightmapping) { Writable().m_Lightmapping = lightmapping; }

void Light::SetActuallyLightmapped(bool lightmapped) { Writable().m_ActuallyLightmapped = lightmapped; }

void Light::SetDrawHalo(bool drawHalo)
{
    Writable().m_DrawHalo = drawHalo;
    SetupHalo();
}

void Light::SetShadowType(ShadowType type) { Writable().m_Shadows.m_Type = type; }

void Light::SetShadowNearPlane(float nearPlane) { Writable().m_Shadows.m_NearPlane = nearPlane; }

float Light::GetAnimatedValue(int attribute) const
{
    const SharedLightData& data = *m_LightData;
    switch (attribute)
    {
        case 0: return data.m_Color.r;
        case 1: return data.m_Color.g;
        case 2: return data.m_Color.b;
        case 3: return data.m_Color.a;
        case 4: return data.m_CookieSize;
        case 5: return data.m_DrawHalo ? 1.0F : 0.0F;
        case 6: return data.m_Intensity;
        case 7: return data.m_Range;
        case 8: return data.m_Shadows.m_Strength;
        case 9: return data.m_Shadows.m_Bias;
        case 10: return data.m_Shadows.m_NormalBias;
        case 11: return data.m_SpotAngle;
        default: return 0.0F;
    }
}

void Light::SetAnimatedValue(int attribute, float value)
{
    SharedLightData& data = Writable();
    switch (attribute)
    {
        case 0:
        case 1:
        case 2:
        case 3:
        {
            ColorRGBAf color = data.m_Color;
            (&color.r)[attribute] = value;
            SetColor(color);
            break;
        }
        case 4:
            data.m_CookieSize = value;
            CheckConsistency();
            Precalc();
            break;
        case 5: SetDrawHalo(value != 0.0F); break;
        case 6: SetIntensity(value); break;
        case 7: SetRange(value); break;
        case 8: data.m_Shadows.m_Strength = value; break;
        // A load clamps the biases to [0, 10] and [0, 3]: animated values are
        // held to the same ranges.
        case 9: data.m_Shadows.m_Bias = std::min(std::max(value, 0.0F), 10.0F); break;
        case 10: data.m_Shadows.m_NormalBias = std::min(std::max(value, 0.0F), 3.0F); break;
        case 11: SetSpotAngle(value); break;
        default: break;
    }
}
