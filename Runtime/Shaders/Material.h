#pragma once
// The material (class 21): a shader paired with property values, keywords, a
// render queue and tag overrides. The saved values (ZuvevPropertySheet) are
// what files hold; the runtime values live in a reference-counted
// SharedMaterialData that renderers acquire when they queue a draw. Every
// change first unshares that data (copy on write), so a queued draw keeps the
// values it was queued with.
//
// A material without a shader draws with the default (error) shader. The
// runtime sheet is built from the shader's declared properties with the
// saved values over them: a value the shader does not declare reaches the
// runtime sheet only until the next build.
//
// Threads: main thread. Render jobs only read the SharedMaterialData they
// hold a reference to; its count is atomic.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ZuvevPropertySheet.h"
#include "Runtime/Utilities/ThreadSharedObject.h"

class Shader;
class Texture;
struct ShaderPassContext;
namespace DadedoRoz
{
    class Pass;
}

// The runtime data of a material: what a render job reads.
class SharedMaterialData : public ThreadSharedObject
{
public:
    enum Flags
    {
        kDisplayListsDirty = 1 << 0,
        kPropertiesBuilt = 1 << 1,
        kHashesDirty = 1 << 2,
    };

    SharedMaterialData();
    // The unsharing copy: everything, the sheet deep; the count is 1.
    explicit SharedMaterialData(const SharedMaterialData& other);

    bool HasFlag(Flags flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(Flags flag, bool on) { m_Flags = on ? (m_Flags | flag) : (m_Flags & ~(uint32_t)flag); }

    Shader* m_BuiltShader = nullptr;
    ShaderPropertySheet m_Properties;
    ShaderKeywordSet m_KeywordSet;
    uint32_t m_ShadowCasterHash = 0;
    uint32_t m_StateKeyHash = 0;
    uint32_t m_Flags = 0;
};

namespace Zuvev
{
    class Material : public NamedObject
    {
    public:
        Material(MemLabelIdentifier label, ObjectCreationMode mode);
        ~Material() override;
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
        static int GetClassIDStatic() { return 21; }
        static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
        static void RegisterClass();
        static void InitializeClass();
        // Clears both default materials (they are destroyed with the other objects).
        static void CleanupClass();

        void MainThreadCleanup() override;
        void AwakeFromLoad(AwakeFromLoadMode mode) override;
        void Reset() override;
        int GetRuntimeMemorySize() const override;
        DECLARE_OBJECT_SERIALIZE()

        // New code-created materials: for a shader (named after it), or a copy
        // of a material (its name, shader, saved values and settings).
        static Material* CreateMaterial(Shader* shader, int hideFlags);
        static Material* CreateMaterial(const Material& source, int hideFlags);
        // Keywords, custom queue, tag overrides, lightmap flags and keyword set.
        void CopySettingsFromOther(const Material& source);
        // The material of no shader, and the one of "Standard" (or the default shader).
        static Material* GetDefault();
        static Material* GetDefaultDiffuseMaterial();
        // The owner's own copy of the material (the default diffuse one for
        // null): the material itself when it is that copy already, else a new
        // one named "<name> (Instance)".
        static Material* GetInstantiatedMaterial(Material* material, const Object& owner, bool allowInEditMode);
        // Makes the instance of a material of a derived class (the procedural
        // material's module installs it); null keeps the plain copy.
        typedef Material* CloneDerivedMaterialFunc(Material& source);
        static CloneDerivedMaterialFunc* s_CloneDerivedMaterial;
        // Shaders have no property drawers here.
        void ApplyMaterialPropertyDrawers() {}

        // The shader; the default shader when the material has none.
        Shader* GetShader() const;
        PPtr<Shader> GetShaderPPtr() const { return m_Shader; }
        void SetShader(Shader* shader);
        int GetPassCount() const;
        // Apply one pass of the shader (or of the sub-shader of SetPassSlow) to
        // the device, the material's keywords added to the context's for the
        // call; the pass's channel assignment, null when it draws nothing.
        const ChannelAssigns* SetPassFast(DadedoRoz::Pass* pass, ShaderPassContext& context, Shader* shader, int passIndex);
        const ChannelAssigns* SetPassSlow(int passIndex, ShaderPassContext& context, int subShaderIndex);
        int GetActualRenderQueue() const;
        int GetCustomRenderQueue() const { return m_CustomRenderQueue; }
        void SetCustomRenderQueue(int queue) { m_CustomRenderQueue = queue; }
        // The tag value id this material overrides the tag with; -1 when none.
        int GetOverrideTag(int tag) const;
        void SetOverrideTag(int tag, int value) { m_OverrideTags[tag] = value; }
        bool ShaderHasErrors() const;
        int GetOwnerInstanceID() const { return m_OwnerInstanceID; }
        uint32_t GetLightmapFlags() const { return m_LightmapFlags; }
        void SetLightmapFlags(uint32_t flags) { m_LightmapFlags = flags; }

        // Setters update a saved entry of the name (never create one) and the
        // runtime sheet (adding the name when missing).
        void SetFloat(DadedoRoz::FastPropertyName name, float value);
        void SetColor(DadedoRoz::FastPropertyName name, const ColorRGBAf& color);
        void SetColorIndexed(DadedoRoz::FastPropertyName name, int component, float value);
        // Any kind of texture; null clears.
        void SetTexture(DadedoRoz::FastPropertyName name, Texture* texture);
        void SetTextureScaleAndOffset(DadedoRoz::FastPropertyName name, const Vector2f& scale, const Vector2f& offset);
        // Component 0-3: scale x, scale y, offset x, offset y.
        void SetTextureScaleAndOffsetIndexed(DadedoRoz::FastPropertyName name, int component, float value);
        // Runtime values in gamma space; 0 and transparent black when missing.
        float GetFloat(DadedoRoz::FastPropertyName name);
        ColorRGBAf GetColor(DadedoRoz::FastPropertyName name);
        // The saved texture; null when missing or gone.
        Texture* GetTexture(DadedoRoz::FastPropertyName name) const;
        bool HasProperty(DadedoRoz::FastPropertyName name);

        void EnableKeyword(const std::string& keyword);
        void DisableKeyword(const std::string& keyword);
        bool IsKeywordEnabled(const std::string& keyword);
        // The enabled keywords as stored ("m_ShaderKeywords": sorted, space separated).
        const std::string& GetShaderKeywordsString() const { return m_ShaderKeywords; }
        // Those keywords one by one.
        std::vector<std::string> GetShaderKeywords() const;

        // The runtime data, created empty when missing (not unshared).
        SharedMaterialData& GetSharedMaterialData();
        bool HasSharedMaterialData() const { return m_SharedMaterialData != nullptr; }
        // Copy on write: a copy of count 1 when another holder has the data.
        void UnshareMaterialData();
        // Up-to-date runtime data with one more reference; the caller releases
        // it (ThreadSharedObject::Release, kMemMaterial) when its job is done.
        SharedMaterialData* AcquireSharedMaterialData();
        void BuildProperties();
        void ClearProperties();
        void UpdateHashes();
        void InvalidateHashes();
        void UpdateHashesOnPropertyChange(DadedoRoz::FastPropertyName name);
        void InvalidateDisplayLists();
        void AddDefaultShaderPropertiesToSavedProperties();

        const ZuvevPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
        ZuvevPropertySheet& GetWritableSavedProperties() { return m_SavedProperties; }
        // The unused-asset collection: the shader and every saved texture stay.
        template<class Mark>
        void MarkDependencies(Mark&& mark) const
        {
            mark(m_Shader.GetInstanceID());
            for (const auto& entry : m_SavedProperties.m_TexEnvs)
                mark(entry.second.m_Texture.GetInstanceID());
        }

    private:
        void EnsurePropertiesBuilt();
        // The setters' common steps around the write of the runtime sheet.
        template<class Write>
        void WriteRuntimeProperty(DadedoRoz::FastPropertyName name, Write&& write);
        void BringUpToDate();
        Shader* GetShaderNoDefault() const;

        PPtr<Shader> m_Shader;
        int m_CustomRenderQueue = -1;
        int m_OwnerInstanceID = 0;
        ZuvevPropertySheet m_SavedProperties;
        std::string m_ShaderKeywords;
        uint32_t m_LightmapFlags = 5;
        SharedMaterialData* m_SharedMaterialData = nullptr;
        std::map<int, int> m_OverrideTags;

        static Material* s_DefaultMaterial;
        static Material* s_DefaultDiffuseMaterial;
    };
}

void RegisterClass_Material();

// Every live material's runtime properties cleared (the player's shutdown).
void ClearAllMaterialProperties();

// The property ID of a script's string; -1 for a null string.
int ScriptingStringToProperty(ICallString name);
