#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    // Records what reaches glMapBufferRange and glBufferSubData.
    struct BufferCallRecorder
    {
        struct Call
        {
            GLintptr offset;
            GLsizeiptr size;
            GLbitfield access;
            std::vector<unsigned char> bytes;
        };
        static inline PFNGLMAPBUFFERRANGEPROC originalMap = nullptr;
        static inline PFNGLBUFFERSUBDATAPROC originalSubData = nullptr;
        static inline std::vector<Call> maps;
        static inline std::vector<Call> subData;

        static void* GL_APIENTRY Map(GLenum target, GLintptr offset, GLsizeiptr size, GLbitfield access)
        {
            maps.push_back({ offset, size, access, {} });
            return originalMap(target, offset, size, access);
        }
        static void GL_APIENTRY SubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
        {
            const unsigned char* bytes = static_cast<const unsigned char*>(data);
            subData.push_back({ offset, size, 0, std::vector<unsigned char>(bytes, bytes + size) });
            originalSubData(target, offset, size, data);
        }

        explicit BufferCallRecorder(ApiGLES& api) : m_Api(api)
        {
            maps.clear();
            subData.clear();
            originalMap = api.glMapBufferRange;
            originalSubData = api.glBufferSubData;
            if (originalMap != nullptr)
                api.glMapBufferRange = &Map;
            api.glBufferSubData = &SubData;
        }
        ~BufferCallRecorder()
        {
            m_Api.glMapBufferRange = originalMap;
            m_Api.glBufferSubData = originalSubData;
        }
        ApiGLES& m_Api;
    };
}

class GfxDeviceGLESBuffersTest : public GfxDeviceGLESTest
{
protected:
    DrawBufferGLES* NewBuffer(bool index = false)
    {
        return static_cast<DrawBufferGLES*>(index ? device->CreateIndexBuffer() : device->CreateVertexBuffer());
    }
    static void AdvanceFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
            GetBufferManagerGLES()->AdvanceFrame();
    }
};

TEST_F(GfxDeviceGLESBuffersTest, UpdateKeepsTheDataBufferOnlyWhenItFitsAndTheGPUIsDoneWithIt)
{
    struct Case
    {
        const char* name;
        GfxBufferMode mode;
        GfxBufferLabel label;
        size_t size;
        int framesSinceDrawn;
        bool replaced;
    };
    const Case cases[] = {
        { "larger", kGfxBufferModeDynamic, kGfxBufferLabelDefault, 512, 4, true },
        { "same size, drawn 4 frames ago", kGfxBufferModeDynamic, kGfxBufferLabelDefault, 256, 4, false },
        { "smaller, drawn 4 frames ago", kGfxBufferModeDynamic, kGfxBufferLabelDefault, 128, 4, false },
        { "same size, drawn 3 frames ago", kGfxBufferModeDynamic, kGfxBufferLabelDefault, 256, 3, true },
        { "label only", kGfxBufferModeDynamic, kGfxBufferLabelInternal, 256, 4, false },
        { "mode only", kGfxBufferModeCircular, kGfxBufferLabelDefault, 256, 4, true },
    };
    const std::vector<unsigned char> data(512, 7);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DrawBufferGLES* buffer = NewBuffer();
        device->UpdateBuffer(buffer, kGfxBufferModeDynamic, kGfxBufferLabelDefault, 256, data.data(), 0);
        DataBufferGLES* first = buffer->GetDataBuffer();
        ASSERT_NE(nullptr, first);
        first->RecordRender();
        AdvanceFrames(c.framesSinceDrawn);
        device->UpdateBuffer(buffer, c.mode, c.label, c.size, data.data(), 0);
        EXPECT_EQ(c.replaced, buffer->GetDataBuffer() != first);
        EXPECT_GE((size_t)buffer->GetDataBuffer()->GetSize(), c.size);
        EXPECT_EQ(c.size, buffer->GetBufferSize());
        EXPECT_EQ(c.label, buffer->GetLabel());
        device->DeleteBuffer(buffer);
    }
}

TEST_F(GfxDeviceGLESBuffersTest, UsageFollowsTheModeAndTheKind)
{
    const struct
    {
        GfxBufferMode mode;
        int vertexUsage;
        int indexUsage;
    } cases[] = {
        { kGfxBufferModeImmutable, DataBufferGLES::kStaticVertex, DataBufferGLES::kStaticIndex },
        { kGfxBufferModeDynamic, DataBufferGLES::kDynamicVertex, DataBufferGLES::kDynamicIndex },
        { kGfxBufferModeCircular, DataBufferGLES::kStreamVertex, DataBufferGLES::kStreamIndex },
        { kGfxBufferModeStreamOut, DataBufferGLES::kStaticCopy, DataBufferGLES::kDynamicIndex },
        { kGfxBufferModeDynamicExact, DataBufferGLES::kDynamicVertex, DataBufferGLES::kDynamicIndex },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        DrawBufferGLES* vertices = NewBuffer(false);
        DrawBufferGLES* indices = NewBuffer(true);
        device->UpdateBuffer(vertices, c.mode, kGfxBufferLabelDefault, 64, nullptr, 0);
        device->UpdateBuffer(indices, c.mode, kGfxBufferLabelDefault, 64, nullptr, 0);
        EXPECT_EQ(c.vertexUsage, vertices->GetDataBuffer()->GetUsage());
        EXPECT_EQ(c.indexUsage, indices->GetDataBuffer()->GetUsage());
        device->DeleteBuffer(vertices);
        device->DeleteBuffer(indices);
    }
}

TEST_F(GfxDeviceGLESBuffersTest, MappedWritesCoverTheStoredSizeAndRingsMapBehindTheGPU)
{
    ASSERT_TRUE(GetGraphicsCaps().gles.hasMapBufferRange);
    DrawBufferGLES* buffer = NewBuffer();
    device->UpdateBuffer(buffer, kGfxBufferModeDynamic, kGfxBufferLabelDefault, 96, nullptr, 0);
    BufferCallRecorder recorder(device->GetApi());
    void* whole = device->BeginBufferWrite(buffer, 0, 0);
    ASSERT_NE(nullptr, whole);
    std::memset(whole, 0x5A, 96);
    device->EndBufferWrite(buffer, 96);
    ASSERT_EQ(1u, BufferCallRecorder::maps.size());
    EXPECT_EQ(0, BufferCallRecorder::maps[0].offset);
    EXPECT_EQ(96, BufferCallRecorder::maps[0].size);
    // ES 3.x maps unsynchronized: a written buffer the GPU may read moves first.
    EXPECT_EQ(0x36u, BufferCallRecorder::maps[0].access);
    EXPECT_FALSE(buffer->IsMapped());

    DrawBufferGLES* ring = NewBuffer();
    device->UpdateBuffer(ring, kGfxBufferModeCircular, kGfxBufferLabelDefault, 1024, nullptr, 0);
    DataBufferGLES* ringData = ring->GetDataBuffer();
    BufferCallRecorder::maps.clear();
    for (size_t offset : { (size_t)0, (size_t)256 })
    {
        ring->GetDataBuffer()->RecordRender();  // a ring never moves, even while drawn
        ASSERT_NE(nullptr, device->BeginBufferWrite(ring, offset, 128));
        device->EndBufferWrite(ring, 128);
    }
    ASSERT_EQ(2u, BufferCallRecorder::maps.size());
    EXPECT_EQ(0x16u, BufferCallRecorder::maps[0].access);
    EXPECT_EQ(0x36u, BufferCallRecorder::maps[1].access);
    EXPECT_EQ(256, BufferCallRecorder::maps[1].offset);
    EXPECT_EQ(ringData, ring->GetDataBuffer());
    device->DeleteBuffer(buffer);
    device->DeleteBuffer(ring);
}

TEST_F(GfxDeviceGLESBuffersTest, WithoutMappingAWriteUploadsItsRangeFromTheShadow)
{
    GetGraphicsCaps().gles.hasMapBufferRange = false;
    const std::vector<unsigned char> zeros(128, 0);
    for (GfxBufferMode mode : { kGfxBufferModeImmutable, kGfxBufferModeDynamic })
    {
        SCOPED_TRACE(mode);
        DrawBufferGLES* buffer = NewBuffer();
        device->UpdateBuffer(buffer, mode, kGfxBufferLabelDefault, 128, zeros.data(), 0);
        BufferCallRecorder recorder(device->GetApi());
        unsigned char* write = static_cast<unsigned char*>(device->BeginBufferWrite(buffer, 64, 32));
        ASSERT_NE(nullptr, write);
        for (int i = 0; i < 32; ++i)
            write[i] = (unsigned char)(i + 1);
        device->EndBufferWrite(buffer, 32);
        EXPECT_TRUE(BufferCallRecorder::maps.empty());
        ASSERT_EQ(1u, BufferCallRecorder::subData.size());
        EXPECT_EQ(64, BufferCallRecorder::subData[0].offset);
        ASSERT_EQ(32, BufferCallRecorder::subData[0].size);
        EXPECT_EQ(1, BufferCallRecorder::subData[0].bytes[0]);
        EXPECT_EQ(32, BufferCallRecorder::subData[0].bytes[31]);
        // An immutable buffer is not written again; a dynamic one keeps its copy.
        EXPECT_EQ(mode == kGfxBufferModeImmutable ? 0u : 128u, buffer->GetShadow().size());
        device->DeleteBuffer(buffer);
    }
}

TEST_F(GfxDeviceGLESBuffersTest, TheDynamicVBOUsesRingsOnlyWhereRangesCanBeMapped)
{
    for (bool rings : { true, false })
    {
        SCOPED_TRACE(rings);
        GetGraphicsCaps().gles.dynamicVBOUsesMapBufferRange = rings;
        GetGraphicsCaps().gles.hasMapBufferRange = rings;
        device->DeleteDynamicVBO();
        GenericDynamicVBO& vbo = static_cast<GenericDynamicVBO&>(device->GetDynamicVBO());
        DynamicVBOChunkHandle chunk;
        ASSERT_TRUE(vbo.GetChunk(24, 4, 6, kPrimitiveTriangles, &chunk));
        std::memset(chunk.vbPtr, 0, 4 * 24);
        std::memset(chunk.ibPtr, 0, 6 * 2);
        vbo.ReleaseChunk(chunk, 4, 6);
        ASSERT_EQ(1u, vbo.GetVertexBufferCount());
        const DrawBufferGLES* vertices = static_cast<const DrawBufferGLES*>(vbo.GetVertexBuffer(0));
        EXPECT_EQ(rings ? kGfxBufferModeCircular : kGfxBufferModeDynamic, vertices->GetMode());
        EXPECT_EQ(rings ? 0x100000u : 96u, vertices->GetBufferSize());
    }
    device->DeleteDynamicVBO();
}

TEST_F(GfxDeviceGLESBuffersTest, OneVertexDeclarationPerLayout)
{
    VertexChannelsInfo positions;
    positions.channels[kShaderChannelVertex].dimension = 3;
    VertexChannelsInfo withColor = positions;
    withColor.channels[kShaderChannelColor].offset = 12;
    withColor.channels[kShaderChannelColor].format = kChannelFormatColor;
    withColor.channels[kShaderChannelColor].dimension = 1;
    VertexDeclaration* first = device->GetVertexDeclaration(positions);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, device->GetVertexDeclaration(positions));
    VertexDeclaration* second = device->GetVertexDeclaration(withColor);
    EXPECT_NE(first, second);
    EXPECT_TRUE(AsVertexDeclarationGLES(second)->GetChannels() == withColor);
}

TEST_F(GfxDeviceGLESBuffersTest, PoseBuffersExistOnlyWithGPUSkinning)
{
    GetGraphicsCaps().hasGPUSkinning = false;
    EXPECT_EQ(nullptr, device->CreateGPUSkinPoseBuffer());
    device->DeleteGPUSkinPoseBuffer(nullptr);
    GetGraphicsCaps().hasGPUSkinning = true;
    GPUSkinPoseBuffer* pose = device->CreateGPUSkinPoseBuffer();
    ASSERT_NE(nullptr, pose);
    EXPECT_EQ(0, pose->GetBoneCount());
    device->DeleteGPUSkinPoseBuffer(pose);
}

TEST_F(GfxDeviceGLESBuffersTest, ANamedBufferLabelsItsGLBuffer)
{
    if (!GetGraphicsCaps().gles.hasDebugLabel)
        GTEST_SKIP() << "no object labels on this driver";
    DrawBufferGLES* buffer = NewBuffer();
    device->SetBufferName(buffer, "before storage");  // no data buffer yet: nothing
    device->UpdateBuffer(buffer, kGfxBufferModeImmutable, kGfxBufferLabelDefault, 16, nullptr, 0);
    device->SetBufferName(buffer, "vertices");
    char label[32] = {};
    GLsizei length = 0;
    device->GetApi().GetDebugLabel(gl::kBuffer, buffer->GetDataBuffer()->GetBuffer(), sizeof(label), &length, label);
    EXPECT_STREQ("vertices", label);
    device->DeleteBuffer(buffer);
}
