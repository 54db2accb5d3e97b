#include "Runtime/Camera/FlareManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Shaders/ScriptMapper.h"

namespace
{
    struct FlareVertex
    {
        Vector3f position;
        ColorRGBA32 color;
        float u, v;
    };

    // Records every ray (from any worker) and hits the plane z = wall when set.
    class RecordingRaycast : public IRaycast
    {
    public:
        int BatchIntersect(const dynamic_array<BatchedRaycast>&, dynamic_array<BatchedRaycastResult>&, int, bool, int, int, bool) override { return 0; }
        bool Raycast(const Ray& ray, float distance, int layerMask, int, RaycastHit&) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            rays.push_back({ ray.GetOrigin(), ray.GetDirection(), distance, layerMask });
            if (!hasWall || ray.GetDirection().z <= 0.0F)
                return false;
            return (wall - ray.GetOrigin().z) / ray.GetDirection().z <= distance;
        }
        void RaycastAll(const Ray&, float, int, int, dynamic_array<RaycastHit>&) override {}
        Zuvev::GameObject* GetGameObjectForRaycastHit(const RaycastHit&) override { return nullptr; }

        struct Cast { Vector3f origin, direction; float distance; int mask; };
        std::mutex mutex;
        std::vector<Cast> rays;
        bool hasWall = false;
        float wall = 0.0F;
    };

    class FlareManagerTest : public CameraTest
    {
    protected:
        FlareManagerTest() { SceneTest::EnsureSceneInitialized(); }
        void SetUp() override
        {
            CameraTest::SetUp();
            CreateJobSystem();
            m_Screen.SetSize(800, 600);
            SetScreenManager(&m_Screen);
            DestroyFlareManager();
            SetRenderManagerPtr(&m_RenderManager);
            m_Mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Mapper);
            m_Mapper->AddShader(MakeShader("Hidden/Internal-Flare"), "Hidden/Internal-Flare");
            m_PreviousRaycast = GetRaycastInterface();
            SetWorldPlayingForTests(false);
        }
        void TearDown() override
        {
            SetRaycastInterface(m_PreviousRaycast);
            DestroyFlareManager();
            for (int id : m_GameObjects)
                if (Object* object = Object::IDToPointer(id))
                    DestroyObjectHighLevel(object);
            SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
            DestroySingleObject(m_Mapper);
            SetRenderManagerPtr(nullptr);
            SetScreenManager(nullptr);
            DestroyJobSystem();
            CameraTest::TearDown();
        }

        // A camera at the origin looking along +z, with an enabled flare layer, made current.
        Camera& MakeFlareCamera()
        {
            Zuvev::GameObject& go = CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", "FlareLayer", nullptr);
            m_GameObjects.push_back(go.GetInstanceID());
            Camera& camera = *go.QueryComponent<Camera>();
            m_RenderManager.SetCurrentCamera(&camera);
            return camera;
        }
        Texture2D* MakeTexture(int size)
        {
            Texture2D* texture = Track(CreateObjectFromCode<Texture2D>());
            EXPECT_TRUE(texture->InitTexture(size, size, kTexFormatRGBA32, 0, 1, -1, 0));
            return texture;
        }
        Flare MakeFlare(Texture* texture, int elements = 1)
        {
            Flare flare;
            flare.m_FlareTexture = texture;
            flare.m_Elements.resize((size_t)elements);
            flare.m_UseFog = false;
            return flare;
        }
        // A point flare in view, at full brightness, white.
        int AddPointFlare(const Flare* flare, const Vector3f& position, float fadeSpeed = 3.0F)
        {
            FlareManager& flares = GetFlareManager();
            const int handle = flares.AddFlare();
            flares.UpdateFlare(handle, flare, position, false, 1.0F, ColorRGBAf(1, 1, 1, 1), fadeSpeed, 1u, 6u);
            return handle;
        }
        std::vector<FlareVertex> VerticesOf(const RecordingGfxDevice::Draw& draw)
        {
            std::vector<FlareVertex> vertices(draw.vertexBytes.size() / sizeof(FlareVertex));
            std::memcpy(vertices.data(), draw.vertexBytes.data(), vertices.size() * sizeof(FlareVertex));
            return vertices;
        }

        RenderManager m_RenderManager;
        TestScreenManager m_Screen;
        ScriptMapper* m_Mapper = nullptr;
        IRaycast* m_PreviousRaycast = nullptr;
        std::vector<int> m_GameObjects;
    };

    // Runs the visibility job of one flare at a viewport point for `frames` frames.
    float Fade(FlareManager::FlareEntry entry, const Vector3f& viewport, float dt, int frames, float start = 0.0F, float farClip = 100.0F)
    {
        float fade = start;
        for (int i = 0; i < frames; ++i)
        {
            FlareManagerUpdateData data;
            data.count = 1;
            data.items[0] = { &entry, &fade, viewport };
            data.farClip = farClip;
            data.deltaTime = dt;
            data.cameraPosition = Vector3f(0, 0, 0);
            FlareManager::UpdateFunction(&data);
        }
        return fade;
    }
}

TEST(FlareVisibilityTest, ViewportEdgesAndFarPlane_DecideTheTarget_FadeInAtSpeedOutAtHalf)
{
    FlareManager::FlareEntry entry;
    entry.fadeSpeed = 3.0F;
    const struct { const char* name; Vector3f viewport; bool infinite; float expected; } cases[] = {
        { "the centre", Vector3f(0.5F, 0.5F, 10.0F), false, 0.3F },
        { "exactly on the left edge", Vector3f(0.0F, 0.5F, 10.0F), false, 0.0F },
        { "exactly on the top edge", Vector3f(0.5F, 1.0F, 10.0F), false, 0.0F },
        { "beyond the far plane", Vector3f(0.5F, 0.5F, 150.0F), false, 0.0F },
        { "beyond the far plane but infinitely far", Vector3f(0.5F, 0.5F, 150.0F), true, 0.3F },
    };
    for (const auto& c : cases)
    {
        entry.infinite = c.infinite;
        EXPECT_NEAR(c.expected, Fade(entry, c.viewport, 0.1F, 1), 1e-6F) << c.name;
    }
    entry.infinite = false;
    const Vector3f visible(0.5F, 0.5F, 10.0F), hidden(2.0F, 0.5F, 10.0F);
    EXPECT_NEAR(0.9F, Fade(entry, visible, 0.1F, 3), 1e-6F);
    EXPECT_EQ(1.0F, Fade(entry, visible, 0.1F, 4)) << "clamped at 1 on the fourth frame";
    EXPECT_NEAR(0.85F, Fade(entry, hidden, 0.1F, 1, 1.0F), 1e-6F) << "out at half the speed";
    EXPECT_NEAR(0.7F, Fade(entry, hidden, 0.1F, 2, 1.0F), 1e-6F);
    EXPECT_EQ(0.0F, Fade(entry, hidden, 0.1F, 20, 1.0F)) << "clamped at 0";
}

TEST_F(FlareManagerTest, Occlusion_CastsOneRayPerFlare_DirectionalOnesOver10000Units)
{
    RecordingRaycast raycast;
    SetRaycastInterface(&raycast);
    Camera& camera = MakeFlareCamera();
    Texture2D* texture = MakeTexture(4);
    const Flare flare = MakeFlare(texture);
    FlareManager& flares = GetFlareManager();
    const int point = AddPointFlare(&flare, Vector3f(0.0F, 0.0F, 10.0F), 1.0F);
    const int sun = flares.AddFlare();
    flares.UpdateFlare(sun, &flare, Vector3f(0.0F, 0.0F, -1.0F), true, 1.0F, ColorRGBAf(1, 1, 1, 1), 3.0F, 1u, 6u);
    flares.Update();
    const std::vector<float>& fades = *flares.GetFades(camera.GetInstanceID());
    EXPECT_EQ(1.0F, fades[(size_t)point]) << "outside play dt is 1: a fade speed of 1 is full at once";
    EXPECT_EQ(1.0F, fades[(size_t)sun]);
    ASSERT_EQ(2u, raycast.rays.size());
    for (const RecordingRaycast::Cast& cast : raycast.rays)
    {
        EXPECT_EQ(~6, cast.mask) << "layers 1 and 2 never hide";
        EXPECT_NEAR(1.0F, cast.direction.z, 1e-6F);
    }
    std::vector<float> distances = { raycast.rays[0].distance, raycast.rays[1].distance };
    std::sort(distances.begin(), distances.end());
    EXPECT_NEAR(10.0F, distances[0], 1e-5F);
    EXPECT_EQ(10000.0F, distances[1]);

    // A wall at z = 5 hides both; from many workers at once, each flare gets its ray.
    raycast.hasWall = true;
    raycast.wall = 5.0F;
    raycast.rays.clear();
    std::vector<int> more;
    for (int i = 0; i < 23; ++i)
        more.push_back(AddPointFlare(&flare, Vector3f(0.01F * i, 0.0F, 10.0F)));
    flares.Update();
    EXPECT_EQ(25u, raycast.rays.size()) << "three jobs of ten at most";
    EXPECT_EQ(0.5F, fades[(size_t)point]) << "hidden: out at half the speed";
    EXPECT_EQ(0.0F, fades[(size_t)sun]) << "speed 3: 1 - 1.5, held at 0";
    EXPECT_EQ(0.0F, fades[(size_t)more[0]]);
}

TEST_F(FlareManagerTest, Handles_AreReusedWithFadeZeroForEveryCamera_AndDestroyedCamerasLoseTheirFades)
{
    Camera& first = MakeFlareCamera();
    Camera& second = MakeFlareCamera();
    Texture2D* texture = MakeTexture(4);
    const Flare flare = MakeFlare(texture);
    FlareManager& flares = GetFlareManager();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i, AddPointFlare(&flare, Vector3f(0.0F, 0.0F, 10.0F)));
    for (Camera* camera : { &first, &second })
    {
        m_RenderManager.SetCurrentCamera(camera);
        flares.Update();
        EXPECT_EQ((std::vector<float>{ 1, 1, 1 }), *flares.GetFades(camera->GetInstanceID()));
    }
    flares.DeleteFlare(1);
    EXPECT_EQ(1, flares.AddFlare()) << "the first free handle";
    EXPECT_EQ(3, flares.AddFlare());
    for (Camera* camera : { &first, &second })
        EXPECT_EQ((std::vector<float>{ 1, 0, 1, 0 }), *flares.GetFades(camera->GetInstanceID()));

    const int secondID = second.GetInstanceID();
    second.QueryComponent<FlareLayer>()->SetEnabled(false);
    EXPECT_EQ(nullptr, flares.GetFades(secondID)) << "disabling the layer drops the fades";
    second.QueryComponent<FlareLayer>()->SetEnabled(true);
    ASSERT_NE(nullptr, flares.GetFades(secondID));
    DestroyObjectHighLevel(&second.GetGameObject());
    EXPECT_EQ(nullptr, flares.GetFades(secondID)) << "a destroyed camera's fades go";
    EXPECT_NE(nullptr, flares.GetFades(first.GetInstanceID()));
}

TEST_F(FlareManagerTest, RenderFlares_DrawsARunPerTexture_QuadsOnTheLineThroughTheCentre)
{
    Camera& camera = MakeFlareCamera();
    Texture2D* a = MakeTexture(4);
    Texture2D* b = MakeTexture(8);
    Flare flareA = MakeFlare(a, 2);
    flareA.m_Elements[1].position = 1.0F;  // the second at the screen centre
    const Flare flareB = MakeFlare(b);
    const Vector3f light(2.0F, 1.0F, 10.0F);
    AddPointFlare(&flareA, light);
    AddPointFlare(&flareB, light);
    AddPointFlare(&flareA, light);
    device.ClearRecord();
    GetFlareManager().RenderFlares();
    ASSERT_EQ(3u, device.GetDraws().size()) << "A, B, A";
    const size_t counts[3] = { 8, 4, 8 };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(counts[i], VerticesOf(device.GetDraws()[(size_t)i]).size()) << i;
        EXPECT_EQ(counts[i] / 4 * 6, device.GetDraws()[(size_t)i].range.indexCount) << i;
    }
    const std::vector<FlareVertex> first = VerticesOf(device.GetDraws()[0]);
    ASSERT_GE(first.size(), 8u);
    // Camera space: the light at (P.x, P.y) = view of (2, 1, 10); the element at
    // t = 0 centres on it, the one at t = 1 on the screen centre at its depth.
    const Vector3f P = camera.GetWorldToCameraMatrix().MultiplyPoint3(light);
    Vector3f centre0(0, 0, 0), centre1(0, 0, 0);
    for (int q = 0; q < 4; ++q)
    {
        centre0 += first[(size_t)q].position * 0.25F;
        centre1 += first[(size_t)(4 + q)].position * 0.25F;
    }
    EXPECT_NEAR(P.x, centre0.x, 1e-4F);
    EXPECT_NEAR(P.y, centre0.y, 1e-4F);
    EXPECT_NEAR(0.0F, centre1.x, 1e-4F);
    EXPECT_NEAR(0.0F, centre1.y, 1e-4F);
    EXPECT_NEAR(P.z, centre1.z, 1e-4F);
    EXPECT_EQ(255, first[0].color.r) << "full brightness, white light";

    // Two flares of one texture in a row: one draw.
    DestroyFlareManager();
    AddPointFlare(&flareA, light);
    AddPointFlare(&flareA, light);
    GetFlareManager().AddCamera(camera);
    device.ClearRecord();
    GetFlareManager().RenderFlares();
    EXPECT_EQ(1u, device.GetDraws().size());
}

TEST(FlareGeometryTest, TextureLayouts_PickTheImagesCell_AndColoursFollowTheFlags)
{
    struct Case { const char* name; int layout; int image; float u0, v0, u1, v1; };
    const Case cases[] = {
        { "layout 3, image 3: column 1, row 1 of 2 x 2", 3, 3, 0.5F, 0.5F, 1.0F, 1.0F },
        { "layout 3, image 0", 3, 0, 0.0F, 0.0F, 0.5F, 0.5F },
        { "layout 0, image 0: the top half", 0, 0, 0.0F, 0.0F, 1.0F, 0.5F },
        { "layout 0, image 2: column 1, row 0 of the quarters below", 0, 2, 0.5F, 0.5F, 1.0F, 0.75F },
        { "layout 1, image 4: column 1 of the eighths", 1, 4, 0.75F, 0.5F, 1.0F, 0.625F },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FlareVertex vertices[4];
        FlareManagerGeometryJob* job = static_cast<FlareManagerGeometryJob*>(ZUVEV_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(FlareManagerGeometryJob), 16));
        new (job) FlareManagerGeometryJob();
        job->head.vertexData = vertices;
        job->head.vertexAmount = 4;
        job->elementCount = 1;
        job->quadCount = 1;
        job->linear = false;
        FlareManagerGeometryJob::Element& e = job->elements[0];
        e.element = FlareElement();
        e.element.imageIndex = c.image;
        e.element.size = 100.0F;
        e.element.useLightColor = false;
        e.brightness = 0.5F;
        e.color = ColorRGBAf(1, 0, 0, 1);
        e.layout = c.layout;
        e.position = Vector3f(0.0F, 0.0F, 2.0F);
        e.halfTexelU = e.halfTexelV = 0.0F;
        FlareManager::RenderGeometryJob(job);  // frees the job
        // Vertices get (U1, 1 - V0), (U0, 1 - V0), (U0, 1 - V1), (U1, 1 - V1).
        EXPECT_FLOAT_EQ(c.u1, vertices[0].u);
        EXPECT_FLOAT_EQ(1.0F - c.v0, vertices[0].v);
        EXPECT_FLOAT_EQ(c.u0, vertices[2].u);
        EXPECT_FLOAT_EQ(1.0F - c.v1, vertices[2].v);
        // Half size z * P.z * 0.01 = 2, unrotated: a square around the centre.
        EXPECT_FLOAT_EQ(-2.0F, vertices[0].position.x);
        EXPECT_FLOAT_EQ(-2.0F, vertices[0].position.y);
        EXPECT_FLOAT_EQ(2.0F, vertices[2].position.x);
        EXPECT_FLOAT_EQ(2.0F, vertices[2].position.y);
        // Without the light colour: white x the gamma curve of 0.5 (0.7354).
        EXPECT_EQ(188, vertices[0].color.r);
        EXPECT_EQ(188, vertices[0].color.g);
    }
}
