#include "EngineScriptingAPI/Camera/Camera.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/PhysicsTestSupport.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraFrameTestSupport.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RecordingRenderTextureDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"

namespace Script = ZuvevEngine;

namespace CameraTests
{
    std::vector<std::string> s_Heard;

    // Notes its tag and the camera's name for each callback.
    class Listener : public System::Object
    {
        VU2RID_CLASS(Listener, System::Object)
    public:
        int32_t m_Tag;
        void OnCamera(Script::Camera* camera)
        {
            s_Heard.push_back(std::to_string(m_Tag) + ":" + (camera != nullptr ? camera->get_name()->ToUTF8() : std::string("null")));
        }
    };

    // The device whose draws the recorder counts, while a test sets it.
    RecordingGfxDevice* s_DrawingDevice = nullptr;

    // Notes "<game object>.<message>" for each camera and renderer message it
    // hears, with the draws so far ("@1") while a device is set.
    class FrameRecorder : public Script::MonoBehaviour
    {
        VU2RID_CLASS(FrameRecorder, Script::MonoBehaviour)
    public:
        void OnPreCull() { Note("OnPreCull"); }
        void OnWillRenderObject() { Note("OnWillRenderObject"); }
        void OnPreRender() { Note("OnPreRender"); }
        void OnPostRender() { Note("OnPostRender"); }
        void OnRenderObject() { Note("OnRenderObject"); }

    private:
        void Note(const char* message)
        {
            std::string heard = get_gameObject()->get_name()->ToUTF8() + "." + message;
            if (s_DrawingDevice != nullptr)
                heard += "@" + std::to_string(s_DrawingDevice->GetDraws().size());
            s_Heard.push_back(heard);
        }
    };
}
VU2RID_DESCRIBE(CameraTests::Listener)
{
    VU2RID_FIELD(m_Tag);
    VU2RID_METHOD(OnCamera);
}
VU2RID_DESCRIBE(CameraTests::FrameRecorder)
{
    VU2RID_METHOD(OnPreCull);
    VU2RID_METHOD(OnWillRenderObject);
    VU2RID_METHOD(OnPreRender);
    VU2RID_METHOD(OnPostRender);
    VU2RID_METHOD(OnRenderObject);
}

namespace EngineScriptingAPITest
{
    void RegisterCameraTestClasses()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("CameraTests.dll");
        Vu2Rid::RegisterClass<CameraTests::Listener>(image, "CameraTests", "Listener");
        Vu2Rid::RegisterClass<CameraTests::FrameRecorder>(image, "CameraTests", "FrameRecorder");
    }

    // Cameras on game objects, an 800 x 600 screen and a render manager whose
    // lists the enabled cameras join.
    class CameraWrappers : public ComponentWrappers
    {
    protected:
        void SetUp() override
        {
            ComponentWrappers::SetUp();
            // The classes' start-up installs the cameras' frame steps.
            EnsureObjectLifecycleInitialized();
            // Camera.main searches the tagged game objects.
            if (Zuvev::GameObjectManager::s_Instance == nullptr)
                Zuvev::GameObjectManager::s_Instance = &m_GameObjects;
            static const bool s_Registered = (Vu2Rid::QueueImageRegistration(&RegisterCameraTestClasses), true);
            (void)s_Registered;
            // A script's render runs the camera's frame on the device.
            SetGfxDevice(&m_Device);
            m_FrameManagers = std::make_unique<CameraFrameManagers>();
            RenderManager::InitializeClass();
            m_Screen.SetResolutionImmediate(800, 600, true, 60);
            SetScreenManager(&m_Screen);
            ClearCallbacks();
        }
        void TearDown() override
        {
            ClearCallbacks();
            for (int id : m_Textures)
                if (Object* texture = Object::IDToPointer(id))
                    DestroySingleObject(texture);
            ComponentWrappers::TearDown();
            if (Zuvev::GameObjectManager::s_Instance == &m_GameObjects)
                Zuvev::GameObjectManager::s_Instance = nullptr;
            SetScreenManager(nullptr);
            RenderManager::CleanupClass();
            m_FrameManagers.reset();
            SetGfxDevice(nullptr);
        }
        static void ClearCallbacks()
        {
            CameraTests::s_Heard.clear();
            Script::Camera::onPreCull = nullptr;
            Script::Camera::onPreRender = nullptr;
            Script::Camera::onPostRender = nullptr;
        }

        ::Camera& MakeCamera(const char* name)
        {
            return *Make(name, "Camera").QueryComponent<::Camera>();
        }
        Script::Camera* ScriptCamera(const char* name) { return ScriptFor<Script::Camera>(&MakeCamera(name)); }
        RenderTexture& MakeRenderTexture(int width, int height)
        {
            RenderTexture* texture = CreateObjectFromCode<RenderTexture>();
            texture->SetWidth(width);
            texture->SetHeight(height);
            m_Textures.push_back(texture->GetInstanceID());
            return *texture;
        }
        static Script::Camera::CameraCallback* Listen(int32_t tag)
        {
            CameraTests::Listener* listener = Vu2Rid::New<CameraTests::Listener>();
            listener->m_Tag = tag;
            return Vu2Rid::NewDelegate<Script::Camera::CameraCallback, &CameraTests::Listener::OnCamera>(listener);
        }

        Zuvev::GameObjectManager m_GameObjects;
        TestScreenManager m_Screen;
        GfxDeviceNull m_Device;
        std::unique_ptr<CameraFrameManagers> m_FrameManagers;
        std::vector<int> m_Textures;
    };
}

using EngineScriptingAPITest::CameraWrappers;

TEST_F(CameraWrappers, Members_ReachTheEngineCamera_AndADestroyedOneRaisesNullReference)
{
    ::Camera& camera = MakeCamera("Eye");
    Script::Camera* script = ScriptFor<Script::Camera>(&camera);

    script->set_fieldOfView(45.0F);
    EXPECT_EQ(45.0F, camera.GetFov());
    EXPECT_EQ(45.0F, script->get_fieldOfView());
    camera.SetNear(0.5F);
    camera.SetFar(50.0F);
    camera.SetDepth(-1.0F);
    camera.SetCullingMask(0x80000001u);
    camera.SetEventMask(0x6u);
    camera.SetClearFlags(3);
    EXPECT_EQ(0.5F, script->get_nearClipPlane());
    EXPECT_EQ(50.0F, script->get_farClipPlane());
    EXPECT_EQ(-1.0F, script->get_depth());
    EXPECT_EQ((int32_t)0x80000001u, script->get_cullingMask());
    EXPECT_EQ(6, script->get_eventMask());
    EXPECT_EQ(Script::CameraClearFlags::Depth, script->get_clearFlags());
    script->set_orthographicSize(3.0F);
    EXPECT_EQ(3.0F, camera.GetOrthographicSize());
    script->set_backgroundColor(Script::Color(0.25F, 0.5F, 0.75F, 1.0F));
    EXPECT_EQ(0.5F, camera.GetBackgroundColor().g);
    EXPECT_EQ(0.75F, camera.GetBackgroundColor().b);

    camera.SetNormalizedViewportRect(Rectf(0.5F, 0.0F, 0.5F, 1.0F));
    const Script::Rect pixels = script->get_pixelRect();
    EXPECT_TRUE(pixels == Script::Rect(400.0F, 0.0F, 400.0F, 600.0F));

    script->Render();
    EXPECT_EQ(1, camera.GetStandaloneRenderCount());

    camera.SetNormalizedViewportRect(Rectf(0.0F, 0.0F, 1.0F, 1.0F));
    const Script::Vector3 world(1.0F, 2.0F, 10.0F);
    const Script::Vector3 screen = script->WorldToScreenPoint(world);
    EXPECT_TRUE(world == script->ScreenToWorldPoint(screen));
    const Script::Vector3 viewport = script->ScreenToViewportPoint(Script::Vector3(400.0F, 150.0F, 2.0F));
    EXPECT_TRUE(Script::Vector3(0.5F, 0.25F, 2.0F) == viewport);
    const Script::Ray centre = script->ScreenPointToRay(Script::Vector3(400.0F, 300.0F, 0.0F));
    EXPECT_TRUE(Script::Vector3(0.0F, 0.0F, 1.0F) == centre.direction);

    DestroyObjectHighLevel(camera.GetGameObjectPtr());
    EXPECT_EQ("NullReferenceException", EngineScriptingAPITest::MessageRaisedBy([&] { script->get_fieldOfView(); }).substr(0, 22));
    EXPECT_EQ("NullReferenceException", EngineScriptingAPITest::MessageRaisedBy([&] { script->get_pixelRect(); }).substr(0, 22));
    EXPECT_EQ("NullReferenceException",
              EngineScriptingAPITest::MessageRaisedBy([] { Script::ObjectRef<Script::Camera>()->get_depth(); }).substr(0, 22));
}

TEST_F(CameraWrappers, TargetTexture_IsTheScriptTexture_AndNullDrawsToTheScreenAgain)
{
    ::Camera& camera = MakeCamera("Eye");
    Script::Camera* script = ScriptFor<Script::Camera>(&camera);
    EXPECT_EQ(nullptr, script->get_targetTexture());
    RenderTexture& texture = MakeRenderTexture(64, 32);
    Script::RenderTexture* scriptTexture = ScriptFor<Script::RenderTexture>(&texture);

    script->set_targetTexture(scriptTexture);
    EXPECT_EQ(scriptTexture, script->get_targetTexture());
    EXPECT_TRUE(script->get_pixelRect() == Script::Rect(0.0F, 0.0F, 64.0F, 32.0F));
    EXPECT_EQ(1u, GetRenderManager().GetOffscreenCameras().size());

    script->set_targetTexture(nullptr);
    EXPECT_EQ(nullptr, script->get_targetTexture());
    EXPECT_EQ(1u, GetRenderManager().GetOnscreenCameras().size());
    EXPECT_TRUE(script->get_pixelRect() == Script::Rect(0.0F, 0.0F, 800.0F, 600.0F));
}

TEST_F(CameraWrappers, MainAndAllCameras_FollowTheEnabledCameras)
{
    EXPECT_EQ(nullptr, Script::Camera::get_main());
    EXPECT_EQ(0, Script::Camera::get_allCamerasCount());
    EXPECT_EQ(0u, Script::Camera::get_allCameras().Length());

    ::Camera& first = MakeCamera("First");
    ::Camera& main = MakeCamera("Main");
    main.GetGameObject().SetTag(5);
    RenderTexture& texture = MakeRenderTexture(16, 16);
    first.SetTargetTexture(&texture);
    ::Camera& disabled = MakeCamera("Disabled");
    disabled.SetEnabled(false);

    EXPECT_EQ(ScriptFor<Script::Camera>(&main), Script::Camera::get_main());
    EXPECT_EQ(2, Script::Camera::get_allCamerasCount());
    Vu2Rid::ArrayOf<Script::Camera*> all = Script::Camera::get_allCameras();
    ASSERT_EQ(2u, all.Length());
    EXPECT_EQ(ScriptFor<Script::Camera>(&main), all[0]);   // on-screen first
    EXPECT_EQ(ScriptFor<Script::Camera>(&first), all[1]);

    Vu2Rid::ArrayOf<Script::Camera*> roomy = Vu2Rid::ArrayOf<Script::Camera*>::New(3);
    EXPECT_EQ(2, Script::Camera::GetAllCameras(roomy));
    EXPECT_EQ(nullptr, roomy[2]);
    EXPECT_EQ("ArgumentException", EngineScriptingAPITest::MessageRaisedBy([] {
                  Script::Camera::GetAllCameras(Vu2Rid::ArrayOf<Script::Camera*>::New(1));
              }).substr(0, 17));
    EXPECT_EQ("NullReferenceException",
              EngineScriptingAPITest::MessageRaisedBy([] { Script::Camera::GetAllCameras(Vu2Rid::ArrayOf<Script::Camera*>()); }).substr(0, 22));
}

TEST_F(CameraWrappers, FireOnPreCull_WithoutAListenerDoesNothing_AndCallsTwoListenersInCombinationOrder)
{
    Script::Camera* eye = ScriptCamera("Eye");
    Script::Camera::FireOnPreCull(eye);
    Script::Camera::FireOnPreRender(eye);
    Script::Camera::FireOnPostRender(eye);
    EXPECT_TRUE(CameraTests::s_Heard.empty());

    Script::Camera::CameraCallback* first = Listen(1);
    Script::Camera::onPreCull = Vu2Rid::Combine(Script::Camera::onPreCull, first);
    Script::Camera::onPreCull = Vu2Rid::Combine(Script::Camera::onPreCull, Listen(2));
    Script::Camera::onPostRender = Vu2Rid::Combine(Script::Camera::onPostRender, Listen(3));
    Script::Camera::FireOnPreCull(eye);
    Script::Camera::FireOnPreRender(eye);
    Script::Camera::FireOnPostRender(eye);
    EXPECT_EQ((std::vector<std::string>{"1:Eye", "2:Eye", "3:Eye"}), CameraTests::s_Heard);

    CameraTests::s_Heard.clear();
    Script::Camera::onPreCull = Vu2Rid::Remove(Script::Camera::onPreCull, first);
    Script::Camera::FireOnPreCull(eye);
    EXPECT_EQ((std::vector<std::string>{"2:Eye"}), CameraTests::s_Heard);
}

TEST_F(CameraWrappers, Render_FiresPreCullPreRenderAndPostRender_InThatOrder)
{
    Script::Camera* eye = ScriptCamera("Eye");
    Script::Camera::onPreCull = Listen(1);
    Script::Camera::onPreRender = Listen(2);
    Script::Camera::onPostRender = Listen(3);
    eye->Render();
    EXPECT_EQ((std::vector<std::string>{"1:Eye", "2:Eye", "3:Eye"}), CameraTests::s_Heard);
}

TEST_F(CameraWrappers, Render_ClearsItsTargetToTheBackground_AndReadPixelsReadsTheActiveTarget)
{
    RecordingRenderTextureDevice recording;
    RecordingGfxDevice& device = recording.device;

    Script::Camera* script = ScriptCamera("Capture");
    RenderTexture& target = MakeRenderTexture(4, 2);
    script->set_backgroundColor(Script::Color(1.0F, 0.5F, 0.0F, 1.0F));
    script->set_targetTexture(ScriptFor<Script::RenderTexture>(&target));
    script->Render();
    const std::vector<RecordingGfxDevice::Call> clears = device.GetCalls(RecordingGfxDevice::kClear);
    ASSERT_EQ(1u, clears.size());
    EXPECT_EQ((std::vector<double>{ 7, 1.0, 0.5, 0.0, 1.0, 1.0, 0 }), clears[0].args) << "colour, depth and stencil to the background";
    EXPECT_TRUE(target.IsCreated());
    EXPECT_EQ(nullptr, RenderTexture::GetActive()) << "the target active before is back";

    Script::Texture2D* picture = Vu2Rid::New<Script::Texture2D>(4, 4);
    Script::RenderTexture::set_active(ScriptFor<Script::RenderTexture>(&target));
    EXPECT_EQ(&target, RenderTexture::GetActive());
    picture->ReadPixels(Script::Rect(0.0F, 0.0F, 4.0F, 3.0F), 0, 0);
    const std::vector<RecordingGfxDevice::Call> reads = device.GetCalls(RecordingGfxDevice::kReadbackImage);
    ASSERT_EQ(1u, reads.size()) << "read from the device's active target";
    EXPECT_EQ((std::vector<double>{ 0, 0, 4, 3, 0, 0 }), std::vector<double>(reads[0].args.begin() + 1, reads[0].args.end()));
    Script::RenderTexture::set_active(nullptr);
    EXPECT_EQ(nullptr, RenderTexture::GetActive());

    DestroySingleObject(static_cast<::Texture2D*>(picture->GetCachedPtr()));
}

// One frame of a camera and a mesh renderer in front of it, both with a
// recording script: each message reaches the scripts before its script-side
// callback, and the renderer draws between the camera's render messages.
TEST_F(CameraWrappers, OneFrame_SendsTheStepMessagesInOrder_EachBeforeItsScriptSideCallback)
{
    RecordingRenderTextureDevice recording;
    RecordingGfxDevice& device = recording.device;
    device.SetTestPrograms(true);
    ::Shader* shader = CreateObjectFromCode<::Shader>();
    shader->SetScript("Shader \"Test/Frame\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } }"
                      " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }");
    Zuvev::Material* material = Zuvev::Material::CreateMaterial(shader, 0);
    Mesh* mesh = CreateObjectFromCode<Mesh>();
    mesh->ResizeVertices(3, 1u << kShaderChannelVertex);
    const std::vector<uint32_t> triangle = { 0, 1, 2 };
    ASSERT_TRUE(mesh->SetIndices(triangle.data(), 3, 0, kPrimitiveTriangles));
    mesh->SetBounds(AABB(Vector3f::zero, Vector3f(1.0F, 1.0F, 1.0F)));

    Script::Camera* eye = ScriptCamera("Eye");
    ASSERT_NE(nullptr, eye->get_gameObject()->AddComponent<CameraTests::FrameRecorder>());
    Zuvev::GameObject& quad = Make("Quad", "MeshFilter", "MeshRenderer");
    quad.QueryComponent<Transform>()->SetPosition(Vector3f(0.0F, 0.0F, 10.0F));
    quad.QueryComponent<MeshFilter>()->SetSharedMesh(mesh);
    quad.QueryComponent<MeshRenderer>()->SetMaterialCount(1);
    quad.QueryComponent<MeshRenderer>()->SetMaterial(material, 0);
    ASSERT_NE(nullptr, ScriptFor<Script::GameObject>(&quad)->AddComponent<CameraTests::FrameRecorder>());
    Script::Camera::onPreCull = Listen(1);
    Script::Camera::onPreRender = Listen(2);
    Script::Camera::onPostRender = Listen(3);
    CameraTests::s_DrawingDevice = &device;
    eye->Render();
    CameraTests::s_DrawingDevice = nullptr;
    EXPECT_EQ((std::vector<std::string>{ "Eye.OnPreCull@0", "1:Eye", "Quad.OnWillRenderObject@0", "Eye.OnPreRender@0", "2:Eye",
                                         "Eye.OnPostRender@1", "3:Eye", "Eye.OnRenderObject@1", "Quad.OnRenderObject@1" }),
              CameraTests::s_Heard)
        << "the quad draws once, between the camera's render messages";

    for (::Object* object : std::initializer_list<::Object*>{ material, shader, mesh })
        DestroySingleObject(object);
}
