#pragma once
// UTF-8 / UTF-16 conversion and the UTF16String holder used by text rendering
// and the immediate-mode GUI. Conversions are pure (any thread).
//
// UTF-8 input yields only units of the basic plane: code points from U+10000
// upward become U+FFFD (no surrogate pairs are produced).

#include <cstddef>
#include <cstdint>

enum ConversionFlags
{
    strictConversion = 0,
    lenientConversion = 1,
};

enum ConversionResult
{
    conversionOK = 0,
    sourceExhausted = 1,  // the source ends inside a sequence
    targetExhausted = 2,  // the target is full
    sourceIllegal = 3,
};

// Cursor forms: convert until the source ends or a problem is met; both
// cursors are left after the last complete sequence converted, so on
// sourceExhausted, targetExhausted and sourceIllegal they point at the
// sequence that stopped the conversion. Neither form writes past targetEnd.
ConversionResult ConvertUTF8toUTF16(const uint8_t** sourceStart, const uint8_t* sourceEnd,
                                    uint16_t** targetStart, uint16_t* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF16toUTF8(const uint16_t** sourceStart, const uint16_t* sourceEnd,
                                    uint8_t** targetStart, uint8_t* targetEnd, ConversionFlags flags);

// Whether the bytes are well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no sequence cut off at the end.
bool IsValidUTF8(const char* bytes, size_t length);

// Whole-buffer forms, lenient. The UTF-16 target must hold one unit per UTF-8
// byte; the UTF-8 target 4 bytes per UTF-16 unit. No terminator is written.
// False with outLength 0 when the source is illegal or ends inside a sequence.
bool ConvertUTF8toUTF16(const char* bytes, int length, uint16_t* target, int& outLength);
bool ConvertUTF16toUTF8(const uint16_t* units, int length, char* target, int& outLength);

// UTF-16 text, owned (label "UTF16String") or borrowed (a managed string's
// characters: BorrowManagedString in Runtime/Scripting/Backend/ScriptingUTF16Conversion.h).
class UTF16String
{
public:
    UTF16String() : text(nullptr), length(0), owns(false) {}
    // From UTF-8 text (null or empty gives the empty string; illegal text gives length 0).
    explicit UTF16String(const char* utf8);
    UTF16String(const UTF16String& other);
    UTF16String& operator=(const UTF16String& other);
    ~UTF16String();

    void InitFromCharPointer(const char* utf8);
    // Replaces the contents with an owned copy of other's.
    void CopyString(const UTF16String& other);
    // Points at length units that belong to the caller and outlive this
    // string; they are never freed here. Null text gives the empty string.
    void BorrowString(const uint16_t* units, int length);

    uint16_t* text;
    int length;
    bool owns;

private:
    void Release();
};
