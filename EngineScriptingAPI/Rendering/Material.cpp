#include "EngineScriptingAPI/Rendering/Material.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "EngineScriptingAPI/Rendering/Shader.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "Runtime/Math/Color.h"

namespace Zuvev
{
    class Material;
}

VU2RID_DESCRIBE(ZuvevEngine::Shader) { VU2RID_METHOD(PropertyToID); }
VU2RID_DESCRIBE(ZuvevEngine::Material)
{
    c.Constructor<&Self::Ctor>();
    VU2RID_PRIVATE_METHOD(Internal_CreateWithMaterial);
    VU2RID_METHOD(set_color);
    VU2RID_METHOD(get_mainTexture);
    VU2RID_METHOD(set_mainTexture);
    c.Method<static_cast<void (Self::*)(System::String*, ZuvevEngine::Color)>(&Self::SetColor)>("SetColor");
    c.Method<static_cast<void (Self::*)(int32_t, ZuvevEngine::Color)>(&Self::SetColor)>("SetColor");
    c.Method<static_cast<ZuvevEngine::Texture* (Self::*)(System::String*)>(&Self::GetTexture)>("GetTexture");
    c.Method<static_cast<ZuvevEngine::Texture* (Self::*)(int32_t)>(&Self::GetTexture)>("GetTexture");
    c.Method<static_cast<void (Self::*)(System::String*, ZuvevEngine::Texture*)>(&Self::SetTexture)>("SetTexture");
    c.Method<static_cast<void (Self::*)(int32_t, ZuvevEngine::Texture*)>(&Self::SetTexture)>("SetTexture");
    c.Method<static_cast<void (Self::*)(System::String*, float)>(&Self::SetFloat)>("SetFloat");
    c.Method<static_cast<void (Self::*)(int32_t, float)>(&Self::SetFloat)>("SetFloat");
    VU2RID_METHOD(SetInt);
    c.Method<static_cast<bool (Self::*)(System::String*)>(&Self::HasProperty)>("HasProperty");
    c.Method<static_cast<bool (Self::*)(int32_t)>(&Self::HasProperty)>("HasProperty");
    VU2RID_METHOD(EnableKeyword);
    VU2RID_METHOD(DisableKeyword);
}

namespace ZuvevEngine
{
    using Detail::Handle;
    typedef ReadOnlyScriptingObjectOfType<Zuvev::Material> MaterialArgument;

    int32_t Shader::PropertyToID(System::String* name)
    {
        return ZUVEV_INTERNAL_CALL(int (*)(ICallString), "ZuvevEngine.Shader::PropertyToID(System.String)")(Detail::Text(name));
    }

    void Material::Ctor(Material* source)
    {
        Super::Ctor();
        Internal_CreateWithMaterial(this, source);
    }
    void Material::Internal_CreateWithMaterial(Material* self, Material* source)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ScriptingObjectOfType<Zuvev::Material>, MaterialArgument),
                            "ZuvevEngine.Material::Internal_CreateWithMaterial(ZuvevEngine.Material,ZuvevEngine.Material)")(Handle(self), Handle(source));
    }

    void Material::set_color(Color value) { SetColor(Vu2Rid::NewString(kMainColorProperty), value); }
    Texture* Material::get_mainTexture() { return GetTexture(Vu2Rid::NewString(kMainTextureProperty)); }
    void Material::set_mainTexture(Texture* value) { SetTexture(Vu2Rid::NewString(kMainTextureProperty), value); }

    void Material::SetColor(System::String* propertyName, Color color) { SetColor(Shader::PropertyToID(propertyName), color); }
    void Material::SetColor(int32_t nameID, Color color)
    {
        ZUVEV_INTERNAL_CALL(void (*)(MaterialArgument, int, const ColorRGBAf*),
                            "ZuvevEngine.Material::INTERNAL_CALL_SetColor(ZuvevEngine.Material,System.Int32,ZuvevEngine.Color&)")(
            Handle(this), nameID, reinterpret_cast<const ColorRGBAf*>(&color));
    }

    Texture* Material::GetTexture(System::String* propertyName) { return GetTexture(Shader::PropertyToID(propertyName)); }
    Texture* Material::GetTexture(int32_t nameID)
    {
        return Detail::Wrapper<Texture>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(MaterialArgument, int), "ZuvevEngine.Material::GetTexture(System.Int32)")(Handle(this), nameID));
    }

    void Material::SetTexture(System::String* propertyName, Texture* texture) { SetTexture(Shader::PropertyToID(propertyName), texture); }
    void Material::SetTexture(int32_t nameID, Texture* texture)
    {
        ZUVEV_INTERNAL_CALL(void (*)(MaterialArgument, int, ReadOnlyScriptingObjectOfType<::Object>),
                            "ZuvevEngine.Material::SetTexture(System.Int32,ZuvevEngine.Texture)")(Handle(this), nameID, Handle(texture));
    }

    void Material::SetFloat(System::String* propertyName, float value) { SetFloat(Shader::PropertyToID(propertyName), value); }
    void Material::SetFloat(int32_t nameID, float value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(MaterialArgument, int, float), "ZuvevEngine.Material::SetFloat(System.Int32,System.Single)")(Handle(this), nameID,
                                                                                                                                 value);
    }
    void Material::SetInt(System::String* propertyName, int32_t value) { SetFloat(propertyName, static_cast<float>(value)); }

    bool Material::HasProperty(System::String* propertyName) { return HasProperty(Shader::PropertyToID(propertyName)); }
    bool Material::HasProperty(int32_t nameID)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(MaterialArgument, int), "ZuvevEngine.Material::HasProperty(System.Int32)")(Handle(this), nameID);
    }

    void Material::EnableKeyword(System::String* keyword)
    {
        ZUVEV_INTERNAL_CALL(void (*)(MaterialArgument, ICallString), "ZuvevEngine.Material::EnableKeyword(System.String)")(Handle(this),
                                                                                                                          Detail::Text(keyword));
    }
    void Material::DisableKeyword(System::String* keyword)
    {
        ZUVEV_INTERNAL_CALL(void (*)(MaterialArgument, ICallString), "ZuvevEngine.Material::DisableKeyword(System.String)")(Handle(this),
                                                                                                                           Detail::Text(keyword));
    }
}
