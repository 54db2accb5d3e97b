// ZuvevEngine.WWW: the script object owns one reference to its download
// through the first field. A disposed download raises "WWW class has
// already been disposed." in every call but InitWWW and DestroyWWW.
#include <string>

#include "Runtime/Export/WWW.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/MainThreadRelease.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

typedef ScriptingObjectWithIntPtrField<WWW> WWWArgument;

namespace
{
    WWW& Download(WWWArgument self)
    {
        WWW* download = self.GetPtr();
        if (download == nullptr)
            Scripting::RaiseNullException("WWW class has already been disposed.");
        return *download;
    }

    std::string TextOfElement(ScriptingArrayPtr array, int index)
    {
        const ZuvevStr utf8 = scripting_cpp_string_for(Scripting::GetScriptingArrayStringElementNoRefImpl(array, (uintptr_t)index));
        return std::string(utf8.data(), utf8.size());
    }
}

// Headers come as alternating names and values; a repeated name takes the
// later value and a trailing name without value is dropped. Null post data
// sends none (length -1).
static void WWW_CUSTOM_InitWWW(WWWArgument self, ICallString url, ScriptingArrayPtr postData, ScriptingArrayPtr headers)
{
    const ZuvevStr urlText = url.AsUTF8();
    WWW::HeaderMap headerMap;
    const int headerCount = GetScriptingArraySize(headers);
    for (int i = 0; i < headerCount - 1; i += 2)
        headerMap[TextOfElement(headers, i)] = TextOfElement(headers, i + 1);
    const char* post = nullptr;
    int postLength = -1;
    if (postData != nullptr)
    {
        postLength = GetScriptingArraySize(postData);
        post = postLength > 0 ? static_cast<const char*>(scripting_array_element_ptr(postData, 0, 1)) : "";
    }
    self.SetPtr(WWW::Create(urlText.c_str(), post, postLength, headerMap, true, false, Hash128(), 0));
}
// Reached from the finalizer thread; the download is the main thread's
// (delayed calls, its transfer).
static void WWW_CUSTOM_DestroyWWW(WWWArgument self, bool cancel)
{
    WWW* download = self.GetPtr();
    self.SetPtr(nullptr);
    if (download == nullptr)
        return;
    ReleaseOnMainThread([download, cancel] {
        if (cancel)
            download->Cancel();
        download->Release();
    });
}
static ScriptingStringPtr WWW_Get_Custom_PropError(WWWArgument self)
{
    const std::string error = Download(self).GetError();
    return error.empty() ? nullptr : scripting_string_new(error.c_str(), (unsigned int)error.size());
}

ZUVEV_BINDING(ZuvevEngine_WWW_InitWWW, "ZuvevEngine.WWW::InitWWW", &WWW_CUSTOM_InitWWW)
ZUVEV_BINDING(ZuvevEngine_WWW_DestroyWWW, "ZuvevEngine.WWW::DestroyWWW", &WWW_CUSTOM_DestroyWWW)
ZUVEV_BINDING(ZuvevEngine_WWW_get_error, "ZuvevEngine.WWW::get_error", &WWW_Get_Custom_PropError)
