#include "Classes/Zuvev/ShellTestFixture.h"

TEST_F(ShellTest, DisplayContext_SharesObjectsWithTheDataContext)
{
    ZuvevContextRef data = ZuvevGetDataContextGLES();
    ASSERT_NE(nullptr, data);
    ApiGLES& api = device->GetApi();
    GLuint texture = 0;
    {
        EAGLContextSetCurrentAutoRestore inData(data);
        api.glGenTextures(1, &texture);
        api.glBindTexture(GL_TEXTURE_2D, texture);
        api.glBindTexture(GL_TEXTURE_2D, 0);
    }
    EAGLContextSetCurrentAutoRestore inDisplay(Surface().context);
    EXPECT_EQ(GL_TRUE, reinterpret_cast<PFNGLISTEXTUREPROC>(gles::GetProcAddress("glIsTexture"))(texture));
    api.glDeleteTextures(1, &texture);
}

TEST_F(ShellTest, AutoRestore_SwitchesAndRestores_NoCallWhenCurrent_NoneForAMetalRecord)
{
    ZuvevContextRef main = Surface().context;
    ZuvevContextRef data = ZuvevGetDataContextGLES();
    ShellMakeCurrentContextEAGL(main);
    int switches = ShellContextSwitchCount();
    {
        EAGLContextSetCurrentAutoRestore scope(data);
        EXPECT_EQ(data, ShellGetCurrentContextEAGL());
    }
    EXPECT_EQ(main, ShellGetCurrentContextEAGL());
    EXPECT_EQ(switches + 2, ShellContextSwitchCount());

    switches = ShellContextSwitchCount();
    {
        EAGLContextSetCurrentAutoRestore same(&Surface());
        EXPECT_EQ(main, ShellGetCurrentContextEAGL());
    }
    ZuvevDisplaySurfaceMTL metal = {};
    metal.api = apiMetal;
    {
        EAGLContextSetCurrentAutoRestore none(&metal);
        EXPECT_EQ(main, ShellGetCurrentContextEAGL());
    }
    EXPECT_EQ(switches, ShellContextSwitchCount());
}
