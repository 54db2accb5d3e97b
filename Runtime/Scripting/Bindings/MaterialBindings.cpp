// ZuvevEngine.Shader and ZuvevEngine.Material: property IDs, material
// properties and keywords, and the constructor that copies a material.
#include <string>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"

namespace
{
    typedef ReadOnlyScriptingObjectOfType<Zuvev::Material> MaterialArgument;

    std::string TextOf(ICallString text)
    {
        const ZuvevStr utf8 = text.AsUTF8();
        return std::string(utf8.data(), utf8.size());
    }
}

static int Shader_CUSTOM_PropertyToID(ICallString name) { return ScriptingStringToProperty(name); }

static void Material_CUSTOM_INTERNAL_CALL_SetColor(MaterialArgument self, int nameID, const ColorRGBAf* color)
{
    self->SetColor(DadedoRoz::FastPropertyName(nameID), *color);
}

// Only the material is checked: any texture (a 2D or render texture alike)
// is set; a null or destroyed one, or an object that is no texture, sets none.
static void Material_CUSTOM_SetTexture(MaterialArgument self, int nameID, ReadOnlyScriptingObjectOfType<Object> texture)
{
    Zuvev::Material& material = self.GetReference();
    material.SetTexture(DadedoRoz::FastPropertyName(nameID), dynamic_instanceID_cast_object<Texture>(texture.GetPtr()));
}

static ScriptingObjectPtr Material_CUSTOM_GetTexture(MaterialArgument self, int nameID)
{
    return Scripting::ScriptingWrapperFor(self->GetTexture(DadedoRoz::FastPropertyName(nameID)));
}

static void Material_CUSTOM_SetFloat(MaterialArgument self, int nameID, float value) { self->SetFloat(DadedoRoz::FastPropertyName(nameID), value); }
static bool Material_CUSTOM_HasProperty(MaterialArgument self, int nameID) { return self->HasProperty(DadedoRoz::FastPropertyName(nameID)); }

static void Material_CUSTOM_Internal_CreateWithMaterial(ScriptingObjectOfType<Zuvev::Material> self, MaterialArgument source)
{
    Zuvev::Material* copy = Zuvev::Material::CreateMaterial(source.GetReference(), 0);
    Scripting::ConnectScriptingWrapperToObject(self.GetScriptingObject(), copy);
    copy->ApplyMaterialPropertyDrawers();
}

static void Material_CUSTOM_EnableKeyword(MaterialArgument self, ICallString keyword) { self->EnableKeyword(TextOf(keyword)); }
static void Material_CUSTOM_DisableKeyword(MaterialArgument self, ICallString keyword) { self->DisableKeyword(TextOf(keyword)); }

ZUVEV_BINDING(ZuvevEngine_Shader_PropertyToID, "ZuvevEngine.Shader::PropertyToID", &Shader_CUSTOM_PropertyToID)
ZUVEV_BINDING(ZuvevEngine_Material_INTERNAL_CALL_SetColor, "ZuvevEngine.Material::INTERNAL_CALL_SetColor", &Material_CUSTOM_INTERNAL_CALL_SetColor)
ZUVEV_BINDING(ZuvevEngine_Material_SetTexture, "ZuvevEngine.Material::SetTexture", &Material_CUSTOM_SetTexture)
ZUVEV_BINDING(ZuvevEngine_Material_GetTexture, "ZuvevEngine.Material::GetTexture", &Material_CUSTOM_GetTexture)
ZUVEV_BINDING(ZuvevEngine_Material_SetFloat, "ZuvevEngine.Material::SetFloat", &Material_CUSTOM_SetFloat)
ZUVEV_BINDING(ZuvevEngine_Material_HasProperty, "ZuvevEngine.Material::HasProperty", &Material_CUSTOM_HasProperty)
ZUVEV_BINDING(ZuvevEngine_Material_Internal_CreateWithMaterial, "ZuvevEngine.Material::Internal_CreateWithMaterial", &Material_CUSTOM_Internal_CreateWithMaterial)
ZUVEV_BINDING(ZuvevEngine_Material_EnableKeyword, "ZuvevEngine.Material::EnableKeyword", &Material_CUSTOM_EnableKeyword)
ZUVEV_BINDING(ZuvevEngine_Material_DisableKeyword, "ZuvevEngine.Material::DisableKeyword", &Material_CUSTOM_DisableKeyword)
