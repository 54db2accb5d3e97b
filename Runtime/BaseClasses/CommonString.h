#pragma once
// The common-string buffer: the type and field names that type trees refer to
// by byte offset instead of storing the text. Its content and order are part of
// the serialized-file format: never change, reorder or extend it.
//
// Threads: constant; readable from any thread at any time.

#include <cstddef>

namespace Zuvev
{
namespace CommonString
{
    enum { kBufferSize = 1043, kStringCount = 100 };

    // The texts laid end to end, each NUL-terminated; the last is the empty string.
    extern const char gStringBuffer[kBufferSize];
    extern const char* const BufferBegin;
    // One past the last byte.
    extern const char* const BufferEnd;

    // Pointers at single entries. Transfer code passes these as type names so
    // that the type-tree builder knows them as common without hashing.
    extern const char* const gLiteral_bool;
    extern const char* const gLiteral_char;
    extern const char* const gLiteral_ColorRGBA;
    extern const char* const gLiteral_double;
    extern const char* const gLiteral_first;
    extern const char* const gLiteral_float;
    extern const char* const gLiteral_int;
    extern const char* const gLiteral_map;
    extern const char* const gLiteral_pair;
    extern const char* const gLiteral_PPtr_Material;
    extern const char* const gLiteral_PPtr_Object;
    extern const char* const gLiteral_PPtr_Sprite;
    extern const char* const gLiteral_Quaternionf;
    extern const char* const gLiteral_Rectf;
    extern const char* const gLiteral_second;
    extern const char* const gLiteral_set;
    extern const char* const gLiteral_SInt16;
    extern const char* const gLiteral_SInt32;
    extern const char* const gLiteral_SInt64;
    extern const char* const gLiteral_SInt8;
    extern const char* const gLiteral_staticvector;
    extern const char* const gLiteral_string;
    extern const char* const gLiteral_UInt16;
    extern const char* const gLiteral_UInt32;
    extern const char* const gLiteral_UInt64;
    extern const char* const gLiteral_UInt8;
    extern const char* const gLiteral_unsigned_int;
    extern const char* const gLiteral_vector;
    extern const char* const gLiteral_Vector2f;
    extern const char* const gLiteral_Vector3f;
    extern const char* const gLiteral_Vector4f;
    extern const char* const gLiteralEmpty;

    // True when the pointer lies inside the buffer (and is therefore common).
    inline bool IsInBuffer(const char* text) { return text >= BufferBegin && text < BufferEnd; }
}
}
