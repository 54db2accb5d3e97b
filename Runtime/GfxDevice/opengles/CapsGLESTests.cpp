#include "Runtime/GfxDevice/opengles/CapsGLES.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/CountingTableGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Utilities/Argv.h"

namespace
{
class CapsGLESTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(GetTestContextGLES().valid); }
    void TearDown() override
    {
        SetupArgv(0, nullptr);
        GetGraphicsCaps() = GraphicsCaps();
    }
};

TEST_F(CapsGLESTest, OnTheDriver_LevelsReportTheirVersionPlatformAndLimits)
{
    for (int asked = kGfxLevelES2; asked <= kGfxLevelES31AEP; ++asked)
    {
        SCOPED_TRACE(asked);
        ApiGLES api;
        GfxDeviceLevelGL level = (GfxDeviceLevelGL)asked;
        InitTestApiGLES(api, level);
        const GraphicsCaps& caps = GetGraphicsCaps();
        EXPECT_EQ(asked, level) << "llvmpipe keeps the level asked";
        EXPECT_EQ(asked, caps.gles.featureLevel);
        EXPECT_EQ(&GetGraphicsCaps().gles, g_GraphicsCapsGLES);
        if (asked == kGfxLevelES2)
        {
            EXPECT_EQ(2, caps.gles.majorVersion);
            EXPECT_EQ(0, caps.gles.minorVersion);
            EXPECT_STREQ("gles ", caps.gles.shaderPlatformNames[0]);
        }
        else
            EXPECT_STREQ("gles3 ", caps.gles.shaderPlatformNames[0]);
        EXPECT_EQ(1, caps.gles.shaderPlatformNameCount);
        EXPECT_EQ(11, caps.gles.maxVertexAttributes);
        EXPECT_EQ(32, caps.maxTexUnits);
        EXPECT_TRUE(caps.gles.isPowerVR);
        EXPECT_TRUE(caps.gles.clearLoadActionsOnPrepare);
        EXPECT_EQ(3, caps.gles.reportedESVersion);
        const std::string version = api.GetDriverString(gl::kDriverQueryVersion);
        EXPECT_EQ(version.substr(std::strlen("OpenGL ES 3.2 ")), caps.driverName) << "the version text's fourth part";
        EXPECT_EQ(asked == kGfxLevelES31 || asked == kGfxLevelES31AEP, caps.hasComputeShaders);
        EXPECT_TRUE(caps.supportsRenderTextureFormat[0]);
        if (asked != kGfxLevelES2)
        {
            EXPECT_TRUE(caps.supportsRenderTextureFormat[2]) << "half-float colour passes its trial";
        }
        EXPECT_FALSE(caps.supportsRenderTextureFormat[10]);
    }
}

struct ScriptedCase
{
    const char* name;
    GfxDeviceLevelGL level;
    const char* version;
    int major, minor;
    std::vector<std::string> extensions;
    std::vector<std::pair<GLenum, GLint>> integers;
    bool clamped;
    std::function<void(const GraphicsCaps&, GfxDeviceLevelGL)> check;
};

TEST_F(CapsGLESTest, ScriptedDrivers)
{
    const std::vector<std::string> pvrtcDxtAniso = { "GL_IMG_texture_compression_pvrtc", "GL_EXT_texture_compression_s3tc",
                                                     "GL_EXT_texture_compression_dxt1", "GL_EXT_texture_filter_anisotropic",
                                                     "GL_EXT_geometry_shader" };
    const ScriptedCase cases[] = {
        { "desktop 4.1", kGfxLevelCore45, "4.1 Scripted", 4, 1, {}, {}, false, [](const GraphicsCaps&, GfxDeviceLevelGL level) { EXPECT_EQ(kGfxLevelCore41, level); } },
        { "desktop 3.3", kGfxLevelCore45, "3.3 Scripted", 3, 3, {}, {}, false, [](const GraphicsCaps& caps, GfxDeviceLevelGL level) {
              EXPECT_EQ(kGfxLevelCore33, level);
              EXPECT_EQ(kGfxLevelCore33, caps.gles.featureLevel);
              EXPECT_STREQ("glcore ", caps.gles.shaderPlatformNames[0]);
              EXPECT_EQ("OpenGL 3.3 Scripted", caps.versionString);
          } },
        { "desktop 5.0", kGfxLevelCore45, "5.0 Scripted", 5, 0, {}, {}, false, [](const GraphicsCaps&, GfxDeviceLevelGL level) { EXPECT_EQ(kGfxLevelCore45, level); } },
        { "unclamped ES 3.0", kGfxLevelES3, "OpenGL ES 3.0 X", 3, 0, pvrtcDxtAniso, { { GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 16 } }, false,
          [](const GraphicsCaps& caps, GfxDeviceLevelGL) {
              EXPECT_TRUE(caps.hasAnisoFilter);
              EXPECT_EQ(16, caps.maxAnisoLevel);
              EXPECT_TRUE(caps.supportsTextureFormat[30]);
              EXPECT_TRUE(caps.hasS3TCCompression);
              EXPECT_TRUE(caps.supportsTextureFormat[10]);
          } },
        { "clamped ES 3.0", kGfxLevelES3, "OpenGL ES 3.0 X", 3, 0, pvrtcDxtAniso, { { GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 16 } }, true,
          [](const GraphicsCaps& caps, GfxDeviceLevelGL) {
              EXPECT_TRUE(caps.gles.clampedToFeatureLevel);
              EXPECT_FALSE(caps.hasAnisoFilter);
              EXPECT_EQ(1, caps.maxAnisoLevel);
              for (int format = 30; format <= 33; ++format)
                  EXPECT_FALSE(caps.supportsTextureFormat[format]) << "PVRTC " << format;
              EXPECT_FALSE(caps.hasS3TCCompression);
              EXPECT_FALSE(caps.supportsTextureFormat[10]);
              EXPECT_FALSE(caps.gles.hasGeometryShader) << "clamped below the extension pack";
          } },
        { "clamped ES 3.1 pack", kGfxLevelES31AEP, "OpenGL ES 3.2 X", 3, 2, pvrtcDxtAniso, {}, true,
          [](const GraphicsCaps& caps, GfxDeviceLevelGL) { EXPECT_TRUE(caps.gles.hasGeometryShader) << "still asked at the pack's level"; } },
        { "ES 2.0 5-6-5", kGfxLevelES2, "OpenGL ES 2.0 X", 2, 0, {}, { { GL_RED_BITS, 5 }, { GL_GREEN_BITS, 6 }, { GL_BLUE_BITS, 5 } }, false,
          [](const GraphicsCaps& caps, GfxDeviceLevelGL) {
              EXPECT_EQ(4, caps.gles.defaultRenderTextureFormat);
              EXPECT_EQ(0, caps.gles.maxTransformFeedbackBuffers);
              EXPECT_FALSE(caps.hasGPUSkinning);
          } },
        { "ES 3.0 8-8-8", kGfxLevelES3, "OpenGL ES 3.0 X", 3, 0, {}, {}, false,
          [](const GraphicsCaps& caps, GfxDeviceLevelGL) { EXPECT_EQ(0, caps.gles.defaultRenderTextureFormat); } },
        { "driver name", kGfxLevelES3, "OpenGL ES 3.0 Vendor Driver 1.2", 3, 0, {}, {}, false,
          [](const GraphicsCaps& caps, GfxDeviceLevelGL) {
              EXPECT_EQ(3, caps.gles.reportedESVersion);
              EXPECT_EQ("Vendor Driver 1.2", caps.driverName);
              EXPECT_EQ("OpenGL ES 3.0 Vendor Driver 1.2", caps.versionString);
          } },
        { "no driver name", kGfxLevelES3, "OpenGL ES 3.0", 3, 0, {}, {}, false,
          [](const GraphicsCaps& caps, GfxDeviceLevelGL) { EXPECT_EQ("n/a", caps.driverName); } },
    };
    for (const ScriptedCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const char* clamped[] = { "test", "-force-clamped" };
        SetupArgv(c.clamped ? 2 : 1, clamped);
        DriverScriptGLES script;
        script.version = c.version;
        script.extensions = c.extensions;
        script.integers[GL_MAJOR_VERSION] = c.major;
        script.integers[GL_MINOR_VERSION] = c.minor;
        for (const auto& integer : c.integers)
            script.integers[integer.first] = integer.second;
        LookupHookGLES hook;
        ApiGLES api;
        GfxDeviceLevelGL level = c.level;
        InitScriptedApiGLES(api, level, script, hook);
        c.check(GetGraphicsCaps(), level);
    }
}

TEST_F(CapsGLESTest, ACapabilityWithoutItsEntryPoints_IsNotSet)
{
    for (bool hidden : { false, true })
    {
        DriverScriptGLES script;
        script.extensions = { "GL_EXT_draw_elements_base_vertex" };
        LookupHookGLES hook;
        if (hidden)
            hook.hidden = { "glDrawElementsBaseVertex", "glDrawElementsBaseVertexEXT" };
        ApiGLES api;
        GfxDeviceLevelGL level = kGfxLevelES3;
        InitScriptedApiGLES(api, level, script, hook);
        EXPECT_EQ(!hidden, GetGraphicsCaps().gles.hasDrawBaseVertex) << (hidden ? "hidden" : "present");
    }
}
}
