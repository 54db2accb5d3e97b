#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Interfaces/Physics2DQueryModuleTestSupport.h"
#include "Runtime/Interfaces/RaycastModuleTestSupport.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraFrameTestSupport.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Scripting/Bindings/BindingsTestSupport.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
    typedef ReadOnlyScriptingObjectOfType<Camera> CameraArgument;

    void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-3F)
    {
        EXPECT_NEAR(expected.x, actual.x, tolerance);
        EXPECT_NEAR(expected.y, actual.y, tolerance);
        EXPECT_NEAR(expected.z, actual.z, tolerance);
    }

    // A physics module that records the query it is given and hits what the test says.
    struct QueryRecord
    {
        int calls = 0;
        Ray ray;
        float distance = 0.0F;
        int mask = 0;
        int queryTriggers = -1;
        Zuvev::GameObject* hit = nullptr;
    };
    class TestRaycast : public RayQueryRaycast
    {
    public:
        bool Raycast(const Ray& ray, float distance, int mask, int queryTriggers, RaycastHit& hit) override
        {
            ++record.calls;
            record.ray = ray;
            record.distance = distance;
            record.mask = mask;
            record.queryTriggers = queryTriggers;
            hit.collider = reinterpret_cast<Collider*>(record.hit);
            return record.hit != nullptr;
        }
        Zuvev::GameObject* GetGameObjectForRaycastHit(const RaycastHit& hit) override { return reinterpret_cast<Zuvev::GameObject*>(hit.collider); }
        QueryRecord record;
    };
    class TestPhysics2D : public RayQueryPhysics2D
    {
    public:
        bool Raycast(const Ray& ray, float distance, int mask, RaycastHit2D& hit) override
        {
            ++record.calls;
            record.ray = ray;
            record.distance = distance;
            record.mask = mask;
            hit = RaycastHit2D();
            return record.hit != nullptr;
        }
        // The record's game object stands for the collider hit.
        Zuvev::GameObject* GetGameObjectForRaycastHit(const RaycastHit2D&) override { return record.hit; }
        QueryRecord record;
    };

    class CameraBindings : public ScriptComponentBindingsTest
    {
    protected:
        void SetUp() override
        {
            ScriptComponentBindingsTest::SetUp();
            // A script's render runs the camera's frame on the device.
            SetGfxDevice(&m_Device);
            m_FrameManagers = std::make_unique<CameraFrameManagers>();
            RenderManager::InitializeClass();
            m_Screen.SetResolutionImmediate(800, 600, true, 60);
            SetScreenManager(&m_Screen);
        }
        void TearDown() override
        {
            for (int id : m_Textures)
                if (Object* texture = Object::IDToPointer(id))
                    DestroySingleObject(texture);
            ScriptComponentBindingsTest::TearDown();
            SetScreenManager(nullptr);
            RenderManager::CleanupClass();
            m_FrameManagers.reset();
            SetGfxDevice(nullptr);
        }

        Camera& MakeCamera(const char* name, bool active = true)
        {
            Zuvev::GameObject& gameObject = MakeGameObject(name, active);
            Camera* camera = static_cast<Camera*>(AddComponent(gameObject, Camera::GetClassIDStatic(), nullptr, nullptr));
            EXPECT_NE(nullptr, camera);
            return *camera;
        }
        // Destroyed when the test ends.
        RenderTexture& MakeRenderTexture(int width, int height)
        {
            RenderTexture* texture = CreateObjectFromCode<RenderTexture>();
            texture->SetWidth(width);
            texture->SetHeight(height);
            m_Textures.push_back(texture->GetInstanceID());
            return *texture;
        }
        static ScriptingObjectPtr WrapperOf(Object& object) { return Scripting::ScriptingWrapperFor(&object); }
        static ScriptingArrayPtr CameraArray(int length)
        {
            return scripting_array_new(ScriptClass("ZuvevEngine", "Camera"), sizeof(ScriptingObjectPtr), length);
        }

        TestScreenManager m_Screen;
        GfxDeviceNull m_Device;
        std::unique_ptr<CameraFrameManagers> m_FrameManagers;
        std::vector<int> m_Textures;
    };
}

TEST_F(CameraBindings, Settings_ReadAndWrittenThroughTheWrapper)
{
    auto getFov = Vu2Rid::InternalCall<float (*)(CameraArgument)>("ZuvevEngine.Camera::get_fieldOfView()");
    auto setFov = Vu2Rid::InternalCall<void (*)(CameraArgument, float)>("ZuvevEngine.Camera::set_fieldOfView(System.Single)");
    auto getNear = Vu2Rid::InternalCall<float (*)(CameraArgument)>("ZuvevEngine.Camera::get_nearClipPlane()");
    auto getFar = Vu2Rid::InternalCall<float (*)(CameraArgument)>("ZuvevEngine.Camera::get_farClipPlane()");
    auto setOrthographicSize = Vu2Rid::InternalCall<void (*)(CameraArgument, float)>("ZuvevEngine.Camera::set_orthographicSize(System.Single)");
    auto getDepth = Vu2Rid::InternalCall<float (*)(CameraArgument)>("ZuvevEngine.Camera::get_depth()");
    auto getCullingMask = Vu2Rid::InternalCall<int (*)(CameraArgument)>("ZuvevEngine.Camera::get_cullingMask()");
    auto getEventMask = Vu2Rid::InternalCall<int (*)(CameraArgument)>("ZuvevEngine.Camera::get_eventMask()");
    auto setBackground = Vu2Rid::InternalCall<void (*)(CameraArgument, const ColorRGBAf*)>(
        "ZuvevEngine.Camera::INTERNAL_set_backgroundColor(ZuvevEngine.Color&)");
    auto getClearFlags = Vu2Rid::InternalCall<int (*)(CameraArgument)>("ZuvevEngine.Camera::get_clearFlags()");
    auto getPixelRect = Vu2Rid::InternalCall<void (*)(CameraArgument, Rectf*)>("ZuvevEngine.Camera::INTERNAL_get_pixelRect(ZuvevEngine.Rect&)");
    auto render = Vu2Rid::InternalCall<void (*)(CameraArgument)>("ZuvevEngine.Camera::Render()");
    Camera& camera = MakeCamera("Eye");
    const ScriptingObjectPtr self = WrapperOf(camera);

    setFov(self, 45.0F);
    EXPECT_EQ(45.0F, getFov(self));
    camera.SetNear(0.5F);
    camera.SetFar(50.0F);
    EXPECT_EQ(0.5F, getNear(self));
    EXPECT_EQ(50.0F, getFar(self));
    setOrthographicSize(self, 3.0F);
    EXPECT_EQ(3.0F, camera.GetOrthographicSize());
    camera.SetDepth(-1.0F);
    EXPECT_EQ(-1.0F, getDepth(self));
    camera.SetCullingMask(0x80000001u);
    camera.SetEventMask(0x6u);
    EXPECT_EQ((int)0x80000001u, getCullingMask(self));
    EXPECT_EQ(6, getEventMask(self));
    const ColorRGBAf red(1.0F, 0.0F, 0.0F, 1.0F);
    setBackground(self, &red);
    EXPECT_EQ(red.r, camera.GetBackgroundColor().r);
    EXPECT_EQ(red.g, camera.GetBackgroundColor().g);
    camera.SetClearFlags(2);
    EXPECT_EQ(2, getClearFlags(self));

    camera.SetNormalizedViewportRect(Rectf(0.5F, 0.0F, 0.5F, 1.0F));
    Rectf pixels;
    getPixelRect(self, &pixels);
    EXPECT_EQ(Rectf(400.0F, 0.0F, 400.0F, 600.0F), pixels);

    render(self);
    EXPECT_EQ(1, camera.GetStandaloneRenderCount());
    EXPECT_EQ(2, camera.GetLastStandaloneRenderFlags());

    DestroyMadeObjects();
    EXPECT_EQ("NullReferenceException: ", Raised([&] { getFov(self); }));
}

TEST_F(CameraBindings, PixelRect_IsOnTheTargetTexture_WhileOneIsSet_AndOnTheScreenOtherwise)
{
    auto getPixelRect = Vu2Rid::InternalCall<void (*)(CameraArgument, Rectf*)>("ZuvevEngine.Camera::INTERNAL_get_pixelRect(ZuvevEngine.Rect&)");
    auto setTarget = Vu2Rid::InternalCall<void (*)(CameraArgument, ReadOnlyScriptingObjectOfType<Object>)>(
        "ZuvevEngine.Camera::set_targetTexture(ZuvevEngine.RenderTexture)");
    Camera& camera = MakeCamera("Eye");
    const ScriptingObjectPtr self = WrapperOf(camera);
    camera.SetNormalizedViewportRect(Rectf(0.5F, 0.25F, 0.5F, 0.5F));
    RenderTexture& texture = MakeRenderTexture(64, 32);
    Rectf pixels;

    setTarget(self, WrapperOf(texture));
    getPixelRect(self, &pixels);
    EXPECT_EQ(Rectf(32.0F, 8.0F, 32.0F, 16.0F), pixels);
    // The conversions follow the target: its centre is the view's centre.
    const Vector3f centre = camera.ScreenToViewportPoint(Vector3f(48.0F, 16.0F, 1.0F));
    EXPECT_EQ(Vector3f(0.5F, 0.5F, 1.0F), centre);

    // Anything but a render texture sets no target.
    setTarget(self, WrapperOf(camera.GetGameObject()));
    EXPECT_EQ(0, camera.GetTargetTexture().GetInstanceID());
    getPixelRect(self, &pixels);
    EXPECT_EQ(Rectf(400.0F, 150.0F, 400.0F, 300.0F), pixels);

    setTarget(self, WrapperOf(texture));
    DestroySingleObject(&texture);
    getPixelRect(self, &pixels);
    EXPECT_EQ(Rectf(400.0F, 150.0F, 400.0F, 300.0F), pixels) << "a destroyed target leaves the screen";
}

TEST_F(CameraBindings, PointConversions_RoundTrip_AndTheScreenCentreRayLooksForward)
{
    typedef void (*Convert)(CameraArgument, const Vector3f*, Vector3f*);
    auto worldToScreen = Vu2Rid::InternalCall<Convert>(
        "ZuvevEngine.Camera::INTERNAL_CALL_WorldToScreenPoint(ZuvevEngine.Camera,ZuvevEngine.Vector3&,ZuvevEngine.Vector3&)");
    auto screenToWorld = Vu2Rid::InternalCall<Convert>(
        "ZuvevEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint(ZuvevEngine.Camera,ZuvevEngine.Vector3&,ZuvevEngine.Vector3&)");
    auto screenToViewport = Vu2Rid::InternalCall<Convert>(
        "ZuvevEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint(ZuvevEngine.Camera,ZuvevEngine.Vector3&,ZuvevEngine.Vector3&)");
    auto screenPointToRay = Vu2Rid::InternalCall<void (*)(CameraArgument, const Vector3f*, Ray*)>(
        "ZuvevEngine.Camera::INTERNAL_CALL_ScreenPointToRay(ZuvevEngine.Camera,ZuvevEngine.Vector3&,ZuvevEngine.Ray&)");
    Camera& camera = MakeCamera("Eye");
    camera.GetComponentTransform().SetPosition(Vector3f(0.0F, 0.0F, -10.0F));
    camera.SetFov(90.0F);
    const ScriptingObjectPtr self = WrapperOf(camera);

    // At depth 10 with a 90 degree view the half-height is 10 and the half-width 10 * 800 / 600.
    Vector3f screen;
    const Vector3f topRight(40.0F / 3.0F, 10.0F, 0.0F);
    worldToScreen(self, &topRight, &screen);
    ExpectNear(Vector3f(800.0F, 600.0F, 10.0F), screen);
    Vector3f world;
    const Vector3f point(200.0F, 450.0F, 4.0F);
    screenToWorld(self, &point, &world);
    worldToScreen(self, &world, &screen);
    ExpectNear(point, screen);

    Vector3f viewport;
    screenToViewport(self, &point, &viewport);
    ExpectNear(Vector3f(0.25F, 0.75F, 4.0F), viewport);

    const Vector3f centre(400.0F, 300.0F, 123.0F);
    Ray ray;
    screenPointToRay(self, &centre, &ray);
    ExpectNear(Vector3f(0.0F, 0.0F, -10.0F + camera.GetNear()), ray.GetOrigin());
    ExpectNear(Vector3f(0.0F, 0.0F, 1.0F), ray.GetDirection());

    // A point in the camera's own plane has no screen position.
    const Vector3f beside(1.0F, 0.0F, -10.0F);
    worldToScreen(self, &beside, &screen);
    EXPECT_EQ(Vector3f::zero, screen);
    camera.SetOrthographic(true);
    worldToScreen(self, &beside, &screen);
    ExpectNear(Vector3f(400.0F + 400.0F / (5.0F * 800.0F / 600.0F), 300.0F, 0.0F), screen);
}

TEST_F(CameraBindings, GetAllCameras_FillsBothListsInOrder_AndRefusesAShortOrMissingArray)
{
    auto count = Vu2Rid::InternalCall<int (*)()>("ZuvevEngine.Camera::get_allCamerasCount()");
    auto getAll = Vu2Rid::InternalCall<int (*)(ScriptingArrayPtr)>("ZuvevEngine.Camera::GetAllCameras(ZuvevEngine.Camera[])");
    auto setTarget = Vu2Rid::InternalCall<void (*)(CameraArgument, ReadOnlyScriptingObjectOfType<Object>)>(
        "ZuvevEngine.Camera::set_targetTexture(ZuvevEngine.RenderTexture)");
    auto getTarget = Vu2Rid::InternalCall<ScriptingObjectPtr (*)(CameraArgument)>("ZuvevEngine.Camera::get_targetTexture()");
    Camera& offScreen = MakeCamera("OffScreen");
    Camera& onScreen = MakeCamera("OnScreen");
    MakeCamera("Inactive", false);
    RenderTexture& texture = MakeRenderTexture(64, 32);
    setTarget(WrapperOf(offScreen), WrapperOf(texture));
    EXPECT_EQ(WrapperOf(texture), getTarget(WrapperOf(offScreen)));
    EXPECT_EQ(nullptr, getTarget(WrapperOf(onScreen)));
    ASSERT_EQ(2, count());

    const ScriptingArrayPtr exact = CameraArray(2);
    EXPECT_EQ(2, getAll(exact));
    EXPECT_EQ(WrapperOf(onScreen), *Scripting::GetScriptingArrayObjectElementImpl(exact, 0)) << "the on-screen list first";
    EXPECT_EQ(WrapperOf(offScreen), *Scripting::GetScriptingArrayObjectElementImpl(exact, 1));

    EXPECT_EQ("ArgumentException: Passed in array to fill with cameras is to small to hold the number of cameras. "
              "Use Camera.allCamerasCount to get the needed size.",
              Raised([&] { getAll(CameraArray(1)); }));
    EXPECT_EQ("NullReferenceException: (null)", Raised([&] { getAll(nullptr); }));

    onScreen.SetEnabled(false);
    EXPECT_EQ(1, count());
    setTarget(WrapperOf(offScreen), nullptr);
    EXPECT_EQ(&offScreen, GetRenderManager().GetOnscreenCameras().front()) << "without a target it draws to the screen";
    RenderManager::CleanupClass();
    EXPECT_EQ(0, count()) << "no render manager, no cameras";
    EXPECT_EQ(0, getAll(CameraArray(0)));
}

TEST_F(CameraBindings, AllCameras_ComeInDepthOrder_WhateverTheOrderEnabled)
{
    auto getAll = Vu2Rid::InternalCall<int (*)(ScriptingArrayPtr)>("ZuvevEngine.Camera::GetAllCameras(ZuvevEngine.Camera[])");
    Camera& deep = MakeCamera("Deep", false);
    Camera& shallow = MakeCamera("Shallow", false);
    deep.SetDepth(1.0F);
    deep.GetGameObject().Activate();
    shallow.GetGameObject().Activate();
    const ScriptingArrayPtr all = CameraArray(2);
    ASSERT_EQ(2, getAll(all));
    EXPECT_EQ(WrapperOf(shallow), *Scripting::GetScriptingArrayObjectElementImpl(all, 0)) << "depth 0 first";
    EXPECT_EQ(WrapperOf(deep), *Scripting::GetScriptingArrayObjectElementImpl(all, 1));
}

TEST_F(CameraBindings, Main_IsTheEnabledCameraOfTheMainCameraTaggedGameObject)
{
    auto getMain = Vu2Rid::InternalCall<ScriptingObjectPtr (*)()>("ZuvevEngine.Camera::get_main()");
    MakeCamera("Other");
    EXPECT_EQ(nullptr, getMain());
    Camera& main = MakeCamera("Main");
    main.GetGameObject().SetTag(5);
    EXPECT_EQ(WrapperOf(main), getMain());
}

TEST_F(CameraBindings, EventRaycasts_UseTheCamerasLayersWithoutIgnoreRaycast_AndAShortOrZeroRayAsksNoModule)
{
    typedef ScriptingObjectPtr (*Raycast3D)(CameraArgument, const Ray*, float, int, int);
    typedef ScriptingObjectPtr (*Raycast2D)(CameraArgument, const Ray*, float, int);
    auto raycast = Vu2Rid::InternalCall<Raycast3D>(
        "ZuvevEngine.Camera::INTERNAL_CALL_RaycastTry(ZuvevEngine.Camera,ZuvevEngine.Ray&,System.Single,System.Int32,ZuvevEngine.QueryTriggerInteraction)");
    auto raycast2D = Vu2Rid::InternalCall<Raycast2D>(
        "ZuvevEngine.Camera::INTERNAL_CALL_RaycastTry2D(ZuvevEngine.Camera,ZuvevEngine.Ray&,System.Single,System.Int32)");
    Camera& camera = MakeCamera("Eye");
    camera.SetCullingMask(0x0000FF0Fu);
    camera.SetEventMask(0x00FF00FFu);
    const ScriptingObjectPtr self = WrapperOf(camera);
    Zuvev::GameObject& target = MakeGameObject("Target");
    const Ray ray(Vector3f(1.0F, 2.0F, 3.0F), Vector3f(0.0F, 0.0F, 4.0F));

    EXPECT_EQ(nullptr, raycast(self, &ray, 10.0F, -1, 1)) << "no module";
    EXPECT_EQ(nullptr, raycast2D(self, &ray, 10.0F, -1));

    TestRaycast module3D;
    TestPhysics2D module2D;
    SetRaycastInterface(&module3D);
    SetIPhysics2D(&module2D);
    const Ray tiny(Vector3f::zero, Vector3f(0.0F, 0.00001F, 0.0F));
    EXPECT_EQ(nullptr, raycast(self, &ray, 0.0F, -1, 1));
    EXPECT_EQ(nullptr, raycast2D(self, &ray, 0.0F, -1));
    EXPECT_EQ(nullptr, raycast(self, &tiny, 10.0F, -1, 1));
    EXPECT_EQ(nullptr, raycast2D(self, &tiny, 10.0F, -1));
    EXPECT_EQ(0, module3D.record.calls);
    EXPECT_EQ(0, module2D.record.calls);

    module3D.record.hit = &target;
    module2D.record.hit = &target;
    EXPECT_EQ(WrapperOf(target), raycast(self, &ray, 10.0F, 0x1, 2));
    EXPECT_EQ(WrapperOf(target), raycast2D(self, &ray, 7.0F, 0x1));
    SetRaycastInterface(nullptr);
    SetIPhysics2D(nullptr);
    for (const QueryRecord* record : {&module3D.record, &module2D.record})
    {
        EXPECT_EQ(1, record->calls);
        EXPECT_EQ(0x0000000Bu, (uint32_t)record->mask) << "culling AND event mask, without layer 2; the caller's mask unused";
        ExpectNear(Vector3f(0.0F, 0.0F, 1.0F), record->ray.GetDirection());
        ExpectNear(ray.GetOrigin(), record->ray.GetOrigin());
    }
    EXPECT_EQ(2, module3D.record.queryTriggers);
    EXPECT_EQ(10.0F, module3D.record.distance);
    EXPECT_EQ(7.0F, module2D.record.distance);
}

TEST_F(CameraBindings, EventRaycast2D_MeetsRealColliders_AndNamesTheRigidBodysObject)
{
    typedef ScriptingObjectPtr (*Raycast2D)(CameraArgument, const Ray*, float, int);
    auto raycast2D = Vu2Rid::InternalCall<Raycast2D>(
        "ZuvevEngine.Camera::INTERNAL_CALL_RaycastTry2D(ZuvevEngine.Camera,ZuvevEngine.Ray&,System.Single,System.Int32)");
    InitializeModule_Physics2D();
    CleanupPhysicsManager2D();
    InitializePhysicsManager2D();
    Camera& camera = MakeCamera("Eye");
    const ScriptingObjectPtr self = WrapperOf(camera);

    // A body with a child box at depth 5 and a plain box at depth 8 behind it.
    Zuvev::GameObject& car = MakeGameObject("Car");
    car.GetComponentTransform().SetPosition(Vector3f(0.0F, 0.0F, 5.0F));
    ASSERT_NE(nullptr, AddComponent(car, "Rigidbody2D", nullptr));
    Zuvev::GameObject& body = MakeGameObject("Body");
    body.GetComponentTransform().SetParent(&car.GetComponentTransform());
    body.GetComponentTransform().SetPosition(Vector3f(0.0F, 0.0F, 5.0F));
    ASSERT_NE(nullptr, AddComponent(body, "BoxCollider2D", nullptr));
    Zuvev::GameObject& wall = MakeGameObject("Wall");
    wall.GetComponentTransform().SetPosition(Vector3f(3.0F, 0.0F, 8.0F));
    ASSERT_NE(nullptr, AddComponent(wall, "BoxCollider2D", nullptr));

    const Ray forward(Vector3f(0.1F, 0.1F, 0.0F), Vector3f(0.0F, 0.0F, 1.0F));
    EXPECT_EQ(WrapperOf(car), raycast2D(self, &forward, 100.0F, -1)) << "the child collider's rigid body";
    const Ray atWall(Vector3f(3.0F, 0.0F, 0.0F), Vector3f(0.0F, 0.0F, 1.0F));
    EXPECT_EQ(WrapperOf(wall), raycast2D(self, &atWall, 100.0F, -1));
    EXPECT_EQ(nullptr, raycast2D(self, &atWall, 5.0F, -1)) << "short of its depth";
    const Ray backward(Vector3f(0.1F, 0.1F, 0.0F), Vector3f(0.0F, 0.0F, -1.0F));
    EXPECT_EQ(nullptr, raycast2D(self, &backward, 100.0F, -1));
    // The bodies leave the module's lists before it goes.
    DestroyObjectHighLevel(&car);
    DestroyObjectHighLevel(&wall);
    CleanupModule_Physics2D();
}
