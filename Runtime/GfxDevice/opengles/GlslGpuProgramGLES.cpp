#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/GpuProgramParamsGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    // The attribute names compiled shader data uses, the channel each feeds
    // and the vertex component and GL location it takes. Rows 8 to 11 name no
    // engine channel: they bind a location only.
    struct FixedAttribute
    {
        const char* glesName;
        const char* inName;
        const char* channelName;
        int component;
        int location;
    };
    const FixedAttribute kFixedAttributes[] = {
        { "_glesVertex", "in_POSITION0", "Vertex", 0, 0 },
        { "_glesColor", "in_COLOR0", "Color", 1, 1 },
        { "_glesNormal", "in_NORMAL0", "Normal", 2, 2 },
        { "_gles_unused__", "_gles_unused__", "", 3, -1 },
        { "_glesMultiTexCoord0", "in_TEXCOORD0", "TexCoord", 4, 3 },
        { "_glesMultiTexCoord1", "in_TEXCOORD1", "TexCoord1", 5, 4 },
        { "_glesMultiTexCoord2", "in_TEXCOORD2", "TexCoord2", 6, 5 },
        { "_glesMultiTexCoord3", "in_TEXCOORD3", "TexCoord3", 7, 6 },
        { "_glesMultiTexCoord4", "in_TEXCOORD4", "TexCoord4", 8, 7 },
        { "_glesMultiTexCoord5", "in_TEXCOORD5", "TexCoord5", 9, 8 },
        { "_glesMultiTexCoord6", "in_TEXCOORD6", "TexCoord6", 10, 9 },
        { "_glesMultiTexCoord7", "in_TEXCOORD7", "TexCoord7", 11, 10 },
    };

    bool IsNoObject(GLuint name) { return name == 0 || name == ~0u; }

    bool Contains(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

    bool OccursTwice(const std::string& text, const char* what)
    {
        const size_t first = text.find(what);
        return first != std::string::npos && text.find(what, first + 1) != std::string::npos;
    }

    std::string Trim(const std::string& text)
    {
        const char* const kBlank = " \n\t";
        const size_t begin = text.find_first_not_of(kBlank);
        if (begin == std::string::npos)
            return std::string();
        const size_t end = text.find_last_not_of(kBlank);
        return text.substr(begin, end - begin + 1);
    }

    GpuProgram* MakeGlslProgram(ShaderGpuProgramType type, const dynamic_array<unsigned char>& source, CreateGpuProgramOutput& output)
    {
        return ZUVEV_NEW(GlslGpuProgramGLES, kMemShader)(type, source, output);
    }

    const char* ShaderNameOf(const CreateGpuProgramOutput& output)
    {
        return output.shaderName != nullptr && output.shaderName[0] != '\0' ? output.shaderName : "<unknown>";
    }
}

void RegisterGlslGpuProgramGLES()
{
    SetGlslGpuProgramFactory(&MakeGlslProgram);
}

// ---------------------------------------------------------------- creation

GlslGpuProgramGLES::GlslGpuProgramGLES(ShaderGpuProgramType, const dynamic_array<unsigned char>& source, CreateGpuProgramOutput& output)
{
    m_ImplType = kGpuProgramImplGlsl;
    if (source.empty())
        return;
    // Compiled data may carry the text's terminator: the text ends there.
    const char* bytes = reinterpret_cast<const char*>(source.data());
    const std::string text(bytes, strnlen(bytes, source.size()));
    if (text.empty())
        return;

    m_NotSupported = true;
    if (!Create(text, output.CreateChannelAssigns()))
    {
        printf_console("Note: Creation of internal variant of shader '%s' failed.\n", ShaderNameOf(output));
        return;
    }
    GpuProgramParameters& params = output.CreateParams();
    FillParams(m_Program, params, output.propertyNames);
    m_Cache.Create(params);
    if ((int)params.GetTextureParams().size() > GetGraphicsCaps().maxTexUnits)
        printf_console("Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.\n", ShaderNameOf(output));
    else
        m_NotSupported = false;
}

GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    if (gGL != nullptr)
    {
        for (GLuint& shader : m_Shaders)
            gGL->DeleteShader(shader);
        gGL->DeleteProgram(m_Program);
    }
    m_Cache.Destroy();
}

GlslGpuProgramGLES::StageTexts GlslGpuProgramGLES::SplitStages(const std::string& text)
{
    StageTexts own;
    std::string rest;
    std::string common = text;
    std::string* const targets[] = { &own.vertex, &own.fragment, &own.geometry, &own.domain, &own.hull };
    const char* const names[] = { "VERTEX", "FRAGMENT", "GEOMETRY", "DOMAIN", "HULL" };
    for (int i = 0; i < 5; ++i)
    {
        *targets[i] = glsl::ExtractDefineBlock(names[i], common, &rest);
        common.swap(rest);
    }
    StageTexts result;
    result.vertex = Trim(common + own.vertex);
    result.fragment = Trim(common + own.fragment);
    // Stages without a text of their own stay without one.
    auto withCommon = [&](const std::string& stage) { return Trim(stage.size() > 2 ? common + stage : stage); };
    result.geometry = withCommon(own.geometry);
    result.hull = withCommon(own.hull);
    result.domain = withCommon(own.domain);
    return result;
}

bool GlslGpuProgramGLES::Create(const std::string& text, ChannelAssigns& channels)
{
    return CompileProgram(SplitStages(text), channels);
}

std::string GlslGpuProgramGLES::PrepareFragmentText(const std::string& text)
{
    if (GetGraphicsCaps().gles.featureLevel != kGfxLevelES2)
        return text;
    if (Contains(text, "precision highp float") || Contains(text, "precision mediump float"))
        return text;
    // The head: white space and whole "#" lines (a "#" line runs to its "\n" or "\r").
    size_t head = 0;
    while (head < text.size())
    {
        const char c = text[head];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
            ++head;
        else if (c == '#')
        {
            const size_t end = text.find_first_of("\n\r", head);
            head = end == std::string::npos ? text.size() : end;
        }
        else
            break;
    }
    const char* precision = GetGraphicsCaps().gles.hasHighpFloatInFragment ? "precision highp float;\n" : "precision mediump float;\n";
    return text.substr(0, head) + precision + text.substr(head);
}

GLuint GlslGpuProgramGLES::CompileFragmentShader(const std::string& text)
{
    return gGL->CreateShader(gl::kFragmentShaderStage, PrepareFragmentText(text).c_str());
}

bool GlslGpuProgramGLES::CompileProgram(const StageTexts& texts, ChannelAssigns& channels)
{
    ApiGLES& api = *gGL;
    const GraphicsCaps& caps = GetGraphicsCaps();

    if (!texts.vertex.empty())
    {
        if (caps.gles.hasVertexTextures == 0 && (Contains(texts.vertex, "texture2D") || Contains(texts.vertex, "tex2D")))
        {
            ErrorString("GLES20: vprog textures are used, but not supported.\n");
            m_Shaders[kShaderVertex] = 0;
        }
        else
            m_Shaders[kShaderVertex] = api.CreateShader(gl::kVertexShaderStage, texts.vertex.c_str());
    }
    if (!texts.fragment.empty())
        m_Shaders[kShaderFragment] = CompileFragmentShader(texts.fragment);
    if (caps.gles.hasGeometryShader && !texts.geometry.empty())
        m_Shaders[kShaderGeometry] = api.CreateShader(gl::kGeometryShaderStage, texts.geometry.c_str());
    if (caps.gles.hasTessellationShader)
    {
        if (!texts.hull.empty())
            m_Shaders[kShaderHull] = api.CreateShader(gl::kTessControlShaderStage, texts.hull.c_str());
        if (!texts.domain.empty())
            m_Shaders[kShaderDomain] = api.CreateShader(gl::kTessEvaluationShaderStage, texts.domain.c_str());
    }

    bool compiled = true;
    for (GLuint& shader : m_Shaders)
        if (shader != 0 && !api.CheckShader(shader, false))
            compiled = false;
    if (!compiled)
        return false;

    m_Program = api.CreateGraphicsProgram(m_Shaders[kShaderVertex], m_Shaders[kShaderHull], m_Shaders[kShaderDomain], m_Shaders[kShaderGeometry],
                                          m_Shaders[kShaderFragment]);
    // A program whose inputs could not all be bound would read the wrong
    // attributes: it is not linked at all.
    if (!BindVProgAttrbutes(texts.vertex, channels, m_Program))
    {
        api.DeleteProgram(m_Program);
        return false;
    }
    api.LinkProgram(m_Program);
    if (!api.CheckProgram(m_Program))
        return false;

    m_HasStage[kShaderVertex] = true;
    m_HasStage[kShaderFragment] = true;
    // A stage the device cannot run was never compiled, so the program lacks it.
    m_HasStage[kShaderGeometry] = m_Shaders[kShaderGeometry] != 0;
    m_HasStage[kShaderHull] = m_Shaders[kShaderHull] != 0;
    m_HasStage[kShaderDomain] = m_Shaders[kShaderDomain] != 0;
    if (m_HasStage[kShaderHull])
        api.glGetProgramiv(m_Program, GL_TESS_CONTROL_OUTPUT_VERTICES, &m_PatchVertices);
    if (m_HasStage[kShaderGeometry])
    {
        GLint input = 0;
        api.glGetProgramiv(m_Program, GL_GEOMETRY_INPUT_TYPE, &input);
        switch (input)
        {
            case GL_TRIANGLES: m_GeometryInput = kPrimitiveTriangles; break;
            case GL_TRIANGLE_STRIP: m_GeometryInput = kPrimitiveTriangleStrip; break;
            case GL_LINES: m_GeometryInput = kPrimitiveLines; break;
            case GL_LINE_STRIP: m_GeometryInput = kPrimitiveLineStrip; break;
            case GL_POINTS: m_GeometryInput = kPrimitivePoints; break;
            default:
                DebugStringToFile("GLSL shader program has a geometry shader with unsupported primitive input type", 0, __FILE__, __LINE__,
                                  0x40001);
                api.DeleteProgram(m_Program);
                return false;
        }
    }
    return true;
}

bool GlslGpuProgramGLES::BindVProgAttrbutes(const std::string& vertexText, ChannelAssigns& channels, GLuint program)
{
    ApiGLES& api = *gGL;
    const int maxAttributes = GetGraphicsCaps().gles.maxVertexAttributes;
    for (const FixedAttribute& row : kFixedAttributes)
    {
        for (const char* name : { row.glesName, row.inName })
        {
            if (row.location < 0 || !Contains(vertexText, name))
                continue;
            if (row.location >= maxAttributes)
            {
                ErrorString("Shader uses too many vertex attributes for this platform");
                return false;
            }
            api.glBindAttribLocation(program, (GLuint)row.location, name);
            const ShaderChannel channel = GetShaderChannelFromName(row.channelName);
            if (channel != kShaderChannelNone)
                channels.Bind(channel, row.component);
        }
    }

    if (OccursTwice(vertexText, "INTERNALTESSPOS"))
    {
        channels.Bind(kShaderChannelVertex, 0);
        api.glBindAttribLocation(program, 0, Contains(vertexText, "in_INTERNALTESSPOS0") ? "in_INTERNALTESSPOS0" : "_glesInternalTessPos");
    }

    if (OccursTwice(vertexText, "TANGENT"))
    {
        for (int component = 6; component <= 26; ++component)
        {
            if (channels.GetSourceForTarget(component) != kShaderChannelNone)
                continue;
            channels.Bind(kShaderChannelTangent, component);
            api.glBindAttribLocation(program, (GLuint)(component - 1), Contains(vertexText, "in_TANGENT0") ? "in_TANGENT0" : "_glesTANGENT");
            break;
        }
    }
    return true;
}

void GlslGpuProgramGLES::MakeCurrent()
{
    gles::UseGLSLProgram(*gles::GetCurrentDeviceState(), m_Program, m_HasStage[kShaderHull] || m_HasStage[kShaderDomain], m_PatchVertices);
}

void GlslGpuProgramGLES::FillParams(GLuint program, GpuProgramParameters& params, PropertyNamesSet* names)
{
    if (IsNoObject(program))
        return;
    MakeCurrent();
    FillParamsBaseGLES(program, params, names);
    GfxDevice& device = GetRealGfxDevice();
    for (const GpuProgramParameters::ConstantBuffer& buffer : params.GetConstantBuffers())
        device.SetConstantBufferInfo(buffer.nameID, buffer.size);
    params.MakeReady();
}

// ---------------------------------------------------------------- applying values

void GlslGpuProgramGLES::ApplyGpuProgramGLES(const GpuProgramParameters& params, const unsigned char* buffer, ConstantBuffersGLES* constantBuffers)
{
    if (IsNoObject(m_Program))
        return;
    MakeCurrent();
    ApiGLES& api = *gGL;

    auto readInt = [&buffer]() {
        int32_t value;
        std::memcpy(&value, buffer, sizeof(value));
        buffer += sizeof(value);
        return value;
    };

    // Global values.
    const GpuProgramParameters::ValueParameterArray& values = params.GetValueParams();
    for (int32_t index = readInt(); index != -1; index = readInt())
    {
        AssertMsg((size_t)index < values.size(), "a prepared value names a parameter the table lacks");
        const GpuProgramParameters::ValueParameter& param = values[(size_t)index];
        if (param.isMatrix == 0 && param.arraySize == 1)
        {
            float value[4];
            std::memcpy(value, buffer, sizeof(value));
            buffer += sizeof(value);
            const ShaderParamType type = (ShaderParamType)param.type;
            switch (param.cols)
            {
                case 1: m_Cache.CachedUniform1(type, param.index, value); break;
                case 2: m_Cache.CachedUniform2(type, param.index, value); break;
                case 3: m_Cache.CachedUniform3(type, param.index, value); break;
                case 4: m_Cache.CachedUniform4(type, param.index, value); break;
                default: break;  // a whole-array entry carries no value
            }
            continue;
        }
        float matrix[16];
        std::memcpy(matrix, buffer, sizeof(matrix));
        buffer += sizeof(matrix);
        if (param.rows == 3 && param.cols == 3)
        {
            const float upper[9] = { matrix[0], matrix[1], matrix[2], matrix[4], matrix[5], matrix[6], matrix[8], matrix[9], matrix[10] };
            api.glUniformMatrix3fv(param.index, 1, GL_FALSE, upper);
        }
        else
            api.glUniformMatrix4fv(param.index, 1, GL_FALSE, matrix);
    }

    // Uniform-block values: one section per block, written into its CPU copy.
    for (const GpuProgramParameters::ConstantBuffer& cb : params.GetConstantBuffers())
    {
        const int block = constantBuffers != nullptr ? constantBuffers->FindAndBindCB(cb.nameID, cb.extra, cb.size) : -1;
        for (int32_t index = readInt(); index != -1; index = readInt())
        {
            const GpuProgramParameters::ValueParameter& param = cb.params[(size_t)index];
            const bool vector = param.isMatrix == 0 && param.arraySize == 1;
            // A 3x3 matrix fills three 16-byte columns of the block.
            const int size = vector ? 4 * param.cols : param.rows == 3 && param.cols == 3 ? 48 : 64;
            if (block >= 0 && size > 0 && param.index >= 0 && param.index + size <= cb.size)
                constantBuffers->SetCBConstant(block, param.index, buffer, size);
            buffer += vector ? 16 : 64;
        }
    }

    buffer = SetTextureParametersOnGfxDevice(buffer, GetRealGfxDevice(), kShaderFragment, params);

    // Compute buffers bind once the device binds compute buffers; until then
    // their records are read past.
    while (readInt() != -1)
        readInt();
}

// ---------------------------------------------------------------- uniform cache

void UniformCacheGLES::Create(const GpuProgramParameters& params)
{
    Destroy();
    int highest = -1;
    for (const GpuProgramParameters::ValueParameter& param : params.GetValueParams())
        if (param.rows == 1 && param.arraySize == 1 && param.index > highest)
            highest = param.index;
    m_Count = highest + 1;
    if (m_Count == 0)
        return;
    const size_t bytes = (size_t)m_Count * 4 * sizeof(uint32_t);
    m_Values = static_cast<uint32_t*>(ZUVEV_MALLOC_ALIGNED(kMemShader, bytes, 16));
    std::memset(m_Values, 0xFF, bytes);
}

void UniformCacheGLES::Destroy()
{
    if (m_Values != nullptr)
        ZUVEV_FREE(kMemShader, m_Values);
    m_Values = nullptr;
    m_Count = 0;
}

void UniformCacheGLES::Send(int count, ShaderParamType type, int location, const float* value)
{
    if (location < 0)
        return;
    if (location < m_Count)
    {
        uint32_t* cached = m_Values + (size_t)location * 4;
        if (std::memcmp(cached, value, (size_t)count * sizeof(uint32_t)) == 0)
            return;
        std::memcpy(cached, value, (size_t)count * sizeof(uint32_t));
    }
    ApiGLES& api = *gGL;
    if (type == kShaderParamFloat)
    {
        switch (count)
        {
            case 1: api.glUniform1fv(location, 1, value); break;
            case 2: api.glUniform2fv(location, 1, value); break;
            case 3: api.glUniform3fv(location, 1, value); break;
            default: api.glUniform4fv(location, 1, value); break;
        }
        return;
    }
    const GLint ints[4] = { (GLint)value[0], (GLint)value[1], (GLint)value[2], (GLint)value[3] };
    switch (count)
    {
        case 1: api.glUniform1iv(location, 1, ints); break;
        case 2: api.glUniform2iv(location, 1, ints); break;
        case 3: api.glUniform3iv(location, 1, ints); break;
        default: api.glUniform4iv(location, 1, ints); break;
    }
}

// ---------------------------------------------------------------- vertex state

void SetVertexStateGLES(const ChannelAssigns& channels, const VertexDeclarationGLES& declaration, const VertexStreamSource* streams,
                        int firstVertex, int streamCount, int defaultVertexCount)
{
    ApiGLES& api = *gGL;
    const int maxAttributes = GetGraphicsCaps().gles.maxVertexAttributes;
    uint32_t used = 0;
    const uint32_t mask = channels.targetMask;
    for (int component = 0; component < kVertexCompCount && (mask >> component) != 0; ++component)
    {
        if ((mask & (1u << component)) == 0)
            continue;
        const ShaderChannel channel = channels.GetSourceForTarget(component);
        if (channel < 0 || channel >= kShaderChannelCount)
            continue;
        const ChannelInfo& info = declaration.GetChannels().channels[channel];
        if (info.dimension == 0)
            continue;

        VertexStreamSource source;
        if (info.stream > streamCount)
            continue;
        if (info.stream == streamCount)
        {
            if (defaultVertexCount == 0)
                continue;
            const GfxDefaultVertexBufferType kind = channel == kShaderChannelNormal || channel == kShaderChannelTangent
                ? kDefaultVertexBufferNormalTangent : kDefaultVertexBufferColorPositionTexCoord;
            source = GetRealGfxDevice().GetDefaultVertexBuffer(kind, (size_t)defaultVertexCount);
        }
        else
            source = streams[info.stream];
        if (source.buffer == nullptr)
            continue;

        int location;
        gl::VertexArrayAttribKind kind = gl::kVertexArrayAttribFloat;
        if (component == 0 || component == 2)
            location = component;
        else if (component == 1)
        {
            location = 1;
            kind = gl::kVertexArrayAttribNormalized;
        }
        else if (component == 3)
        {
            printf_console("Warning: unspecified texcoord bound\n");
            continue;
        }
        else if (component <= 11)
            location = component - 1;
        else
        {
            location = component - 12;
            kind = gl::kVertexArrayAttribNormalized;
        }
        const int componentCount = info.format == kChannelFormatColor ? 4 : info.dimension;
        if (info.format == kChannelFormatInt32)
            kind = gl::kVertexArrayAttribInteger;

        if (location >= maxAttributes)
        {
            printf_console("Warning: Exceeds maximum vertex attributes.\n");
            continue;
        }
        const GLuint buffer = static_cast<const GfxBufferGLES*>(source.buffer)->GetGLName();
        const uintptr_t offset = info.offset + (uintptr_t)firstVertex * source.stride;
        api.EnableVertexArrayAttrib((GLuint)location, buffer, kind, componentCount, (VertexChannelFormat)info.format, (GLsizei)source.stride,
                                    reinterpret_cast<const void*>(offset));
        used |= 1u << location;
    }
    for (int location = 1; location < maxAttributes; ++location)
        if ((used & (1u << location)) == 0)
            api.DisableVertexArrayAttrib((GLuint)location);
}
