#include "Runtime/GfxDevice/opengles/ApiGLES.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/opengles/Testing/CountingTableGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Utilities/Argv.h"

namespace
{
void GL_APIENTRY SuppliedEntry() {}
void GL_APIENTRY OtherSuppliedEntry() {}
void* const kSupplied = reinterpret_cast<void*>(&SuppliedEntry);
void* const kOtherSupplied = reinterpret_cast<void*>(&OtherSuppliedEntry);

class ApiGLESLoadingTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(GetTestContextGLES().valid); }
    void TearDown() override { SetupArgv(0, nullptr); }

    // Loads at the level with the script answering the driver's strings.
    void Load(ApiGLES& api, GfxDeviceLevelGL level)
    {
        GetGraphicsCaps().gles.featureLevel = level;
        hook.script = &script;
        api.Load(level);
    }

    DriverScriptGLES script;
    LookupHookGLES hook;
};

TEST_F(ApiGLESLoadingTest, EveryCoreNameOfES32Resolves_DesktopOnlyOnesStayNull)
{
    const char* noExtensions[] = { "test", "-no-extensions" };
    SetupArgv(2, noExtensions);
    ApiGLES api;
    api.Load(kGfxLevelES31AEP);
    const std::set<std::string> desktopOnly = { "glGetQueryObjectui64v", "glQueryCounter", "glDrawBuffer", "glClearDepth",
                                                "glClearBufferData", "glClearBufferSubData", "glPatchParameterfv", "glPolygonMode" };
    int resolved = 0;
#define GLES_CORE_SLOT(type, name)                                                  \
    if (desktopOnly.count(#name) != 0)                                               \
        EXPECT_EQ(nullptr, reinterpret_cast<void*>(api.name)) << #name;              \
    else                                                                             \
        resolved += api.name != nullptr ? 1 : (ADD_FAILURE() << #name << " is null", 0);
#define GLES_SLOT(type, name)
#include "Runtime/GfxDevice/opengles/ApiGLESSlots.h"
#undef GLES_SLOT
#undef GLES_CORE_SLOT
    EXPECT_EQ(192 - (int)desktopOnly.size(), resolved);
}

TEST_F(ApiGLESLoadingTest, NoExtensions_EveryQueryFalse_NoExtensionLookup_NoExtensionCapability)
{
    const char* noExtensions[] = { "test", "-no-extensions" };
    SetupArgv(2, noExtensions);
    script.extensions = { "GL_EXT_discard_framebuffer", "GL_EXT_texture_filter_anisotropic", "GL_EXT_debug_label", "GL_KHR_debug" };
    script.integers[GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT] = 16;
    hook.script = &script;
    ApiGLES api;
    GfxDeviceLevelGL level = kGfxLevelES3;
    LogCapture log(false);
    api.Init(nullptr, level);
    for (const std::string& extension : script.extensions)
        EXPECT_FALSE(api.QueryExtension(extension.c_str())) << extension;
    for (const auto& lookup : hook.lookups)
        EXPECT_FALSE(lookup.second) << lookup.first << " was looked up as an extension";
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_FALSE(caps.hasAnisoFilter);
    EXPECT_EQ(1, caps.maxAnisoLevel);
    EXPECT_FALSE(caps.gles.hasDebugLabel);
}

TEST_F(ApiGLESLoadingTest, QueryExtension_WholeNamesOnES2_ExactNamesOnES3)
{
    struct Case { GfxDeviceLevelGL level; std::vector<std::string> list; bool expected; };
    const Case cases[] = {
        { kGfxLevelES2, { "GL_EXT_draw_buffers_indexed" }, false },
        { kGfxLevelES2, { "GL_EXT_draw_buffers_indexed", "GL_EXT_draw_buffers" }, true },
        { kGfxLevelES2, { "GL_EXT_draw_buffers", "GL_EXT_draw_buffers_indexed" }, true },
        { kGfxLevelES2, { "GL_OES_x", "GL_EXT_draw_buffers" }, true },
        { kGfxLevelES2, {}, false },
        { kGfxLevelES3, { "GL_EXT_draw_buffers_indexed" }, false },
        { kGfxLevelES3, { "GL_EXT_draw_buffers" }, true },
        { kGfxLevelES3, { "GL_EXT_draw_buffer" }, false },
    };
    ApiGLES api;
    Load(api, kGfxLevelES3);
    for (const Case& c : cases)
    {
        script.extensions = c.list;
        GetGraphicsCaps().gles.featureLevel = c.level;
        EXPECT_EQ(c.expected, api.QueryExtension("GL_EXT_draw_buffers")) << "level " << c.level << ", " << c.list.size() << " names";
    }
    script.extensions = { "a", "b" };
    EXPECT_EQ(" a b", api.GetExtensionString());
    GetGraphicsCaps().gles.featureLevel = kGfxLevelES2;
    EXPECT_EQ("a b", api.GetExtensionString());
}

TEST_F(ApiGLESLoadingTest, ExtensionEntries_ReplaceOrFillSlots_OnlyWhenTheirExtensionIsReported)
{
    hook.supplied["glRenderbufferStorageMultisampleEXT"] = kSupplied;
    hook.supplied["glDiscardFramebufferEXT"] = kOtherSupplied;
    hook.hidden.insert("glInvalidateFramebuffer");
    for (bool reported : { false, true })
    {
        script.extensions.clear();
        if (reported)
            script.extensions = { "GL_EXT_multisampled_render_to_texture", "GL_EXT_discard_framebuffer" };
        hook.lookups.clear();
        ApiGLES api;
        Load(api, kGfxLevelES3);
        void* multisample = reinterpret_cast<void*>(api.glRenderbufferStorageMultisample);
        void* invalidate = reinterpret_cast<void*>(api.glInvalidateFramebuffer);
        if (reported)
        {
            EXPECT_EQ(kSupplied, multisample) << "the EXT entry replaces the core one";
            EXPECT_EQ(kOtherSupplied, invalidate) << "the discard entry fills the invalidate slot";
        }
        else
        {
            EXPECT_NE(nullptr, multisample);
            EXPECT_NE(kSupplied, multisample);
            EXPECT_EQ(nullptr, invalidate);
            for (const auto& lookup : hook.lookups)
                EXPECT_FALSE(lookup.second) << lookup.first << ": no extension is reported";
        }
    }
}

TEST_F(ApiGLESLoadingTest, QueriesAndSubmit_CallTheDriverAsAsked)
{
    ApiGLES api;
    Load(api, kGfxLevelES3);
    script.integers[GL_MAX_TEXTURE_SIZE] = 1234;
    EXPECT_EQ(1234, api.QueryCap(GL_MAX_TEXTURE_SIZE));
    EXPECT_EQ(0, api.QueryCap(0x1234)) << "a name the driver ignores";
    EXPECT_STREQ("Scripted Renderer", api.GetDriverString(gl::kDriverQueryRenderer));
    EXPECT_STREQ("OpenGL ES 3.2 Scripted", api.GetDriverString(gl::kDriverQueryVersion));

    CountingTableGLES counts(api);
    counts.Count<&ApiGLES::glFlush>();
    counts.Count<&ApiGLES::glFinish>();
    counts.Count<&ApiGLES::glLabelObjectEXT>();
    api.Submit(gl::kSubmitFlush);
    api.Submit(gl::kSubmitFinish);
    api.Submit((gl::SubmitMode)7);
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glFlush>());
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glFinish>());
    GetGraphicsCaps().gles.hasDebugLabel = false;
    api.DebugLabel(gl::kTexture, 1, 1, "x");
    EXPECT_EQ(0, CountingTableGLES::Calls<&ApiGLES::glLabelObjectEXT>());
}
}
