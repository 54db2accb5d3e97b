#pragma once
// The earliest fraction of a step at which two shape children moving along their
// sweeps come within the target distance (conservative advancement).

#include "External/Box2D/Collision/b2Distance.h"

struct b2TOIInput
{
    b2DistanceProxy proxyA;
    b2DistanceProxy proxyB;
    b2Sweep sweepA;
    b2Sweep sweepB;
    float tMax;     // sweep interval [0, tMax]
};

struct b2TOIOutput
{
    enum State
    {
        e_unknown,
        e_failed,
        e_overlapped,
        e_touching,
        e_separated
    };

    State state;
    float t;
};

// Only the touching state yields a time of impact; the others mean none in this step.
void b2TimeOfImpact(b2TOIOutput* output, const b2TOIInput* input);

const int32 b2_maxTOIIterations = 20;
const int32 b2_maxTOIRootIterations = 50;
