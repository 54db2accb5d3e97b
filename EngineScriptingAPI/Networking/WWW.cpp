#include "EngineScriptingAPI/Networking/WWW.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Math/NativeOwnerSupport.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "Platform/ManagedRuntime/Vu2RidEncoding.h"
#include "Platform/ManagedRuntime/Vu2RidUTF16.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

class WWW;
class Texture2D;

VU2RID_DESCRIBE(ZuvevEngine::WWW)
{
    VU2RID_FIELD(m_Ptr);
    c.Constructor<static_cast<void (Self::*)(System::String*)>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(System::String*, Vu2Rid::ArrayOf<uint8_t>, Headers*)>(&Self::Ctor)>();
    VU2RID_METHOD(Dispose);
    VU2RID_VIRTUAL(Finalize);
    VU2RID_METHOD(get_error);
    VU2RID_METHOD(get_texture);
    VU2RID_METHOD(LoadImageIntoTexture);
    VU2RID_METHOD(get_DefaultEncoding);
    c.Method<static_cast<System::String* (*)(System::String*)>(&Self::EscapeURL)>("EscapeURL");
    c.Method<static_cast<System::String* (*)(System::String*, System::Text::Encoding*)>(&Self::EscapeURL)>("EscapeURL");
    c.Implements<System::IDisposable>();
}

VU2RID_DESCRIBE(ZuvevEngine::WWWTranscoder)
{
    VU2RID_STATIC_FIELD(ucHexChars);
    VU2RID_STATIC_FIELD(lcHexChars);
    VU2RID_STATIC_FIELD(urlEscapeChar);
    VU2RID_STATIC_FIELD(urlSpace);
    VU2RID_STATIC_FIELD(urlForbidden);
    VU2RID_METHOD(URLEncode);
    VU2RID_METHOD(Encode);
    VU2RID_METHOD(Byte2Hex);
    VU2RID_METHOD(ByteArrayContains);
}

namespace ZuvevEngine
{
    namespace
    {
        typedef ScriptingObjectWithIntPtrField<::WWW> DownloadArgument;

        DownloadArgument Argument(WWW* self) { return DownloadArgument(reinterpret_cast<ScriptingObjectPtr>(self)); }
        using Detail::Text;

        void InitWWW(WWW* self, System::String* url, Vu2Rid::ArrayOf<uint8_t> postData, Vu2Rid::ArrayOf<System::String*> headers)
        {
            ZUVEV_INTERNAL_CALL(void (*)(DownloadArgument, ICallString, ScriptingArrayPtr, ScriptingArrayPtr),
                                "ZuvevEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])")(
                Argument(self), Text(url), reinterpret_cast<ScriptingArrayPtr>(postData.array),
                reinterpret_cast<ScriptingArrayPtr>(headers.array));
        }

        auto DestroyCall()
        {
            return ZUVEV_INTERNAL_CALL(void (*)(DownloadArgument, bool), "ZuvevEngine.WWW::DestroyWWW(System.Boolean)");
        }

        // What each byte becomes, packed as up to three output bytes (first in
        // the lowest byte) and their count in the top byte: the same answers
        // as ByteArrayContains gives for the forbidden bytes, one load per byte.
        struct EncodeTable
        {
            uint32_t written[256];

            EncodeTable(uint8_t escape, uint8_t space, Vu2Rid::ArrayOf<uint8_t> forbidden, const uint8_t* hex)
            {
                bool escaped[256];
                for (int b = 0; b < 256; ++b)
                    escaped[b] = b < 32 || b > 126;
                for (uintptr_t i = 0; i < forbidden.Length(); ++i)
                    escaped[forbidden[i]] = true;
                for (uint32_t b = 0; b < 256; ++b)
                {
                    if (b == 32)
                        written[b] = (1U << 24) | space;
                    else if (escaped[b])
                        written[b] = (3U << 24) | (uint32_t(hex[b & 15]) << 16) | (uint32_t(hex[b >> 4]) << 8) | escape;
                    else
                        written[b] = (1U << 24) | b;
                }
            }
            static uint32_t Count(uint32_t word) { return word >> 24; }
        };

        // The table's output of each byte widened to script characters: up to
        // three units (first in the lowest 16 bits) and their count in the top
        // 16 bits, so that one 8-byte store writes a byte's output.
        struct WideTable
        {
            uint64_t units[256];
            explicit WideTable(const EncodeTable& table)
            {
                for (int b = 0; b < 256; ++b)
                {
                    const uint32_t word = table.written[b];
                    units[b] = uint64_t(word & 0xFF) | (uint64_t((word >> 8) & 0xFF) << 16) | (uint64_t((word >> 16) & 0xFF) << 32) |
                               (uint64_t(EncodeTable::Count(word)) << 48);
                }
            }
            static uint32_t Count(uint64_t units) { return uint32_t(units >> 48); }
        };

        // Out of the loops below, which mostly see ASCII.
        __attribute__((noinline)) uint32_t NonAsciiLength(uint32_t codePoint, const WideTable& table)
        {
            uint8_t bytes[4];
            const int count = Vu2Rid::UTF16::WriteNonAsciiUTF8(codePoint, bytes);
            uint32_t length = 0;
            for (int n = 0; n < count; ++n)
                length += WideTable::Count(table.units[bytes[n]]);
            return length;
        }
        __attribute__((noinline)) char16_t* PutNonAscii(uint32_t codePoint, const WideTable& table, char16_t* out)
        {
            uint8_t bytes[4];
            const int count = Vu2Rid::UTF16::WriteNonAsciiUTF8(codePoint, bytes);
            for (int n = 0; n < count; ++n)
            {
                const uint64_t units = table.units[bytes[n]];
                for (uint32_t k = 0; k < WideTable::Count(units); ++k)
                    *out++ = char16_t(units >> (16 * k));
            }
            return out;
        }

        // URLEncode for UTF-8 in one step: the text's UTF-8 bytes escaped
        // straight into the result (every escaped form is ASCII, so the
        // default encoding's reading is a widening), without the two
        // intermediate byte arrays.
        System::String* EscapeAsUTF8(System::String* text, const EncodeTable& encodeTable)
        {
            const WideTable table(encodeTable);
            const char16_t* chars = text->Chars();
            const int32_t length = text->get_Length();
            uint64_t outLength = 0;
            for (int32_t i = 0; i < length;)
            {
                if (chars[i] < 0x80)
                {
                    outLength += WideTable::Count(table.units[chars[i++]]);
                    continue;
                }
                int32_t units;
                const uint32_t codePoint = Vu2Rid::UTF16::CodePointAt(chars, length, i, units);
                outLength += NonAsciiLength(codePoint, table);
                i += units;
            }
            if (outLength > uint64_t(INT32_MAX))
                Vu2Rid::RaiseException("System", "OutOfMemoryException", "Insufficient memory to allocate the text.");
            System::String* escaped = System::String::AllocateForFill(int32_t(outLength));
            if (escaped == nullptr)
                Vu2Rid::RaiseException("System", "OutOfMemoryException", "Insufficient memory to allocate the text.");
            char16_t* out = const_cast<char16_t*>(escaped->Chars());
            char16_t* const end = out + outLength;
            int32_t i = 0;
            // An ASCII character's output with one 8-byte store while four
            // units fit; everything else exactly.
            for (; i < length && end - out >= 4; )
            {
                const char16_t c = chars[i];
                if (c < 0x80)
                {
                    const uint64_t units = table.units[c];
                    std::memcpy(out, &units, sizeof(units));
                    out += WideTable::Count(units);
                    ++i;
                    continue;
                }
                int32_t units;
                const uint32_t codePoint = Vu2Rid::UTF16::CodePointAt(chars, length, i, units);
                out = PutNonAscii(codePoint, table, out);
                i += units;
            }
            while (i < length)
            {
                int32_t units;
                const uint32_t codePoint = Vu2Rid::UTF16::CodePointAt(chars, length, i, units);
                if (codePoint < 0x80)
                {
                    const uint64_t wide = table.units[codePoint];
                    for (uint32_t k = 0; k < WideTable::Count(wide); ++k)
                        *out++ = char16_t(wide >> (16 * k));
                }
                else
                    out = PutNonAscii(codePoint, table, out);
                i += units;
            }
            return escaped;
        }

        Vu2Rid::ArrayOf<uint8_t> BytesOf(const char* text)
        {
            return System::Text::Encoding::get_ASCII()->GetBytes(System::String::New(std::u16string(text, text + std::char_traits<char>::length(text))));
        }
    }

    void WWW::Ctor(System::String* url)
    {
        InitWWW(this, url, Vu2Rid::ArrayOf<uint8_t>(), Vu2Rid::ArrayOf<System::String*>());
        // Looked up here, so that the finalizer thread only reads the kept pointer.
        (void)DestroyCall();
    }

    void WWW::Ctor(System::String* url, Vu2Rid::ArrayOf<uint8_t> postData, Headers* headers)
    {
        Vu2Rid::ArrayOf<System::String*> flattened = FlattenedHeaders(headers);
        InitWWW(this, url, postData, flattened);
        (void)DestroyCall();
    }

    Vu2Rid::ArrayOf<System::String*> WWW::FlattenedHeaders(Headers* headers)
    {
        if (headers == nullptr)
            return Vu2Rid::ArrayOf<System::String*>();
        Vu2Rid::ArrayOf<System::String*> flattened = Vu2Rid::ArrayOf<System::String*>::New(2 * (uintptr_t)headers->get_Count());
        uintptr_t i = 0;
        for (const auto& entry : *headers)
        {
            // The value's text: a null value has none.
            if (entry.Value == nullptr)
                Vu2Rid::RaiseNullReference();
            flattened[i++] = entry.Key;
            flattened[i++] = entry.Value;
        }
        return flattened;
    }

    void WWW::Dispose() { DestroyCall()(Argument(this), true); }

    void WWW::Finalize()
    {
        Detail::FinalizeAfterRelease(*this, [this] { DestroyCall()(Argument(this), false); });
    }

    System::String* WWW::get_error()
    {
        return reinterpret_cast<System::String*>(
            ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(DownloadArgument), "ZuvevEngine.WWW::get_error()")(Argument(this)));
    }

    Texture2D* WWW::get_texture()
    {
        return Detail::Wrapper<Texture2D>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(DownloadArgument, bool), "ZuvevEngine.WWW::GetTexture(System.Boolean)")(Argument(this), false));
    }

    void WWW::LoadImageIntoTexture(Texture2D* texture)
    {
        ZUVEV_INTERNAL_CALL(void (*)(DownloadArgument, ReadOnlyScriptingObjectOfType<::Texture2D>),
                            "ZuvevEngine.WWW::LoadImageIntoTexture(ZuvevEngine.Texture2D)")(Argument(this), Detail::Handle(texture));
    }

    System::Text::Encoding* WWW::get_DefaultEncoding() { return System::Text::Encoding::get_ASCII(); }

    System::String* WWW::EscapeURL(System::String* text) { return EscapeURL(text, System::Text::Encoding::get_UTF8()); }

    System::String* WWW::EscapeURL(System::String* text, System::Text::Encoding* encoding)
    {
        if (text == nullptr)
            return nullptr;
        if (text->get_Length() == 0)
            return text;
        if (encoding == nullptr)
            return nullptr;
        return WWWTranscoder::URLEncode(text, encoding);
    }

    Vu2Rid::ArrayOf<uint8_t> WWWTranscoder::ucHexChars;
    Vu2Rid::ArrayOf<uint8_t> WWWTranscoder::lcHexChars;
    uint8_t WWWTranscoder::urlEscapeChar;
    uint8_t WWWTranscoder::urlSpace;
    Vu2Rid::ArrayOf<uint8_t> WWWTranscoder::urlForbidden;

    void WWWTranscoder::MakeTables()
    {
        if (urlForbidden)
            return;
        ucHexChars = BytesOf("0123456789ABCDEF");
        lcHexChars = BytesOf("0123456789abcdef");
        urlEscapeChar = BytesOf("%")[0];
        urlSpace = BytesOf("+")[0];
        // Reserved and unsafe punctuation, the escape and space bytes among
        // them, so that an escaped text decodes back to the same bytes.
        urlForbidden = BytesOf("@&;:<>=?\"'/\\!#%+$,{}|^[]`");
    }

    System::String* WWWTranscoder::URLEncode(System::String* text, System::Text::Encoding* encoding)
    {
        MakeTables();
        if (encoding == nullptr)
            Vu2Rid::RaiseNullReference();
        if (encoding->m_IsUTF8 && text != nullptr)
            return EscapeAsUTF8(text, EncodeTable(urlEscapeChar, urlSpace, urlForbidden, lcHexChars.array->Data<uint8_t>()));
        Vu2Rid::ArrayOf<uint8_t> encoded = Encode(encoding->GetBytes(text), urlEscapeChar, urlSpace, urlForbidden, false);
        return WWW::get_DefaultEncoding()->GetString(encoded);
    }

    Vu2Rid::ArrayOf<uint8_t> WWWTranscoder::Encode(Vu2Rid::ArrayOf<uint8_t> input, uint8_t escape, uint8_t space,
                                                   Vu2Rid::ArrayOf<uint8_t> forbidden, bool upperCase)
    {
        MakeTables();
        if (!input)
            Vu2Rid::RaiseNullReference();
        const EncodeTable table(escape, space, forbidden, (upperCase ? ucHexChars : lcHexChars).array->Data<uint8_t>());
        const uint32_t* written = table.written;

        const uint8_t* in = input.array->Data<uint8_t>();
        const uintptr_t length = input.Length();
        uintptr_t outLength = 0;
        for (uintptr_t i = 0; i < length; ++i)
            outLength += written[in[i]] >> 24;
        Vu2Rid::ArrayOf<uint8_t> output = Vu2Rid::ArrayOf<uint8_t>::New(outLength);
        uint8_t* out = output.array->Data<uint8_t>();
        uint8_t* const end = out + outLength;
        uintptr_t i = 0;
        // Four bytes stored at a time while they fit; the rest one by one.
        for (; i < length && end - out >= 4; ++i)
        {
            const uint32_t word = written[in[i]];
            std::memcpy(out, &word, 4);
            out += word >> 24;
        }
        for (; i < length; ++i)
        {
            const uint32_t word = written[in[i]];
            for (uint32_t n = 0; n < (word >> 24); ++n)
                *out++ = uint8_t(word >> (8 * n));
        }
        return output;
    }

    Vu2Rid::ArrayOf<uint8_t> WWWTranscoder::Byte2Hex(uint8_t b, Vu2Rid::ArrayOf<uint8_t> hexChars)
    {
        Vu2Rid::ArrayOf<uint8_t> digits = Vu2Rid::ArrayOf<uint8_t>::New(2);
        digits[0] = hexChars[b >> 4];
        digits[1] = hexChars[b & 15];
        return digits;
    }

    bool WWWTranscoder::ByteArrayContains(Vu2Rid::ArrayOf<uint8_t> array, uint8_t b)
    {
        const uintptr_t length = array.Length();
        for (uintptr_t i = 0; i < length; ++i)
            if (array[i] == b)
                return true;
        return false;
    }
}
