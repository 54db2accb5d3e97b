#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"

#include "Platform/Device/Testing/TestShell.h"
#include "Runtime/GfxDevice/opengles/Testing/CountingTableGLES.h"

const TestContextGLES& GetTestContextGLES()
{
    static const TestContextGLES s_Context = [] {
        TestContextGLES context;
        SetTestShellRenderingAPI(3);
        ZuvevInitMainScreenRenderingCallback();
        context.context = ZuvevGetMainScreenContextGLES();
        ZuvevMakeCurrentContextEAGL(context.context);
        context.valid = context.context != nullptr && ZuvevGetCurrentContextEAGL() == context.context
                        && egl::CreateOffscreenFramebuffer(64, 64, context.framebuffer);
        return context;
    }();
    if (s_Context.valid && ZuvevGetCurrentContextEAGL() != s_Context.context)
        ZuvevMakeCurrentContextEAGL(s_Context.context);
    return s_Context;
}

void InitTestApiGLES(ApiGLES& api, GfxDeviceLevelGL& level)
{
    const TestContextGLES& context = GetTestContextGLES();
    api.Init(nullptr, level);
    api.Invalidate(context.framebuffer.framebuffer, 0);
}

void InitScriptedApiGLES(ApiGLES& api, GfxDeviceLevelGL& level, DriverScriptGLES& script, LookupHookGLES& hook)
{
    hook.script = &script;
    InitTestApiGLES(api, level);
}
