#pragma once
// ZuvevEngine.Material: the script wrapper of a material asset. Properties
// are addressed by name or by identifier (Shader.PropertyToID); every name
// form converts the name on each call, with no cache here.

#include <cstdint>

#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Objects/Object.h"

namespace ZuvevEngine
{
    class Texture;

    class Material : public Object
    {
        VU2RID_CLASS(Material, Object)
    public:
        // A new engine material copied from source (name, properties, keywords).
        void Ctor(Material* source);
        static void Internal_CreateWithMaterial(Material* self, Material* source);

        // The main colour and main texture of the default shaders.
        static constexpr const char* kMainColorProperty = "_Color";
        static constexpr const char* kMainTextureProperty = "_MainTex";
        void set_color(Color value);
        Texture* get_mainTexture();
        void set_mainTexture(Texture* value);

        void SetColor(System::String* propertyName, Color color);
        void SetColor(int32_t nameID, Color color);
        // Null when the material has no such texture.
        Texture* GetTexture(System::String* propertyName);
        Texture* GetTexture(int32_t nameID);
        // A null texture clears the property.
        void SetTexture(System::String* propertyName, Texture* texture);
        void SetTexture(int32_t nameID, Texture* texture);
        void SetFloat(System::String* propertyName, float value);
        void SetFloat(int32_t nameID, float value);
        // Stored as the float of the integer.
        void SetInt(System::String* propertyName, int32_t value);
        bool HasProperty(System::String* propertyName);
        bool HasProperty(int32_t nameID);

        void EnableKeyword(System::String* keyword);
        void DisableKeyword(System::String* keyword);
    };
}
