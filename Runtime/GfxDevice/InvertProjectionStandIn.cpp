#include "Runtime/GfxDevice/InvertProjectionStandIn.h"

namespace
{
    bool s_InvertProjection = false;
}

bool GetGfxDeviceInvertProjection() { return s_InvertProjection; }
void SetGfxDeviceInvertProjection(bool invert) { s_InvertProjection = invert; }
