#pragma once
// The platform's source of new UUIDs: 16 random bytes from the kernel, shaped
// as a version-4 (random) UUID.

#include <cstdint>

// Fills the 16 bytes in UUID byte order. Returns false (bytes zeroed) only when
// the kernel's random source cannot be read; safe on any thread.
bool PlatformCreateUUIDBytes(uint8_t bytes[16]);
