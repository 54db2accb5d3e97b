#include "Platform/Device/ShellContextGLES.h"

#include <thread>

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

namespace
{
class ShellContextGLESTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        ZuvevMakeCurrentContextEAGL(nullptr);
        ResetShellContexts();
    }
};

TEST_F(ShellContextGLESTest, DataAndMainContexts_ShareATexture)
{
    ZuvevEAGLContext data = ZuvevGetDataContextEAGL();
    ZuvevEAGLContext main = ZuvevGetContextEAGL();
    ASSERT_NE(nullptr, data);
    ASSERT_NE(nullptr, main);
    EXPECT_NE(data, main);
    EXPECT_EQ(nullptr, ZuvevGetMainScreenContextGLES()) << "before the main screen is set up";
    ZuvevInitMainScreenRenderingCallback();
    EXPECT_EQ(main, ZuvevGetMainScreenContextGLES());

    ZuvevMakeCurrentContextEAGL(data);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glFinish();
    ZuvevMakeCurrentContextEAGL(main);
    EXPECT_EQ(GL_TRUE, glIsTexture(texture));
    glDeleteTextures(1, &texture);
    EXPECT_EQ(2, GetShellContextRecord().makeCurrentCalls);
    EXPECT_EQ(1, GetShellContextRecord().getContextCalls);
}

TEST_F(ShellContextGLESTest, CurrentContext_FollowsMakeCurrent_PerThread)
{
    ZuvevEAGLContext main = ZuvevGetContextEAGL();
    ZuvevEAGLContext data = ZuvevGetDataContextEAGL();
    ZuvevMakeCurrentContextEAGL(main);
    EXPECT_EQ(main, ZuvevGetCurrentContextEAGL());

    ZuvevEAGLContext before = main, after = nullptr;
    std::thread other([&] {
        before = ZuvevGetCurrentContextEAGL();
        ZuvevMakeCurrentContextEAGL(data);
        after = ZuvevGetCurrentContextEAGL();
        ZuvevMakeCurrentContextEAGL(nullptr);
    });
    other.join();
    EXPECT_EQ(nullptr, before);
    EXPECT_EQ(data, after);
    EXPECT_EQ(main, ZuvevGetCurrentContextEAGL());
    ZuvevMakeCurrentContextEAGL(nullptr);
    EXPECT_EQ(nullptr, ZuvevGetCurrentContextEAGL());
}

TEST_F(ShellContextGLESTest, WithheldContexts_AnswerNull)
{
    ShellContextRecord& record = GetShellContextRecord();
    record.withholdDataContext = true;
    record.withholdContext = true;
    ZuvevInitMainScreenRenderingCallback();
    record.withholdMainScreenContext = true;
    EXPECT_EQ(nullptr, ZuvevGetDataContextEAGL());
    EXPECT_EQ(nullptr, ZuvevGetContextEAGL());
    EXPECT_EQ(nullptr, ZuvevGetMainScreenContextGLES());
    EXPECT_EQ(1, record.getContextCalls) << "calls stay counted";
}
}
