#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/opengles/GfxDeviceGLESBuffers.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESSkinning.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"
#include "Runtime/Graphics/Mesh/SkinningKernels.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    enum : unsigned { kPositions = 0x01, kAllChannels = 0x83 };

    // A rigid bone: one rotation shared by every bone (so that blended
    // normals stay unit length, as the GPU normalises and the CPU does not)
    // and a translation of its own.
    Matrix4x4f Bone(int index)
    {
        const float angle = 0.7F, c = std::cos(angle), s = std::sin(angle);
        float x = 1, y = 2, z = 3;
        const float length = std::sqrt(x * x + y * y + z * z);
        x /= length, y /= length, z /= length;
        Matrix4x4f m;
        const float r[3][3] = {
            { c + x * x * (1 - c), x * y * (1 - c) - z * s, x * z * (1 - c) + y * s },
            { y * x * (1 - c) + z * s, c + y * y * (1 - c), y * z * (1 - c) - x * s },
            { z * x * (1 - c) - y * s, z * y * (1 - c) + x * s, c + z * z * (1 - c) },
        };
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                m.Get(row, column) = row < 3 && column < 3 ? r[row][column] : row == column ? 1.0F : 0.0F;
        m.Get(0, 3) = 0.5F * index;
        m.Get(1, 3) = -1.0F * index;
        m.Get(2, 3) = 0.25F * index + 1.0F;
        return m;
    }
    std::vector<Matrix4x4f> Bones(int count)
    {
        std::vector<Matrix4x4f> bones;
        for (int i = 0; i < count; ++i)
            bones.push_back(Bone(i));
        return bones;
    }

    int VertexFloats(unsigned mask) { return mask == kPositions ? 3 : 10; }

    // Six vertices in the packed layout of the mask, unit normals and tangents.
    std::vector<float> SourceVertices(unsigned mask)
    {
        std::vector<float> vertices;
        for (int i = 0; i < 6; ++i)
        {
            const float p[3] = { 0.5F * i - 1.0F, 0.25F * i, 1.0F - 0.3F * i };
            vertices.insert(vertices.end(), p, p + 3);
            if (mask == kPositions)
                continue;
            const float a = 0.9F * i;
            const float normal[3] = { std::cos(a) * 0.6F, std::sin(a) * 0.6F, 0.8F };
            const float tangent[4] = { -std::sin(a), std::cos(a), 0.0F, i % 2 == 0 ? 1.0F : -1.0F };
            vertices.insert(vertices.end(), normal, normal + 3);
            vertices.insert(vertices.end(), tangent, tangent + 4);
        }
        return vertices;
    }

    // Two bones each out of the pose (one weighted fully), fewer or more for the other counts.
    std::vector<unsigned char> Influences(int bonesPerVertex)
    {
        std::vector<unsigned char> bytes;
        for (int i = 0; i < 6; ++i)
        {
            const float w = i == 0 ? 1.0F : 0.25F + 0.1F * i;
            if (bonesPerVertex == 1)
            {
                const int32_t index = i % 2 == 0 ? 3 : 11;
                bytes.insert(bytes.end(), (const unsigned char*)&index, (const unsigned char*)&index + 4);
            }
            else if (bonesPerVertex == 2)
            {
                BoneWeights2 b{ { w, 1.0F - w }, { 3, 11 } };
                bytes.insert(bytes.end(), (const unsigned char*)&b, (const unsigned char*)&b + sizeof(b));
            }
            else
            {
                BoneWeights4 b{ { w * 0.5F, w * 0.5F, (1.0F - w) * 0.5F, (1.0F - w) * 0.5F }, { 3, 11, 0, 12 } };
                bytes.insert(bytes.end(), (const unsigned char*)&b, (const unsigned char*)&b + sizeof(b));
            }
        }
        return bytes;
    }

    std::vector<float> SkinOnCPU(const std::vector<Matrix4x4f>& bones, unsigned mask, int bonesPerVertex, const std::vector<float>& source,
                                 const std::vector<unsigned char>& influences)
    {
        typedef void Kernel(const Matrix4x4f*, const void*, const void*, const void*, void*);
        Kernel* const kernels[3][2] = {
            { s_SkinVertices_NoNormals_NEON, s_SkinVertices_Tangents_NEON },
            { s_SkinVertices2Bones_NoNormals_NEON, s_SkinVertices2Bones_Tangents_NEON },
            { s_SkinVertices4Bones_NoNormals_NEON, s_SkinVertices4Bones_Tangents_NEON },
        };
        std::vector<float> out(source.size());
        kernels[bonesPerVertex == 1 ? 0 : bonesPerVertex == 2 ? 1 : 2][mask == kPositions ? 0 : 1](
            bones.data(), source.data(), source.data() + source.size(), influences.data(), out.data());
        return out;
    }
}

class GfxDeviceGLESSkinningTest : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        GfxDeviceGLESTest::SetUp();  // ES 3.0, the player's level
        ASSERT_TRUE(GetGraphicsCaps().hasGPUSkinning);
        saved = GetGraphicsCaps().gles;
    }
    void TearDown() override
    {
        for (GfxBuffer* buffer : buffers)
            device->DeleteBuffer(buffer);
        for (GPUSkinPoseBuffer* pose : poses)
            device->DeleteGPUSkinPoseBuffer(pose);
        GetGraphicsCaps().gles = saved;
        GfxDeviceGLESTest::TearDown();
    }

    // 0 uniform array, 1 uniform block, 2 texture: the caps steer new pose buffers there.
    void SteerTo(int kind)
    {
        GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
        caps = saved;
        caps.maxVertexUniformComponents = kind == 0 ? 1024 : 64;
        caps.useUniformBuffersForSkinning = kind == 1;
    }

    GPUSkinPoseBuffer* Pose(int matrices)
    {
        poses.push_back(device->CreateGPUSkinPoseBuffer());
        const std::vector<Matrix4x4f> bones = Bones(matrices);
        device->UpdateSkinPoseBuffer(poses.back(), bones.data(), matrices);
        return poses.back();
    }
    static TFMethod* Method(GPUSkinPoseBuffer* pose) { return static_cast<TransformFeedbackSkinPoseBuffer*>(pose)->GetMethod(); }

    GfxBuffer* Buffer(const void* data, size_t size, GfxBufferMode mode = kGfxBufferModeImmutable)
    {
        buffers.push_back(device->CreateVertexBuffer());
        device->UpdateBuffer(buffers.back(), mode, kGfxBufferLabelDefault, size, data, 0);
        return buffers.back();
    }
    // A destination of exactly the packed vertices of the mask (12 or 40
    // bytes each): a capture of any other size would not fit or not fill it.
    GfxBuffer* Destination(unsigned mask, int vertices)
    {
        const std::vector<float> sentinel((size_t)vertices * VertexFloats(mask), -7.0F);
        return Buffer(sentinel.data(), sentinel.size() * 4, kGfxBufferModeStreamOut);
    }
    std::vector<float> Contents(GfxBuffer* buffer)
    {
        DataBufferGLES* data = static_cast<DrawBufferGLES*>(buffer)->GetDataBuffer();
        std::vector<float> values(buffer->GetBufferSize() / 4);
        const void* mapped = data->Map(0, (int)buffer->GetBufferSize(), GL_MAP_READ_BIT);
        if (mapped != nullptr)
            std::memcpy(values.data(), mapped, buffer->GetBufferSize());
        data->Unmap();
        return values;
    }

    struct Request
    {
        GfxBuffer* source;
        GfxBuffer* influences;
        GfxBuffer* dest;
    };
    Request MakeRequest(unsigned mask, int bonesPerVertex)
    {
        const std::vector<float> source = SourceVertices(mask);
        const std::vector<unsigned char> influences = Influences(bonesPerVertex);
        return { Buffer(source.data(), source.size() * 4), Buffer(influences.data(), influences.size()), Destination(mask, 6) };
    }
    void Skin(const Request& r, GPUSkinPoseBuffer* pose, unsigned mask, int bonesPerVertex, bool flush)
    {
        VertexStreamSource stream;
        stream.buffer = r.source;
        stream.stride = (uint32_t)VertexFloats(mask) * 4;
        device->SkinOnGPU(stream, r.influences, pose, r.dest, 6, bonesPerVertex, mask, flush);
    }

    // The GPU's vertices against the CPU kernels'.
    void ExpectLikeCPU(const Request& r, int matrices, unsigned mask, int bonesPerVertex, const std::string& what)
    {
        const std::vector<float> expected = SkinOnCPU(Bones(matrices), mask, bonesPerVertex, SourceVertices(mask), Influences(bonesPerVertex));
        const std::vector<float> got = Contents(r.dest);
        ASSERT_EQ(expected.size(), got.size()) << what;
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_NEAR(expected[i], got[i], 1e-5) << what << " float " << i;
    }

    GraphicsCapsGLES saved;
    std::vector<GfxBuffer*> buffers;
    std::vector<GPUSkinPoseBuffer*> poses;
};

TEST_F(GfxDeviceGLESSkinningTest, BoneCountsRoundUpToEightsAndTheAddedRowsAreNotWritten)
{
    SteerTo(0);
    GPUSkinPoseBuffer* pose = device->CreateGPUSkinPoseBuffer();
    poses.push_back(pose);
    std::vector<Matrix4x4f> bones = Bones(16);
    device->UpdateSkinPoseBuffer(pose, bones.data(), 16);
    for (Matrix4x4f& bone : bones)
        bone.Get(0, 3) += 100.0F;
    device->UpdateSkinPoseBuffer(pose, bones.data(), 13);
    EXPECT_EQ(16, pose->GetBoneCount());
    const dynamic_array<float>& rows = static_cast<UniformTFMethod*>(Method(pose))->GetRows();
    ASSERT_EQ(16u * 12, rows.size());
    EXPECT_EQ(bones[12].Get(0, 3), rows[12 * 12 + 3]);
    EXPECT_EQ(Bone(13).Get(0, 3), rows[13 * 12 + 3]) << "bone 13 keeps the earlier update's row";
    EXPECT_EQ(bones[1].Get(2, 1), rows[1 * 12 + 2 * 4 + 1]) << "row after row";

    const Request r = MakeRequest(kAllChannels, 2);
    Skin(r, pose, kAllChannels, 2, true);
    ASSERT_EQ(1u, TransformFeedbackSkinning::GetPrograms().size());
    EXPECT_EQ(TransformFeedbackSkinning::ProgramKey(16, 0, 2, kAllChannels), TransformFeedbackSkinning::GetPrograms().begin()->first);
    EXPECT_NE(std::string::npos, TransformFeedbackSkinning::VertexProgramText(16, 0, 2, kAllChannels).find("const int max_bone_count = 16;"));

    EXPECT_EQ(8, Pose(8)->GetBoneCount());
}

TEST_F(GfxDeviceGLESSkinningTest, TheMethodFollowsTheBoneCountAndTheCapsAndIsKeptWhileItHolds)
{
    struct Case
    {
        int matrices;
        bool blocksAllowed;
        int maxBlockSize;
        int kind;
    };
    const Case cases[] = {
        { 80, true, 65536, TFMethod::kUniformArray },
        { 88, true, 4224, TFMethod::kUniformBlock },
        { 88, true, 4223, TFMethod::kTexture },
        { 88, false, 65536, TFMethod::kTexture },
    };
    GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    for (const Case& c : cases)
    {
        caps.maxVertexUniformComponents = 1024;
        caps.useUniformBuffersForSkinning = c.blocksAllowed;
        caps.maxUniformBlockSize = c.maxBlockSize;
        EXPECT_EQ(c.kind, Method(Pose(c.matrices))->GetKind()) << c.matrices << " " << c.blocksAllowed << " " << c.maxBlockSize;
    }

    caps.useUniformBuffersForSkinning = true;
    caps.maxUniformBlockSize = 65536;
    GPUSkinPoseBuffer* pose = Pose(8);
    TFMethod* method = Method(pose);
    std::vector<Matrix4x4f> bones = Bones(88);
    device->UpdateSkinPoseBuffer(pose, bones.data(), 40);
    EXPECT_EQ(method, Method(pose)) << "the uniform array still holds 40";
    device->UpdateSkinPoseBuffer(pose, bones.data(), 88);
    EXPECT_EQ(TFMethod::kUniformBlock, Method(pose)->GetKind());
    method = Method(pose);
    device->UpdateSkinPoseBuffer(pose, bones.data(), 8);
    EXPECT_EQ(method, Method(pose)) << "a block holds 8 as well";
}

TEST_F(GfxDeviceGLESSkinningTest, EachMethodCapturesWhatTheCPUKernelsCompute)
{
    struct Case
    {
        unsigned mask;
        int bonesPerVertex;
    };
    const Case cases[] = { { kAllChannels, 2 }, { kPositions, 1 }, { kAllChannels, 4 }, { kPositions, 2 } };
    for (int kind = 0; kind < 3; ++kind)
    {
        SteerTo(kind);
        GPUSkinPoseBuffer* pose = Pose(13);
        ASSERT_EQ(kind, Method(pose)->GetKind());
        const std::vector<Matrix4x4f> bones = Bones(13);
        for (const Case& c : cases)
        {
            // A pose is updated before each draw from it (the texture ring moves on per draw).
            device->UpdateSkinPoseBuffer(pose, bones.data(), 13);
            const Request r = MakeRequest(c.mask, c.bonesPerVertex);
            Skin(r, pose, c.mask, c.bonesPerVertex, true);
            ExpectLikeCPU(r, 13, c.mask, c.bonesPerVertex,
                          "method " + std::to_string(kind) + " mask " + std::to_string(c.mask) + " bones " + std::to_string(c.bonesPerVertex));
        }
    }
    // One bone reads a 4-byte index and no weights.
    const std::string oneBone = TransformFeedbackSkinning::VertexProgramText(16, 0, 1, kPositions);
    EXPECT_NE(std::string::npos, oneBone.find("layout(location=4) in int in_boneIndices;\n"));
    EXPECT_EQ(std::string::npos, oneBone.find("in_boneWeights"));
}

TEST_F(GfxDeviceGLESSkinningTest, RequestsWaitForTheFlushWhichRunsThemGroupedByProgram)
{
    SteerTo(0);
    GPUSkinPoseBuffer* a = Pose(13);
    GPUSkinPoseBuffer* b = Pose(13);   // the same shape as a
    GPUSkinPoseBuffer* c = Pose(24);   // another bone count
    const Request ra = MakeRequest(kAllChannels, 2), rb = MakeRequest(kAllChannels, 2), rc = MakeRequest(kAllChannels, 2);
    const Request rd = MakeRequest(kPositions, 2), re = MakeRequest(kAllChannels, 4);

    Skin(ra, a, kAllChannels, 2, false);
    Skin(rc, c, kAllChannels, 2, false);
    Skin(rd, a, kPositions, 2, false);
    Skin(re, a, kAllChannels, 4, false);
    EXPECT_EQ(4u, TransformFeedbackSkinning::GetQueuedCount());
    EXPECT_EQ(-7.0F, Contents(ra.dest)[0]) << "nothing drawn before the flush";
    EXPECT_EQ(4u, TransformFeedbackSkinning::GetPrograms().size()) << "bone count, bones per vertex and channels each make a program";

    // Every program used during the flush, in order.
    static std::vector<GLuint> used;
    static PFNGLUSEPROGRAMPROC original;
    used.clear();
    device->GetApi().BindProgram(0);
    original = device->GetApi().glUseProgram;
    device->GetApi().glUseProgram = [](GLuint program) {
        used.push_back(program);
        original(program);
    };
    Skin(rb, b, kAllChannels, 2, true);
    device->GetApi().glUseProgram = original;

    EXPECT_EQ(4u, TransformFeedbackSkinning::GetPrograms().size()) << "b shares a's program";
    EXPECT_EQ(0u, TransformFeedbackSkinning::GetQueuedCount());
    ASSERT_EQ(4u, used.size()) << "one switch per program";
    for (size_t i = 1; i < used.size(); ++i)
        EXPECT_LT(used[i - 1], used[i]) << "ascending program names";
    ExpectLikeCPU(ra, 13, kAllChannels, 2, "a");
    ExpectLikeCPU(rb, 13, kAllChannels, 2, "b");
    ExpectLikeCPU(rc, 24, kAllChannels, 2, "c");
    ExpectLikeCPU(rd, 13, kPositions, 2, "d");
    ExpectLikeCPU(re, 13, kAllChannels, 4, "e");
}

TEST_F(GfxDeviceGLESSkinningTest, AfterTheCleanupTheNextRequestBuildsItsShadersAgain)
{
    SteerTo(0);
    GPUSkinPoseBuffer* pose = Pose(13);
    const Request r = MakeRequest(kPositions, 1);
    Skin(r, pose, kPositions, 1, true);
    ASSERT_NE(0u, TransformFeedbackSkinning::GetFragmentShader());
    TransformFeedbackSkinning::CleanupTransformFeedbackShaders();
    EXPECT_EQ(0u, TransformFeedbackSkinning::GetFragmentShader());
    EXPECT_TRUE(TransformFeedbackSkinning::GetPrograms().empty());

    const Request again = MakeRequest(kPositions, 1);
    Skin(again, pose, kPositions, 1, true);
    EXPECT_NE(0u, TransformFeedbackSkinning::GetFragmentShader());
    EXPECT_EQ(1u, TransformFeedbackSkinning::GetPrograms().size());
    ExpectLikeCPU(again, 13, kPositions, 1, "after the cleanup");
}

TEST_F(GfxDeviceGLESSkinningTest, TheTextureMethodCyclesItsThreeTexturesAndFollowsAShrinkingCount)
{
    SteerTo(2);
    GPUSkinPoseBuffer* pose = device->CreateGPUSkinPoseBuffer();
    poses.push_back(pose);
    const std::vector<Matrix4x4f> bones = Bones(32);
    std::vector<GLuint> drawnFrom;
    for (int i = 0; i < 3; ++i)
    {
        device->UpdateSkinPoseBuffer(pose, bones.data(), 32);
        const TextureTFMethod* method = static_cast<TextureTFMethod*>(Method(pose));
        EXPECT_EQ(i, method->GetRingIndex());
        drawnFrom.push_back(method->GetTexture(i));
        const Request r = MakeRequest(kAllChannels, 2);
        Skin(r, pose, kAllChannels, 2, true);
        ExpectLikeCPU(r, 32, kAllChannels, 2, "draw " + std::to_string(i));
    }
    EXPECT_NE(drawnFrom[0], drawnFrom[1]);
    EXPECT_NE(drawnFrom[1], drawnFrom[2]);
    EXPECT_NE(drawnFrom[0], drawnFrom[2]);
    const TextureTFMethod* method = static_cast<TextureTFMethod*>(Method(pose));
    EXPECT_EQ(0, method->GetRingIndex());

    // 13 bones read rows by a count of 16: the 32-row texture is made again at 16.
    device->UpdateSkinPoseBuffer(pose, bones.data(), 13);
    EXPECT_EQ(method, Method(pose));
    EXPECT_EQ(16u, method->GetTextureRows(0));
    const Request r = MakeRequest(kAllChannels, 2);
    Skin(r, pose, kAllChannels, 2, true);
    ExpectLikeCPU(r, 13, kAllChannels, 2, "after shrinking");
}

TEST_F(GfxDeviceGLESSkinningTest, ARequestWhoseProgramCannotBeBuiltIsNotQueued)
{
    // A uniform array far beyond what the driver holds.
    GetGraphicsCaps().gles.maxVertexUniformComponents = 1 << 20;
    GPUSkinPoseBuffer* pose = Pose(4096);
    ASSERT_EQ(TFMethod::kUniformArray, Method(pose)->GetKind());
    const Request r = MakeRequest(kPositions, 1);
    LogCapture log;
    Skin(r, pose, kPositions, 1, false);
    EXPECT_EQ(0u, TransformFeedbackSkinning::GetQueuedCount());
    EXPECT_TRUE(TransformFeedbackSkinning::GetPrograms().empty());
    EXPECT_TRUE(log.Contains("ERROR: Unable to compile Transform Feedback vertex shader!") ||
                log.Contains("ERROR: Unable to link Transform Feedback shader!"))
        << log.Text();
    EXPECT_TRUE(log.Contains("the mesh is not skinned"));
}
