#pragma once
// The compiled form of one shader variant that shader assets carry: magic
// 0x0C02C8A6, then little-endian 32-bit words (program format, three unread
// words, keyword names, code, vertex channel bindings, constant-buffer groups
// of parameters, texture and buffer bindings). Texts are a length word and
// the bytes, padded to a multiple of 4. The tools write it with
// WriteGpuProgramBlob (Tools/ShaderBuild).
//
// Threads: any; the keyword table is registered into (main thread).

#include <cstdint>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"

namespace DadedoRoz { struct ParserSubProgram; }

enum { kGpuProgramBlobMagic = 0x0C02C8A6 };

// The program format of a blob; 0 for anything shorter than 8 bytes or
// without the magic.
ShaderGpuProgramType GetGpuProgramTypeFromData(const uint8_t* begin, const uint8_t* end);

// A new record (the caller deletes it) filled from the blob, or null when the
// magic is wrong, a field runs past the end, or a value is outside what the
// devices can take: a channel binding outside the channels and components, a
// texture unit, buffer index or constant-buffer slot that is negative or 64
// and above, a constant-buffer offset outside its buffer.
DadedoRoz::ParserSubProgram* LoadGpuProgramFromData(const uint8_t* begin, const uint8_t* end);
