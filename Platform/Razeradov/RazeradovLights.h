#pragma once
// The lights the solver gathers direct light from, as the host fills them.
// The falloff table is the host's (read while the light is live).

#include "Platform/Razeradov/GeoMemory.h"

namespace Razeradov
{
// Sixteen entries: 0 and 1 unused (zero), 2-15 the falloff at the normalised
// distances g_TableSampleIndices[i] (distance / radius, 0 to 1). Between two
// samples the falloff is linear; at and past the radius it is 0.
struct InputLightFalloffTable
{
    InputLightFalloffTable();
    // The falloff at distance / radius t.
    float Sample(float t) const;

    float m_Table[16];
    static const float g_TableSampleIndices[16];
};

enum InputLightType
{
    kInputLightSpot = 0,
    kInputLightPoint = 1,
    kInputLightDirectional = 2,
};

struct PointLight
{
    int32_t m_Type = kInputLightPoint;
    bool m_Flag = false;
    int64_t m_Reserved = 0;
    float m_Position[4] = {0, 0, 0, 1};
    float m_Colour[4] = {0, 0, 0, 0};
    int32_t m_Shadowing = 0;
    float m_Radius = 0;
    const InputLightFalloffTable* m_FalloffTable = nullptr;
};

// Angles in radians, full cone widths.
struct Spotlight
{
    int32_t m_Type = kInputLightSpot;
    bool m_Flag = false;
    int64_t m_Reserved = 0;
    float m_Position[4] = {0, 0, 0, 1};
    float m_Direction[4] = {0, 0, 1, 0};
    float m_Colour[4] = {0, 0, 0, 0};
    int32_t m_Shadowing = 0;
    float m_Radius = 0;
    float m_OuterAngle = 0;
    float m_InnerAngle = 0;
    const InputLightFalloffTable* m_FalloffTable = nullptr;
};

// Light travelling along m_Direction.
struct DirectionalLight
{
    int32_t m_Type = kInputLightDirectional;
    bool m_Flag = false;
    int64_t m_Reserved = 0;
    float m_Direction[4] = {0, 0, 1, 0};
    float m_Colour[4] = {0, 0, 0, 0};
    int32_t m_Shadowing = -1;
};

// Any of the three, as the solver keeps it.
struct InputLight
{
    int32_t type = kInputLightPoint;
    float position[3] = {0, 0, 0};
    float direction[3] = {0, 0, 1};
    float colour[3] = {0, 0, 0};
    float radius = 0;
    float cosOuter = -1;
    float cosInner = -1;
    InputLightFalloffTable falloff;

    static InputLight From(const PointLight& light);
    static InputLight From(const Spotlight& light);
    static InputLight From(const DirectionalLight& light);
};
} // namespace Razeradov
