#pragma once
// The graphics settings: global manager 30 in manager-context slot 6. It
// names the built-in lighting shaders of the deferred paths (each with a
// mode), the shaders every build includes, the shader variant collections
// warmed up at start-up, and the platform's screen-space-shadow setting. Its
// class set-up and clean-up start and stop the render manager.
//
// Threads: main thread.

#include <vector>

#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"

class Shader;
class ShaderVariantCollection;
namespace Zuvev { class Material; }

// One built-in shader choice; mode 1 uses the built-in shader (the deferred
// render loops read the others).
struct BuiltinShaderSettings
{
    int m_Mode = 1;
    PPtr<Shader> m_Shader;

    // When the shader resolves: a shader without a sub-shader, or whose
    // active sub-shader has fewer passes than asked for, is logged ("This
    // custom render path shader needs to have at least N passes.") and the
    // slot stays as it is; otherwise an empty slot gets a hidden material of
    // the shader, and a material of another shader takes this one.
    void CreateMaterialIfNeeded(Zuvev::Material*& material, int minimumPassCount) const;

    static const char* GetTypeString() { return "BuiltinShaderSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Mode, "m_Mode");
        transfer.Transfer(m_Shader, "m_Shader");
    }
};

// A stored reference to a shader variant collection. The collections are not
// objects of the class table: a reference resolves through the lookup that
// whoever owns collections installs (GraphicsSettings::SetPreloadedShadersLookup).
struct PreloadedShadersReference : PPtr<Object>
{
    PreloadedShadersReference() {}
    explicit PreloadedShadersReference(int instanceID) : PPtr<Object>(instanceID) {}
};
template<>
struct SerializeTraits<PreloadedShadersReference> : SerializeTraits<PPtr<Object> >
{
    static const char* GetTypeString() { return "PPtr<ShaderVariantCollection>"; }
};

class GraphicsSettings : public GlobalGameManager
{
public:
    enum BuiltinShaderType
    {
        kDeferredShading = 0,
        kDeferredReflections = 1,
        kLegacyDeferredLighting = 2,
    };

    struct PlatformShaderSettings
    {
        bool useScreenSpaceShadows = false;

        static const char* GetTypeString() { return "PlatformShaderSettings"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(useScreenSpaceShadows, "useScreenSpaceShadows");
            transfer.Align();
        }
    };

    GraphicsSettings(MemLabelIdentifier label, ObjectCreationMode mode);
    ~GraphicsSettings() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 30; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    // Start and stop the render manager.
    static void InitializeClass();
    static void CleanupClass();
    DECLARE_OBJECT_SERIALIZE()

    void AwakeFromLoad(AwakeFromLoadMode) override {}
    // The three modes back to 1 and no screen-space shadows; the shaders and
    // the lists stay.
    void SmartReset() override;

    // The deferred settings for 0, the reflections for 1, the legacy
    // deferred ones for 2 and any other value.
    const BuiltinShaderSettings& GetBuiltinShaderSettings(int type) const;
    BuiltinShaderSettings& GetBuiltinShaderSettings(int type);

    std::vector<PPtr<Shader> >& GetAlwaysIncludedShaders() { return m_AlwaysIncludedShaders; }
    std::vector<PreloadedShadersReference>& GetPreloadedShaders() { return m_PreloadedShaders; }
    PlatformShaderSettings& GetShaderSettings() { return m_ShaderSettings; }

    // Warms up each preloaded collection that resolves, in order.
    void WarmupPreloadedShaders();
    typedef ShaderVariantCollection* PreloadedShadersLookup(const PPtr<Object>& reference);
    // Null (the default) resolves nothing.
    static void SetPreloadedShadersLookup(PreloadedShadersLookup* lookup);

private:
    BuiltinShaderSettings m_Deferred;
    BuiltinShaderSettings m_DeferredReflections;
    BuiltinShaderSettings m_LegacyDeferred;
    std::vector<PPtr<Shader> > m_AlwaysIncludedShaders;
    std::vector<PreloadedShadersReference> m_PreloadedShaders;
    PlatformShaderSettings m_ShaderSettings;
};

template<class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(5);
    transfer.Transfer(m_Deferred, "m_Deferred");
    transfer.Transfer(m_DeferredReflections, "m_DeferredReflections");
    transfer.Transfer(m_LegacyDeferred, "m_LegacyDeferred");
    transfer.Transfer(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
    transfer.Transfer(m_PreloadedShaders, "m_PreloadedShaders");
    transfer.Transfer(m_ShaderSettings, "m_ShaderSettings");
}

void RegisterClass_GraphicsSettings();

GraphicsSettings& GetGraphicsSettings();
GraphicsSettings* GetGraphicsSettingsPtr();
