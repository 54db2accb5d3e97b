// ApiGLES's shader, program, texture and sampler wrappers.
#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const GLuint kApiGLESObjectsDeletedName = 0xFFFFFFFFu;
    const GLenum kGL_TEXTURE_LOD_BIAS = 0x8501;  // desktop levels

    bool IsLiveName(GLuint name)
    {
        return name != 0 && name != kApiGLESObjectsDeletedName;
    }

    // A translation without a GL value never reaches the driver.
    bool IsValidEnum(uint32_t value, const char* what)
    {
        if (value != gl::kInvalidEnum)
            return true;
        ErrorString(Format("OpenGL ES: %s has no GL value on this device; the call is skipped", what).c_str());
        return false;
    }

    // The driver's info log of a shader or program; empty when it has none.
    template <typename GetIv, typename GetLog>
    std::string ReadInfoLog(GetIv getIv, GetLog getLog, GLuint name)
    {
        GLint length = 0;
        getIv(name, GL_INFO_LOG_LENGTH, &length);
        if (length <= 0)
            return std::string();
        std::vector<char> log((size_t)length + 1, '\0');
        getLog(name, length, nullptr, log.data());
        return std::string(log.data());
    }

    // Wrap, filters and anisotropy of a texture or a sampler object, set
    // through `set` (parameter name, value).
    template <typename Set>
    void SetSampling(const TranslateGLES& translate, Set set, TextureFilterMode filter, TextureWrapMode wrap, int anisotropy, bool hasMipmaps)
    {
        const GraphicsCaps& caps = GetGraphicsCaps();
        const GLint wrapMode = (GLint)translate.Wrap(wrap);
        set(GL_TEXTURE_WRAP_S, wrapMode);
        set(GL_TEXTURE_WRAP_T, wrapMode);
        if (caps.has3DTextures)
            set(GL_TEXTURE_WRAP_R, wrapMode);
        set(GL_TEXTURE_MAG_FILTER, (GLint)translate.FilterMag(filter));
        const uint32_t minFilter = translate.FilterMin(filter, hasMipmaps);
        if (IsValidEnum(minFilter, "the minification filter"))
            set(GL_TEXTURE_MIN_FILTER, (GLint)minFilter);
        if (anisotropy > 0 && caps.hasAnisoFilter)
            set(GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(anisotropy, caps.maxAnisoLevel));
    }

    // The edge of the smallest block of a compressed row: PVRTC blocks cover
    // 16 (2 bpp) or 8 (4 bpp, 2D) texels, 4x4 block formats 4.
    int BlockEdge(gl::TexFormat format, TextureDimension dimension, uint32_t flags)
    {
        if (format == 39 || format == 40 || format == 43 || format == 44)
            return 16;
        if (format == 41 || format == 42 || format == 45 || format == 46)
            return dimension == kTexDim2D ? 8 : 16;
        if ((flags & gl::kTexFormatFlagCompressed4x4) != 0)
            return 4;
        return 1;
    }

    // Puts the active unit's previous texture and dimension back when a
    // wrapper's bind ends.
    class ScopedTextureBinding
    {
    public:
        ScopedTextureBinding(ApiGLES& api, GLuint texture, TextureDimension dimension, GLuint previous, TextureDimension previousDimension)
            : m_Api(api), m_Texture(previous), m_Dimension(previousDimension)
        {
            m_Api.BindTexture(texture, dimension);
        }
        ~ScopedTextureBinding() { m_Api.BindTexture(m_Texture, m_Dimension); }

    private:
        ApiGLES& m_Api;
        GLuint m_Texture;
        TextureDimension m_Dimension;
    };
}

GLuint ApiGLES::CreateShader(gl::ShaderStage stage, const char* source)
{
    const GLuint shader = glCreateShader(translate.GetShaderStage(stage));
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

bool ApiGLES::CheckShader(GLuint& shader, bool)
{
    if (!IsLiveName(shader))
        return false;
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE)
        return true;

    const std::string log = ReadInfoLog(glGetShaderiv, glGetShaderInfoLog, shader);
    if (!log.empty())
    {
        GLint sourceLength = 0;
        glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &sourceLength);
        std::vector<char> source((size_t)std::max(sourceLength, 0) + 1, '\0');
        if (sourceLength > 0)
            glGetShaderSource(shader, sourceLength, nullptr, source.data());
        GLint type = 0;
        glGetShaderiv(shader, GL_SHADER_TYPE, &type);
        const uint32_t stage = translate.GetShaderStage((uint32_t)type);
        printf_console("-------- Shader compilation failed\n");
        DebugTextLineByLine(source.data());
        printf_console("-------- failed compiling:\n");
        DebugTextLineByLine(stage != gl::kInvalidEnum ? translate.GetShaderTitle((gl::ShaderStage)stage) : "unknown shader");
        // The driver's own words name the line and the fault.
        DebugTextLineByLine(log.c_str());
    }
    else
        ErrorString("GLSL compilation failed, no infolog provided");
    DeleteShader(shader);
    return false;
}

void ApiGLES::DeleteShader(GLuint& shader)
{
    if (!IsLiveName(shader))
        return;
    glDeleteShader(shader);
    shader = kApiGLESObjectsDeletedName;
}

GLuint ApiGLES::CreateProgram()
{
    return glCreateProgram();
}

GLuint ApiGLES::CreateGraphicsProgram(GLuint vertex, GLuint tessControl, GLuint tessEvaluation, GLuint geometry, GLuint fragment)
{
    const GLuint program = glCreateProgram();
    if (GetGraphicsCaps().gles.hasProgramBinary && glProgramParameteri != nullptr)
        glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    const GLuint stages[] = { vertex, tessControl, tessEvaluation, geometry, fragment };
    for (GLuint shader : stages)
        if (IsLiveName(shader))
            glAttachShader(program, shader);
    return program;
}

GLuint ApiGLES::CreateComputeProgram(GLuint compute)
{
    const GLuint program = glCreateProgram();
    glAttachShader(program, compute);
    glLinkProgram(program);
    return program;
}

void ApiGLES::LinkProgram(GLuint program)
{
    glLinkProgram(program);
}

bool ApiGLES::CheckProgram(GLuint& program)
{
    if (!IsLiveName(program))
        return false;
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == GL_TRUE)
        return true;
    const std::string log = ReadInfoLog(glGetProgramiv, glGetProgramInfoLog, program);
    if (!log.empty())
        ErrorString(Format("-------- GLSL link error: %s\n\n", log.c_str()).c_str());
    else
        ErrorString("-------- GLSL link failed, no info log provided.");
    DeleteProgram(program);
    return false;
}

void ApiGLES::DeleteProgram(GLuint& program)
{
    if (!IsLiveName(program))
        return;
    if (m_CurrentProgram == program)
    {
        m_CurrentProgram = 0;
        m_CurrentProgramHasTessellation = 0;
        glUseProgram(0);
    }
    glDeleteProgram(program);
    program = kApiGLESObjectsDeletedName;
}

GLuint ApiGLES::GenTexture(TextureDimension)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    return texture;
}

GLuint ApiGLES::CreateTexture(TextureDimension dimension, gl::TexFormat format, int mipCount, int width, int height, int depth)
{
    const GLuint texture = GenTexture(dimension);
    CreateTexture(texture, dimension, format, mipCount, width, height, depth);
    return texture;
}

int ApiGLES::CreateTexture(GLuint texture, TextureDimension dimension, gl::TexFormat format, int mipCount, int width, int height, int depth)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    const GLenum target = translate.GetTextureTarget(dimension);
    const gl::FormatDesc& desc = translate.GetFormatDesc(format);

    int levels = std::max(mipCount, 1);
    if (mipCount >= 2)
    {
        const int edge = BlockEdge(format, dimension, desc.flags);
        const int smallest = CalculateMipMapCount3D(edge, edge, std::max(depth, 1));
        levels = smallest > mipCount ? 1 : mipCount + 1 - smallest;
    }
    if (!IsValidEnum(target, "the texture dimension"))
        return levels;

    ScopedTextureBinding binding(*this, texture, dimension, ActiveUnitTexture(), ActiveUnitDimension());
    if (caps.hasTextureStorage)
    {
        // The storage test reads the new texture, now bound to the target.
        GLint immutable = 0;
        glGetTexParameteriv(target, GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
        if (immutable == 1)
            return levels;
    }

    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (caps.hasTextureBaseLevel)
        glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
    if (GetGraphicsCaps().hasMipMaxLevel)
        glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, levels - 1);

    const bool cube = dimension == kTexDimCube;
    if ((desc.flags & gl::kTexFormatFlagStorage) != 0)
    {
        if (dimension == kTexDim3D)
            glTexStorage3D(target, levels, desc.internalFormat, width, height, depth);
        else
            glTexStorage2D(target, levels, desc.internalFormat, width, height);
        return levels;
    }
    if ((desc.flags & gl::kTexFormatFlagCompressed) != 0)
    {
        if (dimension == kTexDim3D)
        {
            if (glCompressedTexImage3D != nullptr)
                glCompressedTexImage3D(target, 0, desc.internalFormat, width, height, depth, 0, 0, nullptr);
        }
        else
        {
            for (int face = 0; face < (cube ? 6 : 1); ++face)
                glCompressedTexImage2D(cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : target, 0, desc.internalFormat, width, height, 0, 0, nullptr);
        }
    }
    else
    {
        const GLint internal = IsGfxLevelES2(caps.featureLevel) ? desc.externalFormat : desc.internalFormat;
        if (dimension == kTexDim3D)
            glTexImage3D(target, 0, internal, width, height, depth, 0, desc.externalFormat, desc.type, nullptr);
        else
        {
            for (int face = 0; face < (cube ? 6 : 1); ++face)
                glTexImage2D(cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : target, 0, internal, width, height, 0, desc.externalFormat, desc.type, nullptr);
        }
    }
    if (levels >= 2)
        glGenerateMipmap(target);
    return levels;
}

void ApiGLES::TextureImage(GLuint, TextureDimension dimension, int cubeFace, gl::TexFormat format, int level, int width, int height,
                           int depth, int imageSize, const void* data)
{
    const GLenum target = cubeFace >= 0 ? (GLenum)(GL_TEXTURE_CUBE_MAP_POSITIVE_X + std::min(cubeFace, 5)) : translate.GetTextureTarget(dimension);
    if (!IsValidEnum(target, "the texture dimension"))
        return;
    const gl::FormatDesc& desc = translate.GetFormatDesc(format);
    const bool compressed = (desc.flags & gl::kTexFormatFlagCompressed) != 0;
    if ((desc.flags & gl::kTexFormatFlagStorage) != 0)
    {
        if (compressed)
            glCompressedTexSubImage2D(target, level, 0, 0, width, height, desc.internalFormat, imageSize, data);
        else if (dimension == kTexDim3D)
            glTexSubImage3D(target, level, 0, 0, 0, width, height, depth, desc.externalFormat, desc.type, data);
        else
            glTexSubImage2D(target, level, 0, 0, width, height, desc.externalFormat, desc.type, data);
        return;
    }
    if (compressed)
    {
        glCompressedTexImage2D(target, level, desc.internalFormat, width, height, 0, imageSize, data);
        return;
    }
    const GLint internal = IsGfxLevelES2(GetGraphicsCaps().gles.featureLevel) ? desc.externalFormat : desc.internalFormat;
    if (dimension == kTexDim3D)
        glTexImage3D(target, level, internal, width, height, depth, 0, desc.externalFormat, desc.type, data);
    else
        glTexImage2D(target, level, internal, width, height, 0, desc.externalFormat, desc.type, data);
}

void ApiGLES::TextureSubImage(GLuint texture, TextureDimension dimension, gl::TexFormat format, int level, int x, int y, int z, int width,
                              int height, int depth, int imageSize, const void* data)
{
    const GLenum target = translate.GetTextureTarget(dimension);
    if (!IsValidEnum(target, "the texture dimension"))
        return;
    const gl::FormatDesc& desc = translate.GetFormatDesc(format);
    ScopedTextureBinding binding(*this, texture, dimension, ActiveUnitTexture(), ActiveUnitDimension());
    if ((desc.flags & gl::kTexFormatFlagCompressed) != 0)
        glCompressedTexSubImage2D(target, level, x, y, width, height, desc.internalFormat, imageSize, data);
    else if (dimension == kTexDim3D)
        glTexSubImage3D(target, level, x, y, z, width, height, depth, desc.externalFormat, desc.type, data);
    else
        glTexSubImage2D(target, level, x, y, width, height, desc.externalFormat, desc.type, data);
}

void ApiGLES::GenerateMipmap(GLuint texture, TextureDimension dimension)
{
    const GLenum target = translate.GetTextureTarget(dimension);
    if (!IsValidEnum(target, "the texture dimension"))
        return;
    ScopedTextureBinding binding(*this, texture, dimension, ActiveUnitTexture(), ActiveUnitDimension());
    glGenerateMipmap(target);
}

void ApiGLES::TextureSampler(GLuint, TextureDimension dimension, TextureFilterMode filter, TextureWrapMode wrap, int anisotropy,
                             float mipBias, bool hasMipmaps, int shadowSamplingMode, int srgbDecode)
{
    const GraphicsCaps& allCaps = GetGraphicsCaps();
    const GraphicsCapsGLES& caps = allCaps.gles;
    const GLenum target = translate.GetTextureTarget(dimension);
    if (!IsValidEnum(target, "the texture dimension"))
        return;
    PFNGLTEXPARAMETERIPROC texParameter = glTexParameteri;
    SetSampling(translate, [&](GLenum name, GLint value) { texParameter(target, name, value); }, filter, wrap, anisotropy, hasMipmaps);
    if (allCaps.hasMipLevelBias && glTexParameterf != nullptr)
        glTexParameterf(target, kGL_TEXTURE_LOD_BIAS, mipBias);
    if (allCaps.hasNativeShadowMap)
    {
        if (shadowSamplingMode == 0)
        {
            glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        else if (shadowSamplingMode == 1)
            glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    }
    if (caps.hasSRGBDecode)
    {
        if (srgbDecode == 0)
            glTexParameteri(target, GL_TEXTURE_SRGB_DECODE_EXT, GL_DECODE_EXT);
        else if (srgbDecode == 1)
            glTexParameteri(target, GL_TEXTURE_SRGB_DECODE_EXT, GL_SKIP_DECODE_EXT);
    }
}

void ApiGLES::TextureSwizzle(GLuint, TextureDimension dimension, gl::TextureSwizzleFunc swizzle)
{
    const GLenum target = translate.GetTextureTarget(dimension);
    if (!IsValidEnum(target, "the texture dimension"))
        return;
    const gl::TextureSwizzle& sources = translate.GetTextureSwizzle(swizzle);
    glTexParameteri(target, GL_TEXTURE_SWIZZLE_R, (GLint)sources.red);
    glTexParameteri(target, GL_TEXTURE_SWIZZLE_G, (GLint)sources.green);
    glTexParameteri(target, GL_TEXTURE_SWIZZLE_B, (GLint)sources.blue);
    glTexParameteri(target, GL_TEXTURE_SWIZZLE_A, (GLint)sources.alpha);
}

void ApiGLES::DeleteTexture(GLuint& texture)
{
    if (!IsLiveName(texture))
        return;
    const int active = m_ActiveTextureUnit;
    const int units = std::min(GetGraphicsCaps().maxTexUnits, (int)gl::kMaxTextureUnits);
    for (int unit = 0; unit < units; ++unit)
        if (m_TextureBindings[unit] == texture)
            BindTexture(unit, 0, m_TextureDimensions[unit]);
    if (active >= 0)
        ActiveTextureUnit(active);
    glDeleteTextures(1, &texture);
    texture = kApiGLESObjectsDeletedName;
}

bool ApiGLES::CreateSparseTexture(GLuint texture, TextureDimension dimension, gl::TexFormat format, int mipCount, int width, int height,
                                  int* tileWidth, int* tileHeight, int* firstSparseLevel)
{
    const GLenum target = translate.GetTextureTarget(dimension);
    const gl::FormatDesc& desc = translate.GetFormatDesc(format);
    GLint tileX = 0, tileY = 0;
    if (glGetInternalformativ != nullptr)
    {
        glGetInternalformativ(target, desc.internalFormat, GL_VIRTUAL_PAGE_SIZE_X_EXT, 1, &tileX);
        glGetInternalformativ(target, desc.internalFormat, GL_VIRTUAL_PAGE_SIZE_Y_EXT, 1, &tileY);
    }
    if (tileWidth != nullptr)
        *tileWidth = tileX;
    if (tileHeight != nullptr)
        *tileHeight = tileY;
    const bool badWidth = tileX > 0 && width % tileX != 0;
    const bool badHeight = tileY > 0 && height % tileY != 0;
    if (badWidth || badHeight)
    {
        ErrorString(Format("Sparse textures on OpenGL must be multiple of tile size. Tile size for this format is %ix%i; trying to create texture of size %ix%i",
                           tileX, tileY, width, height).c_str());
        return false;
    }
    if (!IsValidEnum(target, "the texture dimension") || glTexPageCommitment == nullptr)
        return false;
    {
        ScopedTextureBinding binding(*this, texture, dimension, ActiveUnitTexture(), ActiveUnitDimension());
        glTexParameteri(target, GL_TEXTURE_SPARSE_EXT, 1);
    }
    const int levels = CreateTexture(texture, dimension, format, mipCount, width, height, 1);
    GLint sparseLevels = 0;
    {
        ScopedTextureBinding binding(*this, texture, dimension, ActiveUnitTexture(), ActiveUnitDimension());
        glGetTexParameteriv(target, GL_NUM_SPARSE_LEVELS_EXT, &sparseLevels);
        if (sparseLevels < levels)
            glTexPageCommitment(target, sparseLevels, 0, 0, 0, std::max(width >> sparseLevels, 1), std::max(height >> sparseLevels, 1), 1, GL_TRUE);
    }
    if (firstSparseLevel != nullptr)
        *firstSparseLevel = sparseLevels;
    return true;
}

void ApiGLES::CommitSparseTexturePages(GLuint texture, TextureDimension dimension, int level, int x, int y, int z, int width, int height,
                                       int depth, bool commit)
{
    const GLenum target = translate.GetTextureTarget(dimension);
    if (!IsValidEnum(target, "the texture dimension") || glTexPageCommitment == nullptr)
        return;
    ScopedTextureBinding binding(*this, texture, dimension, ActiveUnitTexture(), ActiveUnitDimension());
    glTexPageCommitment(target, level, x, y, z, width, height, depth, commit ? GL_TRUE : GL_FALSE);
}

GLuint ApiGLES::CreateSampler(TextureFilterMode filter, TextureWrapMode wrap, int anisotropy)
{
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    PFNGLSAMPLERPARAMETERIPROC samplerParameter = glSamplerParameteri;
    SetSampling(translate, [&](GLenum name, GLint value) { samplerParameter(sampler, name, value); }, filter, wrap, anisotropy, false);
    return sampler;
}

void ApiGLES::DeleteSampler(GLuint& sampler)
{
    if (!IsLiveName(sampler))
        return;
    glDeleteSamplers(1, &sampler);
    sampler = kApiGLESObjectsDeletedName;
}
