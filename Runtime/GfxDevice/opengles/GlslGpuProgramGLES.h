#pragma once
// The OpenGL ES device's GPU program: one linked GL program made from the one
// GLSL text of a shader variant (blocks "#ifdef VERTEX", "#ifdef FRAGMENT",
// "#ifdef GEOMETRY", "#ifdef HULL" and "#ifdef DOMAIN" around a common text),
// its vertex inputs bound to the fixed attribute locations, its uniforms
// reflected into the parameter table of the creation output, and a cache per
// uniform location that skips uniform calls whose value has not changed.
// SetVertexStateGLES points the attribute arrays at a draw's streams with the
// same component-to-location mapping.
//
// A program that failed to compile, link or fit the device reports not
// supported and applying it does nothing. An empty text makes an empty,
// supported program.
//
// Threads: the thread that owns the device's GL context, which must be
// current when a program is made and destroyed.

#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"

class ConstantBuffersGLES;

// The last value sent to each uniform location (four 32-bit words, all ones
// before the first), for the scalar and vector parameters of one table.
class UniformCacheGLES
{
public:
    UniformCacheGLES() = default;
    ~UniformCacheGLES() { Destroy(); }
    UniformCacheGLES(const UniformCacheGLES&) = delete;
    UniformCacheGLES& operator=(const UniformCacheGLES&) = delete;

    // Covers the locations up to the highest one of the table's global
    // parameters with one row and array size 1.
    void Create(const GpuProgramParameters& params);
    void Destroy();
    int GetLocationCount() const { return m_Count; }

    // Sends the first 1 to 4 components to the current program unless their
    // bits equal the cached ones: floats as floats, every other type truncated
    // to signed integers. Locations outside the cache are sent uncached; -1 is
    // never sent.
    void CachedUniform1(ShaderParamType type, int location, const float* value) { Send(1, type, location, value); }
    void CachedUniform2(ShaderParamType type, int location, const float* value) { Send(2, type, location, value); }
    void CachedUniform3(ShaderParamType type, int location, const float* value) { Send(3, type, location, value); }
    void CachedUniform4(ShaderParamType type, int location, const float* value) { Send(4, type, location, value); }

private:
    void Send(int count, ShaderParamType type, int location, const float* value);

    uint32_t* m_Values = nullptr;
    int m_Count = 0;
};

// The device's vertex declaration: where each channel lies in the streams.
class VertexDeclarationGLES : public VertexDeclaration
{
public:
    explicit VertexDeclarationGLES(const VertexChannelsInfo& channels) : m_Channels(channels) {}
    const VertexChannelsInfo& GetChannels() const { return m_Channels; }

private:
    VertexChannelsInfo m_Channels;
};

// The device's engine buffers answer the GL buffer they currently live in.
class GfxBufferGLES : public GfxBuffer
{
public:
    virtual GLuint GetGLName() const = 0;  // 0: no storage yet
};

class GlslGpuProgramGLES : public GpuProgram
{
public:
    // The kind is not used: the text says what it holds.
    GlslGpuProgramGLES(ShaderGpuProgramType type, const dynamic_array<unsigned char>& source, CreateGpuProgramOutput& output);
    ~GlslGpuProgramGLES() override;

    // The device applies programs through ApplyGpuProgramGLES.
    void ApplyGpuProgram(const GpuProgramParameters&, const unsigned char*) override {}

    // Makes the program current and sends the prepared values: the global
    // values (through the cache, matrices always) and the textures. Values of
    // uniform blocks go into the device's CPU copies of the blocks when those
    // are given and hold a block of that name and size, else nowhere; the
    // compute-buffer section is read past.
    void ApplyGpuProgramGLES(const GpuProgramParameters& params, const unsigned char* buffer, ConstantBuffersGLES* constantBuffers = nullptr);

    GLuint GetGLProgram() const { return m_Program; }
    GLuint GetGLShader(ShaderType stage) const { return m_Shaders[stage]; }
    bool HasStage(ShaderType stage) const { return m_HasStage[stage]; }
    GfxPrimitiveType GetGeometryInputType() const { return m_GeometryInput; }
    int GetPatchVertexCount() const { return m_PatchVertices; }
    UniformCacheGLES& GetUniformCache() { return m_Cache; }

    // The stage texts of one program text, trimmed of " \n\t": the common text
    // goes in front of the vertex and fragment texts always, in front of the
    // others only when theirs are longer than 2 characters.
    struct StageTexts
    {
        std::string vertex, fragment, geometry, hull, domain;
    };
    static StageTexts SplitStages(const std::string& text);
    // The fragment text as compiled at the device's level: at ES 2.0 a
    // precision statement goes after the leading "#" lines unless the text has
    // one for floats.
    static std::string PrepareFragmentText(const std::string& text);

    // Binds the attribute names the vertex text uses to their locations and
    // their channels to vertex components; false (after logging) when one
    // needs a location the device lacks.
    static bool BindVProgAttrbutes(const std::string& vertexText, ChannelAssigns& channels, GLuint program);

private:
    bool Create(const std::string& text, ChannelAssigns& channels);
    bool CompileProgram(const StageTexts& texts, ChannelAssigns& channels);
    GLuint CompileFragmentShader(const std::string& text);
    void FillParams(GLuint program, GpuProgramParameters& params, PropertyNamesSet* names);
    void MakeCurrent();

    UniformCacheGLES m_Cache;
    GLuint m_Shaders[kShaderTypeCount] = {};  // by ShaderType; compute unused
    bool m_HasStage[kShaderTypeCount] = {};
    GLuint m_Program = 0;
    GfxPrimitiveType m_GeometryInput = kPrimitiveTriangles;
    int m_PatchVertices = 0;
};

// Points the attribute arrays at the streams for the components the channels
// bind: stream index equal to the stream count means the device's default
// vertex buffer for the default vertex count. Unused locations above 0 are
// disabled.
void SetVertexStateGLES(const ChannelAssigns& channels, const VertexDeclarationGLES& declaration, const VertexStreamSource* streams,
                        int firstVertex, int streamCount, int defaultVertexCount);

// Installs the GLSL program maker for CreateGpuProgram (the device does it).
void RegisterGlslGpuProgramGLES();
