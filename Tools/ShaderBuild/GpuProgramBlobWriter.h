#pragma once
// Writes a compiled shader variant in the blob form shader assets carry, the
// inverse of LoadGpuProgramFromData: reading the bytes back gives an equal
// record. Keywords are written by name; the parameters outside any constant
// buffer form the first group (no name, size 0), each constant buffer a group
// after it (vector parameters, then matrices, whose column count is written
// as 4); bindings are the textures, then the constant buffers, then the
// buffers. The unread words are 0. Not linked into the player.

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"

namespace DadedoRoz { struct ParserSubProgram; }

// Appends the blob of the record to the bytes.
void WriteGpuProgramBlob(const DadedoRoz::ParserSubProgram& program, dynamic_array<uint8_t>& blob);
