#include "Platform/TextureCache/PlatformTextureCache.h"

#include <gtest/gtest.h>
