#include "Runtime/Camera/RenderManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Device/ShellFunctions.h"
#include "Platform/Device/Testing/TestShell.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/CameraFrameTestSupport.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Graphics/RecordingRenderTextureDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ScriptComponentHooks.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Testing/LogCapture.h"

using namespace SceneTest;

namespace
{
    class RenderManagerTest : public SceneFixture
    {
    protected:
        void SetUp() override
        {
            SceneFixture::SetUp();
            SetScreenManager(&m_Screen);
            // The cameras' frames read the quality level and the lightmaps.
            EnsureManagerClassesRegistered();
            m_Managers = std::make_unique<CameraFrameManagers>();
            RenderManager::InitializeClass();
        }
        void TearDown() override
        {
            SceneFixture::TearDown();
            for (int id : m_Textures)
                if (Object* texture = Object::IDToPointer(id))
                    DestroySingleObject(texture);
            RenderManager::CleanupClass();
            m_Managers.reset();
            SetScreenManager(nullptr);
            InstallTestShell();
        }

        RenderManager& Manager() { return GetRenderManager(); }

        // An enabled camera at the depth on an active game object with a
        // recording script component (which hears the camera's messages).
        Camera& MakeCamera(const char* name, float depth = 0.0F)
        {
            Zuvev::GameObject& gameObject = NewGameObject(name);
            Add(gameObject, kMonoBehaviour);
            Camera& camera = Add<Camera>(gameObject, Camera::GetClassIDStatic());
            Reload(camera, depth);
            return camera;
        }
        // A changed depth takes effect when the camera is loaded again.
        static void Reload(Camera& camera, float depth)
        {
            camera.SetDepth(depth);
            camera.AwakeFromLoad(kDefaultAwakeFromLoad);
        }
        RenderTexture& MakeTexture(int width, int height)
        {
            RenderTexture* texture = CreateObjectFromCode<RenderTexture>();
            texture->SetWidth(width);
            texture->SetHeight(height);
            m_Textures.push_back(texture->GetInstanceID());
            return *texture;
        }
        static std::vector<std::string> Names(const RenderManager::CameraContainer& list)
        {
            std::vector<std::string> names;
            for (Camera* camera : list)
                names.push_back(camera != nullptr ? camera->GetGameObjectPtr()->GetName() : "(gone)");
            return names;
        }
        // The renders of the camera its script heard ("OnPostRender") since
        // the events were last cleared.
        static int Renders(const Camera& camera)
        {
            const std::string heard = std::string(camera.GetGameObjectPtr()->GetName()) + ".MonoBehaviour:OnPostRender";
            return (int)std::count(Events().begin(), Events().end(), heard);
        }
        // Runs the action from inside the named camera's "OnPreCull".
        static void DuringPreCullOf(Camera& camera, std::function<void()> action)
        {
            const int id = camera.GetGameObjectPtr()->GetInstanceID();
            OnMessage() = [id, action](Zuvev::Component& component, int message) {
                if (message == kPreCull.messageID && component.GetGameObjectPtr()->GetInstanceID() == id)
                    action();
            };
        }

        RecordingRenderTextureDevice m_Device;
        std::unique_ptr<CameraFrameManagers> m_Managers;
        TestScreenManager m_Screen = TestScreenManager(800, 600);
        std::vector<int> m_Textures;
    };

    typedef std::vector<std::string> Strings;
}

TEST_F(RenderManagerTest, Cameras_OrderedByDepth_EqualDepthsInTheOrderAdded)
{
    Camera& first = MakeCamera("first", 0.0F);
    MakeCamera("back", -1.0F);
    MakeCamera("second", 0.0F);
    EXPECT_EQ((Strings{"back", "first", "second"}), Names(Manager().GetOnscreenCameraEntries()));

    Reload(first, 5.0F);
    EXPECT_EQ((Strings{"back", "second", "first"}), Names(Manager().GetOnscreenCameraEntries()));
    Reload(first, 0.0F);
    EXPECT_EQ((Strings{"back", "second", "first"}), Names(Manager().GetOnscreenCameraEntries())) << "re-added behind its equals";

    Camera& offScreen = MakeCamera("target", -5.0F);
    offScreen.SetTargetTexture(&MakeTexture(64, 64));
    std::vector<std::string> all;
    Manager().ForEachCamera([&](Camera* camera) { all.push_back(camera->GetGameObjectPtr()->GetName()); });
    EXPECT_EQ((Strings{"back", "second", "first", "target"}), all) << "on-screen first, then off-screen";
    EXPECT_EQ(4, Manager().GetCameraCount());
}

TEST_F(RenderManagerTest, OffscreenCamera_RenderedBeforeTheDisplays_AndNotToldOfWindowSizes)
{
    Camera& onScreen = MakeCamera("screen");
    Camera& offScreen = MakeCamera("target");
    RenderTexture& texture = MakeTexture(200, 100);
    offScreen.SetTargetTexture(&texture);
    ASSERT_EQ((Strings{"target"}), Names(Manager().GetOffscreenCameraEntries()));
    ASSERT_EQ((Strings{"screen"}), Names(Manager().GetOnscreenCameraEntries()));

    Manager().RenderOffscreenCameras();
    EXPECT_EQ(1, Renders(offScreen));
    EXPECT_EQ(0, Renders(onScreen));
    EXPECT_EQ(offScreen.GetInstanceID(), Manager().GetCurrentCameraInstanceID()) << "kept between frames";
    Manager().RenderCameras(0);
    EXPECT_EQ(1, Renders(offScreen));
    EXPECT_EQ(1, Renders(onScreen));
    EXPECT_EQ(&onScreen, Manager().GetCurrentCameraPtr());

    EXPECT_FLOAT_EQ(2.0F, offScreen.GetAspect());
    EXPECT_FLOAT_EQ(800.0F / 600.0F, onScreen.GetAspect());
    m_Screen.SetSize(300, 300);
    texture.SetWidth(100);
    Manager().OnWindowSizeHasChanged();
    EXPECT_FLOAT_EQ(1.0F, onScreen.GetAspect());
    EXPECT_FLOAT_EQ(2.0F, offScreen.GetAspect()) << "off-screen cameras are not told";

    // Releasing the run-time target reaches the off-screen camera through the manager.
    ASSERT_TRUE(texture.Create());
    LogCapture log;
    texture.Release();
    EXPECT_EQ(1u, log.Count("Releasing render texture that is set as Camera.targetTexture!"));
    EXPECT_EQ((Strings{"screen", "target"}), Names(Manager().GetOnscreenCameraEntries())) << "back on the screen";
}

TEST_F(RenderManagerTest, ChangesWhileRendering_WaitForTheEndOfTheLoop)
{
    Camera& first = MakeCamera("first", 0.0F);
    Camera& doomed = MakeCamera("doomed", 1.0F);
    Camera& flicker = MakeCamera("flicker", 2.0F);
    Camera& late = MakeCamera("late", 0.0F);
    Camera& other = MakeCamera("other", 0.0F);
    flicker.SetEnabled(false);
    Strings duringPass;
    DuringPreCullOf(first, [&] {
        DestroyObjectHighLevel(doomed.GetGameObjectPtr());
        flicker.SetEnabled(true);
        flicker.SetEnabled(false);
        late.SetEnabled(false);
        late.SetEnabled(true);
        duringPass = Names(Manager().GetOnscreenCameraEntries());
    });
    Manager().RenderCameras(0);
    EXPECT_EQ((Strings{"first", "late", "other", "(gone)"}), duringPass) << "the lists do not change while they are walked";
    EXPECT_EQ((Strings{"first", "other", "late"}), Names(Manager().GetOnscreenCameraEntries()))
        << "the destroyed camera is gone, the flickering one in no list, the re-enabled one behind its equals";
    EXPECT_EQ(1, Renders(first));
    EXPECT_EQ(1, Renders(late));
    EXPECT_EQ(1, Renders(other));
    EXPECT_EQ(0, Renders(flicker));
}

TEST_F(RenderManagerTest, TargetDisplay_RenderedOnlyForItsActiveDisplay)
{
    static bool s_SecondActive;
    s_SecondActive = false;
    ZuvevShellFunctions functions = ZuvevShellGetFunctions();
    functions.displayCount = [] { return 2; };
    functions.displayAvailable = [](int display) { return display == 0 || (display == 1 && s_SecondActive); };
    ZuvevShellSetFunctions(&functions);

    Camera& second = MakeCamera("second");
    second.SetTargetDisplay(1);
    Manager().RenderCameras(0);
    EXPECT_EQ(0, Renders(second));
    Manager().RenderCameras(1);
    EXPECT_EQ(0, Renders(second)) << "display 1 is inactive";
    s_SecondActive = true;
    Manager().RenderCameras(1);
    EXPECT_EQ(1, Renders(second));
}

TEST_F(RenderManagerTest, RemovingTheCurrentCamera_HandsCurrentToTheFirstOnscreenCamera)
{
    Camera& offScreen = MakeCamera("target");
    offScreen.SetTargetTexture(&MakeTexture(32, 32));
    Manager().SetCurrentCamera(&offScreen);
    offScreen.SetEnabled(false);
    EXPECT_EQ(0, Manager().GetCurrentCameraInstanceID()) << "no on-screen camera: none";

    Camera& screen = MakeCamera("screen");
    offScreen.SetEnabled(true);
    Manager().SetCurrentCamera(&offScreen);
    offScreen.SetEnabled(false);
    EXPECT_EQ(&screen, Manager().GetCurrentCameraPtr());
}

TEST_F(RenderManagerTest, CameraRenderables_DrawInQueueOrderWithinTheRange_AndRemovalTakesEveryEntry)
{
    std::vector<std::string> drawn;
    struct NamedRenderable : Renderable
    {
        NamedRenderable(const char* renderableName, std::vector<std::string>& drawnLog) : name(renderableName), log(drawnLog) {}
        void AddAsRenderNode(RenderNodeQueue&, int) override {}
        void RenderRenderable(const CullResults&, ShaderPassContext&) override { log.push_back(name); }
        const char* name;
        std::vector<std::string>& log;
    } twice("twice", drawn), once("once", drawn), edge("edge", drawn);
    // The halo manager (made with the render manager) may already be there: it draws nothing without halos.
    const size_t before = Manager().GetRenderables().size();
    Manager().AddCameraRenderable(&edge, 3001);
    Manager().AddCameraRenderable(&edge, 1999);
    Manager().AddCameraRenderable(&twice, 3000);
    Manager().AddCameraRenderable(&once, 3000);
    Manager().AddCameraRenderable(&twice, 2000);
    CullResults results;
    ShaderPassContext context;
    Manager().RenderCameraRenderables(2000, 3000, results, context);
    EXPECT_EQ((Strings{"twice", "twice", "once"}), drawn) << "by queue, equal queues in the order added, both ends included";
    drawn.clear();
    Manager().RenderCameraRenderables(3001, 3000, results, context);
    Manager().RenderCameraRenderables(2001, 2999, results, context);
    EXPECT_TRUE(drawn.empty()) << "an empty range and one between the queues draw nothing";

    Manager().RemoveCameraRenderable(&twice);
    Manager().RemoveCameraRenderable(&edge);
    ASSERT_EQ(before + 1, Manager().GetRenderables().size());
    size_t onceEntries = 0;
    for (const auto& entry : Manager().GetRenderables())
        onceEntries += entry.second == &once ? 1 : 0;
    EXPECT_EQ(1u, onceEntries);
    Manager().RemoveCameraRenderable(&once);
}

namespace
{
    // Script components as the render-object pass reaches them: only the
    // render-object call does anything.
    class RenderObjectHooks : public ScriptComponentHooks
    {
    public:
        ScriptingClassPtr GetClass(const Zuvev::Component&) override { return nullptr; }
        PPtr<MonoScript> GetScript(const Zuvev::Component&) override { return PPtr<MonoScript>(); }
        std::string GetScriptFullClassName(const Zuvev::Component&) override { return std::string(); }
        void SetScriptingDataFrom(Zuvev::Component&, const Zuvev::Component&) override {}
        bool IsDestroying(const Zuvev::Component&) override { return false; }
        bool WillUnloadScriptableObject(Object&) override { return false; }
        void GetRequiredComponents(ScriptingClassPtr, dynamic_array<ScriptingClassPtr>&) override {}
        ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr) override { return nullptr; }
        MonoScript* FindScript(ScriptingClassPtr) override { return nullptr; }
        void InvokeOnRenderObject(Zuvev::Component& behaviour) override
        {
            called.push_back(behaviour.GetGameObjectPtr()->GetName());
            if (onCall)
                onCall(behaviour);
        }

        Strings called;
        std::function<void(Zuvev::Component&)> onCall;
    };
}

TEST_F(RenderManagerTest, OnRenderObject_EachRegisteredBehaviourOnce_LeaversSkipped_JoinersNextPass)
{
    Camera& a = MakeCamera("a");
    Camera& b = MakeCamera("b");
    Camera& c = MakeCamera("c");
    Camera& d = MakeCamera("d");
    ListNode<Behaviour> nodeA(&a), nodeB(&b), nodeC(&c), nodeD(&d);
    RenderManager::BehaviourList& list = Manager().GetOnRenderObjectCallbacks();
    list.push_back(nodeA);
    list.push_back(nodeB);
    list.push_back(nodeC);

    ScriptComponentHooks* previous = GetScriptComponentHooks();
    RenderObjectHooks hooks;
    SetScriptComponentHooks(&hooks);
    hooks.onCall = [&](Zuvev::Component& behaviour) {
        if (&behaviour != &a)
            return;
        nodeC.RemoveFromList();
        list.push_back(nodeD);
    };
    Manager().InvokeOnRenderObjectCallbacks();
    EXPECT_EQ((Strings{"a", "b"}), hooks.called);
    hooks.called.clear();
    hooks.onCall = nullptr;
    Manager().InvokeOnRenderObjectCallbacks();
    EXPECT_EQ((Strings{"a", "d", "b"}), hooks.called) << "the joiner from the next pass, in list order";
    SetScriptComponentHooks(previous);

    nodeD.RemoveFromList();
    RenderManager::CleanupClass();
    EXPECT_FALSE(nodeA.IsInList()) << "the manager's end unlinks the behaviours";
    EXPECT_FALSE(nodeB.IsInList());
    RenderManager::InitializeClass();
}

TEST_F(RenderManagerTest, BatchModeAndDeviceReset_ClearTheOneFrameRenderers_WithoutCulling)
{
    Camera& screen = MakeCamera("screen");
    Camera& target = MakeCamera("target");
    target.SetTargetTexture(&MakeTexture(16, 16));
    IntermediateRenderers& global = Zuvev::GetRendererScene().GetIntermediateRenderers();
    global.Clear(0);
    auto addOneEach = [&] {
        for (Camera* camera : {&screen, &target, (Camera*)nullptr})
            AddCanvasIntermediateRenderer(nullptr, nullptr, 0, nullptr, Matrix4x4f::identity, 0, AABB::zero, PPtr<Zuvev::Material>(), 0,
                                          kShadowCastingOff, false, camera);
    };
    addOneEach();
    ASSERT_EQ(1, screen.GetIntermediateRenderers().GetRendererCount());
    ASSERT_EQ(1, target.GetIntermediateRenderers().GetRendererCount());
    ASSERT_EQ(1, global.GetRendererCount());
    Events().clear();

    Manager().BatchModeUpdate();
    EXPECT_EQ(0, screen.GetIntermediateRenderers().GetRendererCount());
    EXPECT_EQ(0, target.GetIntermediateRenderers().GetRendererCount());
    EXPECT_EQ(1, global.GetRendererCount()) << "the scene's own stay for the frame";
    EXPECT_TRUE(EventsWith("OnPreCull").empty()) << "nothing is culled";
    EXPECT_EQ(0, Renders(screen) + Renders(target));

    addOneEach();
    GfxDevice::ResetGfxDeviceDynamicResourcesCallbacks.Invoke();
    EXPECT_EQ(0, screen.GetIntermediateRenderers().GetRendererCount());
    EXPECT_EQ(0, target.GetIntermediateRenderers().GetRendererCount());
    EXPECT_EQ(0, global.GetRendererCount()) << "a device reset takes the scene's too";
}
