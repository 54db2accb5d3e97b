// Transform-feedback skinning: pose updates, the three bone-data methods,
// the program generator with its cache, and the request queue.

#include "Runtime/GfxDevice/opengles/GfxDeviceGLESSkinning.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESBuffers.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    enum { kFloatsPerBone = 12, kMaskVertex = 0x01, kMaskNormal = 0x02, kMaskTangent = 0x80 };
    enum { kMapWriteInvalidateBuffer = 0x0A };
    const gl::TexFormat kBoneTextureFormat = 25;  // four 32-bit float channels

    const char kSkinFS[] = "#version 300 es\n\nprecision lowp float;\nout vec4 outcol;\nvoid main(void) { outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n";

    struct DeferredSkinningOperation
    {
        VertexStreamSource source;
        const TFShader* program;
        GfxBuffer* destBuffer;
        GPUSkinPoseBuffer* poseBuffer;
        GfxBuffer* skinBuffer;
        int vertexCount;
        int bonesPerVertex;
        unsigned channelMask;
    };

    struct SkinningShaders
    {
        std::map<uint64_t, TFShader> programs;
        uint32_t fragmentShader = 0;
        std::multimap<uint32_t, DeferredSkinningOperation> queue;  // by GL program, arrival order within one
    };
    SkinningShaders& Shaders()
    {
        static SkinningShaders shaders;
        return shaders;
    }

    bool IsLive(uint32_t name) { return name != 0 && name != ~0u; }

    DeviceStateGLES& State() { return *gles::GetCurrentDeviceState(); }

    // Bytes of one vertex's influences.
    uint32_t InfluenceStride(int bonesPerVertex) { return bonesPerVertex == 4 ? 32 : bonesPerVertex == 2 ? 16 : 4; }

    const char* const kGetMatrixRows[] = {
        "mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]",
        "mat4( Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]",
        "mat4(textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
        "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
        "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) ",
    };
    const char* const kBoneDeclarations[] = {
        "uniform vec4 bones[max_bone_count*3];\n",
        "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n",
        // highp: a vertex shader's samplers default to low precision, too coarse for bone rows.
        "uniform highp sampler2D bones;\n",
    };

    std::string Location(int location, const char* rest) { return "layout(location=" + std::to_string(location) + rest; }

    // Null when the program cannot be built (reported on the console).
    const TFShader* BuildProgram(uint64_t key, int boneCount, int kind, int bonesPerVertex, unsigned channelMask)
    {
        SkinningShaders& shaders = Shaders();
        ApiGLES& api = *gGL;
        if (!IsLive(shaders.fragmentShader))
        {
            GLuint fragment = api.CreateShader(gl::kFragmentShaderStage, kSkinFS);
            if (!api.CheckShader(fragment, false))
            {
                printf_console("ERROR: Unable to compile Transform Feedback fragment shader!\n");
                shaders.fragmentShader = 0;
                return nullptr;
            }
            shaders.fragmentShader = fragment;
        }
        const std::string text = TransformFeedbackSkinning::VertexProgramText(boneCount, kind, bonesPerVertex, channelMask);
        GLuint vertex = api.CreateShader(gl::kVertexShaderStage, text.c_str());
        if (!api.CheckShader(vertex, false))
        {
            printf_console("ERROR: Unable to compile Transform Feedback vertex shader!\n");
            return nullptr;
        }
        GLuint program = api.CreateGraphicsProgram(vertex, 0, 0, 0, shaders.fragmentShader);
        const char* varyings[3];
        GLsizei varyingCount = 0;
        if (channelMask & kMaskVertex)
            varyings[varyingCount++] = "out_pos";
        if (channelMask & kMaskNormal)
            varyings[varyingCount++] = "out_normal";
        if (channelMask & kMaskTangent)
            varyings[varyingCount++] = "out_tangent";
        api.glTransformFeedbackVaryings(program, varyingCount, varyings, GL_INTERLEAVED_ATTRIBS);
        api.LinkProgram(program);
        if (!api.CheckProgram(program))
        {
            printf_console("ERROR: Unable to link Transform Feedback shader!\n");
            api.DeleteProgram(program);
            api.DeleteShader(vertex);
            return nullptr;
        }
        TFShader shader;
        shader.program = program;
        shader.vertexShader = vertex;
        if (kind == TFMethod::kUniformBlock)
        {
            shader.boneLocation = (int32_t)api.glGetUniformBlockIndex(program, "MtxBlock");
            api.glUniformBlockBinding(program, (GLuint)shader.boneLocation, 0);
        }
        else
        {
            shader.boneLocation = api.glGetUniformLocation(program, "bones");
            if (kind == TFMethod::kTexture)
            {
                gles::UseGLSLProgram(State(), program, false, 0);
                api.glUniform1i(shader.boneLocation, 0);
            }
        }
        return &(shaders.programs[key] = shader);
    }

    void RunQueue()
    {
        SkinningShaders& shaders = Shaders();
        ApiGLES& api = *gGL;
        DeviceStateGLES& state = State();
        api.Enable(gl::kRasterizerDiscard);
        for (const auto& entry : shaders.queue)
        {
            const DeferredSkinningOperation& op = entry.second;
            DrawBufferGLES* dest = static_cast<DrawBufferGLES*>(op.destBuffer);
            dest->EnsureBuffer(dest->GetBufferSize());
            DataBufferGLES* destData = dest->GetDataBuffer();
            destData->EnsureStorage((int)dest->GetBufferSize());
            api.BindTransformFeedbackBuffer(0, destData->GetBuffer());
            gles::UseGLSLProgram(state, op.program->program, false, 0);
            TFMethod* method = static_cast<TransformFeedbackSkinPoseBuffer*>(op.poseBuffer)->GetMethod();
            method->BindForRendering((unsigned)op.program->boneLocation);

            const bool normal = (op.channelMask & kMaskNormal) != 0;
            const bool tangent = (op.channelMask & kMaskTangent) != 0;
            ChannelAssigns channels;
            channels.Bind(kShaderChannelVertex, 0);
            if (normal)
                channels.Bind(kShaderChannelNormal, 2);
            if (tangent)
                channels.Bind(kShaderChannelTangent, 4);
            channels.Bind(kShaderChannelTexCoord1, 5);
            if (op.bonesPerVertex >= 2)
                channels.Bind(kShaderChannelTexCoord2, 6);

            VertexChannelsInfo layout;
            layout.channels[kShaderChannelVertex] = ChannelInfo{ 0, 0, kChannelFormatFloat, 3 };
            if (normal)
                layout.channels[kShaderChannelNormal] = ChannelInfo{ 0, 12, kChannelFormatFloat, 3 };
            if (tangent)
                layout.channels[kShaderChannelTangent] = ChannelInfo{ 0, (uint8_t)(normal ? 24 : 12), kChannelFormatFloat, 4 };
            if (op.bonesPerVertex >= 2)
            {
                const uint8_t bones = (uint8_t)op.bonesPerVertex;
                layout.channels[kShaderChannelTexCoord1] = ChannelInfo{ 1, (uint8_t)(4 * bones), kChannelFormatInt32, bones };
                layout.channels[kShaderChannelTexCoord2] = ChannelInfo{ 1, 0, kChannelFormatFloat, bones };
            }
            else
                layout.channels[kShaderChannelTexCoord1] = ChannelInfo{ 1, 0, kChannelFormatInt32, 1 };
            const VertexDeclarationGLES declaration(layout);

            VertexStreamSource streams[2];
            streams[0] = op.source;
            streams[1].buffer = op.skinBuffer;
            streams[1].stride = InfluenceStride(op.bonesPerVertex);
            SetVertexStateGLES(channels, declaration, streams, 0, 2, 0);
            api.DrawCapture(kPrimitivePoints, op.vertexCount);
            method->DoneRendering();
            destData->RecordUpdate();
        }
        shaders.queue.clear();
        api.Disable(gl::kRasterizerDiscard);
        if (GetGraphicsCaps().gles.maxUniformBufferBindings > 0)
            api.BindUniformBuffer(0, 0);
        api.BindTransformFeedbackBuffer(0, 0);
    }
}

// ---------------------------------------------------------------- pose buffers

TransformFeedbackSkinPoseBuffer::~TransformFeedbackSkinPoseBuffer()
{
    ZUVEV_DELETE(m_Method, kMemGfxDevice);
}

void TransformFeedbackSkinPoseBuffer::Update(const Matrix4x4f* boneMatrices, int boneCount)
{
    const int bones = (boneCount + 7) & ~7;
    if (bones != m_BoneCount && m_Method != nullptr && !m_Method->IsBoneCountSupported(bones))
    {
        ZUVEV_DELETE(m_Method, kMemGfxDevice);
        m_Method = nullptr;
    }
    m_BoneCount = bones;
    if (m_Method == nullptr)
    {
        if (UniformTFMethod::IsSupported(bones))
            m_Method = ZUVEV_NEW(UniformTFMethod, kMemGfxDevice)();
        else if (UniformBufferTFMethod::IsSupported((size_t)bones))
            m_Method = ZUVEV_NEW(UniformBufferTFMethod, kMemGfxDevice)();
        else
            m_Method = ZUVEV_NEW(TextureTFMethod, kMemGfxDevice)();
    }
    float* rows = m_Method->MapBoneBuffer((size_t)kFloatsPerBone * bones);
    if (rows == nullptr)
        return;
    const int written = std::min(bones, boneCount);
    for (int i = 0; i < written; ++i, rows += kFloatsPerBone)
    {
        const Matrix4x4f& m = boneMatrices[i];
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                rows[row * 4 + column] = m.Get(row, column);
    }
    m_Method->UnmapBoneBuffer();
}

// ---------------------------------------------------------------- uniform array

bool UniformTFMethod::IsSupported(int boneCount)
{
    return boneCount < (GetGraphicsCaps().gles.maxVertexUniformComponents / 4 - 10) / 3;
}

float* UniformTFMethod::MapBoneBuffer(size_t floatCount)
{
    if (m_Rows.size() != floatCount)
        m_Rows.resize_initialized(floatCount, 0.0F);
    return m_Rows.data();
}

void UniformTFMethod::BindForRendering(unsigned location)
{
    gGL->glUniform4fv((GLint)location, (GLsizei)(m_Rows.size() / 4), m_Rows.data());
}

// ---------------------------------------------------------------- uniform block

bool UniformBufferTFMethod::IsSupported(size_t boneCount)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    return caps.useUniformBuffersForSkinning && (size_t)caps.maxUniformBlockSize / 48 >= boneCount;
}

UniformBufferTFMethod::~UniformBufferTFMethod()
{
    if (m_Buffer != nullptr)
        m_Buffer->Release();
}

float* UniformBufferTFMethod::MapBoneBuffer(size_t floatCount)
{
    const int bytes = (int)(floatCount * 4);
    if (m_Buffer != nullptr && (m_Buffer->GetSize() < bytes || BufferUpdateCausesStallGLES(m_Buffer)))
    {
        m_Buffer->Release();
        m_Buffer = nullptr;
    }
    if (m_Buffer == nullptr)
        m_Buffer = GetBufferManagerGLES()->AcquireBuffer(bytes, DataBufferGLES::kDynamicGeneral, false);
    return static_cast<float*>(m_Buffer->Map(0, bytes, kMapWriteInvalidateBuffer));
}

void UniformBufferTFMethod::UnmapBoneBuffer()
{
    m_Buffer->Unmap();
    m_Buffer->RecordUpdate();
}

void UniformBufferTFMethod::BindForRendering(unsigned)
{
    if (m_Buffer != nullptr)
        gGL->BindUniformBuffer(0, m_Buffer->GetBuffer());
}

void UniformBufferTFMethod::DoneRendering()
{
    if (m_Buffer != nullptr)
        m_Buffer->RecordRender();
}

// ---------------------------------------------------------------- texture

TextureTFMethod::TextureTFMethod() : TFMethod(kTexture)
{
    for (uint32_t& texture : m_Textures)
        texture = gGL->GenTexture(kTexDim2D);
}

TextureTFMethod::~TextureTFMethod()
{
    for (uint32_t& texture : m_Textures)
        gGL->DeleteTexture(texture);
}

bool TextureTFMethod::IsBoneCountSupported(int boneCount) const
{
    return boneCount <= GetGraphicsCaps().maxTextureSize;
}

float* TextureTFMethod::MapBoneBuffer(size_t floatCount)
{
    m_MappedRows = floatCount / kFloatsPerBone;
    if (m_Staging.size() < floatCount)
        m_Staging.resize_initialized(floatCount, 0.0F);
    return m_Staging.data();
}

void TextureTFMethod::UnmapBoneBuffer()
{
    ApiGLES& api = *gGL;
    DeviceStateGLES& state = State();
    uint32_t& texture = m_Textures[m_RingIndex];
    // The program addresses rows by the bone count, so the height follows it both ways.
    const bool remake = m_TextureRows[m_RingIndex] != m_MappedRows;
    if (remake)
    {
        api.DeleteTexture(texture);
        texture = api.CreateTexture(kTexDim2D, kBoneTextureFormat, 1, 3, (int)m_MappedRows, 1);
    }
    gles::SetTexture(state, texture, kTexDim2D, 0, kSamplerNone);
    if (remake)
    {
        // Float texels cannot be filtered; texel centres are read exactly.
        api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    api.TextureImage(texture, kTexDim2D, -1, kBoneTextureFormat, 0, 3, (int)m_MappedRows, 1, 0, m_Staging.data());
    m_TextureRows[m_RingIndex] = m_MappedRows;
}

void TextureTFMethod::BindForRendering(unsigned)
{
    gles::SetTexture(State(), m_Textures[m_RingIndex], kTexDim2D, 0, kSamplerNone);
}

void TextureTFMethod::DoneRendering()
{
    gles::SetTexture(State(), 0, kTexDim2D, 0, kSamplerNone);
    m_RingIndex = (m_RingIndex + 1) % kRingSize;
}

// ---------------------------------------------------------------- programs and queue

uint64_t TransformFeedbackSkinning::ProgramKey(int boneCount, int methodKind, int bonesPerVertex, unsigned channelMask)
{
    return (uint64_t)channelMask + ((uint64_t)bonesPerVertex << 16) + ((uint64_t)methodKind << 19) + ((uint64_t)boneCount << 25);
}

std::string TransformFeedbackSkinning::VertexProgramText(int boneCount, int kind, int bonesPerVertex, unsigned channelMask)
{
    const bool normal = (channelMask & kMaskNormal) != 0;
    const bool tangent = (channelMask & kMaskTangent) != 0;
    std::string text = "#version 300 es\n\nconst int max_bone_count = " + std::to_string(boneCount) +
                       ";\nconst highp float max_bone_count_inv = 1.0 / float(max_bone_count); \n"
                       "const highp float half_texel = 0.5 * max_bone_count_inv; \n" + Location(0, ") in vec3 in_vertex;\n");
    if (normal)
        text += Location(2, ") in vec3 in_normal;\n");
    if (tangent)
        text += Location(3, ") in vec4 in_tangent;\n");
    if (bonesPerVertex == 2)
        text += Location(4, ") in ivec2 in_boneIndices;\n") + Location(5, ") in vec2  in_boneWeights;\n");
    else if (bonesPerVertex == 4)
        text += Location(4, ") in ivec4 in_boneIndices;\n") + Location(5, ") in vec4  in_boneWeights;\n");
    else
        text += Location(4, ") in int in_boneIndices;\n");
    text += "out vec3 out_pos;\n";
    if (normal)
        text += "out vec3 out_normal;\n";
    if (tangent)
        text += "out vec4 out_tangent;\n";
    text += "\n";
    text += kBoneDeclarations[kind];
    text += "#define GET_MATRIX(idx) ";
    text += kGetMatrixRows[kind];
    text += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    if (bonesPerVertex == 2 || bonesPerVertex == 4)
    {
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n";
        text += "\tif(in_boneWeights[1] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * in_boneWeights[1] ;\n ";
        if (bonesPerVertex == 4)
        {
            text += "\tif(in_boneWeights[2] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.z) * in_boneWeights[2] ;\n ";
            text += "\tif(in_boneWeights[3] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * in_boneWeights[3] ;\n ";
        }
    }
    else
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    text += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    if (normal)
        text += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    if (tangent)
        text += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, in_tangent.w);\n";
    text += "}\n";
    return text;
}

void TransformFeedbackSkinning::SkinMesh(const VertexStreamSource& source, GfxBuffer* skinBuffer, GPUSkinPoseBuffer* poseBuffer,
                                         GfxBuffer* destBuffer, int vertexCount, int bonesPerVertex, unsigned channelMask, bool flush)
{
    SkinningShaders& shaders = Shaders();
    const TFMethod* method = poseBuffer != nullptr ? static_cast<TransformFeedbackSkinPoseBuffer*>(poseBuffer)->GetMethod() : nullptr;
    if (method != nullptr)
    {
        const int bones = poseBuffer->GetBoneCount();
        const uint64_t key = ProgramKey(bones, method->GetKind(), bonesPerVertex, channelMask);
        const auto found = shaders.programs.find(key);
        const TFShader* program =
            found != shaders.programs.end() ? &found->second : BuildProgram(key, bones, method->GetKind(), bonesPerVertex, channelMask);
        if (program != nullptr)
            shaders.queue.emplace(program->program,
                                  DeferredSkinningOperation{ source, program, destBuffer, poseBuffer, skinBuffer, vertexCount, bonesPerVertex, channelMask });
        else
            ErrorString("GPU skinning: the request's program could not be built; the mesh is not skinned.");
    }
    else
        ErrorString("GPU skinning: the pose buffer has no bones yet; the mesh is not skinned.");
    if (flush && !shaders.queue.empty())
        RunQueue();
}

void TransformFeedbackSkinning::CleanupTransformFeedbackShaders()
{
    SkinningShaders& shaders = Shaders();
    ApiGLES* api = gGL;
    if (api == nullptr)
        return;
    if (IsLive(shaders.fragmentShader))
        api->DeleteShader(shaders.fragmentShader);
    shaders.fragmentShader = 0;
    for (auto& entry : shaders.programs)
    {
        api->DeleteProgram(entry.second.program);
        api->DeleteShader(entry.second.vertexShader);
    }
    shaders.programs.clear();
}

const std::map<uint64_t, TFShader>& TransformFeedbackSkinning::GetPrograms() { return Shaders().programs; }
uint32_t TransformFeedbackSkinning::GetFragmentShader() { return Shaders().fragmentShader; }
size_t TransformFeedbackSkinning::GetQueuedCount() { return Shaders().queue.size(); }

// ---------------------------------------------------------------- the device's entry point

void GfxDeviceGLES::SkinOnGPU(const VertexStreamSource& sourceMesh, GfxBuffer* skinBuffer, GPUSkinPoseBuffer* poseBuffer, GfxBuffer* destBuffer,
                              int vertexCount, int bonesPerVertex, unsigned channelMask, bool lastThisFrame)
{
    TransformFeedbackSkinning::SkinMesh(sourceMesh, skinBuffer, poseBuffer, destBuffer, vertexCount, bonesPerVertex, channelMask, lastThisFrame);
}
