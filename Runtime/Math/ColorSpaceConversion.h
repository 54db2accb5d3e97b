#pragma once
// The active colour space and the gamma/linear transfer functions of one
// colour channel.

enum ColorSpace
{
    kUninitializedColorSpace = -1,   // no player settings exist yet
    kGammaColorSpace = 0,
    kLinearColorSpace = 1,
};

// kUninitializedColorSpace while no player settings exist (the cached value is
// then left alone); otherwise the validated colour space, which is also cached.
int GetActiveColorSpace();

// The player settings' validated colour space, kUninitializedColorSpace when
// there are none. The player settings install theirs at class initialisation
// (they live above Math); without one GetActiveColorSpace answers
// kUninitializedColorSpace. Main thread.
typedef int ActiveColorSpaceQuery();
void SetActiveColorSpaceQuery(ActiveColorSpaceQuery* query);

// The value the last GetActiveColorSpace computed, without recomputing.
int GetCachedActiveColorSpace();

// sRGB curve below 1; values above 1 (HDR) follow a plain 2.2 power.
float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);
