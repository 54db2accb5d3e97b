// The ETC decoders against the OpenGL ES 3 driver's own (Mesa on llvmpipe):
// the same blocks uploaded as a compressed texture, drawn 1:1 with texel
// fetches into an offscreen framebuffer and read back.

#include "Runtime/Graphics/TextureDecompression.h"

#include "Platform/EGL/PlatformEGL.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
const int kSize = 64;  // 256 blocks of each format

class DriverETCDecode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(egl::InitializeDisplay());
        m_Context = egl::CreateContext(3, nullptr);
        ASSERT_NE(nullptr, m_Context);
        ASSERT_TRUE(egl::MakeCurrent(m_Context));
        ASSERT_TRUE(egl::CreateOffscreenFramebuffer(kSize, kSize, m_Framebuffer));
        m_Program = BuildProgram();
        ASSERT_NE(0u, m_Program);
    }

    void TearDown() override
    {
        if (!m_Context)
            return;
        if (m_Program)
            glDeleteProgram(m_Program);
        egl::DestroyOffscreenFramebuffer(m_Framebuffer);
        egl::DestroyContext(m_Context);
    }

    // The driver's texels of the blocks, rows in texel order.
    std::vector<uint8_t> DriverDecode(GLenum internalFormat, const std::vector<uint8_t>& blocks)
    {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, internalFormat, kSize, kSize, 0, GLsizei(blocks.size()), blocks.data());
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
        glViewport(0, 0, kSize, kSize);
        glDisable(GL_BLEND);
        glUseProgram(m_Program);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        std::vector<uint8_t> pixels(size_t(kSize) * kSize * 4);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
        glDeleteTextures(1, &texture);
        return pixels;
    }

private:
    static GLuint Compile(GLenum kind, const char* text)
    {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        EXPECT_TRUE(ok);
        return shader;
    }

    // One triangle over the framebuffer; each fragment fetches its own texel.
    static GLuint BuildProgram()
    {
        const GLuint vertex = Compile(GL_VERTEX_SHADER,
                                      "#version 300 es\n"
                                      "void main() { vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);"
                                      " gl_Position = vec4(p, 0.0, 1.0); }\n");
        const GLuint fragment = Compile(GL_FRAGMENT_SHADER,
                                        "#version 300 es\n"
                                        "precision highp float; uniform highp sampler2D tex; out vec4 color;\n"
                                        "void main() { color = texelFetch(tex, ivec2(gl_FragCoord.xy), 0); }\n");
        const GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        return ok ? program : 0;
    }

    egl::Context m_Context = nullptr;
    egl::OffscreenFramebuffer m_Framebuffer;
    GLuint m_Program = 0;
};

// Random blocks reach every mode: a set differential bit with a red, green or
// blue sum outside 0-31 selects T, H or planar. A few fixed blocks pin each
// mode besides.
std::vector<uint8_t> Blocks(int blockBytes, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> blocks(size_t(kSize / 4) * (kSize / 4) * blockBytes);
    for (uint8_t& byte : blocks)
        byte = uint8_t(rng());
    const uint64_t fixed[] = {0xA15F031C81008010ull, 0x8344F82B00000000ull, 0xF92846FB11001010ull,
                              0x43F911A611001010ull, 0x0000FA7F00001FC0ull, 0x80808000FFFF0000ull};
    for (size_t i = 0; i < sizeof(fixed) / sizeof(fixed[0]); ++i)
        for (int b = 0; b < 8; ++b)
            blocks[i * blockBytes + (blockBytes - 8) + b] = uint8_t(fixed[i] >> (56 - 8 * b));
    return blocks;
}

int CountModes(const std::vector<uint8_t>& blocks, int blockBytes, int mode)
{
    int count = 0;
    for (size_t i = 0; i < blocks.size(); i += blockBytes)
    {
        const uint8_t* c = &blocks[i + blockBytes - 8];
        const int r = c[0] >> 3, g = c[1] >> 3, b = c[2] >> 3;
        auto delta = [](int bits) { return ((bits & 7) ^ 4) - 4; };
        const int found = !(c[3] & 2) ? 0 : (r + delta(c[0]) < 0 || r + delta(c[0]) > 31) ? 2
                        : (g + delta(c[1]) < 0 || g + delta(c[1]) > 31) ? 3 : (b + delta(c[2]) < 0 || b + delta(c[2]) > 31) ? 4 : 1;
        count += found == mode;
    }
    return count;
}
} // namespace

TEST_F(DriverETCDecode, ETCBlocks_DecodeToTheDriversTexels)
{
    const struct { const char* name; TextureFormat format; GLenum glFormat; int blockBytes; } cases[] = {
        {"ETC1", kTexFormatETC_RGB4, GL_COMPRESSED_RGB8_ETC2, 8},
        {"ETC2 RGB", kTexFormatETC2_RGB, GL_COMPRESSED_RGB8_ETC2, 8},
        {"ETC2 punch-through", kTexFormatETC2_RGBA1, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 8},
        {"ETC2 RGBA8 with EAC alpha", kTexFormatETC2_RGBA8, GL_COMPRESSED_RGBA8_ETC2_EAC, 16},
    };
    unsigned seed = 1;
    for (const auto& c : cases)
    {
        const std::vector<uint8_t> blocks = Blocks(c.blockBytes, seed++);
        // individual, differential, T, H, planar
        for (int mode = 0; mode < 5; ++mode)
            ASSERT_GT(CountModes(blocks, c.blockBytes, mode), 0) << c.name << " lacks mode " << mode;
        std::vector<uint8_t> ours(size_t(kSize) * kSize * 4);
        ASSERT_TRUE(DecompressNativeTextureFormat(c.format, kSize, kSize, blocks.data(), blocks.size(), kSize, kSize, ours.data()));
        const std::vector<uint8_t> driver = DriverDecode(c.glFormat, blocks);
        size_t mismatches = 0;
        for (size_t i = 0; i < ours.size(); i += 4)
            if (memcmp(&ours[i], &driver[i], 4) != 0 && mismatches++ < 4)
                ADD_FAILURE() << c.name << " texel " << (i / 4) % kSize << "," << (i / 4) / kSize << ": ours "
                              << int(ours[i]) << " " << int(ours[i + 1]) << " " << int(ours[i + 2]) << " " << int(ours[i + 3])
                              << ", driver " << int(driver[i]) << " " << int(driver[i + 1]) << " " << int(driver[i + 2]) << " " << int(driver[i + 3]);
        EXPECT_EQ(0u, mismatches) << c.name;
    }
}
