// Shadows through whole camera frames on the OpenGL ES device over the
// machine's driver (CameraFrameGLESTestFixture.h): a real light culled, its
// map prepared and drawn by the loop, received by "Legacy Shaders/Diffuse".
// The forward loop, and the light pre-pass and deferred shading loops
// through their light shaders' screen-space shadow variants.
// A box floats over a ground plane, ambient is black, and each shadowed
// frame is held against the same frame with the light's shadows off: lit
// pixels keep their value, shadowed ones take (1 - strength) of it. Only
// pixels 2 or more away from the analytic shadow's edge are read.
#include "Runtime/Camera/CameraFrameGLESTestFixture.h"

#include <cmath>

#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    const float kFov = 60.0F;
    const float kGroundY = -1.0F;

    struct Box
    {
        Vector3f center;
        Vector3f half;
    };
    // The animation binding's attribute of the shadow strength.
    const int kShadowStrengthAttribute = 8;

    // Where the ray from origin along dir first enters the box (t > 0); false
    // when it misses.
    bool HitBox(const Box& box, const Vector3f& origin, const Vector3f& dir, float& t)
    {
        float near = 0.0F, far = 1e30F;
        for (int axis = 0; axis < 3; ++axis)
        {
            const float lo = box.center[axis] - box.half[axis], hi = box.center[axis] + box.half[axis];
            if (std::fabs(dir[axis]) < 1e-9F)
            {
                if (origin[axis] < lo || origin[axis] > hi)
                    return false;
                continue;
            }
            float a = (lo - origin[axis]) / dir[axis], b = (hi - origin[axis]) / dir[axis];
            if (a > b)
                std::swap(a, b);
            near = std::max(near, a);
            far = std::min(far, b);
        }
        t = near;
        return near <= far;
    }

    enum Seen
    {
        kOther,
        kLitGround,
        kShadowedGround,
    };

    class ShadowsGLESTest : public CameraFrameGLESTest
    {
    protected:
        void SetUp() override
        {
            CameraFrameGLESTest::SetUp();
            if (device == nullptr || HasFatalFailure())
                return;
            // The driver reports no memory size: a phone with plenty.
            m_SavedVideoMemory = GetGraphicsCaps().videoMemoryMB;
            GetGraphicsCaps().videoMemoryMB = 512.0F;
            builtintex::SetLightAttenuationCurve(&LightAttenuateNormalized);
            builtintex::GenerateBuiltinTextures();
            QualitySettings::QualitySetting level = m_Quality->GetCurrent();
            level.shadows = QualitySettings::kShadowsHardOnly;
            level.shadowDistance = 30.0F;
            level.shadowCascades = 1;
            level.shadowProjection = 0;
            level.shadowResolution = 3;
            m_Quality->SetQualitySettings({ level }, 0);
            m_Settings = Track(CreateObjectFromCode<GraphicsSettings>());
            SetManagerPtrInContext(ManagerContext::kGraphicsSettings, m_Settings);
            Shader* diffuse = MakeShader(SourceFile("Tools/BuiltinResources/Shaders/Normal-Diffuse.shader"));
            ASSERT_TRUE(diffuse->IsSupported());
            m_Registry->AddShader(diffuse, "Legacy Shaders/Diffuse");
            m_Registry->AddShader(MakeShader(SourceFile("Tools/BuiltinResources/Shaders/Internal-PrePassCollectShadows.shader")),
                                  "Hidden/Internal-PrePassCollectShadows");
            m_Diffuse = Track(Material::CreateMaterial(diffuse, 0));
            m_Camera = &MakeCamera("Eye", Camera::kSolidColor, ColorRGBAf(0, 0, 0, 1));
            m_Camera->SetFov(kFov);
            // Above the near edge of the ground, looking down at it.
            PlaceEye(Vector3f(0.0F, 2.5F, 2.0F), Vector3f(40.0F, 0.0F, 0.0F));
        }
        void TearDown() override
        {
            if (device != nullptr)
            {
                SetManagerPtrInContext(ManagerContext::kGraphicsSettings, nullptr);
                GetGraphicsCaps().videoMemoryMB = m_SavedVideoMemory;
                GetSharedPassContext().m_GlobalProperties.Clear(false);
                builtintex::ForgetBuiltinTexturesForTests();
            }
            CameraFrameGLESTest::TearDown();
        }

        // Four corners around centre along u and v, facing normal, two
        // triangles wound as this device's front faces are.
        static void AddFace(std::vector<Vector3f>& positions, std::vector<Vector3f>& normals, std::vector<uint32_t>& indices,
                            const Vector3f& centre, const Vector3f& u, const Vector3f& v)
        {
            Vector3f normal = Cross(u, v);
            normal = normal / Magnitude(normal);
            const uint32_t first = (uint32_t)positions.size();
            for (const Vector3f& corner : { centre - u - v, centre + u - v, centre + u + v, centre - u + v })
            {
                positions.push_back(corner);
                normals.push_back(normal);
            }
            // Counter-clockwise seen from the side the normal points to.
            for (uint32_t i : { 0u, 1u, 2u, 0u, 2u, 3u })
                indices.push_back(first + i);
        }
        Mesh& MakeMesh(const std::vector<Vector3f>& positions, const std::vector<Vector3f>& normals, const std::vector<uint32_t>& indices)
        {
            Mesh* mesh = Track(CreateObjectFromCode<Mesh>());
            mesh->SetVertices(positions.data(), positions.size());
            mesh->SetNormals(normals.data(), normals.size());
            EXPECT_TRUE(mesh->SetIndices(indices.data(), (uint32_t)indices.size(), 0, kPrimitiveTriangles));
            mesh->UploadMeshData(false);
            return *mesh;
        }
        MeshRenderer& MakeObject(const char* name, Mesh& mesh, const Vector3f& position)
        {
            Zuvev::GameObject& gameObject = MakeGameObject(name, "MeshFilter", "MeshRenderer");
            gameObject.QueryComponent<Transform>()->SetPosition(position);
            gameObject.QueryComponent<MeshFilter>()->SetSharedMesh(&mesh);
            MeshRenderer& renderer = *gameObject.QueryComponent<MeshRenderer>();
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(m_Diffuse, 0);
            return renderer;
        }
        // A box of those half sizes around its origin.
        Mesh& MakeBoxMesh(const Vector3f& half)
        {
            std::vector<Vector3f> positions, normals;
            std::vector<uint32_t> indices;
            const Vector3f axes[3] = { Vector3f(half.x, 0, 0), Vector3f(0, half.y, 0), Vector3f(0, 0, half.z) };
            for (int a = 0; a < 3; ++a)
            {
                const Vector3f& n = axes[a];
                const Vector3f& u = axes[(a + 1) % 3];
                const Vector3f& v = axes[(a + 2) % 3];
                AddFace(positions, normals, indices, n, u, v);
                AddFace(positions, normals, indices, -n, v, u);
            }
            return MakeMesh(positions, normals, indices);
        }
        void PlaceEye(const Vector3f& position, const Vector3f& euler)
        {
            Transform& eye = *m_Camera->QueryComponent<Transform>();
            eye.SetPosition(position);
            eye.SetRotation(EulerToQuaternion(euler * (float)(M_PI / 180.0)));
            m_EyePosition = position;
            m_EyeRotation = eye.GetRotation();
        }
        // The ground, a slab whose top lies at kGroundY, of those half sizes
        // in x and z, and the boxes over it.
        void MakeScene(const Vector3f& groundCenter = Vector3f(0.0F, kGroundY, 6.0F), float groundHalfX = 3.0F, float groundHalfZ = 3.0F,
                       const std::vector<Box>& boxes = { { Vector3f(0.0F, 0.0F, 6.0F), Vector3f(0.5F, 0.5F, 0.5F) } })
        {
            m_Ground = { groundCenter, Vector3f(groundHalfX, 0.0F, groundHalfZ) };
            m_Boxes = boxes;
            MakeObject("Ground", MakeBoxMesh(Vector3f(groundHalfX, 0.05F, groundHalfZ)), groundCenter - Vector3f(0, 0.05F, 0));
            for (const Box& box : boxes)
                MakeObject("Box", MakeBoxMesh(box.half), box.center);
        }
        // The nearest box the ray enters before tLimit.
        bool HitAnyBox(const Vector3f& origin, const Vector3f& dir, float tLimit) const
        {
            float t = 0.0F;
            for (const Box& box : m_Boxes)
                if (HitBox(box, origin, dir, t) && t < tLimit)
                    return true;
            return false;
        }
        // A light on its own object, aimed by Euler angles in degrees; its
        // shadows off until a test turns them on.
        Light& MakeLight(LightType type, const Vector3f& position, const Vector3f& euler, float intensity)
        {
            Zuvev::GameObject& gameObject = MakeGameObject("Lamp", "Light", nullptr);
            Transform& transform = *gameObject.QueryComponent<Transform>();
            transform.SetPosition(position);
            transform.SetRotation(EulerToQuaternion(euler * (float)(M_PI / 180.0)));
            Light& light = *gameObject.QueryComponent<Light>();
            light.SetType(type);
            light.SetIntensity(intensity);
            light.SetShadowType(kShadowNone);
            m_LightForward = RotateVectorByQuat(transform.GetRotation(), Vector3f(0, 0, 1));
            m_LightPosition = position;
            m_LightType = type;
            return light;
        }

        // What the pixel's centre shows, by the scene's geometry.
        Seen SeenAt(float x, float y, Vector3f* groundPoint = nullptr) const
        {
            const float t = std::tan(kFov * 0.5F * (float)M_PI / 180.0F);
            const Vector3f ray = RotateVectorByQuat(m_EyeRotation, Vector3f(((x + 0.5F) / kSize * 2.0F - 1.0F) * t, ((y + 0.5F) / kSize * 2.0F - 1.0F) * t, 1.0F));
            if (ray.y >= 0.0F)
                return kOther;
            const float tGround = (kGroundY - m_EyePosition.y) / ray.y;
            const Vector3f p = m_EyePosition + ray * tGround;
            if (std::fabs(p.x - m_Ground.center.x) > m_Ground.half.x || std::fabs(p.z - m_Ground.center.z) > m_Ground.half.z)
                return kOther;
            if (HitAnyBox(m_EyePosition, ray, tGround))
                return kOther;
            if (groundPoint != nullptr)
                *groundPoint = p;
            const bool directional = m_LightType == kLightDirectional;
            const bool blocked = HitAnyBox(p, directional ? -m_LightForward : m_LightPosition - p, directional ? 1e30F : 1.0F);
            return blocked ? kShadowedGround : kLitGround;
        }
        // Ground pixels whose neighbours 2 away all agree with them.
        Seen SeenAround(int x, int y) const
        {
            const Seen centre = SeenAt((float)x, (float)y);
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (SeenAt((float)(x + dx), (float)(y + dy)) != centre)
                        return kOther;
            return centre;
        }

        // The frame against the unshadowed one: lit ground the same, shadowed
        // ground (1 - strength) of it, within the tolerance; at least
        // minimum pixels of each. The ground points of the shadowed pixels read.
        std::vector<Vector3f> ExpectShadow(const std::vector<unsigned char>& unshadowed, const std::vector<unsigned char>& shadowed, float strength,
                          int tolerance, int minimum, const char* what)
        {
            int lit = 0, dark = 0, wrong = 0;
            std::vector<Vector3f> shadowedPoints;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                {
                    const Seen seen = SeenAround(x, y);
                    if (seen == kOther)
                        continue;
                    const std::vector<int> before = At(unshadowed, x, y), after = At(shadowed, x, y);
                    const float factor = seen == kShadowedGround ? 1.0F - strength : 1.0F;
                    bool ok = true;
                    for (int c = 0; c < 3; ++c)
                        ok = ok && std::fabs(after[c] - before[c] * factor) <= (float)tolerance;
                    if (before[0] < 20)
                        continue;  // outside the light
                    ++(seen == kShadowedGround ? dark : lit);
                    if (seen == kShadowedGround)
                    {
                        shadowedPoints.push_back(Vector3f(0, 0, 0));
                        SeenAt((float)x, (float)y, &shadowedPoints.back());
                    }
                    if (!ok && ++wrong <= 5)
                        ADD_FAILURE() << what << ": " << (seen == kShadowedGround ? "shadowed " : "lit ") << Describe(shadowed, x, y)
                                      << ", unshadowed " << Describe(unshadowed, x, y);
                }
            EXPECT_EQ(0, wrong) << what << " of " << lit << " lit and " << dark << " dark";
            EXPECT_GE(dark, minimum) << what << ": shadowed ground pixels read";
            EXPECT_GE(lit, minimum) << what << ": lit ground pixels read";
            return shadowedPoints;
        }

        // The light's frame without shadows, then with them at each strength.
        std::vector<Vector3f> ExpectShadowsOf(Light& light, ShadowType type, std::initializer_list<float> strengths, int tolerance, int minimum,
                                              const char* what)
        {
            std::vector<Vector3f> shadowedPoints;
            light.SetShadowType(kShadowNone);
            RenderFrame();
            const std::vector<unsigned char> unshadowed = CapturePixels();
            const int before = GetPrepareShadowMapsCount();
            for (float strength : strengths)
            {
                light.SetShadowType(type);
                light.SetAnimatedValue(kShadowStrengthAttribute, strength);
                RenderFrame();
                shadowedPoints = ExpectShadow(unshadowed, CapturePixels(), strength, tolerance, minimum,
                                              (std::string(what) + " at strength " + std::to_string(strength)).c_str());
            }
            EXPECT_LE(before + (int)strengths.size(), GetPrepareShadowMapsCount()) << what << ": a map each frame";
            light.SetShadowType(kShadowNone);
            return shadowedPoints;
        }

        float m_SavedVideoMemory = 0.0F;
        GraphicsSettings* m_Settings = nullptr;
        Material* m_Diffuse = nullptr;
        Camera* m_Camera = nullptr;
        Vector3f m_EyePosition = Vector3f(0, 0, 0);
        Quaternionf m_EyeRotation;
        Box m_Ground;
        std::vector<Box> m_Boxes;
        Vector3f m_LightForward = Vector3f(0, 0, 1);
        Vector3f m_LightPosition = Vector3f(0, 0, 0);
        LightType m_LightType = kLightDirectional;
    };
}

TEST_F(ShadowsGLESTest, ADirectionalLightsShadow_DarkensTheGroundByTheStrength_FromTheMapAndThroughTheCollectPass)
{
    MakeScene();
    Light& sun = MakeLight(kLightDirectional, Vector3f(0, 5, 0), Vector3f(40.0F, 150.0F, 0.0F), 0.4F);
    ExpectShadowsOf(sun, kShadowHard, { 1.0F, 0.5F }, 3, 20, "sampled from the map");
    m_Settings->GetShaderSettings().useScreenSpaceShadows = true;
    ExpectShadowsOf(sun, kShadowHard, { 1.0F }, 2, 20, "through the collect pass");
}

TEST_F(ShadowsGLESTest, ASpotAndAPointLightsShadows_FallWhereTheGeometryPutsThem)
{
    MakeScene();
    // Above and to the left of the box, aimed past it at the ground.
    Light& spot = MakeLight(kLightSpot, Vector3f(-2.0F, 3.0F, 5.0F), Vector3f(58.0F, 53.0F, 0.0F), 1.0F);
    spot.SetRange(15.0F);
    spot.SetSpotAngle(100.0F);
    ExpectShadowsOf(spot, kShadowHard, { 1.0F }, 3, 20, "the spot light");
    spot.SetEnabled(false);
    Light& point = MakeLight(kLightPoint, Vector3f(-1.5F, 2.0F, 5.0F), Vector3f(0, 0, 0), 1.0F);
    point.SetRange(10.0F);
    ExpectShadowsOf(point, kShadowHard, { 1.0F }, 3, 20, "the point light");
}

TEST_F(ShadowsGLESTest, TwoCascadesOverALongGround_ShowTheNearAndFarCastersShadows_AndNoGapAtTheSplit)
{
    QualitySettings::QualitySetting level = m_Quality->GetCurrent();
    level.shadowCascades = 2;
    level.shadowDistance = 50.0F;
    m_Quality->SetQualitySettings({ level }, 0);
    m_Settings->GetShaderSettings().useScreenSpaceShadows = true;
    // The split lies at a third of the 50 m, near 16.9 m of view depth: the
    // long box's shadow crosses it, the near box's lies in the first
    // cascade and the far box's in the second.
    MakeScene(Vector3f(0.0F, kGroundY, 26.0F), 8.0F, 22.0F,
              { { Vector3f(-3.0F, 0.5F, 6.0F), Vector3f(0.8F, 0.8F, 0.8F) },
                { Vector3f(-1.0F, 0.5F, 15.0F), Vector3f(1.2F, 0.6F, 7.0F) },
                { Vector3f(1.0F, 1.0F, 32.0F), Vector3f(2.5F, 2.0F, 2.5F) } });
    PlaceEye(Vector3f(0.0F, 10.0F, -2.0F), Vector3f(35.0F, 0.0F, 0.0F));
    Light& sun = MakeLight(kLightDirectional, Vector3f(0, 5, 0), Vector3f(30.0F, 100.0F, 0.0F), 0.4F);
    const std::vector<Vector3f> shadowed = ExpectShadowsOf(sun, kShadowHard, { 1.0F }, 3, 20, "two cascades");
    const Vector3f forward = RotateVectorByQuat(m_EyeRotation, Vector3f(0, 0, 1));
    int near = 0, split = 0, far = 0;
    for (const Vector3f& p : shadowed)
    {
        const float depth = Dot(p - m_EyePosition, forward);
        ++(depth < 15.0F ? near : depth > 19.0F ? far : split);
    }
    EXPECT_GT(near, 0) << "shadowed pixels read from the first cascade";
    EXPECT_GT(split, 0) << "shadowed pixels read around the split";
    EXPECT_GT(far, 0) << "shadowed pixels read from the second cascade";
}

namespace
{
    // Lit pixels the shadow took to black, and those it left (within 4).
    struct Darkened
    {
        int black = 0;
        int kept = 0;
        int between = 0;
    };
    Darkened CountDarkened(const std::vector<unsigned char>& unshadowed, const std::vector<unsigned char>& shadowed)
    {
        Darkened d;
        for (size_t i = 0; i < unshadowed.size(); i += 4)
        {
            if (unshadowed[i] < 20)
                continue;
            if (shadowed[i] <= 3)
                ++d.black;
            else if (std::abs(shadowed[i] - unshadowed[i]) <= 4)
                ++d.kept;
            else
                ++d.between;
        }
        return d;
    }
}

// The loops' frames come out upside down on this device (a fault of the
// loops' final image, not of their shadows): the shadow is held against the
// forward one by how much of the lit ground it takes.
TEST_F(ShadowsGLESTest, ThePrePassAndDeferredLoops_DarkenAsMuchOfTheGroundAsTheForwardLoop)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCaps saved = caps;
    caps.hasPrePassRenderLoop = true;
    caps.hasDeferredRenderLoop = true;
    m_Settings->GetBuiltinShaderSettings(GraphicsSettings::kLegacyDeferredLighting).m_Shader =
        PPtr<Shader>(MakeShader(SourceFile("Tools/BuiltinResources/Shaders/Internal-PrePassLighting.shader")));
    m_Settings->GetBuiltinShaderSettings(GraphicsSettings::kDeferredShading).m_Shader =
        PPtr<Shader>(MakeShader(SourceFile("Tools/BuiltinResources/Shaders/Internal-DeferredShading.shader")));
    MakeScene();
    Light& sun = MakeLight(kLightDirectional, Vector3f(0, 5, 0), Vector3f(40.0F, 150.0F, 0.0F), 0.4F);
    auto frames = [&](int path) {
        m_Camera->SetRenderingPath(path);
        sun.SetShadowType(kShadowNone);
        RenderFrame();
        const std::vector<unsigned char> unshadowed = CapturePixels();
        sun.SetShadowType(kShadowHard);
        RenderFrame();
        return CountDarkened(unshadowed, CapturePixels());
    };
    const Darkened forward = frames(1);
    ASSERT_GT(forward.black, 100) << "the forward shadow";
    for (int path : { 2, 3 })
    {
        const char* what = path == 2 ? "the light pre-pass loop" : "the deferred shading loop";
        const Darkened d = frames(path);
        EXPECT_NEAR(forward.black, d.black, forward.black / 10) << what;
        EXPECT_NEAR(forward.kept, d.kept, forward.black / 10) << what;
        EXPECT_LE(d.between, forward.between + 10) << what << ": pixels half in shadow";
    }
    caps = saved;
}

TEST_F(ShadowsGLESTest, TheForwardLoop_UploadsTheSpotLightsShadowMatrixOffsetsAndStrength)
{
    MakeScene();
    Light& spot = MakeLight(kLightSpot, Vector3f(-2.0F, 3.0F, 5.0F), Vector3f(58.0F, 53.0F, 0.0F), 1.0F);
    spot.SetRange(15.0F);
    spot.SetSpotAngle(100.0F);
    spot.SetShadowType(kShadowHard);
    spot.SetAnimatedValue(kShadowStrengthAttribute, 0.75F);
    RenderFrame();
    const BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    EXPECT_FLOAT_EQ(0.25F, values.GetVectorParam(kShaderVecLightShadowData).x) << "1 - strength";
    // A point on the light's axis lands in the middle of its map; the light
    // itself at w = 0.
    const Matrix4x4f& worldToShadow = values.GetMatrixParam(kShaderMatWorldToShadow);
    const Vector3f onAxis = m_LightPosition + m_LightForward * 4.0F;
    const Vector4f centre = worldToShadow.MultiplyVector4(Vector4f(onAxis.x, onAxis.y, onAxis.z, 1.0F));
    EXPECT_NEAR(0.5F, centre.x / centre.w, 1e-3F);
    EXPECT_NEAR(0.5F, centre.y / centre.w, 1e-3F);
    EXPECT_NEAR(0.0F, worldToShadow.MultiplyVector4(Vector4f(m_LightPosition.x, m_LightPosition.y, m_LightPosition.z, 1.0F)).w, 1e-4F);
    // Half a texel of a square power-of-two map each way.
    const float d = values.GetVectorParam(kShaderVecShadowOffsets0 + 3).x;
    ASSERT_GT(d, 0.0F);
    const float size = 0.5F / d;
    EXPECT_FLOAT_EQ(size, std::exp2(std::round(std::log2(size)))) << size;
    EXPECT_GE(size, 16.0F);
    const Vector4f expected[4] = { Vector4f(-d, -d, 0, 0), Vector4f(d, -d, 0, 0), Vector4f(-d, d, 0, 0), Vector4f(d, d, 0, 0) };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], values.GetVectorParam(kShaderVecShadowOffsets0 + i)) << "offset " << i;
}

// With a bias below an 8-bit step of the distance over the range, only the
// distance packed into all four channels of the RGBA8 cube keeps the lit
// ground free of self-shadowing.
TEST_F(ShadowsGLESTest, APointLightsMap_HoldsTheDistanceFinerThanOneChannel)
{
    ASSERT_TRUE(GetGraphicsCaps().usesRGBA8PointShadowMaps);
    MakeScene();
    Light& point = MakeLight(kLightPoint, Vector3f(-0.5F, 2.5F, 6.0F), Vector3f(0, 0, 0), 1.0F);
    point.SetRange(40.0F);
    // The shadow bias: the distances one channel holds leave 73 lit pixels
    // shadowed here.
    point.SetAnimatedValue(9, 0.001F);
    ExpectShadowsOf(point, kShadowHard, { 1.0F }, 3, 20, "a finely biased point light");
}

TEST_F(ShadowsGLESTest, ADirectionalLightWithACookie_CastsItsShadowThroughTheAddedPass)
{
    MakeScene();
    // A cookie takes the light out of the base pass; a white one leaves its light as it is.
    Light& sun = MakeLight(kLightDirectional, Vector3f(0, 5, 0), Vector3f(40.0F, 150.0F, 0.0F), 0.4F);
    sun.SetCookie(builtintex::GetWhiteTexture());
    ExpectShadowsOf(sun, kShadowHard, { 1.0F, 0.5F }, 3, 20, "a cookie light");
}

TEST_F(ShadowsGLESTest, APointLightWithACookie_CastsItsShadowThroughTheAddedPass)
{
    MakeScene();
    // A white cube cookie leaves the light as it is.
    RenderTexture* cookie = Track(CreateObjectFromCode<RenderTexture>());
    cookie->SetWidth(8);
    cookie->SetHeight(8);
    cookie->SetDimension(kTexDimCube);
    cookie->SetDepthFormat(kDepthFormatNone);
    ASSERT_TRUE(cookie->Create());
    for (int face = 0; face < 6; ++face)
    {
        ASSERT_TRUE(RenderTexture::SetActive(cookie, 0, face, 0));
        GetGfxDevice().Clear(1, ColorRGBAf(1, 1, 1, 1), 1.0F, 0);
    }
    RenderTexture::SetActive(nullptr);
    Light& point = MakeLight(kLightPoint, Vector3f(-1.5F, 2.0F, 5.0F), Vector3f(0, 0, 0), 1.0F);
    point.SetRange(10.0F);
    point.SetCookie(cookie);
    ExpectShadowsOf(point, kShadowHard, { 1.0F, 0.5F }, 3, 20, "a cookie point light");
}

namespace
{
    // What the camera's shadow-map cache holds for one light once the opaque
    // objects are drawn (the cache is cleared when the frame ends).
    struct CachedShadowSeen
    {
        int lightKey = 0;
        bool found = false;
        std::string name;
        int width = 0, height = 0;
        RenderTextureFormat format = kRTFormatARGB32;
        RenderLoopCameraHooks saved;
    };
    CachedShadowSeen s_CachedSeen;

    void SeeCachedShadowThenFilter(RenderLoop& loop, RenderTexture* target, bool opaqueOnly)
    {
        if (opaqueOnly)
        {
            const ShadowCachingData* data = FindShadowMapInCache(loop.m_ShadowMapCache, s_CachedSeen.lightKey);
            s_CachedSeen.found = data != nullptr && data->shadowMap != nullptr;
            if (s_CachedSeen.found)
            {
                s_CachedSeen.name = data->shadowMap->GetName();
                s_CachedSeen.width = data->shadowMap->GetWidth();
                s_CachedSeen.height = data->shadowMap->GetHeight();
                s_CachedSeen.format = data->shadowMap->GetColorFormat();
            }
        }
        if (s_CachedSeen.saved.renderImageFilters != nullptr)
            s_CachedSeen.saved.renderImageFilters(loop, target, opaqueOnly);
    }
}

TEST_F(ShadowsGLESTest, WithScreenSpaceShadows_TheCamerasCacheHoldsTheCollectedTexture)
{
    MakeScene();
    Light& sun = MakeLight(kLightDirectional, Vector3f(0, 5, 0), Vector3f(40.0F, 150.0F, 0.0F), 0.4F);
    sun.SetShadowType(kShadowHard);
    s_CachedSeen = CachedShadowSeen();
    s_CachedSeen.lightKey = sun.GetLightData().m_LightInstanceID;
    s_CachedSeen.saved = GetRenderLoopCameraHooks();
    RenderLoopCameraHooks hooks = s_CachedSeen.saved;
    hooks.renderImageFilters = &SeeCachedShadowThenFilter;
    SetRenderLoopCameraHooks(hooks);
    struct RestoreHooks
    {
        ~RestoreHooks() { SetRenderLoopCameraHooks(s_CachedSeen.saved); }
    } restore;

    RenderFrame();
    ASSERT_TRUE(s_CachedSeen.found) << "the map cached";
    EXPECT_EQ("Shadowmap", s_CachedSeen.name);

    m_Settings->GetShaderSettings().useScreenSpaceShadows = true;
    RenderFrame();
    ASSERT_TRUE(s_CachedSeen.found) << "the collected texture cached";
    EXPECT_EQ("Screenspace ShadowMap", s_CachedSeen.name);
    EXPECT_EQ(kSize, s_CachedSeen.width) << "the camera's size";
    EXPECT_EQ(kSize, s_CachedSeen.height) << "the camera's size";
    EXPECT_EQ(kRTFormatARGB32, s_CachedSeen.format);
}

TEST_F(ShadowsGLESTest, AShadowedPointLight_UploadsItsPositionAndInverseRange)
{
    MakeScene();
    Light& point = MakeLight(kLightPoint, Vector3f(-1.5F, 2.0F, 5.0F), Vector3f(0, 0, 0), 1.0F);
    point.SetRange(8.0F);
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    const Vector4f untouched(7.0F, 7.0F, 7.0F, 7.0F);
    values.SetVectorParam(kShaderVecLightPositionRange, untouched);
    RenderFrame();
    EXPECT_EQ(untouched, values.GetVectorParam(kShaderVecLightPositionRange)) << "no shadows, no upload";
    point.SetShadowType(kShadowHard);
    RenderFrame();
    EXPECT_EQ(Vector4f(-1.5F, 2.0F, 5.0F, 0.125F), values.GetVectorParam(kShaderVecLightPositionRange));
}

namespace
{
    // Lit ground pixels the shadow took part of the way, neither kept (within
    // a tenth) nor darkened to the shadow (within a tenth of the lit value).
    int CountPenumbra(const std::vector<unsigned char>& unshadowed, const std::vector<unsigned char>& shadowed)
    {
        int between = 0;
        for (size_t i = 0; i < unshadowed.size(); i += 4)
            if (unshadowed[i] >= 16 && shadowed[i] > unshadowed[i] / 10 && shadowed[i] < unshadowed[i] * 9 / 10)
                ++between;
        return between;
    }
}

// On a coarse map, the soft variants' four taps widen the shadow's edge: more
// of the ground lies between lit and shadowed than with hard shadows, for the
// map read with and without comparison in the sampler and for a cube.
TEST_F(ShadowsGLESTest, SoftShadows_WidenTheEdgeOfTheShadow_AndHardOnlyLevelsKeepItSharp)
{
    QualitySettings::QualitySetting level = m_Quality->GetCurrent();
    level.shadows = QualitySettings::kShadowsAll;
    m_Quality->SetQualitySettings({ level }, 0);
    MakeScene();
    Light& spot = MakeLight(kLightSpot, Vector3f(-2.0F, 3.0F, 5.0F), Vector3f(58.0F, 53.0F, 0.0F), 1.0F);
    spot.SetRange(15.0F);
    spot.SetSpotAngle(100.0F);
    // Away from its edge the soft shadow is the hard one.
    ExpectShadowsOf(spot, kShadowSoft, { 1.0F }, 3, 20, "the soft spot light");
    level.shadowResolution = 0;
    m_Quality->SetQualitySettings({ level }, 0);
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool native = caps.hasNativeShadowMap;
    auto penumbra = [&](Light& light, ShadowType type) {
        light.SetShadowType(kShadowNone);
        RenderFrame();
        const std::vector<unsigned char> unshadowed = CapturePixels();
        light.SetShadowType(type);
        RenderFrame();
        const int between = CountPenumbra(unshadowed, CapturePixels());
        light.SetShadowType(kShadowNone);
        return between;
    };
    for (bool compare : { true, false })
    {
        caps.hasNativeShadowMap = compare && native;
        const int hard = penumbra(spot, kShadowHard), soft = penumbra(spot, kShadowSoft);
        EXPECT_GT(soft, hard + 10) << "the spot light, comparison in the sampler " << caps.hasNativeShadowMap << ": hard " << hard;
    }
    caps.hasNativeShadowMap = native;
    spot.SetEnabled(false);
    Light& point = MakeLight(kLightPoint, Vector3f(-1.5F, 2.0F, 5.0F), Vector3f(0, 0, 0), 1.0F);
    point.SetRange(10.0F);
    const int hard = penumbra(point, kShadowHard), soft = penumbra(point, kShadowSoft);
    EXPECT_GT(soft, hard + 10) << "the point light: hard " << hard;

    level.shadows = QualitySettings::kShadowsHardOnly;
    m_Quality->SetQualitySettings({ level }, 0);
    EXPECT_EQ(hard, penumbra(point, kShadowSoft)) << "a soft light on a hard-only level";
}
