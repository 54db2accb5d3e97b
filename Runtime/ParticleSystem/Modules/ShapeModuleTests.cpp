#include "Runtime/ParticleSystem/Modules/ShapeModule.h"

#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"

#include <cmath>
#include <functional>

namespace
{
const size_t kShapeModuleDraws = 1000;

// kDraws particles at the origin heading +z with unit speed, then the shape's start.
ParticleSystemParticles Started(ShapeModule& shape, const ParticleSystemState& state = ParticleSystemState(),
                                const Matrix4x4f& matrix = Matrix4x4f())
{
    ParticleSystemParticles particles;
    ParticleTest::ResizeParticles(particles, kShapeModuleDraws);
    for (size_t i = 0; i < kShapeModuleDraws; ++i)
        particles.velocity[i] = Vector3f(0.0F, 0.0F, 1.0F);
    shape.Start(ParticleSystemReadOnlyState(), state, particles, matrix, 0, 0.0F, true);
    return particles;
}

float Degrees(float radians) { return radians * 57.29578F; }
}

TEST(ShapeModule, EveryPrimitiveShape_PlacesAndDirectsWithinItsForm)
{
    struct Row
    {
        const char* name;
        int type;
        float angle;
        bool randomDirection;
        std::function<void(const Vector3f& position, const Vector3f& velocity)> check;
    };
    const float R = 2.0F;
    const float cos25 = std::cos(25.0F / 57.29578F);
    const Row rows[] = {
        {"sphere", kShapeSphere, 25.0F, false, [&](const Vector3f& p, const Vector3f&) { EXPECT_LE(Magnitude(p), R + 1e-5F); }},
        {"sphere surface", kShapeSphereShell, 25.0F, false, [&](const Vector3f& p, const Vector3f&) { EXPECT_NEAR(R, Magnitude(p), 1e-5F); }},
        {"hemisphere", kShapeHemiSphere, 25.0F, false, [&](const Vector3f& p, const Vector3f&) {
             EXPECT_LE(Magnitude(p), R + 1e-5F);
             EXPECT_GE(p.z, 0.0F);
         }},
        {"hemisphere surface", kShapeHemiSphereShell, 25.0F, false, [&](const Vector3f& p, const Vector3f&) {
             EXPECT_NEAR(R, Magnitude(p), 1e-5F);
             EXPECT_GE(p.z, 0.0F);
         }},
        {"cone of angle 0", kShapeCone, 0.0F, false, [&](const Vector3f& p, const Vector3f& v) {
             EXPECT_EQ(0.0F, p.z);
             EXPECT_LE(Magnitude(p), R + 1e-5F);
             EXPECT_NEAR(1.0F, v.z, 1e-6F);
         }},
        // cos 90° is -4e-8 in single precision: near the disc centre the normalized direction tilts by that over the ring radius.
        {"cone of angle 90", kShapeCone, 90.0F, false, [&](const Vector3f&, const Vector3f& v) { EXPECT_NEAR(0.0F, v.z, 1e-3F); }},
        {"cone with random directions", kShapeCone, 25.0F, true, [&](const Vector3f&, const Vector3f& v) {
             EXPECT_GE(v.z, cos25 - 1e-5F);
             EXPECT_NEAR(1.0F, Magnitude(v), 1e-5F);
         }},
        {"cone rim with random directions", kShapeConeShell, 25.0F, true, [&](const Vector3f& p, const Vector3f& v) {
             EXPECT_NEAR(R, Magnitude(p), 1e-5F);
             EXPECT_GE(v.z, cos25 - 1e-5F);
         }},
        {"box", kShapeBox, 25.0F, false, [&](const Vector3f& p, const Vector3f& v) {
             EXPECT_EQ(Vector3f(0.0F, 0.0F, 1.0F), v);
             EXPECT_LE(std::fabs(p.x), 1.5F);
         }},
        {"line", kShapeSingleSidedEdge, 25.0F, false, [&](const Vector3f& p, const Vector3f& v) {
             EXPECT_EQ(Vector3f(0.0F, 1.0F, 0.0F), v);
             EXPECT_LE(std::fabs(p.x), R);
             EXPECT_EQ(0.0F, p.y);
         }},
        {"sphere with random directions", kShapeSphere, 25.0F, true, [&](const Vector3f&, const Vector3f& v) {
             EXPECT_NEAR(1.0F, Magnitude(v), 1e-5F);
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ShapeModule shape;
        shape.type = row.type;
        shape.radius = R;
        shape.angle = row.angle;
        shape.boxX = 3.0F;
        shape.randomDirection = row.randomDirection;
        const ParticleSystemParticles particles = Started(shape);
        bool anyBelowZero = false;
        for (size_t i = 0; i < kShapeModuleDraws; ++i)
        {
            row.check(particles.position[i], particles.velocity[i]);
            anyBelowZero |= particles.velocity[i].z < -0.5F;
        }
        if (row.type == kShapeSphere && row.randomDirection)
        {
            EXPECT_TRUE(anyBelowZero) << "every other shape emits in all directions";
        }
    }
}

TEST(ShapeModule, ArcOf90_GivesAnglesUpTo90AndARadiusAboveZero_AndSizeZeroBoxesEmitFromTheOrigin)
{
    ShapeModule circle;
    circle.type = kShapeCircle;
    circle.arc = 90.0F;
    const ParticleSystemParticles particles = Started(circle);
    for (size_t i = 0; i < kShapeModuleDraws; ++i)
    {
        const Vector3f& p = particles.position[i];
        EXPECT_GT(Magnitude(p), 0.0F);
        const float degrees = Degrees(std::atan2(p.y, p.x));
        EXPECT_GE(degrees, -1e-3F);
        EXPECT_LE(degrees, 90.0F + 1e-3F);
    }

    ShapeModule box;
    box.type = kShapeBox;
    box.boxX = box.boxY = box.boxZ = 0.0F;
    const ParticleSystemParticles boxed = Started(box);
    for (size_t i = 0; i < kShapeModuleDraws; ++i)
        EXPECT_EQ(Vector3f(0.0F, 0.0F, 0.0F), boxed.position[i]);
}

TEST(ShapeModule, AShapeScaleOf2_DoublesOffsetsNotDirections)
{
    ShapeModule one, two;
    one.type = two.type = kShapeSphereShell;
    ParticleSystemState doubled;
    doubled.shapeScale = Vector3f(2.0F, 2.0F, 2.0F);
    const ParticleSystemParticles a = Started(one), b = Started(two, doubled);
    for (size_t i = 0; i < kShapeModuleDraws; ++i)
    {
        EXPECT_EQ(a.position[i] * 2.0F, b.position[i]);
        EXPECT_EQ(a.velocity[i], b.velocity[i]);
    }
}

TEST(ShapeModule, BoxBoundsWithTravel_ReachTenPastTheBoxInPlusZOnly)
{
    ShapeModule box;
    box.type = kShapeBox;
    MinMaxAABB bounds;
    box.CalculateProceduralBounds(bounds, Vector3f(1.0F, 1.0F, 1.0F), Vector2f(0.0F, 10.0F));
    EXPECT_EQ(Vector3f(-0.5F, -0.5F, -0.5F), bounds.m_Min);
    EXPECT_EQ(Vector3f(0.5F, 0.5F, 10.5F), bounds.m_Max);
}

namespace
{
// A stored cone of the first version: no random-direction field.
struct ShapeModuleVersion1
{
    static const char* GetTypeString() { return "ShapeModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.SetVersion(1);
        transfer.Transfer(type, "type");
        transfer.Transfer(radius, "radius");
    }
    bool enabled = true;
    int type = kShapeCone;
    float radius = 3.0F;
};
}

TEST(ShapeModule, RoundTripsEveryField_Version1ConesGetRandomDirections_AndTheClamps)
{
    ShapeModule source;
    source.type = kShapeBox;
    source.radius = 2.5F;
    source.angle = 30.0F;
    source.length = 4.0F;
    source.boxX = 6.0F;
    source.boxY = 7.0F;
    source.boxZ = 8.0F;
    source.arc = 180.0F;
    source.placementMode = 2;
    source.m_MeshMaterialIndex = 3;
    source.m_MeshNormalOffset = 0.5F;
    source.m_UseMeshMaterialIndex = true;
    source.m_UseMeshColors = false;
    source.randomDirection = true;
    ParticleTest::RoundTripEveryKind(source, [](const ShapeModule& read, const char* kind) {
        EXPECT_EQ(kShapeBox, read.type) << kind;
        EXPECT_EQ(2.5F, read.radius) << kind;
        EXPECT_EQ(30.0F, read.angle) << kind;
        EXPECT_EQ(8.0F, read.boxZ) << kind;
        EXPECT_EQ(180.0F, read.arc) << kind;
        EXPECT_EQ(2, read.placementMode) << kind;
        EXPECT_EQ(3, read.m_MeshMaterialIndex) << kind;
        EXPECT_EQ(0.5F, read.m_MeshNormalOffset) << kind;
        EXPECT_TRUE(read.m_UseMeshMaterialIndex) << kind;
        EXPECT_FALSE(read.m_UseMeshColors) << kind;
        EXPECT_TRUE(read.randomDirection) << kind;
    });

    ShapeModuleVersion1 old;
    ShapeModule cone;
    ParticleTest::ReadOldLayout(old, cone);
    EXPECT_EQ(3.0F, cone.radius);
    EXPECT_TRUE(cone.randomDirection);

    ShapeModule clamped;
    clamped.type = 17;
    clamped.placementMode = -1;
    clamped.angle = 120.0F;
    clamped.radius = 0.0F;
    clamped.length = -1.0F;
    clamped.boxY = std::nanf("");
    clamped.arc = 400.0F;
    clamped.CheckConsistency();
    EXPECT_EQ(14, clamped.type);
    EXPECT_EQ(0, clamped.placementMode);
    EXPECT_EQ(90.0F, clamped.angle);
    EXPECT_EQ(0.01F, clamped.radius);
    EXPECT_EQ(0.0F, clamped.length);
    EXPECT_EQ(0.0F, clamped.boxY);
    EXPECT_EQ(360.0F, clamped.arc);
}
