#include <gtest/gtest.h>

#include <thread>

#include "Platform/Device/Testing/TestShellKeyboard.h"
#include "Platform/Http/Testing/FakeHttpTransport.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "PlatformDependent/iPhonePlayer/KeyboardOnScreen.h"
#include "PlatformDependent/iPhonePlayer/iPhoneLocalNotification.h"
#include "PlatformDependent/iPhonePlayer/iPhoneRemoteNotification.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/Jobs/MessageLoop.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/AssetAndSceneBindingsTestClasses.h"
#include "Runtime/Scripting/Bindings/BindingsTestSupport.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/Bindings/TextureBindingsTestClasses.h"
#include "Runtime/Export/WWWTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Testing/LogCapture.h"

using AssetAndSceneBindingsTest::NativeOf;
using AssetAndSceneBindingsTest::NewOwner;

namespace
{
    class NotificationKeyboardDownloadBindings : public ScriptComponentBindingsTest
    {
    protected:
        void SetUp() override
        {
            AssetAndSceneBindingsTest::Queue();
            ScriptComponentBindingsTest::SetUp();
        }
        template<class Fn>
        static Fn Call(const std::string& name) { return Vu2Rid::InternalCall<Fn>(name.c_str()); }
        static ICallString String(const char* text) { return ICallString{text != nullptr ? scripting_string_new(text) : nullptr}; }
        static std::string TextOf(ScriptingStringPtr string) { return string == nullptr ? "<null>" : scripting_cpp_string_for(string).c_str(); }
    };
}

// ---- notifications ----

TEST_F(NotificationKeyboardDownloadBindings, LocalNotificationTexts_CrossAsNullOrText_AndAGoneNotificationReadsEmpty)
{
    typedef ScriptingObjectWithIntPtrField<iPhoneLocalNotification> Argument;
    const std::string prefix = "ZuvevEngine.iOS.LocalNotification::";
    auto init = Call<void (*)(Argument)>(prefix + "InitWrapper()");
    auto destroy = Call<void (*)(Argument)>(prefix + "Destroy()");
    auto setBody = Call<void (*)(Argument, ICallString)>(prefix + "set_alertBody(System.String)");
    auto getBody = Call<ScriptingStringPtr (*)(Argument)>(prefix + "get_alertBody()");
    auto setBadge = Call<void (*)(Argument, int)>(prefix + "set_applicationIconBadgeNumber(System.Int32)");
    auto getBadge = Call<int (*)(Argument)>(prefix + "get_applicationIconBadgeNumber()");
    auto getHasAction = Call<bool (*)(Argument)>(prefix + "get_hasAction()");
    ScriptingObjectPtr notification = NewOwner(nullptr);
    init(notification);
    ASSERT_NE(nullptr, NativeOf(notification));
    EXPECT_EQ("<null>", TextOf(getBody(notification)));
    setBody(notification, String("Wake up"));
    EXPECT_EQ("Wake up", TextOf(getBody(notification)));
    setBody(notification, String(nullptr));
    EXPECT_EQ("<null>", TextOf(getBody(notification))) << "a null string passes no text";
    EXPECT_FALSE(static_cast<iPhoneLocalNotification*>(NativeOf(notification))->GetAlertBody().has_value());
    setBadge(notification, 3);
    EXPECT_EQ(3, getBadge(notification));
    EXPECT_TRUE(getHasAction(notification));

    destroy(notification);
    EXPECT_EQ(nullptr, NativeOf(notification));
    destroy(notification);  // nothing left to delete
    EXPECT_EQ("", Raised([&] {
        setBadge(notification, 5);
        EXPECT_EQ(0, getBadge(notification));
        EXPECT_TRUE(getHasAction(notification)) << "as a new notification";
        EXPECT_EQ(nullptr, getBody(notification));
    }));
}

TEST_F(NotificationKeyboardDownloadBindings, GetLocalNotification_OwnsACopy_AndRaisesOutsideTheCount)
{
    auto count = Call<int (*)()>("ZuvevEngine.iOS.NotificationServices::get_localNotificationCount()");
    auto get = Call<ScriptingObjectPtr (*)(int)>("ZuvevEngine.iOS.NotificationServices::GetLocalNotification(System.Int32)");
    PlatformLocalNotification delivered;
    delivered.alertBody = "Delivered";
    ZuvevSendLocalNotification(delivered);
    const int n = count();
    ASSERT_GE(n, 1);
    for (int index : {n, -1})
        EXPECT_EQ("ZuvevException: Index out of bounds.", Raised([&] { get(index); })) << index;

    ScriptingObjectPtr copy = get(n - 1);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(Vu2Rid::ClassOf<ZuvevEngine::iOS::LocalNotification>(), scripting_object_get_class(copy));
    auto* native = static_cast<iPhoneLocalNotification*>(NativeOf(copy));
    ASSERT_NE(nullptr, native);
    EXPECT_EQ("Delivered", native->GetAlertBody().value_or(""));
    Call<void (*)(ScriptingObjectWithIntPtrField<iPhoneLocalNotification>)>("ZuvevEngine.iOS.LocalNotification::Destroy()")(copy);
    EXPECT_EQ(n, count()) << "the delivered one stays";
}

TEST_F(NotificationKeyboardDownloadBindings, RemoteNotificationWithoutItsNative_ReadsEmpty)
{
    typedef ScriptingObjectWithIntPtrField<iPhoneRemoteNotification> Argument;
    ScriptingObjectPtr gone = NewOwner(nullptr);
    EXPECT_EQ("", Raised([&] {
        EXPECT_EQ(nullptr, Call<ScriptingStringPtr (*)(Argument)>("ZuvevEngine.iOS.RemoteNotification::get_alertBody()")(gone));
        EXPECT_FALSE(Call<bool (*)(Argument)>("ZuvevEngine.iOS.RemoteNotification::get_hasAction()")(gone));
        EXPECT_EQ(0, Call<int (*)(Argument)>("ZuvevEngine.iOS.RemoteNotification::get_applicationIconBadgeNumber()")(gone));
        Call<void (*)(Argument)>("ZuvevEngine.iOS.RemoteNotification::Destroy()")(gone);
    }));
}

// ---- the on-screen keyboard ----

#include "Runtime/Scripting/Bindings/TouchScreenKeyboardBindings.h"

typedef MonoTouchScreenKeyboard_InternalConstructorHelperArguments KeyboardRecord;

TEST_F(NotificationKeyboardDownloadBindings, Keyboard_TakesTheRecordInOrder_GivesEmptyResultsWithoutOne_AndIsFreedOnTheMainThread)
{
    typedef ScriptingObjectWithIntPtrField<KeyboardOnScreen> Argument;
    const std::string prefix = "ZuvevEngine.TouchScreenKeyboard::";
    auto construct = Call<void (*)(Argument, const KeyboardRecord*, ICallString, ICallString)>(
        prefix + "TouchScreenKeyboard_InternalConstructorHelper(ZuvevEngine.TouchScreenKeyboard_InternalConstructorHelperArguments&,System.String,System.String)");
    auto getText = Call<ScriptingStringPtr (*)(Argument)>(prefix + "get_text()");
    auto setText = Call<void (*)(Argument, ICallString)>(prefix + "set_text(System.String)");
    auto getActive = Call<bool (*)(Argument)>(prefix + "get_active()");
    auto getDone = Call<bool (*)(Argument)>(prefix + "get_done()");
    auto getCanceled = Call<bool (*)(Argument)>(prefix + "get_wasCanceled()");
    auto destroy = Call<void (*)(Argument)>(prefix + "Destroy()");
    ResetShellKeyboard();

    ScriptingObjectPtr none = NewOwner(nullptr);
    EXPECT_EQ("", TextOf(getText(none)));
    setText(none, String("ignored"));
    EXPECT_FALSE(getActive(none));
    EXPECT_FALSE(getDone(none));
    EXPECT_FALSE(getCanceled(none));

    ScriptingObjectPtr keyboard = NewOwner(nullptr);
    const KeyboardRecord record{4, 1, 0, 1, 0};
    construct(keyboard, &record, String("Name"), String("Your name"));
    auto* native = static_cast<KeyboardOnScreen*>(NativeOf(keyboard));
    ASSERT_NE(nullptr, native);
    EXPECT_EQ(4u, native->GetKeyboardType());
    EXPECT_TRUE(native->GetAutocorrection());
    EXPECT_FALSE(native->GetMultiline());
    EXPECT_TRUE(native->GetSecure());
    EXPECT_FALSE(native->GetAlert());
    EXPECT_EQ("Your name", native->GetPlaceholder());
    EXPECT_EQ("Name", TextOf(getText(keyboard)));

    std::thread finalizer([&] { destroy(keyboard); });
    finalizer.join();
    EXPECT_EQ(nullptr, NativeOf(keyboard));
    EXPECT_EQ("", TextOf(getText(keyboard))) << "a destroyed keyboard reads empty";
    GetMessageLoop()->ExecuteQueuedJobs();  // frees it; the leak check sees it otherwise
    ResetShellKeyboard();
}

// ---- downloads ----

namespace
{
    typedef ScriptingObjectWithIntPtrField<WWW> WWWArgument;

    ScriptingArrayPtr Strings(std::initializer_list<const char*> texts)
    {
        ScriptingArrayPtr array = scripting_array_new(Vu2Rid::ClassOf<System::String>(), sizeof(ScriptingObjectPtr), texts.size());
        int i = 0;
        for (const char* text : texts)
            Scripting::SetScriptingArrayObjectElementImpl(array, i++, scripting_string_as_object(scripting_string_new(text)));
        return array;
    }
    ScriptingArrayPtr Bytes(const std::string& bytes)
    {
        ScriptingArrayPtr array = scripting_array_new(scripting_class_from_fullname("", "System", "Byte"), 1, bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i)
            *static_cast<char*>(scripting_array_element_ptr(array, i, 1)) = bytes[i];
        return array;
    }
    std::vector<std::pair<std::string, std::string>> CallerHeaders(const HttpRequest& request)
    {
        std::vector<std::pair<std::string, std::string>> headers;
        for (const auto& header : request.headers)
            // The version and the body's length are the transport's own.
            if (header.first != "X-Zuvev-Version" && header.first != "Content-Length")
                headers.push_back(header);
        return headers;
    }
}

TEST_F(NotificationKeyboardDownloadBindings, InitWWW_PairsTheHeaderArray_SendsThePostData_AndADisposedDownloadRaises)
{
    auto init = Call<void (*)(WWWArgument, ICallString, ScriptingArrayPtr, ScriptingArrayPtr)>(
        "ZuvevEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])");
    auto destroy = Call<void (*)(WWWArgument, bool)>("ZuvevEngine.WWW::DestroyWWW(System.Boolean)");
    auto getError = Call<ScriptingStringPtr (*)(WWWArgument)>("ZuvevEngine.WWW::get_error()");
    typedef std::vector<std::pair<std::string, std::string>> Headers;
    struct Case
    {
        ScriptingArrayPtr headers;
        ScriptingArrayPtr post;
        Headers sent;
        const char* method;
    } cases[] = {
        {Strings({"A", "1", "B", "2", "A", "3"}), nullptr, {{"A", "3"}, {"B", "2"}}, "GET"},
        {Strings({"A", "1", "B"}), Bytes("abc"), {{"A", "1"}}, "POST"},
        {Strings({"A"}), Bytes(""), {}, "GET"},
        {nullptr, nullptr, {}, "GET"},
    };
    FakeHttpTransport transport;
    for (const Case& c : cases)
    {
        ScriptingObjectPtr download = NewOwner(nullptr);
        init(download, String("http://127.0.0.1/a"), c.post, c.headers);
        ASSERT_NE(nullptr, NativeOf(download));
        static_cast<WWW*>(NativeOf(download))->BlockUntilDone();
        EXPECT_EQ(nullptr, getError(download));
        destroy(download, false);
        EXPECT_EQ(nullptr, NativeOf(download));
    }
    const std::vector<HttpRequest> requests = transport.Requests();
    ASSERT_EQ(4u, requests.size());
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(cases[i].sent, CallerHeaders(requests[i])) << i;
        EXPECT_EQ(cases[i].method, requests[i].method) << i;
    }
    EXPECT_EQ("abc", std::string(requests[1].body.begin(), requests[1].body.end()));

    // A header that would inject another is refused before anything is sent.
    ScriptingObjectPtr injecting = NewOwner(nullptr);
    init(injecting, String("http://127.0.0.1/a"), nullptr, Strings({"A", "1\r\nEvil: yes"}));
    static_cast<WWW*>(NativeOf(injecting))->BlockUntilDone();
    EXPECT_NE(nullptr, getError(injecting));
    EXPECT_EQ(4u, transport.Requests().size());
    destroy(injecting, true);

    EXPECT_EQ("NullReferenceException: WWW class has already been disposed.", Raised([&] { getError(injecting); }));
    EXPECT_EQ("", Raised([&] { destroy(injecting, true); })) << "destroying again does nothing";
}

// ---- images from downloads ----

namespace
{
    // The texture classes' script sides, and script objects owning a download.
    class DownloadTextureBindings : public TextureSpriteBindingsTest
    {
    protected:
        void SetUp() override
        {
            AssetAndSceneBindingsTest::Queue();
            TextureSpriteBindingsTest::SetUp();
            Texture2D::s_ScreenReadAllowed = true;
        }
        void TearDown() override
        {
            Texture2D::s_ScreenReadAllowed = true;
            TextureSpriteBindingsTest::TearDown();
        }
        // A finished download of a 3 x 5 PNG image.
        StubWWW* PngDownload()
        {
            ::Texture2D& source = Make<::Texture2D>();
            EXPECT_TRUE(source.InitTexture(3, 5, kTexFormatRGBA32, 0, 1, -1, 0));
            StubWWW* download = new StubWWW(m_Destroyed);
            EXPECT_TRUE(source.EncodeToPNG(download->bytes));
            download->done = true;
            return download;
        }
        int m_Destroyed = 0;
    };
    typedef ReadOnlyScriptingObjectOfType<::Texture2D> Texture2DArgument;
}

TEST_F(DownloadTextureBindings, GetTexture_DecodesTheImage_PlaceholderWhileNotDone_AndAForbiddenDownloadLocksTheScreen)
{
    auto getTexture = Vu2Rid::InternalCall<ScriptingObjectPtr (*)(WWWArgument, bool)>("ZuvevEngine.WWW::GetTexture(System.Boolean)");
    StubWWW* download = PngDownload();
    ScriptingObjectPtr owner = NewOwner(download);

    ::Texture2D* texture = KeepWrapped<::Texture2D>(getTexture(owner, true));
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(3, texture->GetDataWidth());
    EXPECT_EQ(5, texture->GetDataHeight());
    EXPECT_FALSE(texture->IsReadable()) << "marked non-readable";
    EXPECT_TRUE(texture->IsReadAllowed());
    EXPECT_TRUE(::Texture2D::s_ScreenReadAllowed);

    download->done = false;
    ::Texture2D* pending = KeepWrapped<::Texture2D>(getTexture(owner, false));
    ASSERT_NE(nullptr, pending);
    EXPECT_EQ(8, pending->GetDataWidth()) << "the placeholder until the bytes can be had";
    EXPECT_TRUE(::Texture2D::s_ScreenReadAllowed) << "no image, no policy";

    download->done = true;
    download->securityPolicy = 0;
    ::Texture2D* forbidden = KeepWrapped<::Texture2D>(getTexture(owner, false));
    ASSERT_NE(nullptr, forbidden);
    EXPECT_FALSE(forbidden->IsReadAllowed());
    EXPECT_FALSE(::Texture2D::s_ScreenReadAllowed);

    download->Release();
    EXPECT_EQ(1, m_Destroyed);
}

TEST_F(DownloadTextureBindings, LoadImageIntoTexture_DecodesIntoTheTexture_CachedDownloadsLogAndChangeNothing_DisposedRaise)
{
    auto getTexture = Vu2Rid::InternalCall<ScriptingObjectPtr (*)(WWWArgument, bool)>("ZuvevEngine.WWW::GetTexture(System.Boolean)");
    auto loadInto = Vu2Rid::InternalCall<void (*)(WWWArgument, Texture2DArgument)>(
        "ZuvevEngine.WWW::LoadImageIntoTexture(ZuvevEngine.Texture2D)");
    StubWWW* download = PngDownload();
    ScriptingObjectPtr owner = NewOwner(download);

    ::Texture2D& target = Make<::Texture2D>();
    ASSERT_TRUE(target.InitTexture(1, 1, kTexFormatRGBA32, 0, 1, -1, 0));
    loadInto(owner, Wrap(target));
    EXPECT_EQ(3, target.GetDataWidth());
    EXPECT_TRUE(target.IsReadable());
    EXPECT_EQ("NullReferenceException", Raised([&] { loadInto(owner, nullptr); }).substr(0, 22));

    download->type = WWW::kWWWTypeCached;
    ::Texture2D& untouched = Make<::Texture2D>();
    ASSERT_TRUE(untouched.InitTexture(2, 2, kTexFormatRGBA32, 0, 1, -1, 0));
    {
        LogCapture log;
        loadInto(owner, Wrap(untouched));
        EXPECT_EQ(nullptr, getTexture(owner, false));
        EXPECT_EQ(2, log.Count("WWWCached data can only be accessed using the assetBundle property!"));
    }
    EXPECT_EQ(2, untouched.GetDataWidth());

    download->Release();
    ScriptingObjectPtr disposed = NewOwner(nullptr);
    EXPECT_EQ("NullReferenceException: WWW class has already been disposed.", Raised([&] { getTexture(disposed, false); }));
    EXPECT_EQ("NullReferenceException: WWW class has already been disposed.", Raised([&] { loadInto(disposed, Wrap(target)); }));
}
