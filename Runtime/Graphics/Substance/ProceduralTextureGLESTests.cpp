// A procedural material on the OpenGL ES device over the machine's driver:
// a data-writer file holding a package (a gradient blended with noise), its
// material and one 64 x 64 output is loaded, generated through the system
// with its worker and drawn on a point-sampled quad filling a 64 x 64
// target, so each pixel shows one texel. Raw outputs (`Format` 1) show the
// kit's formulas to within 1 per channel (the driver's 8-bit round trip);
// compressed ones (`Format` 0, decoded on upload where the driver has no
// PVRTC) stay within the encoder's mean error.
#include "Runtime/Graphics/RenderersGLESTestFixture.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Substance/SubstancePackage.h"
#include "Platform/Substance/SubstancePrivate.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Substance/ProceduralTestSupport.h"
#include "Runtime/Graphics/Substance/ProceduralTexture.h"
#include "Runtime/Graphics/Substance/SubstanceArchive.h"
#include "Runtime/Graphics/Substance/SubstanceSystem.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Terrain/PerlinNoise.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
    const int kSize = 64;
    const uint32_t kOutputUID = 3;

    const float kFrom[4] = {0.9F, 0.2F, 0.1F, 1.0F};
    const float kTo[4] = {0.1F, 0.6F, 0.95F, 1.0F};
    const float kGradientX = 1.0F, kGradientY = 0.5F;
    const float kNoiseScale = 4.0F, kNoisePersistence = 0.5F;
    const int kNoiseOctaves = 2;
    const float kOpacity = 0.5F;

    // Graph "road" at 64 x 64: a linear gradient (node 0) and two octaves of
    // noise (node 1) blended half and half (node 2), the output.
    std::vector<uint8_t> RoadPackage()
    {
        SubstancePackage::Graph graph;
        graph.prototypeName = "road";
        graph.inputs = {OutputSizeInput(1, 6)};
        graph.nodes.resize(3);
        graph.nodes[0].type = SubstancePackage::kNodeLinearGradient;
        for (int c = 0; c < 4; ++c)
        {
            graph.nodes[0].params[c] = kFrom[c];
            graph.nodes[0].params[4 + c] = kTo[c];
        }
        graph.nodes[0].params[8] = kGradientX;
        graph.nodes[0].params[9] = kGradientY;
        graph.nodes[1].type = SubstancePackage::kNodePerlinNoise;
        graph.nodes[1].params[0] = kNoiseScale;
        graph.nodes[1].params[1] = (float)kNoiseOctaves;
        graph.nodes[1].params[2] = kNoisePersistence;
        graph.nodes[2].type = SubstancePackage::kNodeBlend;
        graph.nodes[2].sources[0] = 0;
        graph.nodes[2].sources[1] = 1;
        graph.nodes[2].params[0] = kOpacity;
        graph.outputs = {{kOutputUID, 2, 0}};
        SubstancePackage::Package package;
        package.graphs = {graph};
        return SubstancePackage::Write(package);
    }

    // Texel (x, y) of the output, rows from the top, as the kit's README
    // states its node formulas.
    std::array<int, 4> Expected(int x, int y)
    {
        const auto& Q = SubstanceDetail::Quantize;
        const float u = ((float)x + 0.5F) / kSize, v = ((float)y + 0.5F) / kSize;
        const float t = SubstanceDetail::Clamp01(u * kGradientX + v * kGradientY);
        float sum = 0, total = 0, amplitude = 1, frequency = kNoiseScale;
        for (int k = 0; k < kNoiseOctaves; ++k)
        {
            sum += amplitude * PerlinNoise::NoiseNormalized(u * frequency, v * frequency);
            total += amplitude;
            amplitude *= kNoisePersistence;
            frequency *= 2;
        }
        const int noise[4] = {Q(sum / total), Q(sum / total), Q(sum / total), 255};
        const int o = Q(kOpacity);
        std::array<int, 4> texel;
        for (int c = 0; c < 4; ++c)
            texel[c] = (Q(kFrom[c] + (kTo[c] - kFrom[c]) * t) * (255 - o) + noise[c] * o + 127) / 255;
        return texel;
    }

    const char* const kTextureShader =
        "Shader \"Test/Texture\" { Properties { _MainTex (\"Texture\", 2D) = \"white\" {} }"
        " SubShader { Pass { ZTest Always ZWrite Off Cull Off"
        " Program \"vp\" { SubProgram \"gles gles3 \" { \"#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\nattribute vec4 _glesMultiTexCoord0;\nuniform mat4 glstate_matrix_mvp;\nvarying highp vec2 xlv_TEXCOORD0;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; }\n#endif\n"
        "#ifdef FRAGMENT\nprecision mediump float;\nuniform sampler2D _MainTex;\nvarying highp vec2 xlv_TEXCOORD0;\n"
        "void main() { gl_FragData[0] = texture2D(_MainTex, xlv_TEXCOORD0); }\n#endif\n\" } }"
        " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }";

    class ProceduralTextureGLESTest : public RenderersGLESTest
    {
    protected:
        ProceduralTextureGLESTest() : RenderersGLESTest(kSize, true) {}

        void SetUp() override
        {
            RenderersGLESTest::SetUp();
            char pattern[] = "/tmp/procglesXXXXXX";
            ASSERT_NE(nullptr, mkdtemp(pattern));
            m_Root = pattern;
            FileSystem::Start();
            InitializeAsyncReadManager();
            m_Manager.reset(new PathNamePersistentManager(0, 2));
            m_System = m_TestSystem.Install();
        }
        void TearDown() override
        {
            m_System->WaitFinished(nullptr);
            for (size_t i = m_Loaded.size(); i-- > 0;)
                if (Object* object = Object::IDToPointer(m_Loaded[i]))
                    DestroySingleObject(object);
            m_TestSystem.Uninstall();
            m_Manager.reset();
            CleanupAsyncReadManager();
            FileSystem::Shutdown();
            std::filesystem::remove_all(m_Root);
            RenderersGLESTest::TearDown();
        }

        // The package, its material and its one point-sampled output of that
        // format written as a file and loaded back; the loaded output.
        ProceduralTexture* LoadOutput(int format)
        {
            SubstanceArchive& package = Made<SubstanceArchive>();
            package.SetPackageData(RoadPackage());
            ProceduralTexture& texture = Made<ProceduralTexture>();
            texture.SetName("Road_diffuse");
            texture.GetData().substanceTextureUID = (uint64_t)kOutputUID << 32;
            texture.GetData().format = format;
            texture.SetFilterMode(kTexFilterNearest);
            ProceduralMaterial& material = Made<ProceduralMaterial>();
            material.SetName("Road");
            material.SetPrototypeName("road");
            material.SetSubstancePackage(&package);
            material.SetTextures({&texture});
            texture.SetSubstanceMaterial(&material);

            SerializedFileWriter writer;
            writer.AddObject(package, 1);
            writer.AddObject(material, 2);
            writer.AddObject(texture, 3);
            const std::string path = m_Root + "/road" + std::to_string(format) + ".assets";
            EXPECT_TRUE(writer.WriteToFile(path)) << writer.GetError();
            for (size_t i = m_Written.size(); i-- > 0;)
                DestroySingleObject(Object::IDToPointer(m_Written[i]));
            m_Written.clear();

            EXPECT_EQ(0, m_Manager->LoadFileCompletely(path));
            for (int64_t localID = 1; localID <= 3; ++localID)
                m_Loaded.push_back(m_Manager->GetInstanceIDFromPathAndFileID(path, localID));
            m_System->WaitFinished(nullptr);
            return dynamic_instanceID_cast_object<ProceduralTexture>(Object::IDToPointer(m_Loaded.back()));
        }

        // The texture on a quad filling the target, uv 0 to 1; the pixels.
        std::vector<unsigned char> Draw(Texture& texture)
        {
            Shader* shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
            LoadShader(*shader, kTextureShader);
            Zuvev::Material* material = Track(Zuvev::Material::CreateMaterial(shader, 0));
            material->SetTexture(DadedoRoz::FastPropertyName("_MainTex"), &texture);
            Mesh* quad = Track(CreateObjectFromCode<Mesh>());
            const Vector3f positions[4] = {Vector3f(-1, -1, 0), Vector3f(1, -1, 0), Vector3f(1, 1, 0), Vector3f(-1, 1, 0)};
            const Vector2f uvs[4] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)};
            quad->SetVertices(positions, 4);
            quad->SetUv(0, uvs, 4);
            const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
            EXPECT_TRUE(quad->SetIndices(triangles, 6, 0, kPrimitiveTriangles));
            quad->UploadMeshData(false);

            device->Clear(7, ColorRGBAf(1, 0, 1, 1), 1.0F, 0);
            const ChannelAssigns* channels = material->SetPassSlow(0, GetSharedPassContext(), shader->GetActiveSubShaderIndex());
            EXPECT_NE(nullptr, channels);
            if (channels != nullptr)
                DrawUtil::DrawMesh(*channels, *quad, Matrix4x4f(), -1);
            return Pixels();
        }

        // Per channel, the largest and the mean absolute difference between
        // the drawn pixels and the formula. The output's rows go from the top
        // and are uploaded as they are, so texture row y (from uv v = 0, the
        // target's bottom) is output row y.
        struct Error
        {
            int largest = 0;
            double mean = 0;
        };
        Error Compare(const std::vector<unsigned char>& pixels)
        {
            Error error;
            long long sum = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                {
                    const std::vector<int> drawn = At(pixels, x, y);
                    const std::array<int, 4> expected = Expected(x, y);
                    for (int c = 0; c < 4; ++c)
                    {
                        const int d = std::abs(drawn[c] - expected[c]);
                        error.largest = std::max(error.largest, d);
                        sum += d;
                    }
                }
            error.mean = (double)sum / (kSize * kSize * 4);
            return error;
        }

    private:
        template<class T>
        T& Made()
        {
            Object* object = Object::Produce(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
            m_Written.push_back(object->GetInstanceID());
            return *static_cast<T*>(object);
        }

        std::string m_Root;
        std::unique_ptr<PathNamePersistentManager> m_Manager;
        std::vector<int> m_Written;
        std::vector<int> m_Loaded;
        SubstanceSystem* m_System = nullptr;
        TestSubstanceSystem m_TestSystem;
    };
}

TEST_F(ProceduralTextureGLESTest, ALoadedMaterialsOutput_ReachesTheDevice_AndDrawsTheFormulaWithinItsFormatsBound)
{
    const struct
    {
        int format;
        const char* what;
        int largest;    // per channel, over every texel (255: no bound per texel)
        double mean;
    } cases[] = {
        {1, "raw RGBA8", 1, 1.0},
        {0, "compressed PVRTC", 255, 8.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProceduralTexture* texture = LoadOutput(c.format);
        ASSERT_NE(nullptr, texture);
        const ProceduralMaterial* material = texture->GetSubstanceMaterial();
        ASSERT_NE(nullptr, material);
        EXPECT_FALSE(material->IsFlagged(kProceduralBroken));
        EXPECT_EQ(ProceduralTextureData::kGenerated, texture->GetData().uploadState);
        EXPECT_EQ(kSize, texture->GetDataWidth());
        EXPECT_EQ(kSize, texture->GetDataHeight());
        EXPECT_EQ(kTexFilterNearest, texture->GetFilterMode());

        const Error error = Compare(Draw(*texture));
        EXPECT_LE(error.largest, c.largest);
        EXPECT_LE(error.mean, c.mean);
    }
}
