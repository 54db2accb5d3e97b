#pragma once
// Stand-in for the material (class 21) until the shader code exists: float,
// colour and texture properties by property name, and the shader keywords
// switched on. Without shaders, a material has a property once a value of it
// is set. RegisterMaterialStandIn gives the class-table row this
// implementation; call it before the classes are initialized.
//
// Threads: main thread.

#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Shaders/FastPropertyName.h"

class Texture;

namespace Zuvev
{
    class Material : public NamedObject
    {
    public:
        Material(MemLabelIdentifier label, ObjectCreationMode mode);
        ~Material() override;
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
        static int GetClassIDStatic() { return 21; }

        // A new material created from code (instance ID, reset, awakened)
        // with the source's name, properties and keywords, and the hide flags.
        // scriptingObjectIsBeingCreated says the caller connects a script
        // object of its own; no script object is made here in either case.
        static Material* CreateMaterial(const Material& source, int hideFlags, bool scriptingObjectIsBeingCreated);
        // The shader's property drawers would set up a new material; without shaders there are none.
        void ApplyMaterialPropertyDrawers() {}

        void SetFloat(DadedoRoz::FastPropertyName name, float value);
        // 0 when the material has no such float.
        float GetFloat(DadedoRoz::FastPropertyName name) const;
        void SetColor(DadedoRoz::FastPropertyName name, const ColorRGBAf& color);
        // Transparent black when the material has no such colour.
        ColorRGBAf GetColor(DadedoRoz::FastPropertyName name) const;
        // Any kind of texture; null sets the property to no texture.
        void SetTexture(DadedoRoz::FastPropertyName name, Texture* texture);
        // Null for no texture, a destroyed one, or no such property.
        Texture* GetTexture(DadedoRoz::FastPropertyName name) const;
        bool HasProperty(DadedoRoz::FastPropertyName name) const;

        void EnableKeyword(const std::string& keyword);
        void DisableKeyword(const std::string& keyword);
        bool IsKeywordEnabled(const std::string& keyword) const;
        // In the order switched on.
        const std::vector<std::string>& GetShaderKeywords() const { return m_Keywords; }

        // The keywords ("m_ShaderKeywords", space separated) and the values
        // ("m_SavedProperties": textures without placement, floats, colours);
        // no shader reference.
        DECLARE_OBJECT_SERIALIZE()

    private:
        template<class T>
        using Properties = std::vector<std::pair<int, T> >;

        Properties<float> m_Floats;
        Properties<ColorRGBAf> m_Colors;
        Properties<PPtr<Texture> > m_Textures;
        std::vector<std::string> m_Keywords;
    };
}

void RegisterMaterialStandIn();

// The property ID of a script's string; -1 for a null string.
int ScriptingStringToProperty(ICallString name);
