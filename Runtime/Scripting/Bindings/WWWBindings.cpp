// ZuvevEngine.WWW: the script object owns one reference to its download
// through the first field. A disposed download raises "WWW class has
// already been disposed." in every call but InitWWW and DestroyWWW.
#include <string>

#include "Runtime/Export/WWW.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/MainThreadRelease.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/Bindings/TextureBindings.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

typedef ScriptingObjectWithIntPtrField<WWW> WWWArgument;
typedef ReadOnlyScriptingObjectOfType<Texture2D> Texture2DArgument;

namespace
{
    WWW& Download(WWWArgument self)
    {
        WWW* download = self.GetPtr();
        if (download == nullptr)
            Scripting::RaiseNullException("WWW class has already been disposed.");
        return *download;
    }

    // A cached download's bytes belong to its bundle, not to a texture.
    bool RefusedAsCached(WWW& download)
    {
        if (download.GetType() != WWW::kWWWTypeCached)
            return false;
        ErrorString("WWWCached data can only be accessed using the assetBundle property!");
        return true;
    }

    // A texture filled from a download that may not be read stays unreadable
    // to scripts, and so does the screen from then on.
    void ApplySecurityPolicy(WWW& download, Texture2D& texture)
    {
        if (download.GetSecurityPolicy() == 1)
            return;
        texture.SetReadAllowed(false);
        Texture2D::s_ScreenReadAllowed = false;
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

// A new texture with the downloaded image; while the download cannot give
// its bytes yet, the placeholder image.
static ScriptingObjectPtr WWW_CUSTOM_GetTexture(WWWArgument self, bool markNonReadable)
{
    WWW& download = Download(self);
    if (RefusedAsCached(download))
        return nullptr;
    Texture2D* texture = CreateObjectFromCode<Texture2D>();
    if (!download.HasDownloadedOrMayBlock())
    {
        LoadMemoryBufferIntoTexture(*texture, nullptr, 0, kLoadImageUncompressed, markNonReadable);
        return Scripting::ScriptingWrapperFor(texture);
    }
    LoadMemoryBufferIntoTexture(*texture, download.GetData(), download.GetSize(), kLoadImageUncompressed, markNonReadable);
    ApplySecurityPolicy(download, *texture);
    return Scripting::ScriptingWrapperFor(texture);
}

static void WWW_CUSTOM_LoadImageIntoTexture(WWWArgument self, Texture2DArgument textureArgument)
{
    WWW& download = Download(self);
    if (RefusedAsCached(download) || !download.HasDownloadedOrMayBlock())
        return;
    Texture2D& texture = textureArgument.GetReference();
    LoadMemoryBufferIntoTexture(texture, download.GetData(), download.GetSize(), GetLoadImageCompressionFor(texture), false);
    ApplySecurityPolicy(download, texture);
}

ZUVEV_BINDING(ZuvevEngine_WWW_InitWWW, "ZuvevEngine.WWW::InitWWW", &WWW_CUSTOM_InitWWW)
ZUVEV_BINDING(ZuvevEngine_WWW_DestroyWWW, "ZuvevEngine.WWW::DestroyWWW", &WWW_CUSTOM_DestroyWWW)
ZUVEV_BINDING(ZuvevEngine_WWW_get_error, "ZuvevEngine.WWW::get_error", &WWW_Get_Custom_PropError)
ZUVEV_BINDING(ZuvevEngine_WWW_GetTexture, "ZuvevEngine.WWW::GetTexture", &WWW_CUSTOM_GetTexture)
ZUVEV_BINDING(ZuvevEngine_WWW_LoadImageIntoTexture, "ZuvevEngine.WWW::LoadImageIntoTexture", &WWW_CUSTOM_LoadImageIntoTexture)
