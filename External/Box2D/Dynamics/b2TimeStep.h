#pragma once
// Per-step records passed through the solver.

#include "External/Box2D/Common/b2Math.h"

// Durations of the last step in milliseconds (informative only).
struct b2Profile
{
    float step;
    float collide;
    float solve;
    float solveInit;
    float solveVelocity;
    float solvePosition;
    float broadphase;
    float solveTOI;
};

struct b2TimeStep
{
    float dt;           // seconds
    float inv_dt;       // 0 when dt is 0
    float dtRatio;      // previous inverse length * dt, for warm starting
    int32 velocityIterations;
    int32 positionIterations;
    bool warmStarting;
};
