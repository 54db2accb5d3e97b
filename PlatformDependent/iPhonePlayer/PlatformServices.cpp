#include "PlatformDependent/iPhonePlayer/PlatformServices.h"

#include "Platform/Url/PlatformUrl.h"
#include "Runtime/Misc/AsyncOperation.h"

namespace
{
    AsyncOperation* s_PendingCaptureAuth = nullptr;
    bool s_CaptureAuthDone = false;
}

void OpenURL(const std::string& url)
{
    PlatformOpenURL(url);
}

void SetPendingAVCaptureAuth(AsyncOperation* operation)
{
    if (operation != nullptr)
        operation->Retain();
    if (s_PendingCaptureAuth != nullptr)
        s_PendingCaptureAuth->Release();
    s_PendingCaptureAuth = operation;
    s_CaptureAuthDone = false;
}

void FireAVCaptureAuth()
{
    s_CaptureAuthDone = true;
    AsyncOperation* operation = s_PendingCaptureAuth;
    if (operation == nullptr)
        return;
    s_PendingCaptureAuth = nullptr;
    operation->InvokeCoroutine();
    operation->Release();
}

bool IsAVCaptureAuthDone()
{
    return s_CaptureAuthDone;
}
