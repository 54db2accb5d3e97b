#pragma once
// Test code only: a device that keeps every state description it is asked
// to make (and answers each with its own handle, so the Set calls can be
// read back), and a fixture with a 64 x 64 camera rendering into a render
// texture, its render loop, graphics, quality and lightmap settings, the
// deferred capabilities on, and renderers that log their draws.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/DeferredLighting.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Shaders/GraphicsCaps.h"

class StateRecordingDevice : public RecordingGfxDevice
{
public:
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override
    {
        RecordingGfxDevice::CreateBlendState(state);
        blends.push_back(state);
        return reinterpret_cast<DeviceBlendState*>(&blends.back());
    }
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override
    {
        RecordingGfxDevice::CreateDepthState(state);
        depths.push_back(state);
        return reinterpret_cast<DeviceDepthState*>(&depths.back());
    }
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override
    {
        RecordingGfxDevice::CreateStencilState(state);
        stencils.push_back(state);
        return reinterpret_cast<DeviceStencilState*>(&stencils.back());
    }
    // A colour format the device cannot render at any size (-1: none).
    bool IsRenderTargetConfigValid(unsigned width, unsigned height, RenderTextureFormat colorFormat, DepthBufferFormat depthFormat) override
    {
        return (int)colorFormat != refusedColorFormat && RecordingGfxDevice::IsRenderTargetConfigValid(width, height, colorFormat, depthFormat);
    }
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override
    {
        RecordingGfxDevice::CreateRasterState(state);
        rasters.push_back(state);
        return reinterpret_cast<DeviceRasterState*>(&rasters.back());
    }

    // The stencil states set, with their references, in call order.
    struct StencilSet
    {
        GfxStencilState state;
        int reference;
    };
    std::vector<StencilSet> StencilSets() const
    {
        std::vector<StencilSet> sets;
        for (const Call& call : GetCalls(kSetStencilState))
            sets.push_back({ *reinterpret_cast<const GfxStencilState*>((uintptr_t)call.args[0]), (int)call.args[1] });
        return sets;
    }
    template<class T>
    static std::vector<T> Sets(const std::vector<Call>& calls)
    {
        std::vector<T> sets;
        for (const Call& call : calls)
            sets.push_back(*reinterpret_cast<const T*>((uintptr_t)call.args[0]));
        return sets;
    }
    std::vector<GfxRasterState> RasterSets() const { return Sets<GfxRasterState>(GetCalls(kSetRasterState)); }
    std::vector<GfxDepthState> DepthSets() const { return Sets<GfxDepthState>(GetCalls(kSetDepthState)); }

    int refusedColorFormat = -1;
    std::deque<GfxBlendState> blends;
    std::deque<GfxDepthState> depths;
    std::deque<GfxStencilState> stencils;
    std::deque<GfxRasterState> rasters;
};

inline std::vector<std::string>& DeferredDrawLog()
{
    static std::vector<std::string> log;
    return log;
}

// Logs its draws as "draw <name>".
class DeferredLoggingRenderer : public CountingRenderer
{
public:
    explicit DeferredLoggingRenderer(const char* name) : m_Name(name) {}
    void Render(int, const ChannelAssigns&) override { DeferredDrawLog().push_back("draw " + m_Name); }

private:
    std::string m_Name;
};

class DeferredLoopTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_SavedCaps = GetGraphicsCaps();
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasDeferredRenderLoop = true;
        caps.hasPrePassRenderLoop = true;
        caps.hasRenderToTexture = true;
        caps.hasNativeDepthTexture = true;
        caps.supportsRenderTextureFormat[0] = true;
        caps.supportsRenderTextureFormat[1] = true;
        caps.supportsRenderTextureFormat[2] = true;
        caps.supportsRenderTextureFormat[8] = true;
        m_Device.SetTestPrograms(true);
        SetGfxDevice(&m_Device);
        RenderBufferManager::InitRenderBufferManager();
        SceneTest::EnsureSceneInitialized();
        SetRenderManagerPtr(&m_RenderManager);
        m_Screen.SetSize(64, 64);
        SetScreenManager(&m_Screen);
        Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", nullptr);
        m_GameObjectID = gameObject.GetInstanceID();
        m_Camera = gameObject.QueryComponent<Camera>();
        m_Target = Track(CreateObjectFromCode<RenderTexture>());
        m_Target->SetWidth(64);
        m_Target->SetHeight(64);
        m_Camera->SetTargetTexture(m_Target);
        m_Camera->SetCurrentTargetTexture(m_Target);
        m_RenderManager.SetCurrentCamera(m_Camera, m_Camera->GetCameraRect(), m_Camera->GetCameraRect(), false);
        m_Loop = CreateRenderLoop(*m_Camera);
        DeferredDrawLog().clear();
        m_Settings = Track(CreateObjectFromCode<GraphicsSettings>());
        SetManagerPtrInContext(ManagerContext::kGraphicsSettings, m_Settings);
        m_Quality = Track(CreateObjectFromCode<QualitySettings>());
        SetManagerPtrInContext(ManagerContext::kQualitySettings, m_Quality);
        SetManagerPtrInContext(ManagerContext::kLightmapSettings, Track(CreateObjectFromCode<LightmapSettings>()));
    }
    void TearDown() override
    {
        CleanupDeferredRenderLoop(nullptr);
        CleanupPrepassRenderLoop(nullptr);
        CleanupDeferredLighting(nullptr);
        RenderTexture::SetActive(nullptr);
        GetRenderBufferManager().Cleanup();
        DeleteRenderLoop(m_Loop);
        for (DeferredLoggingRenderer* renderer : m_Renderers)
            delete renderer;
        if (Object* object = Object::IDToPointer(m_GameObjectID))
            DestroyObjectHighLevel(object);
        SetScreenManager(nullptr);
        SetRenderManagerPtr(nullptr);
        SetManagerPtrInContext(ManagerContext::kGraphicsSettings, nullptr);
        SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
        SetManagerPtrInContext(ManagerContext::kLightmapSettings, nullptr);
        GetGraphicsCaps() = m_SavedCaps;
        GetSharedPassContext().m_AllowStencilState = true;
        CameraTest::TearDown();
        RenderBufferManager::CleanupRenderBufferManager();
    }

    // A shader of one sub-shader with a pass per entry of passTags.
    Shader* MakePassesShader(const std::string& name, const std::vector<std::string>& passTags)
    {
        std::string text = "Shader \"" + name + "\" { SubShader { ";
        for (const std::string& tags : passTags)
            text += "Pass { " + (tags.empty() ? std::string() : "Tags { " + tags + " } ") +
                    "Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } }"
                    " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } ";
        text += "} }";
        Shader* shader = Track(CreateObjectFromCode<Shader>());
        shader->SetScript(text);
        return shader;
    }
    Zuvev::Material* MaterialOf(Shader* shader) { return Track(Zuvev::Material::CreateMaterial(shader, 0)); }
    // Installs a plain shader of n passes as the built-in shader of the type.
    Shader* SetBuiltinShader(int type, int passes)
    {
        Shader* shader = MakePassesShader("Test/Builtin" + std::to_string(type), std::vector<std::string>((size_t)passes, ""));
        m_Settings->GetBuiltinShaderSettings(type).m_Shader = PPtr<Shader>(shader);
        return shader;
    }

    DeferredLoggingRenderer& AddRenderer(const char* name, const Vector3f& position, Zuvev::Material* material)
    {
        DeferredLoggingRenderer* renderer = new DeferredLoggingRenderer(name);
        m_Renderers.push_back(renderer);
        renderer->m_Local = AABB(Vector3f::zero, Vector3f(0.5F, 0.5F, 0.5F));
        renderer->MoveTo(position);
        renderer->m_Materials.push_back(PPtr<Zuvev::Material>(material));
        return *renderer;
    }
    // The opaque list of every added renderer, as the render loop builds it.
    RenderObjectDataContainer& BuildObjects()
    {
        m_Results.nodes.clear();
        for (DeferredLoggingRenderer* renderer : m_Renderers)
        {
            VisibleNode node;
            static_cast<TransformInfo&>(node) = renderer->GetTransformInfo();
            node.renderer = renderer;
            m_Results.nodes.push_back(node);
        }
        m_ShadowCullData.shadowDistance = m_ShadowDistance;
        m_Results.shadowCullData = &m_ShadowCullData;
        m_Loop->m_CullResults = &m_Results;
        m_Loop->m_ShadowCullData = &m_ShadowCullData;
        m_Loop->PrepareFrame(false, false);
        BuildRenderObjectLists(*m_Loop, m_Results);
        return m_Loop->m_Objects[0];
    }
    // The names of the temporaries registered in the loop, by type ("" when none).
    std::string TempName(int type)
    {
        RenderTexture* texture = GetRenderLoopTempBuffer(*m_Loop, type);
        return texture != nullptr ? texture->GetName() : std::string();
    }
    std::vector<RecordingGfxDevice::Call> Clears() const { return m_Device.GetCalls(RecordingGfxDevice::kClear); }

    StateRecordingDevice m_Device;
    GraphicsCaps m_SavedCaps;
    RenderManager m_RenderManager;
    TestScreenManager m_Screen;
    int m_GameObjectID = 0;
    Camera* m_Camera = nullptr;
    RenderTexture* m_Target = nullptr;
    RenderLoop* m_Loop = nullptr;
    GraphicsSettings* m_Settings = nullptr;
    QualitySettings* m_Quality = nullptr;
    CullResults m_Results;
    ShadowCullData m_ShadowCullData;
    float m_ShadowDistance = 50.0F;
    std::vector<DeferredLoggingRenderer*> m_Renderers;
};
