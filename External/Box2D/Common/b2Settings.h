#pragma once
// Basic types, fixed constants, run-time tunables and the heap/log hooks of the
// 2D solver. Everything here is main-thread only.

#include <cfloat>
#include <cstddef>
#include <cstdint>

typedef int8_t int8;
typedef int16_t int16;
typedef int32_t int32;
typedef uint8_t uint8;
typedef uint16_t uint16;
typedef uint32_t uint32;
typedef float float32;
typedef double float64;

#define b2_maxFloat FLT_MAX
#define b2_epsilon FLT_EPSILON
#define b2_pi 3.14159265359f

// Fixed constants.
#define b2_maxManifoldPoints 2
#define b2_maxPolygonVertices 8
#define b2_aabbExtension 0.1f
#define b2_aabbMultiplier 2.0f
#define b2_linearSlop 0.005f
#define b2_angularSlop (2.0f / 180.0f * b2_pi)
#define b2_maxSubSteps 8
#define b2_maxTOIContacts 32
#define b2_maxTOIBodies 64
#define b2_maxConditionNumber 1000.0f

// Run-time tunables: read by the solver at every use, written by the 2D physics
// settings when they are loaded or changed (b2SetTunables).
extern float b2_polygonRadius;
extern float b2_velocityThreshold;
extern float b2_maxLinearCorrection;
extern float b2_maxAngularCorrection;
extern float b2_maxTranslation;
extern float b2_maxTranslationSquared;
extern float b2_maxRotation;
extern float b2_maxRotationSquared;
extern float b2_baumgarte;
extern float b2_toiBaugarte;
extern float b2_timeToSleep;
extern float b2_linearSleepTolerance;
extern float b2_angularSleepTolerance;

// The settings values the tunables are written from; angles in degrees.
struct b2TunableSettings
{
    float minPenetrationForPenalty;
    float velocityThreshold;
    float maxLinearCorrection;
    float maxAngularCorrection;
    float maxTranslationSpeed;
    float maxRotationSpeed;
    float baumgarteScale;
    float baumgarteTimeOfImpactScale;
    float timeToSleep;
    float linearSleepTolerance;
    float angularSleepTolerance;
};

// Writes all thirteen tunables from the settings (degrees become radians with
// the single-precision factor 0.017453292; the squared tunables are squares).
void b2SetTunables(const b2TunableSettings& settings);
// Puts every tunable back to its value before any settings were loaded.
void b2ResetTunables();

// The solver's heap: the "Physics2D" memory label, 16-byte alignment.
void* b2Alloc(int32 size);
void b2Free(void* mem);

// Formatted output to standard output; used only by the joints' dump functions.
void b2Log(const char* string, ...) __attribute__((format(printf, 1, 2)));

struct b2Version
{
    int32 major;
    int32 minor;
    int32 revision;
};
