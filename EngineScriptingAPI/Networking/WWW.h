#pragma once
// ZuvevEngine.WWW: the script-side handle of one engine download. The script
// object holds one reference to the download through its first field, from
// the constructor until Dispose (which cancels a running download) or the
// finalizer (which lets it finish); afterwards the field is null and every
// call but Dispose raises NullReferenceException "WWW class has already
// been disposed.". A coroutine may yield it: the engine resumes the
// coroutine when the download is done.
//
// URL escaping lives entirely here (WWWTranscoder): a space becomes '+',
// control bytes, bytes above 126 and the reserved punctuation of the
// forbidden set become '%' and two lower-case hex digits.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidDictionary.h"
#include "Platform/ManagedRuntime/Vu2RidEncoding.h"

namespace ZuvevEngine
{
    class Texture2D;

    class WWW : public System::Object
    {
        VU2RID_CLASS(WWW, System::Object)
    public:
        typedef System::Collections::Generic::Dictionary<System::String*, System::String*> Headers;

        // A GET of url without extra headers.
        void Ctor(System::String* url);
        // A request with the body (null: none) and the headers (null: none);
        // a header without value raises NullReferenceException before any
        // request starts.
        void Ctor(System::String* url, Vu2Rid::ArrayOf<uint8_t> postData, Headers* headers);

        void Dispose();
        void Finalize() override;

        // The download's error text; null while there is none.
        System::String* get_error();

        // A new readable texture of the downloaded image (the 8 x 8 placeholder
        // while the bytes are not there or do not decode). A download whose
        // server does not allow reading makes the texture, and the screen from
        // then on, unreadable to scripts. A cached-kind download logs and gives null.
        Texture2D* get_texture();
        // Decodes the downloaded image into the texture, under the same rules;
        // nothing while the bytes are not there, or for a cached-kind download
        // (logged). A null texture raises NullReferenceException once the bytes are there.
        void LoadImageIntoTexture(Texture2D* texture);

        static System::Text::Encoding* get_DefaultEncoding();
        // As EscapeURL(text, UTF-8).
        static System::String* EscapeURL(System::String* text);
        // Null for a null text or a null encoding; "" for "".
        static System::String* EscapeURL(System::String* text, System::Text::Encoding* encoding);

        // The headers as alternating names and values, in enumeration order.
        static Vu2Rid::ArrayOf<System::String*> FlattenedHeaders(Headers* headers);

        // The engine download (a reference of its own), null once given up.
        void* m_Ptr;
    };

    // Byte-level escaping behind WWW.EscapeURL. Its tables are made from
    // texts on first use.
    class WWWTranscoder : public System::Object
    {
        VU2RID_CLASS(WWWTranscoder, System::Object)
    public:
        static System::String* URLEncode(System::String* text, System::Text::Encoding* encoding);
        // Every byte as it is, but a space as space, and control bytes, bytes
        // above 126 and forbidden bytes as escape and two hex digits
        // (upper case when upperCase is set).
        static Vu2Rid::ArrayOf<uint8_t> Encode(Vu2Rid::ArrayOf<uint8_t> input, uint8_t escape, uint8_t space,
                                                Vu2Rid::ArrayOf<uint8_t> forbidden, bool upperCase);
        static Vu2Rid::ArrayOf<uint8_t> Byte2Hex(uint8_t b, Vu2Rid::ArrayOf<uint8_t> hexChars);
        static bool ByteArrayContains(Vu2Rid::ArrayOf<uint8_t> array, uint8_t b);

        static Vu2Rid::ArrayOf<uint8_t> ucHexChars;
        static Vu2Rid::ArrayOf<uint8_t> lcHexChars;
        static uint8_t urlEscapeChar;
        static uint8_t urlSpace;
        static Vu2Rid::ArrayOf<uint8_t> urlForbidden;

    private:
        static void MakeTables();
    };
}
