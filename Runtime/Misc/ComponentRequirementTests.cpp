#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Misc/ComponentRequirement.h"

namespace
{
    std::vector<int> ToVector(const ComponentClassSet& set)
    {
        return std::vector<int>(set.begin(), set.end());
    }

    class ComponentRequirementTest : public ::testing::Test
    {
    protected:
        void SetUp() override { EnsureObjectLifecycleInitialized(); }
    };
}

TEST_F(ComponentRequirementTest, RequiredSets_AscendingAndInheritedByDerivedClasses)
{
    const struct { int classID; std::vector<int> required; } cases[] = {
        { 102, { 4, 23 } },    // TextMesh
        { 233, { 4, 50 } },    // HingeJoint2D, through Joint2D
        { 212, { 4 } },        // SpriteRenderer, through Renderer
        { 58, { 4 } },         // CircleCollider2D, through Collider2D
        { 247, { 50 } },       // ConstantForce2D
        { 92, { 20 } },        // GUILayer
        { 223, { 224 } },      // Canvas
        { 57, { 54 } },        // an unregistered ID keeps its bare rule
        { 183, { 4, 137 } },
        { 4, {} },
        { 1000, {} },          // outside the registry: an empty entry
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.required, ToVector(FindRequiredComponentsForComponent(c.classID))) << c.classID;
}

TEST_F(ComponentRequirementTest, ConflictSets_CoverDerivedClassesOnTheRuleSide)
{
    const struct { int classID; std::vector<int> conflicts; } cases[] = {
        { 33, { 102, 212 } },          // MeshFilter
        { 212, { 23, 33 } },           // SpriteRenderer
        { 54, { 50, 53, 230 } },       // Rigidbody against the 2D bodies, colliders, joints
        { 61, { 54, 56, 57, 75 } },    // BoxCollider2D through Collider2D
        { 234, { 54, 56, 57, 75 } },   // SliderJoint2D through Joint2D
        { 247, { 54, 56, 57 } },       // ConstantForce2D through PhysicsUpdateBehaviour2D
        { 250, { 54, 56, 248 } },      // PointEffector2D: any two effectors exclude each other
        { 4, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.conflicts, ToVector(FindConflictingComponents(c.classID))) << c.classID;
}

TEST_F(ComponentRequirementTest, MultipleInclusion_ExactClassIDsOnly)
{
    const struct { int classID; bool allowed; } cases[] = {
        { 114, true }, { 82, true }, { 61, true }, { 58, true }, { 233, true }, { 247, true }, { 45, true },
        { 53, false },  // Collider2D: its derived colliders are listed, it is not
        { 50, false }, { 4, false }, { 224, false }, { 230, false }, { 20, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.allowed, DoesComponentAllowMultipleInclusion(c.classID)) << c.classID;
}
