#pragma once
// The SHA-1 digest of a byte buffer as 40 lowercase hexadecimal digits, two
// per byte in digest order. The download cache names its item folders with
// it. Any thread.

#include <cstddef>
#include <string>

std::string GenerateHash(const void* bytes, size_t count);
