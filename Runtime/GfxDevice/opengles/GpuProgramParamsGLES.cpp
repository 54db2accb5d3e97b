#include "Runtime/GfxDevice/opengles/GpuProgramParamsGLES.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    const int kNameBufferSize = 1024;
    const int kMaxArraySize = 99;

    struct RemapRow
    {
        const char* glslName;
        const char* engineName;
    };

    // The translator's fixed-function names, in lookup order, with the
    // engine's built-in names.
    std::vector<RemapRow> BuildRemapTable()
    {
        using namespace BuiltinShaderParamsDetail;
        std::vector<RemapRow> rows = {
            { "gl_ProjectionMatrix", kNames[(int)kMatBegin + (int)kShaderMatProj] },
            { "gl_ModelViewProjectionMatrix", kNames[(int)kInstanceMatBegin + (int)kShaderInstanceMatMVP] },
            { "gl_ModelViewMatrixTranspose", kNames[(int)kInstanceMatBegin + (int)kShaderInstanceMatTransMV] },
            { "gl_ModelViewMatrixInverseTranspose", kNames[(int)kInstanceMatBegin + (int)kShaderInstanceMatInvTransMV] },
            { "gl_ModelViewMatrix", kNames[(int)kInstanceMatBegin + (int)kShaderInstanceMatMV] },
        };
        static const char* const kLightMembers[] = { "diffuse", "position", "spotDirection", "atten" };
        static const int kLightVectors[] = { kShaderVecLightColor0, kShaderVecLightPosition0, kShaderVecSpotDirection0, kShaderVecLightAtten0 };
        static std::string lightNames[16];
        for (int member = 0; member < 4; ++member)
        {
            for (int light = 0; light < 4; ++light)
            {
                std::string& name = lightNames[member * 4 + light];
                name = "_glesLightSource[" + std::to_string(light) + "]." + kLightMembers[member];
                rows.push_back({ name.c_str(), kNames[(int)kVecBegin + kLightVectors[member] + light] });
            }
        }
        for (int vector = kVecBegin; kNames[vector][0] != '\0'; ++vector)
            if (std::strcmp(kNames[vector], "glstate_lightmodel_ambient") == 0)
                rows.push_back({ "_glesLightModel.ambient", kNames[vector] });
        return rows;
    }

    const std::vector<RemapRow>& RemapTable()
    {
        static const std::vector<RemapRow> table = BuildRemapTable();
        return table;
    }

    bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

    bool EndsWith(const char* text, int length, const char* suffix)
    {
        const int suffixLength = (int)std::strlen(suffix);
        return length >= suffixLength && std::strncmp(text + length - suffixLength, suffix, (size_t)suffixLength) == 0;
    }

    // An atomic counter named "<storage block>_counter": where its value lies.
    struct BufferCounterCandidate
    {
        int nameID;
        int binding;
        int offset;
    };

    enum class UniformKind { kIgnored, kVector, kMatrix, kTexture, kImage, kCounter };

    struct UniformShape
    {
        UniformKind kind = UniformKind::kIgnored;
        ShaderParamType type = kShaderParamFloat;
        int rows = 1;
        int columns = 1;
        TextureDimension dimension = kTexDimNone;
    };

    UniformShape ShapeOf(GLenum glType, bool hasCompute)
    {
        UniformShape shape;
        auto vector = [&](ShaderParamType type, int columns) {
            shape.kind = UniformKind::kVector;
            shape.type = type;
            shape.columns = columns;
        };
        auto texture = [&](TextureDimension dimension) {
            shape.kind = UniformKind::kTexture;
            shape.dimension = dimension;
        };
        switch (glType)
        {
            case GL_FLOAT: vector(kShaderParamFloat, 1); break;
            case GL_FLOAT_VEC2: vector(kShaderParamFloat, 2); break;
            case GL_FLOAT_VEC3: vector(kShaderParamFloat, 3); break;
            case GL_FLOAT_VEC4: vector(kShaderParamFloat, 4); break;
            case GL_INT: vector(kShaderParamInt, 1); break;
            case GL_INT_VEC2: vector(kShaderParamInt, 2); break;
            case GL_INT_VEC3: vector(kShaderParamInt, 3); break;
            case GL_INT_VEC4: vector(kShaderParamInt, 4); break;
            case GL_BOOL: vector(kShaderParamBool, 1); break;
            case GL_BOOL_VEC2: vector(kShaderParamBool, 2); break;
            case GL_BOOL_VEC3: vector(kShaderParamBool, 3); break;
            case GL_BOOL_VEC4: vector(kShaderParamBool, 4); break;
            case GL_UNSIGNED_INT: vector(kShaderParamUInt, 1); break;
            case GL_UNSIGNED_INT_VEC2: vector(kShaderParamUInt, 2); break;
            case GL_UNSIGNED_INT_VEC3: vector(kShaderParamUInt, 3); break;
            case GL_UNSIGNED_INT_VEC4: vector(kShaderParamUInt, 4); break;
            case GL_FLOAT_MAT3:
                shape.kind = UniformKind::kMatrix;
                shape.rows = shape.columns = 3;
                break;
            case GL_FLOAT_MAT4:
                shape.kind = UniformKind::kMatrix;
                shape.rows = shape.columns = 4;
                break;
            case GL_SAMPLER_2D:
            case GL_SAMPLER_2D_SHADOW: texture(kTexDim2D); break;
            case GL_SAMPLER_3D: texture(kTexDim3D); break;
            case GL_SAMPLER_CUBE:
            case GL_SAMPLER_CUBE_SHADOW: texture(kTexDimCube); break;
            case GL_IMAGE_2D:
            case GL_IMAGE_3D:
            case GL_IMAGE_CUBE:
            case GL_IMAGE_2D_ARRAY:
            case GL_INT_IMAGE_2D:
            case GL_INT_IMAGE_3D:
            case GL_INT_IMAGE_CUBE:
            case GL_INT_IMAGE_2D_ARRAY:
            case GL_UNSIGNED_INT_IMAGE_2D:
            case GL_UNSIGNED_INT_IMAGE_3D:
            case GL_UNSIGNED_INT_IMAGE_CUBE:
            case GL_UNSIGNED_INT_IMAGE_2D_ARRAY: shape.kind = UniformKind::kImage; break;
            case GL_UNSIGNED_INT_ATOMIC_COUNTER:
                if (hasCompute)
                    shape.kind = UniformKind::kCounter;
                break;
            default: break;  // 2x2 and non-square matrices, other samplers
        }
        return shape;
    }

    GLint ResourceInt(ApiGLES& api, GLuint program, GLenum interface, GLuint index, GLenum property)
    {
        GLint value = 0;
        api.glGetProgramResourceiv(program, interface, index, 1, &property, 1, nullptr, &value);
        return value;
    }

    GLint ResourceCount(ApiGLES& api, GLuint program, GLenum interface)
    {
        GLint count = 0;
        api.glGetProgramInterfaceiv(program, interface, GL_ACTIVE_RESOURCES, &count);
        return count;
    }

    // "<base>[<i>]" and "<base><i>" of one array element.
    void ElementNames(const char* base, int index, char* bracketed, char* plain)
    {
        std::snprintf(bracketed, kNameBufferSize + 16, "%s[%d]", base, index);
        std::snprintf(plain, kNameBufferSize + 16, "%s%d", base, index);
    }
}

const char* GetGLSLPropertyNameRemapGLES(const char* name)
{
    for (const RemapRow& row : RemapTable())
        if (std::strcmp(row.glslName, name) == 0)
            return row.engineName;
    static const char kZCompare[] = "hlslcc_zcmp";
    if (StartsWith(name, kZCompare))
        return name + sizeof(kZCompare) - 1;
    return nullptr;
}

void AddSizedVectorParamGLES(GpuProgramParameters& params, ShaderParamType type, GLuint program, int columns, int location, int arraySize,
                             int blockIndex, const char* propertyName, char* nameBuffer, int baseLength, PropertyNamesSet* names)
{
    if (arraySize <= 1)
    {
        params.AddVectorParam(location, type, columns, propertyName, blockIndex, names);
        return;
    }
    ApiGLES& api = *gGL;
    nameBuffer[baseLength] = '\0';
    const GLint baseLocation = api.glGetUniformLocation(program, nameBuffer);
    // The whole array: a name to find it by, no value of its own.
    params.AddVectorParam(baseLocation >= 0 ? baseLocation : location, type, 0, nameBuffer, blockIndex, names);
    char bracketed[kNameBufferSize + 16];
    char plain[kNameBufferSize + 16];
    for (int i = 0; i < arraySize; ++i)
    {
        ElementNames(nameBuffer, i, bracketed, plain);
        // Block members lie 16 bytes apart.
        const int elementLocation = baseLocation >= 0 ? api.glGetUniformLocation(program, bracketed) : location + 16 * i;
        params.AddVectorParam(elementLocation, type, columns, plain, blockIndex, names);
    }
}

void AddSizedMatrixParamGLES(GpuProgramParameters& params, GLuint program, int rows, int columns, int location, int arraySize,
                             int blockIndex, const char* propertyName, char* nameBuffer, int baseLength, PropertyNamesSet* names)
{
    if (arraySize < 2)
    {
        params.AddMatrixParam(location, kShaderParamFloat, propertyName, rows, columns, blockIndex, names);
        return;
    }
    ApiGLES& api = *gGL;
    nameBuffer[baseLength] = '\0';
    char bracketed[kNameBufferSize + 16];
    char plain[kNameBufferSize + 16];
    for (int i = 0; i < arraySize; ++i)
    {
        ElementNames(nameBuffer, i, bracketed, plain);
        params.AddMatrixParam(api.glGetUniformLocation(program, bracketed), kShaderParamFloat, plain, rows, columns, blockIndex, names);
    }
}

void FillParamsBaseGLES(GLuint program, GpuProgramParameters& params, PropertyNamesSet* names)
{
    ApiGLES& api = *gGL;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool hasUniformBuffer = caps.gles.hasUniformBuffer;
    const bool hasCompute = caps.hasComputeShaders;
    char name[kNameBufferSize];

    if (hasUniformBuffer)
    {
        GLint count = 0;
        api.glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &count);
        params.ResetConstantBuffers((size_t)std::max(count, 0));
        for (GLint block = 0; block < count; ++block)
        {
            GLsizei length = 0;
            name[0] = '\0';
            api.glGetActiveUniformBlockName(program, (GLuint)block, kNameBufferSize, &length, name);
            GLint size = 0;
            api.glGetActiveUniformBlockiv(program, (GLuint)block, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
            params.AddConstantBuffer(name, size, block);
            api.glUniformBlockBinding(program, (GLuint)block, (GLuint)block);
        }
    }

    if (hasCompute)
    {
        const GLint count = ResourceCount(api, program, GL_ATOMIC_COUNTER_BUFFER);
        params.ResetAtomicCounterBuffers((size_t)std::max(count, 0));
        for (GLint buffer = 0; buffer < count; ++buffer)
            params.AddAtomicCounterBuffer(ResourceInt(api, program, GL_ATOMIC_COUNTER_BUFFER, (GLuint)buffer, GL_BUFFER_BINDING));
    }

    std::vector<BufferCounterCandidate> counters;
    GLint uniformCount = 0;
    api.glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniformCount);
    for (GLint uniform = 0; uniform < uniformCount; ++uniform)
    {
        GLsizei length = 0;
        GLint size = 0;
        GLenum glType = 0;
        name[0] = '\0';
        api.glGetActiveUniform(program, (GLuint)uniform, kNameBufferSize, &length, &size, &glType, name);
        if (StartsWith(name, "gl_"))
            continue;
        const char* remapped = GetGLSLPropertyNameRemapGLES(name);
        const char* propertyName = remapped != nullptr ? remapped : name;

        GLint location = api.glGetUniformLocation(program, name);
        GLint blockIndex = -1;
        if (location == -1 && hasUniformBuffer)
        {
            const GLuint index = (GLuint)uniform;
            api.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &location);
            api.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &blockIndex);
            if (blockIndex < 0 && hasCompute)
                blockIndex = ResourceInt(api, program, GL_UNIFORM, index, GL_ATOMIC_COUNTER_BUFFER_INDEX);
        }

        bool indexSuffix = false;
        int baseLength = 0;
        if (IsShaderParameterArray(name, (unsigned)length, size, &indexSuffix))
        {
            if (size > kMaxArraySize)
            {
                ErrorString("GLSL: array sizes larger than 99 not supported");
                size = kMaxArraySize;
            }
            if (indexSuffix)
            {
                baseLength = length - 3;
                name[baseLength] = '0';
                name[baseLength + 1] = '\0';
                length = baseLength + 1;
            }
            else
                baseLength = length;
        }

        const UniformShape shape = ShapeOf(glType, hasCompute);
        switch (shape.kind)
        {
            case UniformKind::kVector:
                AddSizedVectorParamGLES(params, shape.type, program, shape.columns, location, size, blockIndex, propertyName, name, baseLength,
                                        names);
                break;
            case UniformKind::kMatrix:
                AddSizedMatrixParamGLES(params, program, shape.rows, shape.columns, location, size, blockIndex, propertyName, name, baseLength,
                                        names);
                break;
            case UniformKind::kTexture:
            {
                const int unit = (int)params.GetTextureParams().size();
                api.glUniform1i(location, unit);
                params.AddTextureParam(unit, -1, propertyName, shape.dimension, names);
                break;
            }
            case UniformKind::kImage:
            {
                GLint unit = 0;
                api.glGetUniformiv(program, location, &unit);
                params.AddImageParam(name, unit, names);
                break;
            }
            case UniformKind::kCounter:
            {
                const auto& buffers = params.GetAtomicCounterBuffers();
                if (length >= 9 && EndsWith(name, length, "_counter") && blockIndex >= 0 && (size_t)blockIndex < buffers.size())
                {
                    name[length - 8] = '\0';
                    counters.push_back(BufferCounterCandidate{ DadedoRoz::FastPropertyName(name).index, buffers[(size_t)blockIndex].index, location });
                }
                break;
            }
            case UniformKind::kIgnored: break;
        }
    }

    if (hasCompute)
    {
        const GLint count = ResourceCount(api, program, GL_SHADER_STORAGE_BLOCK);
        for (GLint block = 0; block < count; ++block)
        {
            GLsizei length = 0;
            name[0] = '\0';
            api.glGetProgramResourceName(program, GL_SHADER_STORAGE_BLOCK, (GLuint)block, kNameBufferSize, &length, name);
            const int binding = ResourceInt(api, program, GL_SHADER_STORAGE_BLOCK, (GLuint)block, GL_BUFFER_BINDING);
            const int id = DadedoRoz::FastPropertyName(name).index;
            int counterBinding = -1;
            int counterOffset = 0;
            for (const BufferCounterCandidate& candidate : counters)
            {
                if (candidate.nameID == id)
                {
                    counterBinding = candidate.binding;
                    counterOffset = candidate.offset;
                    break;
                }
            }
            params.AddBufferParam(binding, name, names, counterBinding, counterOffset);
        }
    }
}
