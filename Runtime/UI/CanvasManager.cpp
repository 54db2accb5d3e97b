#include "Runtime/UI/CanvasManager.h"

#include <algorithm>

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "UIFramework/Graphics/StencilProperties.h"

namespace UI
{
    CanvasManager* gCanvasManager = nullptr;

    namespace
    {
        // HideAndDontSave: the engine's own, never saved or unloaded.
        const int kHideAndDontSaveFlags = 61;
        // The depth test of camera and world canvases, and of overlays (always).
        const float kZTestLessEqual = 4.0F;
        const float kZTestAlways = 8.0F;
        PPtr<Zuvev::Material> s_UIMaterial;

        DadedoRoz::FastPropertyName& GUIZTestMode()
        {
            static DadedoRoz::FastPropertyName s_Name("zuvev_GUIZTestMode");
            return s_Name;
        }
        void SetGUIZTestMode(float mode) { GetSharedPassContext().m_GlobalProperties.SetFloat(GUIZTestMode(), mode); }

        void EmitDataForCamera(Camera& camera)
        {
            if (gCanvasManager != nullptr)
                gCanvasManager->EmitGeometryForCamera(camera);
        }

        void CallEmitWorldGeometry() { GetCanvasManager().EmitWorldGeometry(); }
        void CallEmitScreenSpaceCamerasGeometry() { GetCanvasManager().EmitScreenSpaceCamerasGeometry(); }
        void CallRenderOverlays(int display) { GetCanvasManager().RenderOverlays(display); }
        void CallUpdateCanvasRectTransform() { GetCanvasManager().UpdateCanvasRectTransform(); }
        void CallAlignCanvasRectTransformWithCamera() { GetCanvasManager().AlignCanvasRectTransformWithCamera(); }
        void CallWillRenderCanvases() { GetCanvasManager().WillRenderCanvases(); }

        int EffectiveMode(Canvas* canvas) { return canvas->GetRenderMode(); }
    }

    bool CompareFunc(Canvas* a, Canvas* b)
    {
        // The modes order first, so that the comparison stays a strict weak ordering when they mix.
        const int modeA = EffectiveMode(a);
        const int modeB = EffectiveMode(b);
        if (modeA != modeB)
            return modeA < modeB;
        if (modeA == kScreenSpaceCamera)
            return a->m_PlaneDistance > b->m_PlaneDistance;
        if (modeA == kScreenSpaceOverlay)
            return a->GetSortingRoot().m_SortingOrder < b->GetSortingRoot().m_SortingOrder;
        return false;
    }

    CanvasManager::CanvasManager() : m_Canvases(kMemRenderer) {}

    CanvasManager& GetCanvasManager()
    {
        // A program that makes canvases without initialising the canvas class still gets the one manager.
        if (gCanvasManager == nullptr)
            InitializeCanvasManager();
        return *gCanvasManager;
    }

    void CanvasManager::AddCanvas(Canvas* canvas)
    {
        Canvas** at = m_Canvases.end();
        if (EffectiveMode(canvas) == kScreenSpaceOverlay)
        {
            const int order = canvas->GetSortingRoot().m_SortingOrder;
            at = std::find_if(m_Canvases.begin(), m_Canvases.end(), [order](Canvas* listed) { return listed->GetSortingRoot().m_SortingOrder > order; });
        }
        m_Canvases.insert(at, canvas);
    }

    void CanvasManager::RemoveCanvas(Canvas* canvas)
    {
        Canvas** found = std::find(m_Canvases.begin(), m_Canvases.end(), canvas);
        if (found != m_Canvases.end())
            m_Canvases.erase(found);
        m_DirtyRenderers.erase(canvas);
    }

    void CanvasManager::MarkAllCanvasesDirty()
    {
        for (Canvas* canvas : m_Canvases)
        {
            canvas->m_Data.flags |= kCanvasOrderDirty;
            canvas->MarkAllNestedCanvasesDirty();
        }
    }

    int CanvasManager::GetRenderOrder(const Canvas* canvas) const
    {
        return (int)(std::find(m_Canvases.begin(), m_Canvases.end(), canvas) - m_Canvases.begin());
    }

    void CanvasManager::SortList()
    {
        std::stable_sort(m_Canvases.begin(), m_Canvases.end(), &CompareFunc);
    }

    void CanvasManager::AddDirtyRenderer(Canvas* canvas, CanvasRenderer* renderer)
    {
        if (canvas != nullptr)
            m_DirtyRenderers[canvas].insert(renderer);
    }

    void CanvasManager::RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer* renderer)
    {
        if (canvas == nullptr)
            return;
        auto found = m_DirtyRenderers.find(canvas);
        if (found != m_DirtyRenderers.end())
            found->second.erase(renderer);
    }

    size_t CanvasManager::GetDirtyRendererCount(Canvas* canvas) const
    {
        auto found = m_DirtyRenderers.find(canvas);
        return found != m_DirtyRenderers.end() ? found->second.size() : 0;
    }

    void CanvasManager::UpdateDirtyRenderers(Canvas* canvas)
    {
        if (canvas == nullptr)
            return;
        auto found = m_DirtyRenderers.find(canvas);
        if (found == m_DirtyRenderers.end())
            return;
        // A synchronisation adds nobody to the set, so the set can be walked in place.
        for (CanvasRenderer* renderer : found->second)
            renderer->SyncDirtyElements();
        found->second.clear();
    }

    void CanvasManager::WillRenderCanvases()
    {
        if (const CoreScriptingClasses* core = GetCoreScriptingClassesPtr(); core != nullptr && !core->sendWillRenderCanvases.IsNull())
        {
            ScriptingInvocation invocation(core->sendWillRenderCanvases);
            ScriptingExceptionPtr exception = nullptr;
            invocation.Invoke(&exception, false);
        }
        // A listener may have destroyed a canvas: walk a copy of the list.
        dynamic_array<Canvas*> canvases(m_Canvases, kMemTempAlloc);
        for (Canvas* canvas : canvases)
            if (std::find(m_Canvases.begin(), m_Canvases.end(), canvas) != m_Canvases.end())
                canvas->UpdateBatches(false);
    }

    void CanvasManager::UpdateCanvasRectTransform()
    {
        dynamic_array<Canvas*> canvases(m_Canvases, kMemTempAlloc);
        for (Canvas* canvas : canvases)
            canvas->UpdateCanvasRectTransform(false);
    }

    void CanvasManager::AlignCanvasRectTransformWithCamera()
    {
        dynamic_array<Canvas*> canvases(m_Canvases, kMemTempAlloc);
        for (Canvas* canvas : canvases)
            if (EffectiveMode(canvas) == kScreenSpaceCamera)
                canvas->AlignCanvasRectTransformWithCamera();
    }

    void CanvasManager::RenderOverlays(int displayIndex)
    {
        if (GetUncheckedGfxDevice() == nullptr)
            return;
        GfxDevice& device = GetGfxDevice();
        int width = 0, height = 0;
        ScreenSize(width, height);
        device.SetViewport(RectT<int>(0, 0, width, height));
        if (width > 0 && height > 0)
            device.GetBuiltinParamValues().SetVectorParam(kShaderVecProjectionParams + 1,
                                                          Vector4f((float)width, (float)height, 1.0F + 1.0F / width, 1.0F + 1.0F / height));
        SetGUIZTestMode(kZTestAlways);
        for (Canvas* canvas : m_Canvases)
            if (canvas->GetTargetDisplay() == displayIndex && EffectiveMode(canvas) == kScreenSpaceOverlay)
                canvas->RenderOverlays();
    }

    void CanvasManager::EmitScreenSpaceCamerasGeometry()
    {
        SetGUIZTestMode(kZTestLessEqual);
        int counter = 0;
        for (Canvas* canvas : m_Canvases)
            if (EffectiveMode(canvas) == kScreenSpaceCamera)
                canvas->EmitWorldGeometry(canvas->GetCamera(), counter, false);
    }

    void CanvasManager::EmitWorldGeometry()
    {
        SetGUIZTestMode(kZTestLessEqual);
        int counter = 0;
        for (Canvas* canvas : m_Canvases)
            if (EffectiveMode(canvas) == kWorldSpace)
                canvas->EmitWorldGeometry(nullptr, counter, false);
    }

    void CanvasManager::EmitGeometryForCamera(Camera& camera)
    {
        SetGUIZTestMode(kZTestLessEqual);
        int counter = 0;
        for (Canvas* canvas : m_Canvases)
        {
            const int mode = EffectiveMode(canvas);
            if (mode == kWorldSpace || (mode == kScreenSpaceCamera && canvas->GetCamera() == &camera))
                canvas->EmitWorldGeometry(&camera, counter, true);
        }
    }

    void InitializeCanvasManager()
    {
        if (gCanvasManager == nullptr)
            gCanvasManager = ZUVEV_NEW(CanvasManager, kMemRenderer)();
        gPlayerLoopCallbacks.CanvasManagerEmitWorldGeometry = &CallEmitWorldGeometry;
        gPlayerLoopCallbacks.CanvasmanagerEmitScreenSpaceCameraGeometry = &CallEmitScreenSpaceCamerasGeometry;
        gPlayerLoopCallbacks.CanvasManagerRenderOverlays = &CallRenderOverlays;
        gPlayerLoopCallbacks.UpdateCanvasRectTransform = &CallUpdateCanvasRectTransform;
        gPlayerLoopCallbacks.AlignCanvasRectTransformWithCamera = &CallAlignCanvasRectTransformWithCamera;
        gPlayerLoopCallbacks.WillRenderCanvases = &CallWillRenderCanvases;
        CallbackArray<Camera&>& onRequest = GlobalCallbacks::Get().standaloneCameraRender;
        if (!onRequest.IsRegistered(&EmitDataForCamera))
            onRequest.Register(&EmitDataForCamera);
    }

    void CleanupCanvasManager()
    {
        GlobalCallbacks::Get().standaloneCameraRender.Unregister(&EmitDataForCamera);
        if (gCanvasManager != nullptr)
            ZUVEV_DELETE(gCanvasManager, kMemRenderer);
        gCanvasManager = nullptr;
        s_UIMaterial = PPtr<Zuvev::Material>();
    }

    Zuvev::Material* GetDefaultUIMaterial()
    {
        if (Zuvev::Material* material = s_UIMaterial)
            return material;
        ScriptMapper* mapper = GetScriptMapperPtr();
        Shader* shader = mapper != nullptr ? mapper->FindShader("UI/Default") : nullptr;
        Zuvev::Material* material = shader != nullptr ? Zuvev::Material::CreateMaterial(shader, kHideAndDontSaveFlags) : CreateObjectFromCode<Zuvev::Material>();
        material->SetName("Default UI Material");
        material->SetHideFlags(kHideAndDontSaveFlags);
        if (shader == nullptr)
        {
            // Without the shader (data built without it) the material still
            // carries what the shader declares, as saved values, so that the
            // UI's stencil variants copy them: the texture, stencil off, all
            // colour channels written, no alpha clip.
            namespace Stencil = ZuvevEngine::UI::StencilProperties;
            ZuvevPropertySheet& saved = material->GetWritableSavedProperties();
            saved.m_TexEnvs[DadedoRoz::FastPropertyName("_MainTex")];
            for (const char* property : Stencil::kStencilIntegers)
                saved.m_Floats[DadedoRoz::FastPropertyName(property)] = 0.0F;
            saved.m_Floats[DadedoRoz::FastPropertyName(Stencil::kColorMask)] = 15.0F;
            saved.m_Floats[DadedoRoz::FastPropertyName(Stencil::kStencilReadMask)] = 255.0F;
            saved.m_Floats[DadedoRoz::FastPropertyName(Stencil::kStencilWriteMask)] = 255.0F;
            saved.m_Floats[DadedoRoz::FastPropertyName(Stencil::kStencilCompare)] = 8.0F;
            saved.m_Floats[DadedoRoz::FastPropertyName(Stencil::kAlphaClip)] = 0.0F;
            for (const auto& entry : ZuvevPropertySheet::FloatMap(saved.m_Floats))
                material->SetFloat(entry.first, entry.second);
        }
        s_UIMaterial = material;
        return material;
    }
}
