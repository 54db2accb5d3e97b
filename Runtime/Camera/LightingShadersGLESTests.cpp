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
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/SphericalHarmonics.h"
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

// Every variant of the three built-in lit shaders compiles and links on the
// device: each pass drawn once with each keyword set its variants declare.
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
    const struct
    {
        const char* file;
        std::vector<std::vector<std::string> > passKeywords;
    } kShaders[] = {
        { "Normal-Diffuse.shader",
          { product({ "", "VERTEXLIGHT_ON" }, fogs), product(lights, fogs), { "" }, { "", "HDR_LIGHT_PREPASS_ON" }, { "", "ZUVEV_HDR_ON" } } },
        { "Internal-PrePassLighting.shader", { lights, lights } },
        { "Internal-DeferredShading.shader", { product(lights, { "", "ZUVEV_HDR_ON" }), { "", "ZUVEV_HDR_ON" } } },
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
        for (int pass = 0; pass < (int)entry.passKeywords.size(); ++pass)
            for (const std::string& set : entry.passKeywords[(size_t)pass])
            {
                context.m_Keywords = m_Saved;
                std::istringstream names(set);
                for (std::string name; names >> name;)
                    context.m_Keywords.Enable(keywords::Create(name.c_str()));
                const ChannelAssigns* channels = material->SetPassSlow(pass, context, 0);
                ASSERT_NE(nullptr, channels) << entry.file << " pass " << pass << " {" << set << "}";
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
