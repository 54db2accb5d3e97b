#pragma once
// A 32-bit FNV-1a variant with a final avalanche mix, for short names.
// Bytes are taken as signed chars (sign-extended), so values from 0x80 upward
// also change the upper 24 bits; stored hashes depend on this.

#include <cstdint>

uint32_t FNVHash(const char* text);
