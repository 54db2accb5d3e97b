#include "Runtime/Graphics/ImageConversion.h"

#include <cstring>

#include "Runtime/Graphics/ImageConversionCore.h"

// R: red, .: white; row 0 is the bottom row.
const uint8_t kDummyErrorImage[8 * 8 * 3] = {
#define W 255, 255, 255
#define R 255, 0, 0
    W, W, W, R, R, W, W, W,
    W, W, W, R, R, W, W, W,
    W, W, W, W, W, W, W, W,
    W, W, W, R, R, W, W, W,
    W, W, W, W, R, R, W, W,
    W, R, R, W, W, R, R, W,
    W, R, R, W, W, R, R, W,
    W, W, R, R, R, R, W, W,
#undef W
#undef R
};

