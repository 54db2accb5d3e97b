#include "EngineScriptingAPI/Networking/WWW.h"

#include <string>

#include "EngineScriptingAPI/Objects/ScriptObjectsTestSupport.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Platform/Http/Testing/FakeHttpTransport.h"
#include "Runtime/Export/WWW.h"

using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::OverTheEngine;
using EngineScriptingAPITest::ScriptObjects;
using EngineScriptingAPITest::ScriptSide;
using EngineScriptingAPITest::U8;
using ScriptWWW = ZuvevEngine::WWW;

namespace
{
    System::String* Managed(const std::u16string& text) { return System::String::New(text); }

    ScriptWWW* NewScriptWWW()
    {
        return static_cast<ScriptWWW*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<ScriptWWW>()));
    }

    ScriptWWW::Headers* NewHeaders(std::initializer_list<std::pair<const char16_t*, const char16_t*>> entries)
    {
        ScriptWWW::Headers* headers = ScriptWWW::Headers::New();
        for (const auto& entry : entries)
            headers->Add(Managed(entry.first), entry.second != nullptr ? Managed(entry.second) : nullptr);
        return headers;
    }
}

TEST_F(ScriptSide, EscapeURL_WritesSpacesAsPlus_AndEveryEscapedByteAsLowerCaseHex)
{
    struct Case
    {
        std::u16string text;
        const char* escaped;
    } cases[] = {
        {u"a b", "a+b"},
        {u"\u00e9", "%c3%a9"},
        {u"\t", "%09"},
        {u"\x7f", "%7f"},
        {u"AZaz09", "AZaz09"},
        {u"x=1&y=2", "x%3d1%26y%3d2"},
        {u"+%", "%2b%25"},
        {u"-_.~*()", "-_.~*()"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.escaped, U8(ScriptWWW::EscapeURL(Managed(c.text)))) << c.escaped;

    EXPECT_EQ("", U8(ScriptWWW::EscapeURL(Managed(u""))));
    EXPECT_EQ(nullptr, ScriptWWW::EscapeURL(nullptr));
    EXPECT_EQ(nullptr, ScriptWWW::EscapeURL(Managed(u"a b"), nullptr));
    EXPECT_EQ("%3f", U8(ScriptWWW::EscapeURL(Managed(u"\u00e9"), System::Text::Encoding::get_ASCII())))
        << "what ASCII cannot express it writes as '?', which is then escaped";
}

TEST_F(ScriptSide, Transcoder_EncodesWithUpperCaseDigitsOnRequest_AndItsHelpersAnswerAsTheEncoderDoes)
{
    using ZuvevEngine::WWWTranscoder;
    ScriptWWW::EscapeURL(Managed(u"x"));  // makes the tables
    Vu2Rid::ArrayOf<uint8_t> input = Vu2Rid::ArrayOf<uint8_t>::New(3);
    input[0] = 0xC3;
    input[1] = ' ';
    input[2] = '/';
    Vu2Rid::ArrayOf<uint8_t> encoded =
        WWWTranscoder::Encode(input, '%', '+', WWWTranscoder::urlForbidden, true);
    EXPECT_EQ("%C3+%2F", U8(System::Text::Encoding::get_ASCII()->GetString(encoded)));

    Vu2Rid::ArrayOf<uint8_t> digits = WWWTranscoder::Byte2Hex(0xA9, WWWTranscoder::lcHexChars);
    EXPECT_EQ('a', digits[0]);
    EXPECT_EQ('9', digits[1]);
    EXPECT_TRUE(WWWTranscoder::ByteArrayContains(WWWTranscoder::urlForbidden, '&'));
    EXPECT_FALSE(WWWTranscoder::ByteArrayContains(WWWTranscoder::urlForbidden, 'a'));
    EXPECT_FALSE(WWWTranscoder::ByteArrayContains(Vu2Rid::ArrayOf<uint8_t>(), 'a'));

    // Reached by reflection too: a null encoding raises, as a null input does.
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([] { WWWTranscoder::URLEncode(Managed(u"a b"), nullptr); }).substr(0, 22));
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([] { WWWTranscoder::Encode({}, '%', '+', {}, false); }).substr(0, 22));
}

// URLEncode escapes UTF-8 text in one step; it must give what the spelled-out
// steps give (the bytes of the encoding, Encode, the default encoding's text).
TEST_F(ScriptSide, EscapeURL_OfUTF8Text_EqualsEncodingTheTextsBytesStepByStep)
{
    using ZuvevEngine::WWWTranscoder;
    std::u16string longMixed;
    for (int i = 0; i < 40; ++i)
        longMixed += u"ab c=\u00e9/\U0001F600x";
    const std::u16string texts[] = {u"\U0001F600", u"a\xD800" u"b", u"\xDC00", u"\xD800", longMixed, u"12345678901234567890 \u20ac"};
    for (const std::u16string& text : texts)
    {
        System::String* managed = Managed(text);
        ScriptWWW::EscapeURL(managed);
        System::String* stepwise = System::Text::Encoding::get_ASCII()->GetString(WWWTranscoder::Encode(
            System::Text::Encoding::get_UTF8()->GetBytes(managed), '%', '+', WWWTranscoder::urlForbidden, false));
        EXPECT_EQ(U8(stepwise), U8(ScriptWWW::EscapeURL(managed))) << U8(managed);
    }
    EXPECT_EQ("%f0%9f%98%80", U8(ScriptWWW::EscapeURL(Managed(u"\U0001F600"))));
    EXPECT_EQ("a%ef%bf%bdb", U8(ScriptWWW::EscapeURL(Managed(u"a\xD800" u"b")))) << "a lone surrogate is written as U+FFFD";
}

TEST_F(ScriptSide, Headers_FlattenToNameValuePairsInOrder_NullGivesNone_AndANullValueRaises)
{
    Vu2Rid::ArrayOf<System::String*> flattened = ScriptWWW::FlattenedHeaders(NewHeaders({{u"B", u"2"}, {u"A", u"1"}}));
    ASSERT_EQ(4u, flattened.Length());
    EXPECT_EQ("B", U8(flattened[0]));
    EXPECT_EQ("2", U8(flattened[1]));
    EXPECT_EQ("A", U8(flattened[2]));
    EXPECT_EQ("1", U8(flattened[3]));
    EXPECT_FALSE(ScriptWWW::FlattenedHeaders(nullptr));
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([] { ScriptWWW::FlattenedHeaders(NewHeaders({{u"A", nullptr}})); }).substr(0, 22));
}

TEST_F(OverTheEngine, WWW_SendsItsRequest_ReportsTheError_AndRaisesOnceDisposed)
{
    FakeHttpScript failing;
    failing.error = "Could not resolve host";
    FakeHttpTransport transport(failing);

    ScriptWWW* download = NewScriptWWW();
    download->Ctor(Managed(u"http://127.0.0.1/a"), Vu2Rid::ArrayOf<uint8_t>(), NewHeaders({{u"Accept", u"image/png"}}));
    ASSERT_NE(nullptr, download->m_Ptr);
    static_cast<::WWW*>(download->m_Ptr)->BlockUntilDone();
    EXPECT_NE(std::string::npos, U8(download->get_error()).find("Could not resolve host"));
    const std::vector<HttpRequest> requests = transport.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("GET", requests[0].method);
    bool sentAccept = false;
    for (const auto& header : requests[0].headers)
        sentAccept |= header.first == "Accept" && header.second == "image/png";
    EXPECT_TRUE(sentAccept);

    download->Dispose();
    EXPECT_EQ(nullptr, download->m_Ptr);
    EXPECT_EQ("NullReferenceException: WWW class has already been disposed.", MessageRaisedBy([&] { download->get_error(); }));
    EXPECT_EQ("nothing", MessageRaisedBy([&] { download->Dispose(); })) << "disposing again does nothing";

    // A header without value is refused before any request starts.
    ScriptWWW* refused = NewScriptWWW();
    EXPECT_EQ("NullReferenceException",
              MessageRaisedBy([&] { refused->Ctor(Managed(u"http://127.0.0.1/b"), Vu2Rid::ArrayOf<uint8_t>(), NewHeaders({{u"A", nullptr}})); })
                  .substr(0, 22));
    EXPECT_EQ(nullptr, refused->m_Ptr);
    EXPECT_EQ(1u, transport.Requests().size());
}

// The engine waits on downloads that coroutines yield by this class; a
// disposed one holds no download, so no wait resumes the coroutine.
TEST_F(ScriptObjects, TheEnginesDownloadClass_IsThisWWW)
{
    EXPECT_EQ(reinterpret_cast<ScriptingClassPtr>(Vu2Rid::ClassOf<ScriptWWW>()), GetCoreScriptingClasses().www);
}

namespace
{
    class DownloadedImages : public ScriptObjects
    {
    protected:
        void SetUp() override
        {
            ScriptObjects::SetUp();
        }
        void TearDown() override
        {
            for (int id : m_Textures)
                if (Object* texture = Object::IDToPointer(id))
                    DestroySingleObject(texture);
            Texture2D::s_ScreenReadAllowed = true;
            ScriptObjects::TearDown();
        }
        ZuvevEngine::Texture2D* Track(ZuvevEngine::Texture2D* texture)
        {
            if (texture != nullptr)
                m_Textures.push_back(texture->GetInstanceID());
            return texture;
        }
        // The PNG bytes of a width x height image.
        static std::string Png(int width, int height)
        {
            Texture2D* source = CreateObjectFromCode<Texture2D>();
            EXPECT_TRUE(source->InitTexture(width, height, kTexFormatRGBA32, 0, 1, -1, 0));
            std::vector<uint8_t> encoded;
            EXPECT_TRUE(source->EncodeToPNG(encoded));
            DestroySingleObject(source);
            return std::string(encoded.begin(), encoded.end());
        }

    private:
        std::vector<int> m_Textures;
    };
}

TEST_F(DownloadedImages, TextureAndLoadImageIntoTexture_DecodeTheDownloadedImage_AndRaiseOnceDisposed)
{
    FakeHttpScript image;
    image.body = Png(3, 5);
    image.contentLength = (int64_t)image.body.size();
    image.chunkSizes = {image.body.size()};
    FakeHttpTransport transport(image);
    ScriptWWW* download = NewScriptWWW();
    download->Ctor(Managed(u"http://127.0.0.1/image.png"));
    static_cast<::WWW*>(download->m_Ptr)->BlockUntilDone();

    ZuvevEngine::Texture2D* texture = Track(download->get_texture());
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(3, texture->get_width());
    EXPECT_EQ(5, texture->get_height());
    EXPECT_TRUE(static_cast<Texture2D*>(texture->GetCachedPtr())->IsReadable()) << "texture does not mark it non-readable";
    EXPECT_NE(texture, Track(download->get_texture())) << "each read makes a new texture";

    ZuvevEngine::Texture2D* target = Track(Vu2Rid::New<ZuvevEngine::Texture2D>(1, 1));
    download->LoadImageIntoTexture(target);
    EXPECT_EQ(3, target->get_width());
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { download->LoadImageIntoTexture(nullptr); }).substr(0, 22));

    download->Dispose();
    EXPECT_EQ("NullReferenceException: WWW class has already been disposed.", MessageRaisedBy([&] { download->get_texture(); }));
    EXPECT_EQ("NullReferenceException: WWW class has already been disposed.", MessageRaisedBy([&] { download->LoadImageIntoTexture(target); }));
}
