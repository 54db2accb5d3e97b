#include "Runtime/Graphics/RendererAnimationBinding.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

using ZuvevEngine::Animation::BoundCurve;
using ZuvevEngine::Animation::GenericBinding;

RendererAnimationBinding* gRendererBinding = nullptr;
RendererMaterialAnimationBinding* gMaterialBinding = nullptr;

namespace
{
    const char kMaterialPrefix[] = "material.";
    const char kMaterialSlotPrefix[] = "m_Materials.Array.data[";
    const DadedoRoz::FastPropertyName kSLPropEmissionColor("_EmissionColor");

    // Realtime lightmap indices above this one mean "none" (65535) or are reserved.
    const uint16_t kLastRealtimeLightmapIndex = 65533;

    Renderer* TargetRenderer(const BoundCurve& bound)
    {
        return bound.targetObject != nullptr ? dynamic_pptr_cast<Renderer*>(bound.targetObject) : nullptr;
    }

    bool SlotInRange(const Renderer& renderer, int slot) { return slot >= 0 && slot < renderer.GetMaterialCount(); }

    struct PropertyWord
    {
        DadedoRoz::FastPropertyName name;
        int component;
        unsigned kind; // 0 vector component, 1 colour channel, 2 float property
    };

    PropertyWord Decode(uint32_t word)
    {
        return PropertyWord{ DadedoRoz::FastPropertyName((int)(word & RendererMaterialAnimationBinding::kNameMask)),
                             (int)((word >> 28) & 3u), word >> 30 };
    }

    // The property index of a vector or float property of the sheet, or -1.
    int FindInSheet(const ShaderPropertySheet& sheet, ShaderPropertySheet::PropertyType type, DadedoRoz::FastPropertyName name)
    {
        for (int i = sheet.GetTypeBegin(type); i < sheet.GetTypeEnd(type); ++i)
            if (sheet.GetName(i) == name)
                return i;
        return -1;
    }

    // Hashes the name and makes sure it is interned, so that a bound curve
    // can find it again by the hash.
    uint32_t HashAndIntern(const std::string& name)
    {
        DadedoRoz::FastPropertyName interned;
        interned.Init(name.c_str());
        return DadedoRoz::GenerateFastPropertyName28BitHash(name.c_str());
    }
}

bool RendererAnimationBinding::GenerateBinding(const ZuvevStr& attribute, bool isReferenceCurve, GenericBinding& output) const
{
    if (!isReferenceCurve || attribute.find(']') == ZuvevStr::npos
        || attribute.compare(0, sizeof(kMaterialSlotPrefix) - 1, kMaterialSlotPrefix) != 0)
        return false;
    const long slot = std::strtol(attribute.c_str() + attribute.find('[') + 1, nullptr, 10);
    if (slot == -1)
        return false;
    output.attribute = (uint32_t)slot;
    return true;
}

int RendererAnimationBinding::BindValue(Object&, const GenericBinding& binding, BoundCurve& bound) const
{
    bound.customBindingValue = binding.attribute;
    return kMaterialClassID;
}

int32_t RendererAnimationBinding::GetPPtrValue(const BoundCurve& bound) const
{
    const Renderer* renderer = TargetRenderer(bound);
    const int slot = (int)bound.customBindingValue;
    if (renderer == nullptr || !SlotInRange(*renderer, slot))
        return 0;
    const Zuvev::Material* material = renderer->GetMaterial(slot);
    return material != nullptr ? material->GetInstanceID() : 0;
}

void RendererAnimationBinding::SetPPtrValue(const BoundCurve& bound, int32_t instanceID) const
{
    Renderer* renderer = TargetRenderer(bound);
    const int slot = (int)bound.customBindingValue;
    if (renderer != nullptr && SlotInRange(*renderer, slot))
        renderer->SetMaterial(PPtr<Zuvev::Material>(instanceID), slot);
}

bool RendererMaterialAnimationBinding::GenerateBinding(const ZuvevStr& attribute, bool isReferenceCurve, GenericBinding& output) const
{
    const size_t prefixLength = sizeof(kMaterialPrefix) - 1;
    if (isReferenceCurve || attribute.compare(0, prefixLength, kMaterialPrefix) != 0)
        return false;
    const std::string property(attribute.c_str() + prefixLength, attribute.size() - prefixLength);
    const size_t dot = property.find('.');
    if (dot == std::string::npos)
    {
        output.attribute = kFloatPropertyBit | HashAndIntern(property);
        return true;
    }
    const uint32_t hash = HashAndIntern(property.substr(0, dot));
    // Exactly one letter after the first dot.
    if (dot + 2 != property.size())
        return false;
    static const char kLetters[] = "rgbaxyzw";
    const char* letter = property[dot + 1] != '\0' ? std::strchr(kLetters, property[dot + 1]) : nullptr;
    if (letter == nullptr)
        return false;
    const int position = (int)(letter - kLetters);
    output.attribute = hash | ((uint32_t)(position & 3) << 28) | (position < 4 ? (uint32_t)kColorBit : 0u);
    return true;
}

int RendererMaterialAnimationBinding::BindValue(Object&, const GenericBinding& binding, BoundCurve& bound) const
{
    DadedoRoz::FastPropertyName name;
    name.InitBy28BitHash(binding.attribute & kNameMask);
    bound.customBindingValue = ((uint32_t)name.index & kNameMask) | (binding.attribute & ~(uint32_t)kNameMask);
    return kFloatValueType;
}

float RendererMaterialAnimationBinding::GetFloatValue(const BoundCurve& bound) const
{
    const Renderer* renderer = TargetRenderer(bound);
    if (renderer == nullptr)
        return 0.0f;
    const PropertyWord word = Decode(bound.customBindingValue);
    const bool vector = word.kind == 0 || word.kind == 1;
    if (const ShaderPropertySheet* sheet = renderer->GetCustomProperties())
    {
        if (vector)
        {
            const int index = FindInSheet(*sheet, ShaderPropertySheet::kPropertyVector, word.name);
            if (index >= 0)
                return sheet->GetVectorValueInsRGBSpace(index)[word.component];
        }
        else if (word.kind == 2)
        {
            const int index = FindInSheet(*sheet, ShaderPropertySheet::kPropertyFloat, word.name);
            if (index >= 0)
                return sheet->GetFloatValueInsRGBSpace(index);
        }
    }
    for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot)
    {
        Zuvev::Material* material = renderer->GetMaterial(slot);
        if (material == nullptr || !material->HasProperty(word.name))
            continue;
        if (vector)
            return material->GetColor(word.name)[word.component];
        if (word.kind == 2)
            return material->GetFloat(word.name);
    }
    return 0.0f;
}

void RendererMaterialAnimationBinding::SetFloatValue(const BoundCurve& bound, float value) const
{
    Renderer* renderer = TargetRenderer(bound);
    if (renderer == nullptr)
        return;
    const PropertyWord word = Decode(bound.customBindingValue);
    ShaderPropertySheet& sheet = renderer->GetCustomPropertiesRememberToUpdateHash();
    if (word.kind == 0 || word.kind == 1)
        sheet.SetVectorIndexed(word.name, word.component, value, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    else if (word.kind == 2)
        sheet.SetFloat(word.name, value);
    sheet.ComputeHash();

    // Curves of a colour are applied channel by channel: GI hears of the
    // colour once, when its blue channel is written.
    if (word.component != 2 || word.name != kSLPropEmissionColor || renderer->GetLightmapIndexDynamic() > kLastRealtimeLightmapIndex)
        return;
    IRazeradov* gi = GetIRazeradov();
    if (gi == nullptr)
        return;
    const int index = FindInSheet(sheet, ShaderPropertySheet::kPropertyVector, kSLPropEmissionColor);
    if (index < 0)
        return;
    const Vector4f emission = sheet.GetVectorAt(sheet.GetOffset(index));
    gi->FastUpdateEmissive(renderer, ColorRGBAf(emission.x, emission.y, emission.z, emission.w));
}

void InitializeRendererAnimationBindingInterface()
{
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr || gRendererBinding != nullptr)
        return;
    gRendererBinding = ZUVEV_NEW(RendererAnimationBinding, kMemAnimation)();
    gMaterialBinding = ZUVEV_NEW(RendererMaterialAnimationBinding, kMemAnimation)();
    animation->RegisterIAnimationBinding(Renderer::GetClassIDStatic(), RendererAnimationBinding::kCustomBindingType, gRendererBinding);
    animation->RegisterIAnimationBinding(Renderer::GetClassIDStatic(), RendererMaterialAnimationBinding::kCustomBindingType, gMaterialBinding);
}

void CleanupRendererAnimationBindingInterface()
{
    ZUVEV_DELETE(gRendererBinding, kMemAnimation);
    ZUVEV_DELETE(gMaterialBinding, kMemAnimation);
}
