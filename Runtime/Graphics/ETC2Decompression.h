#pragma once
// Decoders of the ETC family: ETC1 and ETC2 RGB8 colour blocks, ETC2 RGB8
// with punch-through alpha, and ETC2 RGBA8 (an EAC alpha block before each
// colour block). They write RGBA32 texels (bytes R, G, B, A) into the caller's
// destination, block by block, with no temporary buffer; reentrant.
//
// The source holds ceil(width / 4) x ceil(height / 4) blocks, row after row
// (8 bytes a block, 16 for RGBA8). destWidth is the destination's row length
// in texels and destHeight its row count: a block writes only the part of its
// 4 x 4 area that lies inside them.

#include <cstddef>
#include <cstdint>

void DecompressETC2_RGB8(uint8_t* destination, const uint8_t* source, int width, int height, int destWidth, int destHeight);
void DecompressETC2_RGB8_A1(uint8_t* destination, const uint8_t* source, int width, int height, int destWidth, int destHeight);
void DecompressETC2_RGBA8(uint8_t* destination, const uint8_t* source, int width, int height, int destWidth, int destHeight);

// One block, into 4 x 4 texels whose rows are destStride texels apart, limited
// to columns x rows (each at most 4). A punch-through block reads the
// differential bit as its opaque flag.
void DecompressETC2ColorBlock(uint64_t block, bool punchThrough, uint8_t* destination, int destStride, int columns, int rows);
// Writes only the alpha bytes of the texels.
void DecompressEAC8Block(uint64_t block, uint8_t* destination, int destStride, int columns, int rows);

// Bytes of source an ETC image of that size needs (8 or 16 bytes a block).
size_t CalculateETCImageSize(int width, int height, int blockBytes);
