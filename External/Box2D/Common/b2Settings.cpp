#include "External/Box2D/Common/b2Settings.h"

#include <cstdarg>
#include <cstdio>

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
const float kDegreesToRadians = 0.017453292f;

// How a tunable is derived from its settings field.
enum TunableConversion
{
    kConvertNone,
    kConvertSquare,
    kConvertDegrees,
    kConvertDegreesSquare,
};

// The one table of tunables: the value before any settings are loaded, the
// settings field it is written from and how. The initial values are not all
// what the default settings give (the rotation limit differs): both are kept.
struct TunableEntry
{
    float* tunable;
    float initialValue;
    float b2TunableSettings::*source;
    TunableConversion conversion;
};

constexpr float kInitialPolygonRadius = 0.01f;
constexpr float kInitialVelocityThreshold = 1.0f;
constexpr float kInitialMaxLinearCorrection = 0.2f;
constexpr float kInitialMaxAngularCorrection = 0.13962635f;
constexpr float kInitialMaxTranslation = 100.0f;
constexpr float kInitialMaxTranslationSquared = 10000.0f;
constexpr float kInitialMaxRotation = 157.07964f;
constexpr float kInitialMaxRotationSquared = 24674.012f;
constexpr float kInitialBaumgarte = 0.2f;
constexpr float kInitialToiBaugarte = 0.75f;
constexpr float kInitialTimeToSleep = 0.5f;
constexpr float kInitialLinearSleepTolerance = 0.01f;
constexpr float kInitialAngularSleepTolerance = 3.4906588e-2f;
}

float b2_polygonRadius = kInitialPolygonRadius;
float b2_velocityThreshold = kInitialVelocityThreshold;
float b2_maxLinearCorrection = kInitialMaxLinearCorrection;
float b2_maxAngularCorrection = kInitialMaxAngularCorrection;
float b2_maxTranslation = kInitialMaxTranslation;
float b2_maxTranslationSquared = kInitialMaxTranslationSquared;
float b2_maxRotation = kInitialMaxRotation;
float b2_maxRotationSquared = kInitialMaxRotationSquared;
float b2_baumgarte = kInitialBaumgarte;
float b2_toiBaugarte = kInitialToiBaugarte;
float b2_timeToSleep = kInitialTimeToSleep;
float b2_linearSleepTolerance = kInitialLinearSleepTolerance;
float b2_angularSleepTolerance = kInitialAngularSleepTolerance;

namespace
{
const TunableEntry kTunables[] =
{
    { &b2_polygonRadius, kInitialPolygonRadius, &b2TunableSettings::minPenetrationForPenalty, kConvertNone },
    { &b2_velocityThreshold, kInitialVelocityThreshold, &b2TunableSettings::velocityThreshold, kConvertNone },
    { &b2_maxLinearCorrection, kInitialMaxLinearCorrection, &b2TunableSettings::maxLinearCorrection, kConvertNone },
    { &b2_maxAngularCorrection, kInitialMaxAngularCorrection, &b2TunableSettings::maxAngularCorrection, kConvertDegrees },
    { &b2_maxTranslation, kInitialMaxTranslation, &b2TunableSettings::maxTranslationSpeed, kConvertNone },
    { &b2_maxTranslationSquared, kInitialMaxTranslationSquared, &b2TunableSettings::maxTranslationSpeed, kConvertSquare },
    { &b2_maxRotation, kInitialMaxRotation, &b2TunableSettings::maxRotationSpeed, kConvertDegrees },
    { &b2_maxRotationSquared, kInitialMaxRotationSquared, &b2TunableSettings::maxRotationSpeed, kConvertDegreesSquare },
    { &b2_baumgarte, kInitialBaumgarte, &b2TunableSettings::baumgarteScale, kConvertNone },
    { &b2_toiBaugarte, kInitialToiBaugarte, &b2TunableSettings::baumgarteTimeOfImpactScale, kConvertNone },
    { &b2_timeToSleep, kInitialTimeToSleep, &b2TunableSettings::timeToSleep, kConvertNone },
    { &b2_linearSleepTolerance, kInitialLinearSleepTolerance, &b2TunableSettings::linearSleepTolerance, kConvertNone },
    { &b2_angularSleepTolerance, kInitialAngularSleepTolerance, &b2TunableSettings::angularSleepTolerance, kConvertDegrees },
};
}

void b2SetTunables(const b2TunableSettings& settings)
{
    for (const TunableEntry& entry : kTunables)
    {
        float value = settings.*entry.source;
        switch (entry.conversion)
        {
            case kConvertNone: break;
            case kConvertSquare: value = value * value; break;
            case kConvertDegrees: value = value * kDegreesToRadians; break;
            case kConvertDegreesSquare: value = value * kDegreesToRadians; value = value * value; break;
        }
        *entry.tunable = value;
    }
}

void b2ResetTunables()
{
    for (const TunableEntry& entry : kTunables)
        *entry.tunable = entry.initialValue;
}

void* b2Alloc(int32 size)
{
    return ZUVEV_MALLOC(kMemPhysics2D, (size_t)size);
}

void b2Free(void* mem)
{
    ZUVEV_FREE(kMemPhysics2D, mem);
}

void b2Log(const char* string, ...)
{
    va_list args;
    va_start(args, string);
    vprintf(string, args);
    va_end(args);
}
