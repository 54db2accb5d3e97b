// Whole-world stepping against Chipmunk2D on equivalent scenes: a pyramid of 20
// rows, 1,000 circles and boxes poured into a container, and a chain of 100
// boxes on revolute (pivot) joints. 600 steps of 1/60 s per iteration; our world
// uses 8 velocity and 3 position iterations, Chipmunk its default iterations,
// both with sleeping after 0.5 s below the same speed.

#include <benchmark/benchmark.h>

#include <chipmunk/chipmunk.h>

#include <memory>
#include <vector>

#include "External/Box2D/Dynamics/Joints/b2RevoluteJoint.h"
#include "External/Box2D/Testing/b2TestWorld.h"

namespace
{
const int32 kSteps = 600;
const float kDt = 1.0f / 60.0f;
const float kGravity = -10.0f;
// Chipmunk multiplies the two shapes' frictions, our contacts take their
// geometric mean: sqrt(0.6) per shape gives both 0.6 per contact.
const cpFloat kChipmunkFriction = 0.7745967;

const int32 kPyramidRows = 20;
const float kBoxHalf = 0.5f;
const float kPyramidSpacing = 1.1f;

const int32 kPourColumns = 25;
const int32 kPourRows = 40;
const float kPourSpacing = 1.2f;
const float kContainerHalfWidth = 16.0f;
const float kContainerWallHeight = 60.0f;

const int32 kChainLinks = 100;
const float kLinkHalfLength = 0.5f;
const float kLinkHalfHeight = 0.125f;
const float kChainTop = 120.0f;

// Positions shared by both engines.
template<typename Fn>
void ForEachPyramidBox(Fn fn)
{
    const float gap = 0.015f;
    for (int32 row = 0; row < kPyramidRows; ++row)
    {
        int32 count = kPyramidRows - row;
        for (int32 i = 0; i < count; ++i)
        {
            float x = ((float)i - 0.5f * (float)(count - 1)) * kPyramidSpacing;
            float y = kBoxHalf + gap + (float)row * (2.0f * kBoxHalf + gap);
            fn(x, y);
        }
    }
}

template<typename Fn>
void ForEachPouredBody(Fn fn)
{
    for (int32 row = 0; row < kPourRows; ++row)
    {
        for (int32 column = 0; column < kPourColumns; ++column)
        {
            float x = ((float)column - 0.5f * (float)(kPourColumns - 1)) * kPourSpacing + (row % 2 ? 0.3f : -0.3f);
            float y = 2.0f + (float)row * kPourSpacing;
            bool circle = (row + column) % 2 == 0;
            fn(x, y, circle);
        }
    }
}

// --- Our world ---

std::unique_ptr<b2TestWorld> OurPyramid()
{
    std::unique_ptr<b2TestWorld> scene(new b2TestWorld);
    scene->Ground();
    ForEachPyramidBox([&](float x, float y) { scene->Box(scene->Body(b2_dynamicBody, x, y), kBoxHalf, kBoxHalf); });
    return scene;
}

std::unique_ptr<b2TestWorld> OurPour()
{
    std::unique_ptr<b2TestWorld> scene(new b2TestWorld);
    b2Body* container = scene->Ground(kContainerHalfWidth + 1.0f);
    (void)container;
    for (float side : { -1.0f, 1.0f })
    {
        b2Body* wall = scene->Body(b2_staticBody, side * (kContainerHalfWidth + 0.5f), 0.5f * kContainerWallHeight);
        scene->Box(wall, 0.5f, 0.5f * kContainerWallHeight, 0.0f);
    }
    ForEachPouredBody([&](float x, float y, bool circle) {
        b2Body* body = scene->Body(b2_dynamicBody, x, y);
        if (circle)
            scene->Circle(body, 0.5f);
        else
            scene->Box(body, 0.45f, 0.45f);
    });
    return scene;
}

std::unique_ptr<b2TestWorld> OurChain()
{
    std::unique_ptr<b2TestWorld> scene(new b2TestWorld);
    b2Body* previous = scene->Body(b2_staticBody, 0.0f, kChainTop);
    for (int32 i = 0; i < kChainLinks; ++i)
    {
        b2Body* link = scene->Body(b2_dynamicBody, (2.0f * (float)i + 1.0f) * kLinkHalfLength, kChainTop);
        scene->Box(link, kLinkHalfLength, kLinkHalfHeight);
        b2RevoluteJointDef def;
        def.bodyA = previous;
        def.bodyB = link;
        def.localAnchorA = i == 0 ? b2Vec2(0.0f, 0.0f) : b2Vec2(kLinkHalfLength, 0.0f);
        def.localAnchorB.Set(-kLinkHalfLength, 0.0f);
        scene->world.CreateJoint(&def);
        previous = link;
    }
    return scene;
}

void RunOurs(benchmark::State& state, std::unique_ptr<b2TestWorld> (*build)())
{
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<b2TestWorld> scene = build();
        state.ResumeTiming();
        scene->StepFor(kSteps, kDt, 8, 3);
        benchmark::DoNotOptimize(scene->world.GetBodyList()->GetPosition());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["step_us"] = benchmark::Counter((double)state.iterations() * kSteps,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// --- Chipmunk ---

struct ChipmunkScene
{
    ChipmunkScene()
    {
        space = cpSpaceNew();
        cpSpaceSetGravity(space, cpv(0.0, kGravity));
        cpSpaceSetSleepTimeThreshold(space, 0.5);
        cpSpaceSetIdleSpeedThreshold(space, 0.01);
    }

    ~ChipmunkScene()
    {
        // Chipmunk does not free the objects of a space with it.
        std::vector<cpConstraint*> constraints;
        std::vector<cpShape*> shapes;
        std::vector<cpBody*> bodies;
        cpSpaceEachConstraint(space, [](cpConstraint* c, void* out) { ((std::vector<cpConstraint*>*)out)->push_back(c); }, &constraints);
        cpSpaceEachShape(space, [](cpShape* s, void* out) { ((std::vector<cpShape*>*)out)->push_back(s); }, &shapes);
        cpSpaceEachBody(space, [](cpBody* b, void* out) { ((std::vector<cpBody*>*)out)->push_back(b); }, &bodies);
        for (cpConstraint* c : constraints)
        {
            cpSpaceRemoveConstraint(space, c);
            cpConstraintFree(c);
        }
        for (cpShape* s : shapes)
        {
            cpSpaceRemoveShape(space, s);
            cpShapeFree(s);
        }
        for (cpBody* b : bodies)
        {
            cpSpaceRemoveBody(space, b);
            cpBodyFree(b);
        }
        cpSpaceFree(space);
    }

    // A static box centred at (x, y).
    void StaticBox(float x, float y, float hx, float hy)
    {
        cpBody* body = cpSpaceGetStaticBody(space);
        cpBB box = cpBBNew(x - hx, y - hy, x + hx, y + hy);
        cpShape* shape = cpSpaceAddShape(space, cpBoxShapeNew2(body, box, 0.0));
        cpShapeSetFriction(shape, kChipmunkFriction);
    }

    cpBody* DynamicBox(float x, float y, float hx, float hy, float angle = 0.0f)
    {
        cpFloat mass = 4.0 * hx * hy;
        cpBody* body = cpSpaceAddBody(space, cpBodyNew(mass, cpMomentForBox(mass, 2.0 * hx, 2.0 * hy)));
        cpBodySetPosition(body, cpv(x, y));
        cpBodySetAngle(body, angle);
        cpShape* shape = cpSpaceAddShape(space, cpBoxShapeNew(body, 2.0 * hx, 2.0 * hy, 0.0));
        cpShapeSetFriction(shape, kChipmunkFriction);
        return body;
    }

    cpBody* DynamicCircle(float x, float y, float radius)
    {
        cpFloat mass = CP_PI * radius * radius;
        cpBody* body = cpSpaceAddBody(space, cpBodyNew(mass, cpMomentForCircle(mass, 0.0, radius, cpvzero)));
        cpBodySetPosition(body, cpv(x, y));
        cpShape* shape = cpSpaceAddShape(space, cpCircleShapeNew(body, radius, cpvzero));
        cpShapeSetFriction(shape, kChipmunkFriction);
        return body;
    }

    void Step(int32 steps)
    {
        for (int32 i = 0; i < steps; ++i)
            cpSpaceStep(space, kDt);
    }

    cpSpace* space;
};

std::unique_ptr<ChipmunkScene> ChipmunkPyramid()
{
    std::unique_ptr<ChipmunkScene> scene(new ChipmunkScene);
    scene->StaticBox(0.0f, -1.0f, 40.0f, 1.0f);
    ForEachPyramidBox([&](float x, float y) { scene->DynamicBox(x, y, kBoxHalf, kBoxHalf); });
    return scene;
}

std::unique_ptr<ChipmunkScene> ChipmunkPour()
{
    std::unique_ptr<ChipmunkScene> scene(new ChipmunkScene);
    scene->StaticBox(0.0f, -1.0f, kContainerHalfWidth + 1.0f, 1.0f);
    for (float side : { -1.0f, 1.0f })
        scene->StaticBox(side * (kContainerHalfWidth + 0.5f), 0.5f * kContainerWallHeight, 0.5f, 0.5f * kContainerWallHeight);
    ForEachPouredBody([&](float x, float y, bool circle) {
        if (circle)
            scene->DynamicCircle(x, y, 0.5f);
        else
            scene->DynamicBox(x, y, 0.45f, 0.45f);
    });
    return scene;
}

std::unique_ptr<ChipmunkScene> ChipmunkChain()
{
    std::unique_ptr<ChipmunkScene> scene(new ChipmunkScene);
    cpBody* previous = cpSpaceGetStaticBody(scene->space);
    cpVect previousAnchor = cpv(0.0, kChainTop);
    for (int32 i = 0; i < kChainLinks; ++i)
    {
        cpBody* link = scene->DynamicBox((2.0f * (float)i + 1.0f) * kLinkHalfLength, kChainTop, kLinkHalfLength, kLinkHalfHeight);
        cpConstraint* pivot = cpSpaceAddConstraint(scene->space,
                                                   cpPivotJointNew2(previous, link, previousAnchor, cpv(-kLinkHalfLength, 0.0)));
        // Our joints keep their two bodies from colliding by default.
        cpConstraintSetCollideBodies(pivot, cpFalse);
        previous = link;
        previousAnchor = cpv(kLinkHalfLength, 0.0);
    }
    return scene;
}

void RunChipmunk(benchmark::State& state, std::unique_ptr<ChipmunkScene> (*build)())
{
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<ChipmunkScene> scene = build();
        state.ResumeTiming();
        scene->Step(kSteps);
        benchmark::ClobberMemory();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["step_us"] = benchmark::Counter((double)state.iterations() * kSteps,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Pyramid20(benchmark::State& state) { RunOurs(state, OurPyramid); }
void BM_Pyramid20_Baseline(benchmark::State& state) { RunChipmunk(state, ChipmunkPyramid); }
void BM_Pour1000(benchmark::State& state) { RunOurs(state, OurPour); }
void BM_Pour1000_Baseline(benchmark::State& state) { RunChipmunk(state, ChipmunkPour); }
void BM_Chain100(benchmark::State& state) { RunOurs(state, OurChain); }
void BM_Chain100_Baseline(benchmark::State& state) { RunChipmunk(state, ChipmunkChain); }
}

BENCHMARK(BM_Pyramid20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pyramid20_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pour1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pour1000_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chain100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chain100_Baseline)->Unit(benchmark::kMillisecond);
