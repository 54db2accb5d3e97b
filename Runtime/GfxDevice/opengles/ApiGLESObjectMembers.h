// Members of ApiGLES that wrap GL objects (buffers, shaders, programs,
// textures, samplers, framebuffers, renderbuffers), declared inside the class
// by ApiGLES.h. No include guard on purpose: included once, there.
//
// Every wrapper binds through the cache and restores what it bound; deleting
// an object first unbinds it from every cache entry that holds it, and the
// caller's name becomes -1. Names of 0 or -1 are never deleted.

    // ---- buffers (ApiGLESBuffers.cpp)
    GLuint CreateBuffer(gl::BufferTarget target, GLsizeiptr size, const void* data, GLenum usage);
    GLuint RecreateBuffer(GLuint buffer, gl::BufferTarget target, GLsizeiptr size, const void* data, GLenum usage);
    void UploadBufferSubData(GLuint buffer, gl::BufferTarget target, GLintptr offset, GLsizeiptr size, const void* data);
    // Null when the driver refuses the mapping.
    void* MapBuffer(GLuint buffer, gl::BufferTarget target, GLintptr offset, GLsizeiptr size, GLbitfield access);
    void UnmapBuffer(GLuint buffer, gl::BufferTarget target);
    void FlushBuffer(GLuint buffer, gl::BufferTarget target, GLintptr offset, GLsizeiptr size);
    void CopyBufferSubData(GLuint source, GLuint destination, GLintptr srcOffset, GLintptr dstOffset, GLsizeiptr size);
    void ClearBuffer(GLuint buffer, gl::BufferTarget target);
    // Zeroes the range only: by a buffer clear, a ranged mapping or an upload.
    void ClearBufferSubData(GLuint buffer, gl::BufferTarget target, GLintptr offset, GLsizeiptr size);
    void DeleteBuffer(GLuint& buffer);

    // ---- shaders and programs (ApiGLESObjects.cpp)
    GLuint CreateShader(gl::ShaderStage stage, const char* source);
    // False after printing the compile report; the shader is then deleted.
    bool CheckShader(GLuint& shader, bool unused);
    void DeleteShader(GLuint& shader);
    GLuint CreateProgram();
    // Attaches the non-zero stages; linking is the caller's.
    GLuint CreateGraphicsProgram(GLuint vertex, GLuint tessControl, GLuint tessEvaluation, GLuint geometry, GLuint fragment);
    GLuint CreateComputeProgram(GLuint compute);
    void LinkProgram(GLuint program);
    // False after logging the link error; the program is then deleted.
    bool CheckProgram(GLuint& program);
    void DeleteProgram(GLuint& program);

    // ---- textures and samplers (ApiGLESObjects.cpp)
    GLuint GenTexture(TextureDimension dimension);
    GLuint CreateTexture(TextureDimension dimension, gl::TexFormat format, int mipCount, int width, int height, int depth);
    // Allocates storage; answers the mip count in effect (levels smaller than
    // one compressed block are dropped).
    int CreateTexture(GLuint texture, TextureDimension dimension, gl::TexFormat format, int mipCount, int width, int height, int depth);
    // Uploads one whole level of the texture bound to the target (face -1: none).
    void TextureImage(GLuint texture, TextureDimension dimension, int cubeFace, gl::TexFormat format, int level, int width, int height,
                      int depth, int imageSize, const void* data);
    void TextureSubImage(GLuint texture, TextureDimension dimension, gl::TexFormat format, int level, int x, int y, int z, int width,
                         int height, int depth, int imageSize, const void* data);
    void GenerateMipmap(GLuint texture, TextureDimension dimension);
    // Parameters of the texture bound to the dimension's target on the active unit.
    void TextureSampler(GLuint texture, TextureDimension dimension, TextureFilterMode filter, TextureWrapMode wrap, int anisotropy,
                        float mipBias, bool hasMipmaps, int shadowSamplingMode, int srgbDecode);
    void TextureSwizzle(GLuint texture, TextureDimension dimension, gl::TextureSwizzleFunc swizzle);
    void DeleteTexture(GLuint& texture);
    bool CreateSparseTexture(GLuint texture, TextureDimension dimension, gl::TexFormat format, int mipCount, int width, int height,
                             int* tileWidth, int* tileHeight, int* firstSparseLevel);
    void CommitSparseTexturePages(GLuint texture, TextureDimension dimension, int level, int x, int y, int z, int width, int height,
                                  int depth, bool commit);
    GLuint CreateSampler(TextureFilterMode filter, TextureWrapMode wrap, int anisotropy);
    void DeleteSampler(GLuint& sampler);

    // ---- framebuffers and renderbuffers (ApiGLESFramebuffers.cpp)
    struct FramebufferInfo
    {
        int redBits, greenBits, blueBits, alphaBits, depthBits, stencilBits;
        int samples, sampleBuffers, coverageSamples, coverageBuffers;
    };
    GLuint CreateFramebuffer();
    // Where the name is bound, the fallback (0 when it is the name) takes its place.
    void DeleteFramebuffer(GLuint& framebuffer, GLuint fallback);
    // True when complete; with report, an incomplete one is described in one error.
    bool CheckFramebuffer(GLuint framebuffer, bool report);
    void BindFramebufferDrawBuffers(GLuint framebuffer, int count, const GLenum* buffers);
    // Copies between framebuffers; the intermediate one serves the resolve of
    // a multisampled scaled blit the driver cannot do in one pass.
    void BlitFramebuffer(GLuint source, gl::FramebufferRead read, GLuint destination, GLuint intermediate, int srcX, int srcY,
                         int srcWidth, int srcHeight, int dstX, int dstY, int dstWidth, int dstHeight, gl::FramebufferMask mask);
    void BlitFramebuffer(GLuint source, gl::FramebufferRead read, GLuint destination, int width, int height, gl::FramebufferMask mask);
    FramebufferInfo GetFramebufferInfo() const;
    GLuint CreateRenderbuffer(int samples, gl::TexFormat format, int width, int height);
    void DeleteRenderbuffer(GLuint& renderbuffer);

    // The texture and dimension bound on the active unit (unit 0 before any is selected).
    GLuint ActiveUnitTexture() const { return m_TextureBindings[m_ActiveTextureUnit >= 0 ? m_ActiveTextureUnit : 0]; }
    TextureDimension ActiveUnitDimension() const { return m_TextureDimensions[m_ActiveTextureUnit >= 0 ? m_ActiveTextureUnit : 0]; }
