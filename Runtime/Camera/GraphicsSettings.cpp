#include "Runtime/Camera/GraphicsSettings.h"

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/SubShader.h"
#include "Runtime/Shaders/ShaderVariantCollection.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const int kHideAndDontSave = 61;
    GraphicsSettings::PreloadedShadersLookup* s_PreloadedShadersLookup = nullptr;
}

void BuiltinShaderSettings::CreateMaterialIfNeeded(Zuvev::Material*& material, int minimumPassCount) const
{
    Shader* shader = m_Shader;
    if (shader == nullptr)
        return;
    const DadedoRoz::IntShader* runtime = shader->GetShader();
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0 || runtime->GetActiveSubShader().GetPassCount() < minimumPassCount)
    {
        DebugStringToFile(Format("This custom render path shader needs to have at least %i passes.", minimumPassCount).c_str(), 0,
                          __FILE__, __LINE__, kError, shader->GetInstanceID());
        return;
    }
    if (material == nullptr)
        material = Zuvev::Material::CreateMaterial(shader, kHideAndDontSave);
    else if (material->GetShader() != shader)
        material->SetShader(shader);
}

GraphicsSettings::GraphicsSettings(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
GraphicsSettings::~GraphicsSettings() {}

void GraphicsSettings::SmartReset()
{
    GlobalGameManager::SmartReset();
    m_Deferred.m_Mode = 1;
    m_DeferredReflections.m_Mode = 1;
    m_LegacyDeferred.m_Mode = 1;
    m_ShaderSettings.useScreenSpaceShadows = false;
}

const BuiltinShaderSettings& GraphicsSettings::GetBuiltinShaderSettings(int type) const
{
    switch (type)
    {
        case kDeferredShading: return m_Deferred;
        case kDeferredReflections: return m_DeferredReflections;
        default: return m_LegacyDeferred;
    }
}

BuiltinShaderSettings& GraphicsSettings::GetBuiltinShaderSettings(int type)
{
    return const_cast<BuiltinShaderSettings&>(static_cast<const GraphicsSettings&>(*this).GetBuiltinShaderSettings(type));
}

void GraphicsSettings::SetPreloadedShadersLookup(PreloadedShadersLookup* lookup) { s_PreloadedShadersLookup = lookup; }

void GraphicsSettings::WarmupPreloadedShaders()
{
    if (s_PreloadedShadersLookup == nullptr)
        return;
    for (const PreloadedShadersReference& reference : m_PreloadedShaders)
        if (ShaderVariantCollection* collection = s_PreloadedShadersLookup(reference))
            collection->WarmupShaders();
}

void GraphicsSettings::InitializeClass() { RenderManager::InitializeClass(); }
void GraphicsSettings::CleanupClass() { RenderManager::CleanupClass(); }

Object* GraphicsSettings::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<GraphicsSettings>(label, mode);
}

void GraphicsSettings::RegisterClass() { RegisterManagerClass<GraphicsSettings, GlobalGameManager>("GraphicsSettings"); }

IMPLEMENT_OBJECT_SERIALIZE(GraphicsSettings)

void RegisterClass_GraphicsSettings()
{
    RegisterInitializeClassCallback(GraphicsSettings::GetClassIDStatic(), &GraphicsSettings::RegisterClass,
                                    &GraphicsSettings::InitializeClass, nullptr, &GraphicsSettings::CleanupClass);
}

GraphicsSettings& GetGraphicsSettings() { return GetManagerFromContextOfType<GraphicsSettings>(ManagerContext::kGraphicsSettings); }
GraphicsSettings* GetGraphicsSettingsPtr() { return GetManagerPtrFromContextOfType<GraphicsSettings>(ManagerContext::kGraphicsSettings); }
