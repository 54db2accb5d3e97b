#include "EngineScriptingAPI/UI/UIVertex.h"

#include <cstring>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"

using namespace ZuvevEngine;

TEST(UIRecords, ACopyOfTheDefaultVertex_CarriesTheDefaults_AndChangesOnlyItself)
{
    UIVertex vertex = UIVertex::defaultVertex;
    EXPECT_EQ(-1.0F, vertex.normal.z);
    EXPECT_EQ(0.0F, vertex.normal.x);
    EXPECT_EQ(255, vertex.color.r);
    EXPECT_EQ(255, vertex.color.a);
    EXPECT_EQ(1.0F, vertex.tangent.x);
    EXPECT_EQ(-1.0F, vertex.tangent.w);
    EXPECT_EQ(0.0F, vertex.position.x);
    EXPECT_EQ(0.0F, vertex.uv1.y);
    EXPECT_EQ(0, std::memcmp(&UIVertex::defaultColor, &vertex.color, sizeof(Color32)));
    EXPECT_EQ(0, std::memcmp(&UIVertex::defaultTangent, &vertex.tangent, sizeof(Vector4)));

    vertex.normal = Vector3(0.0F, 1.0F, 0.0F);
    vertex.color.g = 0;
    vertex.tangent.w = 1.0F;
    EXPECT_EQ(-1.0F, UIVertex::defaultVertex.normal.z);
    EXPECT_EQ(255, UIVertex::defaultVertex.color.g);
    EXPECT_EQ(-1.0F, UIVertex::defaultVertex.tangent.w);
}

TEST(UIRecords, AZeroedVertex_DiffersFromTheDefaultInNormalColourAndTangent)
{
    UIVertex zeroed;
    std::memset(&zeroed, 0, sizeof(zeroed));
    const UIVertex& defaults = UIVertex::defaultVertex;
    EXPECT_EQ(0, std::memcmp(&zeroed.position, &defaults.position, sizeof(Vector3)));
    EXPECT_EQ(0, std::memcmp(&zeroed.uv0, &defaults.uv0, sizeof(Vector2)));
    EXPECT_NE(0, std::memcmp(&zeroed.normal, &defaults.normal, sizeof(Vector3)));
    EXPECT_NE(0, std::memcmp(&zeroed.color, &defaults.color, sizeof(Color32)));
    EXPECT_NE(0, std::memcmp(&zeroed.tangent, &defaults.tangent, sizeof(Vector4)));
}
