// The built-in lit shader "Legacy Shaders/Diffuse" on the OpenGL ES device
// over the machine's driver (64 x 64): its forward passes light a white
// surface with the values the forward light setup uploads, and the pixels
// are those of the lighting worked out here per pixel.
#include "Runtime/Graphics/RenderersGLESTestFixture.h"

#include <cmath>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/BuiltinInstanceProperties.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/SphericalHarmonics.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Testing/LogCapture.h"
#include "Tools/DataWriter/LightProbeMeshes.h"

namespace
{
    const int kSize = 64;
    const float kFov = 60.0F;
    const int kKeywordPoint = 3, kKeywordDirectional = 1;

    Vector3f Normalized(const Vector3f& v) { return v / Magnitude(v); }
    int Vec(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(IsVectorBuiltinParam(name, &index)) << name;
        return index;
    }
    int Mat(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(IsMatrixBuiltinParam(name, &index)) << name;
        return index;
    }

    // The stored spherical-harmonics form at a unit normal.
    float EvaluateSH(const SphericalHarmonicsL2& sh, int channel, const Vector3f& n)
    {
        const float* c = sh.sh + channel * SphericalHarmonicsL2::kCoefficientCount;
        return c[0] + c[1] * n.y + c[2] * n.z + c[3] * n.x + c[4] * n.x * n.y + c[5] * n.y * n.z + c[6] * (3.0F * n.z * n.z - 1.0F) +
               c[7] * n.x * n.z + c[8] * (n.x * n.x - n.y * n.y);
    }

    class LightingShadersGLESTest : public RenderersGLESTest
    {
    protected:
        LightingShadersGLESTest() : RenderersGLESTest(kSize, true) {}

        void SetUp() override
        {
            RenderersGLESTest::SetUp();
            builtintex::SetLightAttenuationCurve(&LightAttenuateNormalized);
            builtintex::GenerateBuiltinTextures();
            Shader* shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
            LoadShader(*shader, ReadSourceFile("Tools/BuiltinResources/Shaders/Normal-Diffuse.shader"));
            ASSERT_TRUE(shader->IsSupported());
            m_Material = Track(Zuvev::Material::CreateMaterial(shader, 0));
            Matrix4x4f projection;
            projection.SetPerspective(kFov, 1.0F, 0.1F, 100.0F);
            device->SetProjectionMatrix(projection);
            m_Saved = GetSharedPassContext().m_Keywords;
            SphericalHarmonicsL2 none;
            none.SetZero();
            SetSH(none);
            Values().SetVectorParam(Vec("_LightColor0"), Vector4f(0.0F, 0.0F, 0.0F, 0.0F));
        }
        void TearDown() override
        {
            GetSharedPassContext().m_Keywords = m_Saved;
            GetSharedPassContext().m_GlobalProperties.Clear(false);
            builtintex::ForgetBuiltinTexturesForTests();
            RenderersGLESTest::TearDown();
        }

        BuiltinShaderParamValues& Values() { return device->GetBuiltinParamValues(); }
        void SetSH(const SphericalHarmonicsL2& sh)
        {
            ApplyBuiltinInstanceProperty writer(*device, 8);
            SetSHConstants(writer, sh);
        }
        // The pass of that light mode index in the sub-shader, drawn by draw.
        template<class Draw>
        void DrawPass(int pass, Draw draw)
        {
            const ChannelAssigns* channels = m_Material->SetPassSlow(pass, GetSharedPassContext(), 0);
            ASSERT_NE(nullptr, channels);
            draw(*channels);
        }
        // A unit sphere at the centre, its faces wound clockwise seen from outside,
        // as this device's front faces are.
        void DrawSphere(const ChannelAssigns& channels, const Vector3f& centre)
        {
            Matrix4x4f world;
            world.SetTranslate(centre);
            device->SetWorldMatrix(world);
            const int rings = 48, segments = 96;
            auto point = [&](int ring, int segment) {
                const float theta = 3.14159265F * ring / rings, phi = 2.0F * 3.14159265F * segment / segments;
                return Vector3f(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            };
            device->ImmediateBegin(kPrimitiveQuads, &channels);
            for (int ring = 0; ring < rings; ++ring)
                for (int segment = 0; segment < segments; ++segment)
                {
                    Vector3f corners[4] = { point(ring, segment), point(ring, segment + 1), point(ring + 1, segment + 1), point(ring + 1, segment) };
                    const Vector3f middle = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25F;
                    if (Dot(Cross(corners[2] - corners[0], corners[3] - corners[1]), middle) > 0.0F)
                        std::swap(corners[1], corners[3]);
                    for (const Vector3f& p : corners)
                    {
                        device->ImmediateNormal(p.x, p.y, p.z);
                        device->ImmediateVertex(p.x, p.y, p.z);
                    }
                }
            device->ImmediateEnd();
        }
        // The view ray through a pixel's centre (the camera at the origin looking down -z).
        static Vector3f Ray(int x, int y)
        {
            const float t = std::tan(kFov * 0.5F * 3.14159265F / 180.0F);
            return Normalized(Vector3f(((x + 0.5F) / kSize * 2.0F - 1.0F) * t, ((y + 0.5F) / kSize * 2.0F - 1.0F) * t, -1.0F));
        }
        // Where the ray first meets the unit sphere at the centre; false when it misses.
        static bool HitSphere(const Vector3f& ray, const Vector3f& centre, Vector3f& normal)
        {
            const float b = Dot(ray, centre), c = Dot(centre, centre) - 1.0F, d = b * b - c;
            if (d < 0.0F)
                return false;
            normal = ray * (b - std::sqrt(d)) - centre;
            return true;
        }
        void Clear() { device->Clear(7, ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F), 1.0F, 0); }

        // The sphere drawn with the base pass over black; at each sample
        // pixel the sphere's normal there and the pixel read back.
        struct Sample
        {
            int x, y;
            Vector3f normal;
            std::vector<int> pixel;
        };
        std::vector<Sample> DrawBaseSphere()
        {
            static const int kPixels[9][2] = { { 32, 32 }, { 26, 32 }, { 38, 32 }, { 32, 26 }, { 32, 38 },
                                               { 27, 27 }, { 37, 37 }, { 27, 37 }, { 37, 27 } };
            const Vector3f centre(0.0F, 0.0F, -4.0F);
            Clear();
            DrawPass(0, [&](const ChannelAssigns& channels) { DrawSphere(channels, centre); });
            const std::vector<unsigned char> pixels = Pixels();
            std::vector<Sample> samples;
            for (const auto& p : kPixels)
            {
                Sample sample = { p[0], p[1], Vector3f(0.0F, 0.0F, 0.0F), At(pixels, p[0], p[1]) };
                EXPECT_TRUE(HitSphere(Ray(p[0], p[1]), centre, sample.normal)) << "pixel " << p[0] << "," << p[1];
                samples.push_back(sample);
            }
            EXPECT_EQ(0, At(pixels, 2, 2)[0]) << "the background";
            return samples;
        }

        Zuvev::Material* m_Material = nullptr;
        ShaderKeywordSet m_Saved;
    };
}

TEST_F(LightingShadersGLESTest, ForwardBase_ADirectionalLightOnAWhiteSphere_GivesNDotLAtEachPixel)
{
    const Vector3f toLight = Normalized(Vector3f(0.4F, 0.5F, 1.0F));
    Values().SetVectorParam(Vec("_WorldSpaceLightPos0"), Vector4f(toLight.x, toLight.y, toLight.z, 0.0F));
    Values().SetVectorParam(Vec("_LightColor0"), Vector4f(1.0F, 1.0F, 1.0F, 1.0F));
    GetSharedPassContext().m_Keywords.Enable(kKeywordDirectional);
    for (const Sample& sample : DrawBaseSphere())
    {
        EXPECT_NEAR(255.0F * std::max(0.0F, Dot(sample.normal, toLight)), sample.pixel[0], 3.0F) << "pixel " << sample.x << "," << sample.y;
        EXPECT_EQ(sample.pixel[0], sample.pixel[2]) << "white light on a white surface";
    }
}

TEST_F(LightingShadersGLESTest, ForwardBase_AnSHLight_MatchesItsSH)
{
    SphericalHarmonicsL2 sh;
    sh.SetZero();
    sh.AddAmbientLight(ColorRGBAf(0.1F, 0.05F, 0.0F, 0.0F));
    sh.AddDirectionalLight(Normalized(Vector3f(-0.5F, 0.2F, 1.0F)), ColorRGBAf(0.6F, 0.3F, 0.9F, 1.0F));
    SetSH(sh);
    for (const Sample& sample : DrawBaseSphere())
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(255.0F * std::min(1.0F, std::max(0.0F, EvaluateSH(sh, channel, sample.normal))), sample.pixel[channel], 3.0F)
                << "pixel " << sample.x << "," << sample.y << " channel " << channel;
}

TEST_F(LightingShadersGLESTest, ForwardBase_AProbeLitSphere_ShowsTheMixOfItsCellsProbes_AndCrossesCellsWithoutAJump)
{
    // Two tetrahedra sharing the face x + y + z = 1; each probe's SH is a
    // constant colour.
    LightProbeMesh mesh;
    mesh.positions = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 1, 1, 1 } };
    mesh.tetrahedra = { { 0, 1, 2, 3 }, { 4, 1, 2, 3 } };
    const ColorRGBAf colours[5] = { ColorRGBAf(0.1F, 0.2F, 0.9F, 0.0F), ColorRGBAf(0.8F, 0.1F, 0.1F, 0.0F), ColorRGBAf(0.1F, 0.8F, 0.3F, 0.0F),
                                    ColorRGBAf(0.5F, 0.5F, 0.1F, 0.0F), ColorRGBAf(0.9F, 0.7F, 0.6F, 0.0F) };
    for (const ColorRGBAf& colour : colours)
    {
        SphericalHarmonicsL2 sh;
        sh.SetZero();
        sh.AddAmbientLight(colour);
        mesh.coefficients.push_back(sh);
    }
    LightProbes* probes = Track(static_cast<LightProbes*>(Object::Produce(LightProbes::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
    probes->Reset();
    BuildLightProbes(mesh, *probes);
    LightmapSettings* settings =
        Track(static_cast<LightmapSettings*>(Object::Produce(LightmapSettings::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
    settings->Reset();
    settings->SetLightProbesInstanceID(probes->GetInstanceID());
    SetManagerPtrInContext(ManagerContext::kLightmapSettings, settings);
    struct Uninstall
    {
        ~Uninstall() { SetManagerPtrInContext(ManagerContext::kLightmapSettings, nullptr); }
    } uninstall;

    CountingRenderer renderer;
    renderer.m_LightProbeUsage = 1;
    ASSERT_TRUE(IsUsingLightProbesForRendering(renderer, settings->HasLightProbeTetrahedra(), settings->AreLightProbesBaked()));
    // The sphere lit by the probes at a position: the centre pixel.
    auto shade = [&](const Vector3f& at) {
        SphericalHarmonicsL2 sh;
        EXPECT_TRUE(GetLightProbeCoefficients(renderer, AABB(at, Vector3f(0.5F, 0.5F, 0.5F)), sh));
        SetSH(sh);
        Clear();
        DrawPass(0, [&](const ChannelAssigns& channels) { DrawSphere(channels, Vector3f(0.0F, 0.0F, -4.0F)); });
        return At(Pixels(), 32, 32);
    };

    // (0.2, 0.3, 0.1) in the first cell: probe 0 weighs 0.4, probes 1 to 3 their coordinates.
    const std::vector<int> pixel = shade(Vector3f(0.2F, 0.3F, 0.1F));
    EXPECT_EQ(0, renderer.m_LightProbeIndex);
    const float weights[4] = { 0.4F, 0.2F, 0.3F, 0.1F };
    for (int channel = 0; channel < 3; ++channel)
    {
        float mix = 0.0F;
        for (int probe = 0; probe < 4; ++probe)
            mix += weights[probe] * (&colours[probe].r)[channel];
        EXPECT_NEAR(255.0F * mix, pixel[channel], 3.0F) << "channel " << channel;
    }

    // Along the diagonal (s, s, s) through the shared face at s = 1/3: in the
    // first cell probes 1 to 3 weigh s each and probe 0 the rest; in the
    // second they weigh (1 - s) / 2 each and probe 4 the rest. Both meet at
    // the face, so the pixels follow one continuous ramp.
    std::vector<int> cells;
    for (int step = -4; step <= 4; ++step)
    {
        const float s = 1.0F / 3.0F + 0.01F * (float)step;
        const std::vector<int> current = shade(Vector3f(s, s, s));
        cells.push_back(renderer.m_LightProbeIndex);
        const bool first = s <= 1.0F / 3.0F;
        const float shared = first ? s : 0.5F * (1.0F - s);
        const ColorRGBAf& apex = first ? colours[0] : colours[4];
        for (int channel = 0; channel < 3; ++channel)
        {
            float mix = (1.0F - 3.0F * shared) * (&apex.r)[channel];
            for (int probe = 1; probe < 4; ++probe)
                mix += shared * (&colours[probe].r)[channel];
            EXPECT_NEAR(255.0F * mix, current[channel], 3.0F) << "s " << s << " channel " << channel;
        }
    }
    EXPECT_EQ(0, cells.front());
    EXPECT_EQ(1, cells.back());
}

TEST_F(LightingShadersGLESTest, ForwardAdd_APointLightOverAPlane_GivesTheColourTimesTheAttenuationTexture)
{
    // A plane facing the camera at z = -5 and a light 1 in front of its centre, range 4.
    const Vector3f light(0.0F, 0.0F, -4.0F);
    const float range = 4.0F;
    Matrix4x4f worldToLight;
    worldToLight.SetTranslate(-light);
    Matrix4x4f lightMatrix;
    lightMatrix.SetScale(Vector3f(1.0F / range, 1.0F / range, 1.0F / range));
    lightMatrix = lightMatrix * worldToLight;
    Values().SetVectorParam(Vec("_WorldSpaceLightPos0"), Vector4f(light.x, light.y, light.z, 1.0F));
    Values().SetVectorParam(Vec("_LightColor0"), Vector4f(0.8F, 0.6F, 1.0F, 1.0F));
    Values().SetMatrixParam(Mat("_LightMatrix0"), lightMatrix);
    GetSharedPassContext().m_GlobalProperties.SetTexture(DadedoRoz::FastPropertyName("_LightTexture0"), builtintex::GetAttenuationTexture());
    GetSharedPassContext().m_Keywords.Enable(kKeywordPoint);
    Clear();
    DrawPass(1, [&](const ChannelAssigns& channels) {
        device->SetWorldMatrix(Matrix4x4f());
        device->ImmediateBegin(kPrimitiveQuads, &channels);
        const float corners[4][2] = { { -4, -4 }, { -4, 4 }, { 4, 4 }, { 4, -4 } };  // clockwise, as the sphere's
        for (const auto& corner : corners)
        {
            device->ImmediateNormal(0.0F, 0.0F, 1.0F);
            device->ImmediateVertex(corner[0], corner[1], -5.0F);
        }
        device->ImmediateEnd();
    });
    const std::vector<unsigned char> pixels = Pixels();
    // Four pixels from the centre outwards along the row.
    for (const int x : { 32, 40, 48, 56 })
    {
        const int y = 32;
        const Vector3f ray = Ray(x, y);
        const Vector3f point = ray * (-5.0F / ray.z);
        const Vector3f toLight = light - point;
        const float distanceSquared = Dot(toLight, toLight);
        const float nDotL = std::max(0.0F, toLight.z / std::sqrt(distanceSquared));
        const float atten = LightAttenuateNormalized(distanceSquared / (range * range));
        const std::vector<int> pixel = At(pixels, x, y);
        const float colour[3] = { 0.8F, 0.6F, 1.0F };
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(255.0F * colour[channel] * atten * nDotL, pixel[channel], 4.0F) << "pixel " << x << " channel " << channel;
    }
}

TEST_F(LightingShadersGLESTest, ForwardBase_TheRenderSettingsFog_FadesTheSurfaceToTheFogColour)
{
    // A white plane at view depth 5 in white ambient light, in blue fog.
    RenderSettings* settings = Track(CreateObjectFromCode<RenderSettings>());
    settings->m_FogColor = ColorRGBAf(0.0F, 0.0F, 1.0F, 1.0F);
    settings->m_LinearFogStart = 0.0F;
    settings->m_LinearFogEnd = 10.0F;
    settings->m_FogDensity = 0.1F;
    SphericalHarmonicsL2 white;
    white.SetZero();
    white.AddAmbientLight(ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F));
    SetSH(white);
    const struct
    {
        int mode;
        float visible;
    } kCases[] = {
        { RenderSettings::kFogLinear, 0.5F },
        { RenderSettings::kFogExp, std::exp(-0.5F) },
        { RenderSettings::kFogExp2, std::exp(-0.25F) },
    };
    for (const auto& c : kCases)
    {
        settings->m_FogMode = c.mode;
        settings->SetUseFogNoDirty(true);
        Clear();
        DrawPass(0, [&](const ChannelAssigns& channels) {
            device->SetWorldMatrix(Matrix4x4f());
            device->ImmediateBegin(kPrimitiveQuads, &channels);
            const float corners[4][2] = { { -4, -4 }, { -4, 4 }, { 4, 4 }, { 4, -4 } };
            for (const auto& corner : corners)
            {
                device->ImmediateNormal(0.0F, 0.0F, 1.0F);
                device->ImmediateVertex(corner[0], corner[1], -5.0F);
            }
            device->ImmediateEnd();
        });
        const std::vector<int> pixel = At(Pixels(), 32, 32);
        EXPECT_NEAR(255.0F * c.visible, pixel[0], 3.0F) << "mode " << c.mode;
        EXPECT_NEAR(255.0F, pixel[2], 1.0F) << "mode " << c.mode;
    }
    settings->SetUseFogNoDirty(false);
}

// Every variant of the built-in lit shaders and of the shadow collect pass
// compiles and links on the device: each pass of each sub-shader drawn once
// with each keyword set its variants declare.
TEST_F(LightingShadersGLESTest, EveryVariantOfTheLitShadersCompilesOnTheDevice)
{
    const std::vector<std::string> lights = { "POINT", "DIRECTIONAL", "SPOT", "POINT_COOKIE", "DIRECTIONAL_COOKIE" };
    const std::vector<std::string> fogs = { "", "FOG_LINEAR", "FOG_EXP", "FOG_EXP2" };
    auto product = [](const std::vector<std::string>& a, const std::vector<std::string>& b) {
        std::vector<std::string> sets;
        for (const std::string& x : a)
            for (const std::string& y : b)
                sets.push_back(x + (x.empty() || y.empty() ? "" : " ") + y);
        return sets;
    };
    // Soft shadows filter wherever the map itself is read: not the collected texture.
    const std::vector<std::string> screenShadows = { "", "SHADOWS_SCREEN", "SHADOWS_SCREEN SHADOWS_NATIVE", "SHADOWS_SCREEN SHADOWS_NATIVE SHADOWS_SOFT" };
    std::vector<std::string> addPass = product(lights, fogs);
    for (const std::vector<std::string>& shadowed :
         { product(product({ "DIRECTIONAL", "DIRECTIONAL_COOKIE" }, fogs), { "SHADOWS_SCREEN", "SHADOWS_SCREEN SHADOWS_NATIVE", "SHADOWS_SCREEN SHADOWS_NATIVE SHADOWS_SOFT" }),
           product(product({ "SPOT" }, fogs), { "SHADOWS_DEPTH", "SHADOWS_DEPTH SHADOWS_NATIVE", "SHADOWS_DEPTH SHADOWS_SOFT", "SHADOWS_DEPTH SHADOWS_NATIVE SHADOWS_SOFT" }),
           product(product({ "POINT", "POINT_COOKIE" }, fogs), { "SHADOWS_CUBE", "SHADOWS_CUBE SHADOWS_SOFT" }) })
        addPass.insert(addPass.end(), shadowed.begin(), shadowed.end());
    // The deferred light shaders read a directional light's screen-space mask.
    std::vector<std::string> shadowedLights = lights;
    for (const std::string& set : product({ "DIRECTIONAL", "DIRECTIONAL_COOKIE" }, { "SHADOWS_SCREEN", "SHADOWS_SCREEN SHADOWS_NATIVE" }))
        shadowedLights.push_back(set);
    const std::vector<std::string> collect =
        product(product({ "", "SHADOWS_NATIVE" }, { "", "SHADOWS_SPLIT_SPHERES" }), { "", "SHADOWS_SINGLE_CASCADE" });
    const struct
    {
        const char* file;
        std::vector<std::vector<std::string> > passKeywords;
        int subShaders = 1;
    } kShaders[] = {
        { "Normal-Diffuse.shader",
          { product(product({ "", "VERTEXLIGHT_ON" }, fogs), screenShadows), addPass, { "" }, { "", "HDR_LIGHT_PREPASS_ON" }, { "", "ZUVEV_HDR_ON" },
            { "", "SHADOWS_CUBE" } } },
        { "Internal-PrePassLighting.shader", { shadowedLights, shadowedLights } },
        { "Internal-DeferredShading.shader", { product(shadowedLights, { "", "ZUVEV_HDR_ON" }), { "", "ZUVEV_HDR_ON" } } },
        { "Internal-PrePassCollectShadows.shader", { collect }, 2 },
    };
    GetGraphicsCaps().hasDeferredRenderLoop = true;  // else the builder drops the deferred pass
    LogCapture log;
    ShaderPassContext& context = GetSharedPassContext();
    for (const auto& entry : kShaders)
    {
        Shader* shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
        LoadShader(*shader, ReadSourceFile(std::string("Tools/BuiltinResources/Shaders/") + entry.file));
        ASSERT_TRUE(shader->IsSupported()) << entry.file;
        Zuvev::Material* material = Track(Zuvev::Material::CreateMaterial(shader, 0));
        ASSERT_EQ((int)entry.passKeywords.size(), material->GetPassCount()) << entry.file;
        ASSERT_EQ(entry.subShaders, shader->GetShader()->GetSubShaderCount()) << entry.file;
        for (int subShader = 0; subShader < entry.subShaders; ++subShader)
        {
            for (int pass = 0; pass < (int)entry.passKeywords.size(); ++pass)
                for (const std::string& set : entry.passKeywords[(size_t)pass])
                {
                    context.m_Keywords = m_Saved;
                    std::istringstream names(set);
                    for (std::string name; names >> name;)
                        context.m_Keywords.Enable(keywords::Create(name.c_str()));
                    const ChannelAssigns* channels = material->SetPassSlow(pass, context, subShader);
                    ASSERT_NE(nullptr, channels) << entry.file << " sub-shader " << subShader << " pass " << pass << " {" << set << "}";
                    device->ImmediateBegin(kPrimitiveTriangles, channels);
                    device->ImmediateVertex(0.0F, 0.0F, -1.0F);
                    device->ImmediateVertex(0.1F, 0.0F, -1.0F);
                    device->ImmediateVertex(0.0F, 0.1F, -1.0F);
                    device->ImmediateEnd();
                    EXPECT_FALSE(log.Contains("failed")) << entry.file << " pass " << pass << " {" << set << "}:\n" << log.Text();
                    log.Clear();
                }
        }
    }
}

namespace
{
    // A directional light shining down -z through the camera's view, its map
    // over x, y in [-4, 4] and 0.1 to 20 in front of it; a caster square at
    // z = -3 over x < 0 and the receiving plane at z = -5 over the whole view.
    const float kCasterZ = -3.0F, kReceiverZ = -5.0F;

    Matrix4x4f LightProjection()
    {
        Matrix4x4f projection;
        projection.SetOrtho(-4.0F, 4.0F, -4.0F, 4.0F, 0.1F, 20.0F);
        return projection;
    }
    // Clip space into the map's texture coordinates and depth.
    Matrix4x4f ClipToTexture()
    {
        Matrix4x4f m;
        m.SetScale(Vector3f(0.5F, 0.5F, 0.5F));
        m.m_Data[12] = m.m_Data[13] = m.m_Data[14] = 0.5F;
        return m;
    }

    // A render texture made and created: colour only for ARGB32, a 16-bit depth otherwise.
    RenderTexture* MakeTarget(int width, int height, RenderTextureFormat format, int dimension = kTexDim2D)
    {
        RenderTexture* texture = CreateObjectFromCode<RenderTexture>();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetDimension(dimension);
        texture->SetColorFormat(format);
        texture->SetDepthFormat(format == kRTFormatARGB32 ? kDepthFormatNone : kDepthFormat16);
        EXPECT_TRUE(texture->Create());
        return texture;
    }

    // What the collect pass reads besides the cascades: the camera's depth
    // and the way back from it into the world (the camera at the origin
    // looking down -z), and the light's map.
    void SetCollectInputs(const Matrix4x4f& cameraProjection, RenderTexture* cameraDepth, Zuvev::Material& collect, RenderTexture* map)
    {
        BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
        Matrix4x4f inverseProjection = cameraProjection;
        EXPECT_TRUE(inverseProjection.Invert_Full());
        values.SetMatrixParam(Mat("zuvev_CameraInvProjection"), inverseProjection);
        Matrix4x4f cameraToWorld;
        cameraToWorld.SetScale(Vector3f(1.0F, 1.0F, -1.0F));
        values.SetMatrixParam(Mat("_CameraToWorld"), cameraToWorld);
        cameraDepth->SetGlobalProperty(DadedoRoz::FastPropertyName("_CameraDepthTexture"), GetSharedPassContext());
        collect.SetTexture(DadedoRoz::FastPropertyName("_ShadowMapTexture"), map);
    }

    // The collect pass of that sub-shader: a quad over the viewport into the
    // screen-space texture, then the back buffer active again.
    void Collect(Zuvev::Material& collect, ShaderPassContext& context, int subShader, RenderTexture* target)
    {
        GfxDevice& device = GetGfxDevice();
        RenderTexture::SetActive(target);
        device.Clear(1, ColorRGBAf(1.0F, 0.0F, 1.0F, 0.0F), 1.0F, 0);
        Matrix4x4f ortho;
        ortho.SetOrtho(0.0F, 1.0F, 0.0F, 1.0F, -1.0F, 100.0F);
        device.SetProjectionMatrix(ortho);
        const ChannelAssigns* channels = collect.SetPassSlow(0, context, subShader);
        ASSERT_NE(nullptr, channels);
        device.ImmediateBegin(kPrimitiveQuads, channels);
        const float corners[4][2] = { { 0.0F, 0.0F }, { 0.0F, 1.0F }, { 1.0F, 1.0F }, { 1.0F, 0.0F } };
        for (const auto& corner : corners)
        {
            device.ImmediateTexCoord(0, corner[0], corner[1], 0.0F);
            device.ImmediateVertex(corner[0], corner[1], -0.1F);
        }
        device.ImmediateEnd();
        RenderTexture::SetActive(nullptr);
        device.SetViewport(RectT<int>(0, 0, kSize, kSize));
    }

    // A square facing +z (the camera and the light), wound clockwise as seen from there.
    void DrawSquare(GfxDevice& device, const ChannelAssigns& channels, float left, float right, float z)
    {
        device.ImmediateBegin(kPrimitiveQuads, &channels);
        const float corners[4][2] = { { left, -8.0F }, { left, 8.0F }, { right, 8.0F }, { right, -8.0F } };
        for (const auto& corner : corners)
        {
            device.ImmediateNormal(0.0F, 0.0F, 1.0F);
            device.ImmediateVertex(corner[0], corner[1], z);
        }
        device.ImmediateEnd();
    }
}

// The shadow caster pass draws the caster and the receiver into a native
// shadow map; the receiving plane's forward base pass then reads lit outside
// the caster's shadow and lit x (1 - strength) inside it, sampling the map
// itself ("SHADOWS_SCREEN" "SHADOWS_NATIVE") or the screen-space texture the
// collect pass makes from the camera's depth ("SHADOWS_SCREEN"), hard and
// filtered 5 x 5.
TEST_F(LightingShadersGLESTest, DirectionalShadow_DarkensTheReceiverByTheStrength_FromTheMapAndThroughTheCollectPass)
{
    ASSERT_TRUE(GetGraphicsCaps().hasNativeShadowMap);
    ShaderPassContext& context = GetSharedPassContext();
    Shader* diffuse = m_Material->GetShader();
    const int casterPass = diffuse->GetShadowCasterPassIndex();
    ASSERT_GE(casterPass, 0);
    Shader* collectShader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
    LoadShader(*collectShader, ReadSourceFile("Tools/BuiltinResources/Shaders/Internal-PrePassCollectShadows.shader"));
    ASSERT_TRUE(collectShader->IsSupported());
    Zuvev::Material* collect = Track(Zuvev::Material::CreateMaterial(collectShader, 0));

    auto makeTarget = [&](int size, RenderTextureFormat format) { return Track(MakeTarget(size, size, format)); };
    // Depth only, through the caster pass: the scene from the light into the
    // map, and the receiver from the camera into the camera's depth texture.
    const Matrix4x4f cameraProjection = device->GetProjectionMatrix();
    // The light's map is biased away from it; the camera's depth is not.
    auto drawDepth = [&](RenderTexture* target, const Matrix4x4f& projection, bool fromLight) {
        RenderTexture::SetActive(target);
        device->Clear(7, ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F), 1.0F, 0);
        device->SetProjectionMatrix(projection);
        Values().SetVectorParam(Vec("zuvev_LightShadowBias"), fromLight ? Vector4f(0.01F, 1.0F, 0.0F, 0.0F) : Vector4f(0.0F, 0.0F, 0.0F, 0.0F));
        const ChannelAssigns* channels = m_Material->SetPassSlow(casterPass, context, 0);
        ASSERT_NE(nullptr, channels);
        DrawSquare(*device, *channels, -8.0F, 8.0F, kReceiverZ);
        if (fromLight)
            DrawSquare(*device, *channels, -8.0F, 0.0F, kCasterZ);
    };
    RenderTexture* map = makeTarget(256, kRTFormatShadowMap);
    drawDepth(map, LightProjection(), true);
    RenderTexture* cameraDepth = makeTarget(kSize, kRTFormatDepth);
    drawDepth(cameraDepth, cameraProjection, false);
    RenderTexture* screenShadows = makeTarget(kSize, kRTFormatARGB32);
    RenderTexture::SetActive(nullptr);
    device->SetViewport(RectT<int>(0, 0, kSize, kSize));
    device->SetProjectionMatrix(cameraProjection);
    Values().SetVectorParam(Vec("_WorldSpaceLightPos0"), Vector4f(0.0F, 0.0F, 1.0F, 0.0F));
    Values().SetVectorParam(Vec("_LightColor0"), Vector4f(1.0F, 1.0F, 1.0F, 1.0F));
    context.m_Keywords = m_Saved;
    Clear();
    DrawPass(0, [&](const ChannelAssigns& channels) { DrawSquare(*device, channels, -8.0F, 8.0F, kReceiverZ); });
    EXPECT_EQ(255, At(Pixels(), 32, 32)[0]) << "unshadowed, the receiver is lit";

    Values().SetMatrixParam(Mat("_World2Shadow"), ClipToTexture() * LightProjection());
    Values().SetVectorParam(Vec("_ShadowOffsets0"), Vector4f(-0.5F / 256.0F, -0.5F / 256.0F, 0.0F, 0.0F));
    Values().SetVectorParam(Vec("_WorldSpaceLightPos0"), Vector4f(0.0F, 0.0F, 1.0F, 0.0F));
    Values().SetVectorParam(Vec("_LightColor0"), Vector4f(1.0F, 1.0F, 1.0F, 1.0F));
    SetCollectInputs(cameraProjection, cameraDepth, *collect, map);
    const DadedoRoz::FastPropertyName shadowMapName("_ShadowMapTexture");

    const int kDirect = -1;
    for (const float strength : { 1.0F, 0.5F })
        for (const int collectSubShader : { kDirect, 0, 1 })
        {
            Values().SetVectorParam(Vec("_LightShadowData"), Vector4f(1.0F - strength, 0.0F, 0.0F, 1.0F));
            context.m_Keywords = m_Saved;
            context.m_Keywords.Enable(keywords::Create("SHADOWS_SCREEN"));
            if (collectSubShader == kDirect)
            {
                context.m_Keywords.Enable(keywords::Create("SHADOWS_NATIVE"));
                context.m_GlobalProperties.SetTexture(shadowMapName, map);
            }
            else
            {
                // The collect pass: a quad over the viewport into the screen-space texture.
                ShaderPassContext collectContext;
                collectContext.m_Keywords = m_Saved;
                collectContext.m_GlobalProperties.CopyFrom(context.m_GlobalProperties);
                for (const char* name : { "SHADOWS_NATIVE", "SHADOWS_SINGLE_CASCADE" })
                    collectContext.m_Keywords.Enable(keywords::Create(name));
                Collect(*collect, collectContext, collectSubShader, screenShadows);
                device->SetProjectionMatrix(cameraProjection);
                context.m_GlobalProperties.SetTexture(shadowMapName, screenShadows);
            }
            Clear();
            DrawPass(0, [&](const ChannelAssigns& channels) { DrawSquare(*device, channels, -8.0F, 8.0F, kReceiverZ); });
            const std::vector<unsigned char> pixels = Pixels();
            for (int x = 2; x < kSize - 2; ++x)
            {
                // The receiver's point under the pixel; the shadow's edge is x = 0.
                const Vector3f point = Ray(x, 32) * (kReceiverZ / Ray(x, 32).z);
                const float toEdgeInPixels = std::fabs(point.x) / (std::fabs(kReceiverZ) * std::tan(kFov * 0.5F * 3.14159265F / 180.0F)) * kSize * 0.5F;
                if (toEdgeInPixels < 2.0F)
                    continue;
                const float expected = point.x < 0.0F ? 255.0F * (1.0F - strength) : 255.0F;
                EXPECT_NEAR(expected, At(pixels, x, 32)[0], 3.0F)
                    << "pixel " << x << ", strength " << strength << ", collect sub-shader " << collectSubShader;
            }
        }
    context.m_Keywords = m_Saved;
}

// A point light's shadow: the caster pass's "SHADOWS_CUBE" variant writes the
// distance from the light over its range into the six faces of a cube, and
// the additive pass's "SHADOWS_CUBE" variant darkens the plane where a caster
// half way to it stands between: x < 0, the caster's edge lying on the line
// through the light.
TEST_F(LightingShadersGLESTest, PointShadow_TheCubeOfDistancesDarkensThePlaneBehindTheCaster)
{
    const Vector3f light(0.0F, 0.0F, -4.0F);
    const float range = 4.0F;
    ShaderPassContext& context = GetSharedPassContext();
    const int casterPass = m_Material->GetShader()->GetShadowCasterPassIndex();
    ASSERT_GE(casterPass, 0);
    // RGBA8, as this device draws point maps.
    RenderTexture* cube = Track(MakeTarget(128, 128, kRTFormatARGB32, kTexDimCube));
    ASSERT_TRUE(cube->IsCreated());

    const Matrix4x4f cameraProjection = device->GetProjectionMatrix();
    Values().SetVectorParam(Vec("_LightPositionRange"), Vector4f(light.x, light.y, light.z, 1.0F / range));
    Values().SetVectorParam(Vec("zuvev_LightShadowBias"), Vector4f(0.01F, 0.0F, 0.0F, 0.0F));
    context.m_Keywords.Enable(keywords::Create("SHADOWS_CUBE"));
    Matrix4x4f faceProjection;
    faceProjection.SetPerspective(90.0F, 1.0F, 0.05F, 1.01F * range);
    // The squares face the light: drawn with the device's usual culling (the
    // shadow map job flips it for point lights, so closed casters draw their
    // far sides).
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(cube, 0, face);
        device->Clear(7, ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F), 1.0F, 0);
        device->SetProjectionMatrix(faceProjection);
        device->SetViewMatrix(CalculateCubeFaceViewMatrix(face, light));
        const ChannelAssigns* channels = m_Material->SetPassSlow(casterPass, context, 0);
        ASSERT_NE(nullptr, channels);
        DrawSquare(*device, *channels, -8.0F, 8.0F, kReceiverZ);
        DrawSquare(*device, *channels, -8.0F, 0.0F, -4.5F);
    }
    RenderTexture::SetActive(nullptr);
    device->SetViewport(RectT<int>(0, 0, kSize, kSize));
    device->SetProjectionMatrix(cameraProjection);
    device->SetViewMatrix(Matrix4x4f());

    Matrix4x4f lightMatrix;
    lightMatrix.SetScale(Vector3f(1.0F / range, 1.0F / range, 1.0F / range));
    Matrix4x4f worldToLight;
    worldToLight.SetTranslate(-light);
    Values().SetVectorParam(Vec("_WorldSpaceLightPos0"), Vector4f(light.x, light.y, light.z, 1.0F));
    Values().SetVectorParam(Vec("_LightColor0"), Vector4f(1.0F, 1.0F, 1.0F, 1.0F));
    Values().SetMatrixParam(Mat("_LightMatrix0"), lightMatrix * worldToLight);
    Values().SetVectorParam(Vec("_LightShadowData"), Vector4f(0.0F, 0.0F, 0.0F, 1.0F));
    context.m_GlobalProperties.SetTexture(DadedoRoz::FastPropertyName("_LightTexture0"), builtintex::GetAttenuationTexture());
    context.m_GlobalProperties.SetTexture(DadedoRoz::FastPropertyName("_ShadowMapTexture"), cube);
    context.m_Keywords.Enable(kKeywordPoint);
    Clear();
    DrawPass(1, [&](const ChannelAssigns& channels) { DrawSquare(*device, channels, -8.0F, 8.0F, kReceiverZ); });
    const std::vector<unsigned char> pixels = Pixels();
    for (const int x : { 8, 16, 24, 29, 35, 40, 48, 56 })
    {
        const Vector3f point = Ray(x, 32) * (kReceiverZ / Ray(x, 32).z);
        const Vector3f toLight = light - point;
        const float distanceSquared = Dot(toLight, toLight);
        const float lit = 255.0F * std::max(0.0F, toLight.z / std::sqrt(distanceSquared)) * LightAttenuateNormalized(distanceSquared / (range * range));
        EXPECT_NEAR(point.x < 0.0F ? 0.0F : lit, At(pixels, x, 32)[0], 4.0F) << "pixel " << x;
    }
    EXPECT_GT(At(pixels, 40, 32)[0], 40) << "the lit side is bright enough to tell from the shadow";
    context.m_Keywords = m_Saved;
}

// Two cascades through the collect pass: the map's left tile is empty and
// its right tile holds the caster, so the plane is shadowed only where the
// pass picks the second cascade: by split distances (the plane lies past the
// first split) or by split spheres (the first sphere misses the plane, or
// holds it and wins).
TEST_F(LightingShadersGLESTest, CollectPass_TwoCascades_PicksTheCascadeBySplitDistancesOrSpheres)
{
    ShaderPassContext& context = GetSharedPassContext();
    const int casterPass = m_Material->GetShader()->GetShadowCasterPassIndex();
    Shader* collectShader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
    LoadShader(*collectShader, ReadSourceFile("Tools/BuiltinResources/Shaders/Internal-PrePassCollectShadows.shader"));
    Zuvev::Material* collect = Track(Zuvev::Material::CreateMaterial(collectShader, 0));
    const Matrix4x4f cameraProjection = device->GetProjectionMatrix();
    RenderTexture* map = Track(MakeTarget(256, 128, kRTFormatShadowMap));
    RenderTexture* cameraDepth = Track(MakeTarget(kSize, kSize, kRTFormatDepth));
    RenderTexture* screenShadows = Track(MakeTarget(kSize, kSize, kRTFormatARGB32));
    for (RenderTexture* target : { map, cameraDepth })
    {
        RenderTexture::SetActive(target);
        device->Clear(7, ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F), 1.0F, 0);
        const bool fromLight = target == map;
        if (fromLight)
            device->SetViewport(RectT<int>(128, 0, 128, 128));
        device->SetProjectionMatrix(fromLight ? LightProjection() : cameraProjection);
        Values().SetVectorParam(Vec("zuvev_LightShadowBias"), fromLight ? Vector4f(0.01F, 1.0F, 0.0F, 0.0F) : Vector4f(0.0F, 0.0F, 0.0F, 0.0F));
        const ChannelAssigns* channels = m_Material->SetPassSlow(casterPass, context, 0);
        ASSERT_NE(nullptr, channels);
        DrawSquare(*device, *channels, -8.0F, 8.0F, kReceiverZ);
        if (fromLight)
            DrawSquare(*device, *channels, -8.0F, 0.0F, kCasterZ);
    }
    RenderTexture::SetActive(nullptr);
    device->SetViewport(RectT<int>(0, 0, kSize, kSize));

    // Each cascade's tile: half the map's width.
    Matrix4x4f tile[2];
    for (int i = 0; i < 2; ++i)
    {
        tile[i].SetScale(Vector3f(0.5F, 1.0F, 1.0F));
        tile[i].m_Data[12] = 0.5F * (float)i;
        Values().SetMatrixParam(Mat(i == 0 ? "_World2Shadow" : "_World2Shadow1"), tile[i] * ClipToTexture() * LightProjection());
    }
    Values().SetMatrixParam(Mat("_World2Shadow2"), Matrix4x4f());
    Values().SetMatrixParam(Mat("_World2Shadow3"), Matrix4x4f());
    Values().SetVectorParam(Vec("_LightShadowData"), Vector4f(0.0F, 0.0F, 0.0F, 1.0F));
    SetCollectInputs(cameraProjection, cameraDepth, *collect, map);

    const float kFar = 1000.0F;
    const struct
    {
        bool spheres;
        float firstSplit;          // split distances: the first cascade ends here
        Vector4f firstSphere;      // split spheres: centre and squared radius
        bool shadowed;
    } kCases[] = {
        { false, 4.0F, Vector4f(), true },                                   // the plane at depth 5 is in the second
        { false, 6.0F, Vector4f(), false },                                  // in the first, whose tile is empty
        { true, 0.0F, Vector4f(0.0F, 0.0F, 100.0F, 1.0F), true },            // the first sphere misses it
        { true, 0.0F, Vector4f(0.0F, 0.0F, -5.0F, 100.0F), false },          // both hold it: the first wins
    };
    for (const auto& c : kCases)
    {
        Values().SetVectorParam(Vec("_LightSplitsNear"), Vector4f(0.0F, c.firstSplit, kFar, kFar));
        Values().SetVectorParam(Vec("_LightSplitsFar"), Vector4f(c.firstSplit, kFar, kFar, kFar));
        Values().SetVectorParam(Vec("zuvev_ShadowSplitSpheres0"), c.firstSphere);
        Values().SetVectorParam(Vec("zuvev_ShadowSplitSpheres1"), Vector4f(0.0F, 0.0F, -5.0F, 100.0F));
        Values().SetVectorParam(Vec("zuvev_ShadowSplitSqRadii"), Vector4f(c.firstSphere.w, 100.0F, 0.0F, 0.0F));
        ShaderPassContext collectContext;
        collectContext.m_Keywords = m_Saved;
        collectContext.m_GlobalProperties.CopyFrom(context.m_GlobalProperties);
        collectContext.m_Keywords.Enable(keywords::Create("SHADOWS_NATIVE"));
        if (c.spheres)
            collectContext.m_Keywords.Enable(keywords::Create("SHADOWS_SPLIT_SPHERES"));
        Collect(*collect, collectContext, 0, screenShadows);
        Image image(kSize, kSize, kTexFormatRGBA32);
        RenderTexture::SetActive(screenShadows);
        ASSERT_TRUE(device->ReadbackImage(image, 0, 0, kSize, kSize, 0, 0));
        RenderTexture::SetActive(nullptr);
        device->SetViewport(RectT<int>(0, 0, kSize, kSize));
        const ColorRGBA32* texels = reinterpret_cast<const ColorRGBA32*>(image.GetImageData());
        EXPECT_NEAR(c.shadowed ? 0 : 255, texels[32 * kSize + 10].r, 3) << "split " << c.firstSplit << ", spheres " << c.spheres;
        EXPECT_NEAR(255, texels[32 * kSize + 54].r, 3) << "outside the caster's shadow, split " << c.firstSplit << ", spheres " << c.spheres;
    }
    device->SetProjectionMatrix(cameraProjection);
}

// A spot light's shadow: the map drawn through the light's perspective, the
// additive pass's "SHADOWS_DEPTH" "SHADOWS_NATIVE" variant reads black behind
// the caster and, beside it, what the unshadowed variant gives.
TEST_F(LightingShadersGLESTest, SpotShadow_ThePerspectiveMapDarkensThePlaneBehindTheCaster)
{
    const Vector3f light(0.0F, 0.0F, -1.0F);
    const float range = 10.0F;
    ShaderPassContext& context = GetSharedPassContext();
    const int casterPass = m_Material->GetShader()->GetShadowCasterPassIndex();
    ASSERT_GE(casterPass, 0);
    RenderTexture* map = Track(MakeTarget(256, 256, kRTFormatShadowMap));
    ASSERT_TRUE(map->IsCreated());
    Matrix4x4f worldToLight;
    worldToLight.SetTranslate(-light);
    Matrix4x4f spotProjection;
    spotProjection.SetPerspective(120.0F, 1.0F, 0.1F, range);

    const Matrix4x4f cameraProjection = device->GetProjectionMatrix();
    RenderTexture::SetActive(map);
    device->Clear(7, ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F), 1.0F, 0);
    device->SetProjectionMatrix(spotProjection);
    device->SetViewMatrix(worldToLight);
    Values().SetVectorParam(Vec("zuvev_LightShadowBias"), Vector4f(0.01F, 0.0F, 0.0F, 0.0F));
    const ChannelAssigns* casterChannels = m_Material->SetPassSlow(casterPass, context, 0);
    ASSERT_NE(nullptr, casterChannels);
    DrawSquare(*device, *casterChannels, -8.0F, 8.0F, kReceiverZ);
    DrawSquare(*device, *casterChannels, -8.0F, 0.0F, kCasterZ);
    RenderTexture::SetActive(nullptr);
    device->SetViewport(RectT<int>(0, 0, kSize, kSize));
    device->SetProjectionMatrix(cameraProjection);
    device->SetViewMatrix(Matrix4x4f());

    // No cookie (every coordinate at the white texture's centre) and the
    // attenuation over the distance along the light's axis.
    Matrix4x4f lightMatrix;
    lightMatrix.SetScale(Vector3f(0.0F, 0.0F, -1.0F / range));
    Values().SetMatrixParam(Mat("_LightMatrix0"), lightMatrix * worldToLight);
    Values().SetMatrixParam(Mat("_World2Shadow"), ClipToTexture() * spotProjection * worldToLight);
    Values().SetVectorParam(Vec("_WorldSpaceLightPos0"), Vector4f(light.x, light.y, light.z, 1.0F));
    Values().SetVectorParam(Vec("_LightColor0"), Vector4f(1.0F, 1.0F, 1.0F, 1.0F));
    Values().SetVectorParam(Vec("_LightShadowData"), Vector4f(0.0F, 0.0F, 0.0F, 1.0F));
    context.m_GlobalProperties.SetTexture(DadedoRoz::FastPropertyName("_LightTexture0"), builtintex::GetWhiteTexture());
    context.m_GlobalProperties.SetTexture(DadedoRoz::FastPropertyName("_LightTextureB0"), builtintex::GetAttenuationTexture());
    context.m_GlobalProperties.SetTexture(DadedoRoz::FastPropertyName("_ShadowMapTexture"), map);
    std::vector<unsigned char> frames[2];
    for (int shadowed = 0; shadowed < 2; ++shadowed)
    {
        context.m_Keywords = m_Saved;
        context.m_Keywords.Enable(keywords::Create("SPOT"));
        if (shadowed == 1)
            for (const char* name : { "SHADOWS_DEPTH", "SHADOWS_NATIVE" })
                context.m_Keywords.Enable(keywords::Create(name));
        Clear();
        DrawPass(1, [&](const ChannelAssigns& channels) { DrawSquare(*device, channels, -8.0F, 8.0F, kReceiverZ); });
        frames[shadowed] = Pixels();
    }
    for (const int x : { 16, 40 })
        EXPECT_GT(At(frames[0], x, 32)[0], 40) << "the light reaches the plane on both sides, pixel " << x;
    for (const int x : { 8, 16, 24, 29, 35, 40, 48, 56 })
    {
        const bool behindCaster = Ray(x, 32).x < 0.0F;
        EXPECT_NEAR(behindCaster ? 0 : At(frames[0], x, 32)[0], At(frames[1], x, 32)[0], 3) << "pixel " << x;
    }
    context.m_Keywords = m_Saved;
}
