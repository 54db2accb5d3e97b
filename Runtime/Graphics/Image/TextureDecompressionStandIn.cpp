#include "Runtime/Graphics/Image/TextureDecompressionStandIn.h"

bool DecompressNativeTextureFormat(TextureFormat, int, int, const uint8_t*, int, int, uint8_t*)
{
    return false;
}
