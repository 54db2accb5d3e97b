#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Interfaces/RecordingAnimation.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestWrite.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/zevuvaz/AnimationBinding.h"
#include "Tools/DataWriter/SerializedFileWriter.h"
#include "Runtime/Jobs/ScopedJobWorkers.h"

using DadedoRoz::FastPropertyName;

namespace
{
// A dynamic buffer over the recording device's own that refuses every chunk while told to.
class RefusingDynamicVBO : public DynamicVBO
{
public:
    explicit RefusingDynamicVBO(GfxDevice& device) : m_Inner(device, kGfxBufferModeDynamic, 1 << 20, 1 << 16) {}
    bool GetChunk(unsigned stride, unsigned vertexCount, unsigned indexCount, GfxPrimitiveType topology, DynamicVBOChunkHandle* handle) override
    {
        if (refuse)
        {
            handle->Reset();
            return false;
        }
        return m_Inner.GetChunk(stride, vertexCount, indexCount, topology, handle);
    }
    void ReleaseChunk(DynamicVBOChunkHandle& handle, unsigned vertices, unsigned indices) override { m_Inner.ReleaseChunk(handle, vertices, indices); }
    void DrawChunk(const DynamicVBOChunkHandle& handle, const ChannelAssigns& channels, unsigned availableChannels, VertexDeclaration* decl,
                   const DrawParams* params) override
    {
        m_Inner.DrawChunk(handle, channels, availableChannels, decl, params);
    }
    void SwapBuffers(unsigned short frameIndex) override { m_Inner.SwapBuffers(frameIndex); }
    void* AllocateVB(unsigned bytes, DynamicVBOChunkHandle& handle) override { return m_Inner.AllocateVB(bytes, handle); }
    void* AllocateIB(unsigned bytes, DynamicVBOChunkHandle& handle) override { return m_Inner.AllocateIB(bytes, handle); }
    void DrawChunkInternal(const DynamicVBOChunkHandle& handle, const ChannelAssigns& channels, unsigned availableChannels, VertexDeclaration* decl,
                           const DrawBuffersRange& range, unsigned stride) override
    {
        m_Inner.DrawChunkInternal(handle, channels, availableChannels, decl, range, stride);
    }
    void ReleaseChunkInternal(const DynamicVBOChunkHandle& handle, unsigned vertices, unsigned indices) override
    {
        m_Inner.ReleaseChunkInternal(handle, vertices, indices);
    }

    bool refuse = false;

private:
    GenericDynamicVBO m_Inner;
};

// Records each batch of geometry jobs: per job its entry count and first vertex.
class SpriteRecordingDevice : public RecordingGfxDevice
{
public:
    struct Job
    {
        uint32_t count;
        uint32_t firstVertex;
        uint32_t vertexCount;
        uint32_t indexCount;
    };

    DynamicVBO* CreateDynamicVBO() override
    {
        vbo = ZUVEV_NEW(RefusingDynamicVBO, kMemGfxDevice)(*this);
        return vbo;
    }
    void ScheduleDynamicVBOGeometryJobsInternal(GeometryJobFunc* function, GeometryJobInstruction* instructions, unsigned count,
                                                GfxPrimitiveType topology, DynamicVBOChunkHandle* chunk) override
    {
        std::vector<Job> batch;
        for (unsigned i = 0; i < count; ++i)
        {
            const SpriteRendererGeometryJob& job = *reinterpret_cast<const SpriteRendererGeometryJob*>(instructions[i].data);
            batch.push_back({ job.count, job.firstVertex, instructions[i].vertexCount, instructions[i].indexCount });
        }
        batches.push_back(batch);
        RecordingGfxDevice::ScheduleDynamicVBOGeometryJobsInternal(function, instructions, count, topology, chunk);
    }

    RefusingDynamicVBO* vbo = nullptr;
    std::vector<std::vector<Job> > batches;
};

// One drawn vertex of the default sprite layout (position, colour, texture coordinates).
struct DrawnVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(DrawnVertex) == 24, "the sprite vertex layout without normals and tangents");

std::vector<DrawnVertex> VerticesOf(const RecordingGfxDevice::Draw& draw)
{
    std::vector<DrawnVertex> vertices(draw.vertexBytes.size() / sizeof(DrawnVertex));
    if (!vertices.empty())
        std::memcpy(vertices.data(), draw.vertexBytes.data(), vertices.size() * sizeof(DrawnVertex));
    return vertices;
}

Matrix4x4f Translation(float x, float y)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(x, y, 0.0F));
    return matrix;
}

class SpriteRendererTest : public SceneTest::SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        SetGfxDevice(&m_Device);
        DynamicVBO::NextFrame();
    }
    void TearDown() override
    {
        SetActiveColorSpaceQuery(nullptr);
        SceneFixture::TearDown();
        for (int id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        Renderer::UpdateAllRenderersInternal(true);
        SetGfxDevice(nullptr);
    }

    template<class T>
    T& Make()
    {
        T* object = CreateObjectFromCode<T>();
        m_Made.push_back(object->GetInstanceID());
        return *object;
    }

    Texture2D& MakeTexture(int width, int height)
    {
        Texture2D& texture = Make<Texture2D>();
        EXPECT_TRUE(texture.InitTexture(width, height, kTexFormatRGBA32, 0, 1, -1, 0));
        return texture;
    }

    // A quad sprite of the whole texture, 100 pixels a unit, pivot at the given fraction.
    Sprite& MakeSprite(Texture2D& texture, const Vector2f& pivot = Vector2f(0.5F, 0.5F))
    {
        Sprite& sprite = Make<Sprite>();
        sprite.Initialize(&texture, Rectf(0, 0, (float)texture.GetDataWidth(), (float)texture.GetDataHeight()), pivot, 100.0F, 0,
                          kSpriteMeshTypeFullRect, Vector4f(), false, nullptr);
        sprite.AwakeFromLoad(kDefaultAwakeFromLoad);
        return sprite;
    }

    // A sprite whose mesh has count vertices at (i, 0, 0) and one triangle.
    Sprite& MakeSpriteOfVertices(int count)
    {
        Sprite& sprite = MakeSprite(MakeTexture(4, 4));
        SpriteRenderData& data = sprite.GetRenderDataForPlayMode();
        data.UnshareData();
        SharedSpriteRenderData& mesh = *data.GetSharedData();
        mesh.vertices.resize_uninitialized((size_t)count);
        for (int i = 0; i < count; ++i)
            mesh.vertices[(size_t)i] = SpriteVertex{ Vector3f((float)i, 0.0F, 0.0F), Vector2f(0.0F, 0.0F) };
        mesh.indices.clear();
        for (uint16_t index : { (uint16_t)0, (uint16_t)1, (uint16_t)(count - 1) })
            mesh.indices.push_back(index);
        return sprite;
    }

    SpriteRenderer& NewRenderer(const char* name, Sprite* sprite)
    {
        SpriteRenderer& renderer = Add<SpriteRenderer>(NewGameObject(name), SpriteRenderer::GetClassIDStatic());
        renderer.SetSprite(sprite);
        return renderer;
    }

    // The entries of a batch: renderer k at translation (0, k).
    std::vector<BatchInstanceData> Entries(const std::vector<SpriteRenderer*>& renderers)
    {
        std::vector<BatchInstanceData> entries(renderers.size());
        for (size_t k = 0; k < renderers.size(); ++k)
        {
            entries[k].xform = Translation(0.0F, (float)k);
            entries[k].renderer = renderers[k];
            entries[k].nodeIndex = BatchInstanceData::kNoNode;
            entries[k].subsetIndex = 0;
            entries[k].xformType = 0;
        }
        return entries;
    }

    void RenderMultiple(const std::vector<BatchInstanceData>& entries)
    {
        RenderMultipleMeshData data = { entries.data(), (uint32_t)entries.size(), true };
        static_cast<SpriteRenderer*>(entries[0].renderer)->RenderMultiple(data, m_Channels);
    }

    SpriteRecordingDevice m_Device;
    ChannelAssigns m_Channels;
    std::vector<int> m_Made;
};

TEST_F(SpriteRendererTest, StartsWithShadowsAndProbesOff_ResetGivesOneSlotOfTheDefaultMaterial)
{
    SpriteRenderer& renderer = NewRenderer("R", nullptr);
    EXPECT_EQ(kRendererSprite, renderer.GetRendererType());
    EXPECT_EQ(kShadowCastingOff, renderer.GetShadowCastingMode());
    EXPECT_FALSE(renderer.GetReceiveShadows());
    EXPECT_EQ(0, renderer.m_ReflectionProbeUsage);
    EXPECT_EQ(0, renderer.m_LightProbeUsage);
    EXPECT_EQ(ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F), renderer.GetColor());
    EXPECT_TRUE(renderer.AllowsBatching());

    renderer.SetMaterialCount(3);
    renderer.SmartReset();
    ASSERT_EQ(1, renderer.GetMaterialCount());
    EXPECT_EQ(PPtr<Zuvev::Material>(SpriteRenderer::GetDefaultMaterial()).GetInstanceID(), renderer.GetMaterial(0).GetInstanceID());
}

TEST_F(SpriteRendererTest, StoredForm_SpriteColourAlignThenTwoFlagsWithNoAlignmentAfter_AndItRoundTripsInEitherByteOrder)
{
    SpriteRenderer& written = NewRenderer("R", nullptr);
    written.SetColor(ColorRGBAf(0.25F, 0.5F, 0.75F, 0.125F));
    written.SetFlipX(true);
    written.SetSortingOrder(7);

    TypeTree tree;
    GenerateTypeTree(written, tree, 0);
    std::vector<std::string> tail;
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
    {
        const std::string name = child.Name().m_Str;
        if (!tail.empty() || name == "m_Sprite")
            tail.push_back(name + ":" + child.Type().m_Str + ((child.GetNode()->m_MetaFlag & kAlignBytesFlag) != 0 ? ":aligned" : ""));
    }
    EXPECT_EQ((std::vector<std::string>{ "m_Sprite:PPtr<Sprite>", "m_Color:ColorRGBA:aligned", "m_FlipX:bool", "m_FlipY:bool" }), tail);
    const std::vector<uint8_t> bytes = WriteToBytes(written, kIsCloningObject);
    EXPECT_EQ(2u, bytes.size() % 4) << "the two flags end the object unpadded";

    for (bool bigEndian : { false, true })
    {
        for (bool typeTrees : { true, false })
        {
            SCOPED_TRACE(std::string(bigEndian ? "big-endian" : "little-endian") + (typeTrees ? ", type trees" : ", no type trees"));
            SerializedFileWriter writer(kSerializedFileNewestVersion, bigEndian);
            writer.SetTypeTrees(typeTrees);
            writer.AddObject(written, 1);
            std::vector<uint8_t> file;
            ASSERT_TRUE(writer.WriteToMemory(file)) << writer.GetError();
            SerializedFilePtr opened;
            ASSERT_EQ(0, OpenSerializedFileInMemory(file, opened));
            Object* object = Object::Produce(SpriteRenderer::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
            Object::AllocateAndAssignInstanceID(object);
            SpriteRenderer& read = *static_cast<SpriteRenderer*>(object);
            bool changed = false;
            opened->ReadObject(1, kCreateObjectDefault, false, nullptr, &changed, read);
            EXPECT_EQ(bytes, WriteToBytes(read, kIsCloningObject));
            EXPECT_TRUE(read.GetFlipX());
            EXPECT_FALSE(read.GetFlipY());
            EXPECT_EQ(0.125F, read.GetColor().a);
            DestroySingleObject(object);
        }
    }
}

TEST_F(SpriteRendererTest, Bounds_AreTheSpritesMirroredOnFlippedAxes_ZeroWithoutASprite_AndTheTransformTypeIsNonUniform)
{
    Texture2D& texture = MakeTexture(64, 32);
    // Pivot at the left edge: the sprite spans x 0 to 0.64.
    SpriteRenderer& renderer = NewRenderer("R", &MakeSprite(texture, Vector2f(0.0F, 0.5F)));
    renderer.GetGameObject().GetComponentTransform().SetLocalScale(Vector3f(-2.0F, 1.0F, 1.0F));
    const TransformInfo& plain = renderer.GetTransformInfo();
    EXPECT_NEAR(0.32F, plain.localAABB.GetCenter().x, 1e-6F);
    EXPECT_EQ(kNonUniformScaleTransform, plain.transformType) << "never the odd-negative-scale bit";

    renderer.SetFlipX(true);
    const TransformInfo& flipped = renderer.GetTransformInfo();
    EXPECT_NEAR(-0.64F, flipped.localAABB.GetCenter().x - flipped.localAABB.GetExtent().x, 1e-6F);
    EXPECT_NEAR(0.0F, flipped.localAABB.GetCenter().x + flipped.localAABB.GetExtent().x, 1e-6F);
    EXPECT_NEAR(0.64F, flipped.worldAABB.GetCenter().x, 1e-5F) << "the world box through the mirroring scale";

    renderer.SetSprite(nullptr);
    const TransformInfo& none = renderer.GetTransformInfo();
    EXPECT_EQ(Vector3f::zero, none.localAABB.GetCenter());
    EXPECT_EQ(Vector3f::zero, none.localAABB.GetExtent());
}

TEST_F(SpriteRendererTest, Render_WritesTheMeshFlippedInLocalSpace_AndNothingWithoutGeometryOrChunk)
{
    SpriteRenderer& renderer = NewRenderer("R", &MakeSprite(MakeTexture(64, 32)));
    renderer.SetFlipX(true);
    renderer.Render(0, m_Channels);
    ASSERT_EQ(1u, m_Device.GetDraws().size());
    const std::vector<DrawnVertex> drawn = VerticesOf(m_Device.GetDraws()[0]);
    const dynamic_array<SpriteVertex>& mesh = renderer.GetSprite()->GetRenderDataForPlayMode().GetSharedData()->vertices;
    ASSERT_EQ(mesh.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        EXPECT_FLOAT_EQ(-mesh[i].pos.x, drawn[i].position.x) << i;
        EXPECT_FLOAT_EQ(mesh[i].pos.y, drawn[i].position.y) << i;
        EXPECT_EQ(mesh[i].uv, drawn[i].uv) << i;
    }
    EXPECT_EQ(6u, m_Device.GetDraws()[0].indices.size());

    struct Case
    {
        const char* what;
        Sprite* sprite;
        bool refuse;
    } cases[] = {
        { "no sprite", nullptr, false },
        { "an empty mesh", &MakeSpriteOfVertices(3), false },
        { "a refused chunk", &MakeSprite(MakeTexture(4, 4)), true },
    };
    cases[1].sprite->GetRenderDataForPlayMode().GetSharedData()->indices.clear();
    for (const Case& c : cases)
    {
        m_Device.ClearRecord();
        renderer.SetSprite(c.sprite);
        m_Device.vbo->refuse = c.refuse;
        renderer.Render(0, m_Channels);
        std::vector<BatchInstanceData> entries = Entries({ &renderer });
        RenderMultiple(entries);
        m_Device.vbo->refuse = false;
        EXPECT_EQ(0, m_Device.GetCallCount(RecordingGfxDevice::kDrawBuffers)) << c.what;
    }
}

TEST_F(SpriteRendererTest, ASecondMaterialWarnsWithTheObjectsName_AndOnlySubsetZeroDraws)
{
    SpriteRenderer& renderer = NewRenderer("Hero", &MakeSprite(MakeTexture(4, 4)));
    LogCapture log;
    renderer.Render(1, m_Channels);
    EXPECT_TRUE(log.Contains("Hero has more than 1 material attached to its SpriteRenderer. Use Debug Inspector to reset the SpriteRenderer's "
                             "material list."))
        << log.Text();
    EXPECT_EQ(0, m_Device.GetCallCount(RecordingGfxDevice::kDrawBuffers));
    renderer.Render(0, m_Channels);
    EXPECT_EQ(1, m_Device.GetCallCount(RecordingGfxDevice::kDrawBuffers));
}

TEST_F(SpriteRendererTest, LinearColourSpace_ConvertsRGBButNeverAlpha_AloneAndInTheJob)
{
    SpriteRenderer& renderer = NewRenderer("R", &MakeSprite(MakeTexture(4, 4)));
    renderer.SetColor(ColorRGBAf(0.5F, 1.0F, 0.0F, 0.5F));
    const ColorRGBA32 expected(ColorRGBAf(std::pow((0.5F + 0.055F) / 1.055F, 2.4F), 1.0F, 0.0F, 0.5F));
    EXPECT_NEAR(0.214F, std::pow((0.5F + 0.055F) / 1.055F, 2.4F), 1e-3F);

    for (int colorSpace : { (int)kGammaColorSpace, (int)kLinearColorSpace })
    {
        static int s_ColorSpace;
        s_ColorSpace = colorSpace;
        SetActiveColorSpaceQuery([] { return s_ColorSpace; });
        const ColorRGBA32 want = colorSpace == kLinearColorSpace ? expected : ColorRGBA32(renderer.GetColor());
        m_Device.ClearRecord();
        renderer.Render(0, m_Channels);
        std::vector<BatchInstanceData> entries = Entries({ &renderer });
        RenderMultiple(entries);
        ASSERT_EQ(2u, m_Device.GetDraws().size());
        for (const RecordingGfxDevice::Draw& draw : m_Device.GetDraws())
            for (const DrawnVertex& vertex : VerticesOf(draw))
                EXPECT_EQ(want.GetPacked(), vertex.color.GetPacked()) << colorSpace;
    }
}

TEST_F(SpriteRendererTest, Properties_BindTheTexturesWithTheirDataSizes_AndTheAlphaSplitFlag)
{
    Texture2D& texture = MakeTexture(8, 2);
    Texture2D& alpha = MakeTexture(8, 2);
    Sprite& plain = MakeSprite(texture);
    Sprite& split = MakeSprite(texture);
    split.GetRenderDataForPlayMode().alphaTexture = PPtr<Texture2D>(&alpha);

    SpriteRenderer& renderer = NewRenderer("R", &plain);
    const ShaderPropertySheet* sheet = renderer.GetCustomProperties();
    ASSERT_NE(nullptr, sheet);
    EXPECT_EQ(0.0F, sheet->GetFloatAt(sheet->FindFloatOffset(FastPropertyName("_AlphaSplitEnabled"))));
    EXPECT_EQ(Vector4f(0.125F, 0.5F, 8.0F, 2.0F), sheet->GetVectorAt(sheet->FindVectorOffset(FastPropertyName("_MainTex_TexelSize"))));
    EXPECT_EQ(texture.GetUnscaledTextureID(), sheet->GetTexEnvAt(sheet->FindTextureOffset(FastPropertyName("_MainTex"))).textureID);

    renderer.SetSprite(&split);
    sheet = renderer.GetCustomProperties();
    EXPECT_EQ(1.0F, sheet->GetFloatAt(sheet->FindFloatOffset(FastPropertyName("_AlphaSplitEnabled"))));
    EXPECT_EQ(alpha.GetUnscaledTextureID(), sheet->GetTexEnvAt(sheet->FindTextureOffset(FastPropertyName("_AlphaTex"))).textureID);

    // The drawn sheet is the renderer's own.
    m_Device.ClearRecord();
    renderer.Render(0, m_Channels);
    const std::vector<RecordingGfxDevice::Call> set = m_Device.GetCalls(RecordingGfxDevice::kSetShaderPropertiesCopied);
    ASSERT_EQ(1u, set.size());
    EXPECT_EQ((double)reinterpret_cast<uintptr_t>(sheet), set[0].args[0]);
}

TEST_F(SpriteRendererTest, RenderMultiple_SeventyQuadsMakeOneChunkOfTwoJobs_EachSpriteAtItsEntrysPlace)
{
    ScopedJobWorkers workers(3);
    Sprite& sprite = MakeSprite(MakeTexture(64, 32));
    std::vector<SpriteRenderer*> renderers;
    for (int i = 0; i < 70; ++i)
        renderers.push_back(&NewRenderer("R", &sprite));
    renderers[3]->SetFlipX(true);
    std::vector<BatchInstanceData> entries = Entries(renderers);
    RenderMultiple(entries);

    ASSERT_EQ(1u, m_Device.batches.size());
    ASSERT_EQ(2u, m_Device.batches[0].size());
    EXPECT_EQ(64u, m_Device.batches[0][0].count);
    EXPECT_EQ(0u, m_Device.batches[0][0].firstVertex);
    EXPECT_EQ(256u, m_Device.batches[0][0].vertexCount);
    EXPECT_EQ(6u, m_Device.batches[0][1].count);
    EXPECT_EQ(256u, m_Device.batches[0][1].firstVertex);
    EXPECT_EQ(36u, m_Device.batches[0][1].indexCount);

    ASSERT_EQ(1u, m_Device.GetDraws().size());
    const RecordingGfxDevice::Draw& draw = m_Device.GetDraws()[0];
    const std::vector<DrawnVertex> drawn = VerticesOf(draw);
    ASSERT_EQ(280u, drawn.size());
    ASSERT_EQ(420u, draw.indices.size());
    const dynamic_array<SpriteVertex>& mesh = sprite.GetRenderDataForPlayMode().GetSharedData()->vertices;
    const dynamic_array<uint16_t>& indices = sprite.GetRenderDataForPlayMode().GetSharedData()->indices;
    for (size_t k = 0; k < 70; ++k)
    {
        for (size_t v = 0; v < 4; ++v)
        {
            EXPECT_FLOAT_EQ(k == 3 ? -mesh[v].pos.x : mesh[v].pos.x, drawn[k * 4 + v].position.x) << k;
            EXPECT_FLOAT_EQ(mesh[v].pos.y + (float)k, drawn[k * 4 + v].position.y) << k;
        }
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(indices[i] + 4 * k, draw.indices[k * 6 + i]) << k;
    }
    EXPECT_EQ(1, sprite.GetRenderDataForPlayMode().GetSharedData()->GetRefCount()) << "every job let its references go";
    EXPECT_EQ(0, std::memcmp(&Matrix4x4f::identity, &m_Device.GetWorldMatrix(), sizeof(Matrix4x4f))) << "the batch draws in world space";
}

TEST_F(SpriteRendererTest, RenderMultiple_SplitsAtTheSpriteThatCrosses32767_AndDrawsATooLargeSpriteAlone)
{
    ScopedJobWorkers workers(3);
    Sprite& tenThousand = MakeSpriteOfVertices(10000);
    Sprite& huge = MakeSpriteOfVertices(40000);
    // Entries 0 to 2 fill the first chunk; 3 crosses and opens the second;
    // 4 never fits; 5 follows it in a third.
    std::vector<SpriteRenderer*> renderers;
    for (int i = 0; i < 4; ++i)
        renderers.push_back(&NewRenderer("R", &tenThousand));
    renderers.push_back(&NewRenderer("Huge", &huge));
    renderers.push_back(&NewRenderer("R", &tenThousand));
    std::vector<BatchInstanceData> entries = Entries(renderers);
    RenderMultiple(entries);

    ASSERT_EQ(3u, m_Device.batches.size());
    EXPECT_EQ(3u, m_Device.batches[0][0].count);
    EXPECT_EQ(1u, m_Device.batches[1][0].count);
    EXPECT_EQ(1u, m_Device.batches[2][0].count);
    const std::vector<RecordingGfxDevice::Draw>& draws = m_Device.GetDraws();
    ASSERT_EQ(4u, draws.size());
    const size_t expectedCounts[4] = { 30000, 10000, 40000, 10000 };
    std::map<int, size_t> verticesOfEntry;
    for (size_t d = 0; d < 4; ++d)
    {
        const std::vector<DrawnVertex> drawn = VerticesOf(draws[d]);
        EXPECT_EQ(expectedCounts[d], drawn.size()) << d;
        for (size_t v = 0; v < drawn.size(); ++v)
        {
            ++verticesOfEntry[(int)drawn[v].position.y];
            if (d != 2)
                ASSERT_FLOAT_EQ((float)(v % 10000), drawn[v].position.x) << d << " " << v;
        }
    }
    // The huge sprite is drawn in its local space, under its entry's world matrix.
    EXPECT_EQ(40000u, verticesOfEntry[0] - 10000u);
    for (int k : { 1, 2, 3, 5 })
        EXPECT_EQ(10000u, verticesOfEntry[k]) << "entry " << k << " is written once";
    bool hugeMatrixSet = false;
    for (const RecordingGfxDevice::Call& call : m_Device.GetCalls(RecordingGfxDevice::kSetWorldMatrix))
        hugeMatrixSet = hugeMatrixSet || call.args[13] == 4.0;
    EXPECT_TRUE(hugeMatrixSet) << "the huge sprite's entry matrix (y 4) is the world matrix of its draw";
    EXPECT_EQ(1, huge.GetRenderDataForPlayMode().GetSharedData()->GetRefCount());
}

TEST_F(SpriteRendererTest, AnimationBinding_RegistersForSprites_AndAReferenceCurveOnTheSpriteSwapsIt)
{
    RecordingAnimation animation;
    SetIAnimation(&animation);
    InitializeSpriteRendererAnimationBindingInterface();
    SetIAnimation(nullptr);
    ASSERT_EQ(1u, animation.registrations.size());
    EXPECT_EQ(212, animation.registrations[0].classID);
    EXPECT_EQ(23, animation.registrations[0].type);
    const IAnimationBinding& binding = *animation.registrations[0].binding;

    ZuvevEngine::Animation::GenericBinding generic;
    generic.attribute = 99;
    EXPECT_FALSE(binding.GenerateBinding("m_Sprite", false, generic)) << "a float curve";
    EXPECT_FALSE(binding.GenerateBinding("m_Color.r", true, generic));
    EXPECT_TRUE(binding.GenerateBinding("m_Sprite", true, generic));
    EXPECT_EQ(0u, generic.attribute);

    Sprite& first = MakeSprite(MakeTexture(4, 4));
    Sprite& second = MakeSprite(MakeTexture(64, 32));
    SpriteRenderer& renderer = NewRenderer("R", &first);
    ZuvevEngine::Animation::BoundCurve bound;
    EXPECT_EQ(213, binding.BindValue(renderer, generic, bound));
    bound.targetObject = &renderer;
    EXPECT_EQ(first.GetInstanceID(), binding.GetPPtrValue(bound));
    renderer.GetTransformInfo();
    ASSERT_FALSE(renderer.IsBoundsDirty());
    binding.SetPPtrValue(bound, second.GetInstanceID());
    EXPECT_EQ(&second, renderer.GetSprite());
    EXPECT_TRUE(renderer.IsBoundsDirty());
    EXPECT_NEAR(0.32F, renderer.GetTransformInfo().localAABB.GetExtent().x, 1e-6F);

    renderer.GetTransformInfo();
    binding.SetFloatValue(bound, 5.0F);
    EXPECT_EQ(0.0F, binding.GetFloatValue(bound));
    EXPECT_FALSE(renderer.IsBoundsDirty());
    EXPECT_EQ(&second, renderer.GetSprite());
    CleanupSpriteRendererAnimationBindingInterface();
}
} // namespace
