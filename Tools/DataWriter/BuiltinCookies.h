#pragma once
// The built-in light cookie "Soft.psd" (local ID 10001), the default cookie
// of spot lights: 64 x 64 Alpha8, alpha 255 (1 - r²)² with r the distance of
// the texel centre from the texture's centre over the radius (32 texels), 0
// beyond, rounded to the nearest byte.
//
// Threads: main thread.

#include <cstdint>
#include <vector>

class Object;
class SerializedFileWriter;

namespace BuiltinCookies
{
    enum { kSoftCookieID = 10001, kSoftCookieSize = 64 };

    // The alpha of texel (x, y).
    uint8_t SoftCookieAlpha(int x, int y);
    // Makes the texture (into made; the caller destroys it) and adds it.
    // False when the texture class is not linked.
    bool AddTo(SerializedFileWriter& writer, std::vector<Object*>& made);
}
