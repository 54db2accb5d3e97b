#include "Runtime/Physics2D/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "External/Box2D/Collision/Shapes/b2ChainShape.h"
#include "External/Box2D/Collision/Shapes/b2CircleShape.h"
#include "External/Box2D/Collision/Shapes/b2PolygonShape.h"
#include "External/Box2D/Dynamics/Contacts/b2Contact.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Physics2D/Physics2DSceneTestSupport.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"

namespace
{
// Box or circle data of type-tree version 1, which named the offset "m_Center".
struct StoredOldCollider
{
    Vector2f center = Vector2f(0.25F, -0.5F);
    Vector2f size = Vector2f(0.0F, 1.0F);
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(size, "m_Size");
        transfer.Transfer(center, "m_Center");
    }
};

class Collider2DTest : public Physics2DSceneTest
{
protected:
    void SetUp() override
    {
        Physics2DSceneTest::SetUp();
        material = static_cast<PhysicsMaterial2D*>(Object::Produce(62, 0, kMemBaseObject, kCreateObjectDefault));
        material->Reset();
        material->m_Friction = 0.1F;
    }
    void TearDown() override
    {
        Physics2DSceneTest::TearDown();
        DestroySingleObject(material);
    }

    template<class T>
    T& MakeCollider(const char* name, const Vector3f& position = Vector3f(0.0F, 0.0F, 0.0F), Transform* parent = nullptr,
                    const char* extra = nullptr)
    {
        Zuvev::GameObject& gameObject = Track(CreateGameObject(name, "Transform", T::GetClassIDStatic() == 61 ? "BoxCollider2D"
                                                                              : T::GetClassIDStatic() == 58 ? "CircleCollider2D"
                                                                                                            : "EdgeCollider2D",
                                                               extra, nullptr));
        Transform& transform = gameObject.GetComponentTransform();
        if (parent != nullptr)
            transform.SetParent(parent);
        transform.SetPosition(position);
        return *gameObject.QueryComponent<T>();
    }

    // Names the material and rebuilds: a later rebuild shows as the
    // material's new friction, since a material notifies nobody of changes.
    void UseMaterial(Collider2D& collider)
    {
        collider.m_Material = material;
        collider.RecreateCollider(true, nullptr);
        material->m_Friction = 0.9F;
    }
    static bool Rebuilt(const Collider2D& collider)
    {
        return !collider.GetFixtures().empty() && collider.GetFixtures()[0]->GetFriction() == 0.9F;
    }

    // The polygon's vertices, in body space.
    static std::vector<b2Vec2> Vertices(const Collider2D& collider)
    {
        const b2PolygonShape& shape = *static_cast<const b2PolygonShape*>(collider.GetFixtures()[0]->GetShape());
        return std::vector<b2Vec2>(shape.m_vertices, shape.m_vertices + shape.m_count);
    }
    static bool HasVertex(const std::vector<b2Vec2>& vertices, const Vector3f& expected)
    {
        for (const b2Vec2& v : vertices)
            if (std::fabs(v.x - expected.x) <= 1e-5F && std::fabs(v.y - expected.y) <= 1e-5F)
                return true;
        return false;
    }

    PhysicsMaterial2D* material = nullptr;
};
}

TEST_F(Collider2DTest, OwnBody_MovesAndTurnsWithoutRebuilding_ScaleRebuilds)
{
    Rigidbody2D& body = MakeBody(Vector3f(0.0F, 0.0F, 0.0F), nullptr, "BoxCollider2D");
    BoxCollider2D& box = *body.GetGameObject().QueryComponent<BoxCollider2D>();
    ASSERT_EQ(1u, box.GetFixtures().size());
    EXPECT_EQ(body.GetBody(), box.GetAttachedBody());
    EXPECT_EQ(&body, box.GetAttachedRigidbody(false));
    UseMaterial(box);

    Transform& transform = body.GetComponentTransform();
    transform.SetPosition(Vector3f(3.0F, 4.0F, 5.0F));
    transform.SetRotation(AxisAngleToQuaternion(Vector3f(0.0F, 0.0F, 1.0F), 0.7F));
    EXPECT_FALSE(Rebuilt(box)) << "the body's own pose carries the fixture";
    transform.SetLocalScale(Vector3f(2.0F, 2.0F, 1.0F));
    EXPECT_TRUE(Rebuilt(box));
    EXPECT_TRUE(HasVertex(Vertices(box), Vector3f(1.0F, 1.0F, 0.0F))) << "scale only remains in body space";
}

TEST_F(Collider2DTest, ChildCollider_RebuildsOnLocalMoves_AndMovesToANewParentsBody)
{
    Rigidbody2D& first = MakeBody(Vector3f(0.0F, 0.0F, 0.0F));
    Rigidbody2D& second = MakeBody(Vector3f(10.0F, 0.0F, 0.0F));
    BoxCollider2D& box = MakeCollider<BoxCollider2D>("Child", Vector3f(1.0F, 0.0F, 0.0F), &first.GetComponentTransform());
    EXPECT_EQ(first.GetBody(), box.GetAttachedBody());
    EXPECT_TRUE(HasVertex(Vertices(box), Vector3f(1.5F, 0.5F, 0.0F)));
    UseMaterial(box);

    box.GetComponentTransform().SetLocalPosition(Vector3f(2.0F, 0.0F, 0.0F));
    EXPECT_TRUE(Rebuilt(box));
    EXPECT_TRUE(HasVertex(Vertices(box), Vector3f(2.5F, 0.5F, 0.0F)));

    box.GetComponentTransform().SetParent(&second.GetComponentTransform());
    EXPECT_EQ(second.GetBody(), box.GetAttachedBody());
    EXPECT_EQ(&second, box.GetAttachedRigidbody(false));
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    EXPECT_EQ(0, first.GetAttachedColliders(colliders));
    EXPECT_EQ(1, second.GetAttachedColliders(colliders));
}

TEST_F(Collider2DTest, WithoutARigidBody_LivesOnTheGroundAndRebuildsOnEveryMove)
{
    BoxCollider2D& box = MakeCollider<BoxCollider2D>("Wall", Vector3f(5.0F, 1.0F, 0.0F));
    EXPECT_EQ(GetPhysicsGroundBody2D(), box.GetAttachedBody());
    EXPECT_EQ(nullptr, box.GetAttachedRigidbody(false));
    EXPECT_TRUE(HasVertex(Vertices(box), Vector3f(5.5F, 1.5F, 0.0F)));
    UseMaterial(box);
    box.GetComponentTransform().SetPosition(Vector3f(6.0F, 1.0F, 0.0F));
    EXPECT_TRUE(Rebuilt(box));
    EXPECT_TRUE(HasVertex(Vertices(box), Vector3f(6.5F, 1.5F, 0.0F)));
}

TEST_F(Collider2DTest, BoxOnATiltedScaledChild_KeepsItsExactBodySpaceCorners)
{
    Rigidbody2D& body = MakeBody(Vector3f(1.0F, 2.0F, 0.0F));
    Transform& bodyTransform = body.GetComponentTransform();
    bodyTransform.SetRotation(AxisAngleToQuaternion(Vector3f(0.0F, 0.0F, 1.0F), 0.5F));
    BoxCollider2D& box = MakeCollider<BoxCollider2D>("Child", Vector3f(0.0F, 0.0F, 0.0F), &bodyTransform);
    Transform& child = box.GetComponentTransform();
    child.SetLocalPosition(Vector3f(1.0F, 0.5F, 0.0F));
    child.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0.0F, 0.0F, 1.0F), 0.8F) * AxisAngleToQuaternion(Vector3f(1.0F, 0.0F, 0.0F), 0.4F));
    child.SetLocalScale(Vector3f(2.0F, 0.5F, 1.0F));
    box.m_Offset = Vector2f(0.25F, 0.0F);
    box.RecreateCollider(true, nullptr);

    const Matrix4x4f childToBody = bodyTransform.GetWorldToLocalMatrix() * child.GetLocalToWorldMatrix();
    const std::vector<b2Vec2> vertices = Vertices(box);
    for (const Vector3f& corner : {Vector3f(-0.25F, -0.5F, 0.0F), Vector3f(0.75F, -0.5F, 0.0F), Vector3f(0.75F, 0.5F, 0.0F),
                                   Vector3f(-0.25F, 0.5F, 0.0F)})
        EXPECT_TRUE(HasVertex(vertices, childToBody.MultiplyPoint3(corner))) << corner.x << ", " << corner.y;
}

TEST_F(Collider2DTest, LifeCycle_ResetClampsManagerAndDeactivation)
{
    BoxCollider2D& box = MakeCollider<BoxCollider2D>("Box");
    box.m_Density = 5.0F;
    box.m_IsTrigger = true;
    box.m_Offset = Vector2f(1.0F, 2.0F);
    box.Reset();
    EXPECT_EQ(1.0F, box.m_Density);
    EXPECT_FALSE(box.m_IsTrigger);
    EXPECT_EQ(Vector2f(0.0F, 0.0F), box.m_Offset);
    EXPECT_EQ(Vector2f(1.0F, 1.0F), box.GetSize());

    struct Clamp
    {
        float density;
        float offsetX;
        float expectedDensity;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Clamp& c : {Clamp{-1.0F, 1.0F, 0.0F}, Clamp{2000000.0F, INFINITY, 1000000.0F}, Clamp{3.0F, nan, 3.0F}})
    {
        box.m_Density = c.density;
        box.m_Offset = Vector2f(c.offsetX, 2.0F);
        box.CheckConsistency();
        EXPECT_EQ(c.expectedDensity, box.m_Density);
        EXPECT_EQ(std::isfinite(c.offsetX) ? Vector2f(c.offsetX, 2.0F) : Vector2f(0.0F, 0.0F), box.m_Offset);
    }

    ASSERT_EQ(1u, box.GetFixtures().size());
    box.SetEnabled(false);
    EXPECT_TRUE(box.GetFixtures().empty()) << "RemoveFromManager";
    box.SetEnabled(true);
    EXPECT_EQ(1u, box.GetFixtures().size()) << "AddToManager";
    box.GetGameObject().SetSelfActive(false);
    EXPECT_TRUE(box.GetFixtures().empty()) << "Deactivate";
    EXPECT_FALSE(box.OverlapPoint(Vector2f(0.0F, 0.0F)));
    box.GetGameObject().SetSelfActive(true);
    ASSERT_EQ(1u, box.GetFixtures().size());
    EXPECT_TRUE(box.OverlapPoint(Vector2f(0.25F, 0.25F)));
    EXPECT_FALSE(box.OverlapPoint(Vector2f(0.75F, 0.25F)));
}

TEST_F(Collider2DTest, SetIsTrigger_RebuildsOnlyForANewValue)
{
    BoxCollider2D& box = MakeCollider<BoxCollider2D>("Box");
    UseMaterial(box);
    box.SetIsTrigger(false);
    EXPECT_FALSE(Rebuilt(box));
    box.SetIsTrigger(true);
    EXPECT_TRUE(Rebuilt(box));
    EXPECT_TRUE(box.GetFixtures()[0]->IsSensor());
}

TEST_F(Collider2DTest, Effectors_AreFollowedAsTheyAreAddedAndRemoved)
{
    BoxCollider2D& box = MakeCollider<BoxCollider2D>("Box");
    EXPECT_EQ(nullptr, box.GetEffector());
    Zuvev::Component* effector = AddComponent(box.GetGameObject(), "PointEffector2D", nullptr);
    ASSERT_NE(nullptr, effector);
    EXPECT_EQ(effector, static_cast<Zuvev::Component*>(box.GetEffector()));
    DestroyObjectHighLevel(effector);
    EXPECT_EQ(nullptr, box.GetEffector());
}

TEST_F(Collider2DTest, RigidBody_GainingAndLosingItsBody_MovesTheFixtures)
{
    BoxCollider2D& box = MakeCollider<BoxCollider2D>("Box", Vector3f(2.0F, 0.0F, 0.0F));
    BoxCollider2D& child = MakeCollider<BoxCollider2D>("Child", Vector3f(3.0F, 0.0F, 0.0F), &box.GetComponentTransform());
    ASSERT_EQ(GetPhysicsGroundBody2D(), box.GetAttachedBody());
    Rigidbody2D* body = static_cast<Rigidbody2D*>(AddComponent(box.GetGameObject(), "Rigidbody2D", nullptr));
    ASSERT_NE(nullptr, body);
    EXPECT_EQ(body->GetBody(), box.GetAttachedBody());
    EXPECT_EQ(body->GetBody(), child.GetAttachedBody());
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    ASSERT_EQ(2, body->GetAttachedColliders(colliders));
    EXPECT_LT(colliders[0]->GetInstanceID(), colliders[1]->GetInstanceID()) << "ordered by instance ID";

    DestroyObjectHighLevel(body);
    EXPECT_EQ(GetPhysicsGroundBody2D(), box.GetAttachedBody());
    EXPECT_EQ(GetPhysicsGroundBody2D(), child.GetAttachedBody());
    EXPECT_TRUE(HasVertex(Vertices(child), Vector3f(3.5F, 0.5F, 0.0F)));
}

TEST_F(Collider2DTest, DensityAndMaterial_FollowAutoMassAndTheDefaults)
{
    Rigidbody2D& body = MakeBody(Vector3f(0.0F, 0.0F, 0.0F), nullptr, "BoxCollider2D");
    BoxCollider2D& box = *body.GetGameObject().QueryComponent<BoxCollider2D>();
    box.m_Density = 5.0F;
    box.RecreateCollider(false, nullptr);
    EXPECT_EQ(1.0F, box.GetFixtures()[0]->GetDensity()) << "without auto-mass";
    EXPECT_EQ(0.4F, box.GetFixtures()[0]->GetFriction());
    EXPECT_EQ(0.0F, box.GetFixtures()[0]->GetRestitution());
    body.SetUseAutoMass(true);
    box.RecreateCollider(false, nullptr);
    EXPECT_EQ(5.0F, box.GetFixtures()[0]->GetDensity());
    EXPECT_NEAR(5.0F, body.GetBody()->GetMass(), 1e-4F);
}

TEST_F(Collider2DTest, GetAttachedRigidbody_SearchesTheHierarchyOnlyWhenAsked)
{
    Rigidbody2D& body = MakeBody();
    EdgeCollider2D& edge = MakeCollider<EdgeCollider2D>("Child", Vector3f(0.0F, 0.0F, 0.0F), &body.GetComponentTransform());
    edge.SetEnabled(false);
    EXPECT_EQ(nullptr, edge.GetAttachedRigidbody(false));
    EXPECT_EQ(&body, edge.GetAttachedRigidbody(true));
}

TEST_F(Collider2DTest, Shapes_LoadAndBuildAsTheirSizesSay)
{
    // A box of size (0, 1) loads as (0.0001, 1) and welds into a rejected shape;
    // "m_Center" of older data is the offset.
    StoredOldCollider stored;
    BoxCollider2D& box = MakeCollider<BoxCollider2D>("Loaded");
    ASSERT_TRUE(ReadStoredLayout(stored, "BoxCollider2D", 61, box));
    box.CheckConsistency();
    EXPECT_EQ(Vector2f(0.0001F, 1.0F), box.GetSize());
    EXPECT_EQ(Vector2f(0.25F, -0.5F), box.m_Offset);
    box.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(Collider2D::kShapeRejected, box.GetRejectedShape());
    EXPECT_TRUE(box.GetFixtures().empty());

    // A circle takes the larger scale axis.
    CircleCollider2D& circle = MakeCollider<CircleCollider2D>("Circle");
    circle.GetComponentTransform().SetLocalScale(Vector3f(2.0F, -3.0F, 1.0F));
    ASSERT_EQ(1u, circle.GetFixtures().size());
    EXPECT_FLOAT_EQ(1.5F, circle.GetFixtures()[0]->GetShape()->m_radius);
    circle.m_Radius = 0.0F;
    circle.CheckConsistency();
    EXPECT_EQ(0.0001F, circle.GetRadius());

    // Edge points closer than the merge distance go; one point is refused.
    EdgeCollider2D& edge = MakeCollider<EdgeCollider2D>("Edge");
    const Vector2f points[] = {Vector2f(0.0F, 0.0F), Vector2f(0.001F, 0.0F), Vector2f(1.0F, 0.0F)};
    EXPECT_TRUE(edge.SetPoints(points, 3));
    ASSERT_EQ(1u, edge.GetFixtures().size());
    const b2Fixture* built = edge.GetFixtures()[0];
    EXPECT_EQ(2, static_cast<const b2ChainShape*>(built->GetShape())->m_count);
    EXPECT_FALSE(edge.SetPoints(points, 1));
    EXPECT_EQ(3u, edge.GetPoints().size());
    EXPECT_EQ(built, edge.GetFixtures()[0]) << "the old fixture stays";
}

namespace
{
    // A quad sprite over a fully transparent texture, 8 pixels a unit; destroyed with the holder.
    struct SpriteAssets
    {
        SpriteAssets(int width, int height, const Vector2f& pivot)
        {
            texture = CreateObjectFromCode<Texture2D>();
            EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, -1, 0));
            std::vector<ColorRGBA32> clear((size_t)width * height, ColorRGBA32(0, 0, 0, 0));
            texture->SetPixels32(0, clear.data(), (int)clear.size());
            sprite = CreateObjectFromCode<Sprite>();
            sprite->Initialize(texture, Rectf(0, 0, (float)width, (float)height), pivot, 8.0F, 0, kSpriteMeshTypeFullRect, Vector4f(), false, nullptr);
        }
        ~SpriteAssets()
        {
            DestroySingleObject(sprite);
            DestroySingleObject(texture);
        }
        Texture2D* texture;
        Sprite* sprite;
    };
}

TEST_F(Collider2DTest, SmartReset_SizesFromTheRenderedBounds)
{
    Zuvev::GameObject& sprite = Track(CreateGameObject("Sprite", "Transform", "SpriteRenderer", nullptr));
    SpriteRenderer* renderer = sprite.QueryComponent<SpriteRenderer>();
    ASSERT_NE(nullptr, renderer);
    // Bounds centred on (0.5, 1) with extents (2, 1): 32 x 16 pixels at 8 a
    // unit, the pivot 12 pixels from the left edge on the bottom edge.
    SpriteAssets assets(32, 16, Vector2f(0.375F, 0.0F));
    renderer->SetSprite(assets.sprite);

    BoxCollider2D* box = static_cast<BoxCollider2D*>(AddComponent(sprite, "BoxCollider2D", nullptr));
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(Vector2f(4.0F, 2.0F), box->GetSize());
    EXPECT_EQ(Vector2f(0.5F, 1.0F), box->m_Offset);
    CircleCollider2D* circle = static_cast<CircleCollider2D*>(AddComponent(sprite, "CircleCollider2D", nullptr));
    ASSERT_NE(nullptr, circle);
    EXPECT_EQ(2.0F, circle->GetRadius());
    EdgeCollider2D* edge = static_cast<EdgeCollider2D*>(AddComponent(sprite, "EdgeCollider2D", nullptr));
    ASSERT_NE(nullptr, edge);
    ASSERT_EQ(2u, edge->GetPoints().size());
    EXPECT_EQ(Vector2f(-1.5F, 1.0F), edge->GetPoints()[0]);
    EXPECT_EQ(Vector2f(2.5F, 1.0F), edge->GetPoints()[1]);

    EdgeCollider2D& plain = MakeCollider<EdgeCollider2D>("Plain");
    ASSERT_EQ(2u, plain.GetPoints().size());
    EXPECT_EQ(Vector2f(-0.5F, 0.0F), plain.GetPoints()[0]) << "no renderer: the reset points";
}

TEST(PolygonCollider2DValidation, AcceptsOnlyProperConvexPolygons)
{
    struct Case
    {
        std::vector<b2Vec2> points;
        bool valid;
        const char* what;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true, "a square"},
        {{{0, 0}, {1, 0}, {0.5F, 0.5F}, {1, 1}, {0, 1}}, true, "an inner point is off the hull"},
        {{{0, 0}, {1, 0}, {2, 0}}, false, "collinear"},
        {{{0, 0}, {0.001F, 0}, {1, 0}, {1, 1}}, true, "a welded point leaves a triangle"},
        {{{0, 0}, {0.001F, 0}, {0.002F, 0.001F}}, false, "everything welds"},
        {{{0, 0}, {1, 0}}, false, "two points"},
        {{{0, 0}, {1, 0}, {2, 1}, {2, 2}, {1, 3}, {0, 3}, {-1, 2}, {-1, 1}, {-0.5F, 0.5F}}, false, "nine points"},
        {{{0, 0}, {1, 0}, {0, std::numeric_limits<float>::infinity()}}, false, "not finite"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, PolygonCollider2D::ValidatePolygonShape(c.points.data(), (int)c.points.size())) << c.what;
}

namespace
{
// Polygon data that named the paths "m_Poly".
struct StoredPolygon2D
{
    std::vector<std::vector<Vector2f> > paths;
    static const char* GetTypeString() { return "Polygon2D"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(paths, "m_Paths");
    }
};
struct StoredPolygon
{
    StoredPolygon2D poly;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(poly, "m_Poly");
    }
};

Polygon2DPath Path(std::initializer_list<Vector2f> points)
{
    Polygon2DPath path(kMemTempAlloc);
    for (const Vector2f& p : points)
        path.push_back(p);
    return path;
}

Polygon2DPath Square(float x, float y, float half)
{
    return Path({Vector2f(x - half, y - half), Vector2f(x + half, y - half), Vector2f(x + half, y + half), Vector2f(x - half, y + half)});
}

// The summed area of the collider's pieces.
float Area(const Collider2D& collider)
{
    float area = 0.0F;
    for (const b2Fixture* fixture : collider.GetFixtures())
    {
        b2MassData mass;
        fixture->GetShape()->ComputeMass(&mass, 1.0F);
        area += mass.mass;
    }
    return area;
}

class PolygonCollider2DTest : public Collider2DTest
{
protected:
    PolygonCollider2D& MakePolygon(std::initializer_list<Polygon2DPath> paths)
    {
        Zuvev::GameObject& gameObject = Track(CreateGameObject("Polygon", "Transform", "PolygonCollider2D", nullptr));
        PolygonCollider2D& polygon = *gameObject.QueryComponent<PolygonCollider2D>();
        polygon.m_Points.SetPathCount((int)paths.size());
        int index = 0;
        for (const Polygon2DPath& path : paths)
            polygon.m_Points.SetPath(index++, path);
        polygon.RecreateCollider(true, nullptr);
        return polygon;
    }
};
}

TEST_F(PolygonCollider2DTest, Paths_BuildIntoCheckedConvexPieces)
{
    // The tessellator's binding: a ring's pieces cover the ring exactly.
    PolygonCollider2D& ring = MakePolygon({Square(0.0F, 0.0F, 2.0F), Square(0.0F, 0.0F, 1.0F)});
    EXPECT_EQ(Collider2D::kShapeBuilt, ring.GetRejectedShape());
    EXPECT_NEAR(12.0F, Area(ring), 1e-3F);
    EXPECT_TRUE(ring.OverlapPoint(Vector2f(1.5F, 0.0F)));
    EXPECT_FALSE(ring.OverlapPoint(Vector2f(0.0F, 0.0F))) << "the hole";

    PolygonCollider2D& l = MakePolygon({Path({Vector2f(0, 0), Vector2f(2, 0), Vector2f(2, 1), Vector2f(1, 1), Vector2f(1, 2), Vector2f(0, 2)})});
    EXPECT_GE(l.GetFixtures().size(), 2u);
    EXPECT_NEAR(3.0F, Area(l), 1e-4F);

    struct Case
    {
        Polygon2DPath path;
        float area;
        int rejected;
        const char* what;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {Path({Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)}), 1.0F, 0, "a repeated point"},
        {Path({Vector2f(0, 0), Vector2f(1, 0), Vector2f(1.001F, 0), Vector2f(1, 1), Vector2f(0, 1)}), 1.0F, 0, "a point 0.001 away"},
        {Path({Vector2f(0, 0), Vector2f(1, 0), Vector2f(2, 0)}), 0.0F, 1, "collinear"},
        {Path({Vector2f(0, 0), Vector2f(1, 0)}), 0.0F, 1, "too short"},
    };
    for (const Case& c : cases)
    {
        PolygonCollider2D& polygon = MakePolygon({c.path});
        EXPECT_EQ(c.rejected, polygon.GetRejectedShape()) << c.what;
        EXPECT_NEAR(c.area, Area(polygon), 1e-4F) << c.what;
    }

    // A sliver piece is dropped while the others build.
    PolygonCollider2D& sliver = MakePolygon({Square(0.0F, 0.0F, 0.5F), Path({Vector2f(3, 0), Vector2f(3.01F, 0), Vector2f(3.005F, 0.00002F)})});
    EXPECT_EQ(Collider2D::kShapePartlyRejected, sliver.GetRejectedShape());
    EXPECT_NEAR(1.0F, Area(sliver), 1e-4F);

    // A second path with a bad point is skipped; one at 0.9e6 is kept.
    struct Far
    {
        Polygon2DPath path;
        bool kept;
    };
    const Far far[] = {
        {Path({Vector2f(5, 5), Vector2f(6, 5), Vector2f(nan, 6)}), false},
        {Path({Vector2f(2.0e6F, 0), Vector2f(2.0e6F + 1, 0), Vector2f(2.0e6F, 1)}), false},
        {Path({Vector2f(0.9e6F, 0), Vector2f(0.9e6F + 1, 0), Vector2f(0.9e6F, 1)}), true},
    };
    for (const Far& f : far)
    {
        PolygonCollider2D& polygon = MakePolygon({Square(0.0F, 0.0F, 0.5F), f.path});
        EXPECT_EQ(Collider2D::kShapeBuilt, polygon.GetRejectedShape());
        EXPECT_NEAR(f.kept ? 1.5F : 1.0F, Area(polygon), 0.1F) << f.path[0].x;
    }
}

TEST_F(PolygonCollider2DTest, ABodyInTheHole_FallsWithoutTouchingTheRing)
{
    MakePolygon({Square(0.0F, 0.0F, 2.0F), Square(0.0F, 0.0F, 1.0F)});
    Rigidbody2D& ball = MakeBody(Vector3f(0.0F, 0.5F, 0.0F), nullptr, "CircleCollider2D");
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_LT(ball.GetPosition().y, 0.4F) << "it fell";
    for (const b2ContactEdge* edge = ball.GetBody()->GetContactList(); edge != nullptr; edge = edge->next)
        EXPECT_FALSE(edge->contact->IsTouching());
}

TEST_F(PolygonCollider2DTest, OlderDataAndSmartReset)
{
    StoredPolygon stored;
    stored.poly.paths = {{Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1)}};
    PolygonCollider2D& loaded = MakePolygon({Square(0.0F, 0.0F, 1.0F)});
    ASSERT_TRUE(ReadStoredLayout(stored, "PolygonCollider2D", 60, loaded));
    ASSERT_EQ(1, loaded.GetPoly().GetPathCount());
    ASSERT_EQ(3u, loaded.GetPoly().GetPath(0).size());
    EXPECT_EQ(Vector2f(1.0F, 0.0F), loaded.GetPoly().GetPath(0)[1]);

    // No renderer: the unit pentagon pointing up.
    Zuvev::GameObject& plain = Track(CreateGameObject("Plain", "Transform", "PolygonCollider2D", nullptr));
    const Polygon2D& pentagon = plain.QueryComponent<PolygonCollider2D>()->GetPoly();
    ASSERT_EQ(1, pentagon.GetPathCount());
    ASSERT_EQ(5u, pentagon.GetPath(0).size());
    EXPECT_NEAR(1.0F, pentagon.GetPath(0)[0].y, 1e-6F);
    EXPECT_NEAR(0.0F, pentagon.GetPath(0)[0].x, 1e-6F);

    // Bounds of a sprite without an outline (fully transparent): a pentagon
    // of the larger extent around the centre. Centre (1, 2), extents
    // (0.5, 3): 8 x 48 pixels at 8 a unit, the pivot left of and above the
    // bottom edge.
    Zuvev::GameObject& bounded = Track(CreateGameObject("Bounded", "Transform", "SpriteRenderer", nullptr));
    SpriteAssets transparent(8, 48, Vector2f(-0.5F, 1.0F / 6.0F));
    bounded.QueryComponent<SpriteRenderer>()->SetSprite(transparent.sprite);
    PolygonCollider2D* sized = static_cast<PolygonCollider2D*>(AddComponent(bounded, "PolygonCollider2D", nullptr));
    ASSERT_NE(nullptr, sized);
    EXPECT_NEAR(5.0F, sized->GetPoly().GetPath(0)[0].y, 1e-5F);
    EXPECT_NEAR(1.0F, sized->GetPoly().GetPath(0)[0].x, 1e-5F);

    // A sprite's outline wins.
    // Traced from a 32 x 32 texture opaque in its middle 16 x 16 square.
    Texture2D* texture = CreateObjectFromCode<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(32, 32, kTexFormatRGBA32, 0, 1, -1, 0));
    std::vector<ColorRGBA32> pixels(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            pixels[(size_t)y * 32 + x] = ColorRGBA32(255, 255, 255, x >= 8 && x < 24 && y >= 8 && y < 24 ? 255 : 0);
    texture->SetPixels32(0, pixels.data(), (int)pixels.size());
    Sprite* sprite = CreateObjectFromCode<Sprite>();
    sprite->Initialize(texture, Rectf(0, 0, 32, 32), Vector2f(0.5F, 0.5F), 8.0F, 0, kSpriteMeshTypeFullRect, Vector4f(), false, nullptr);
    Zuvev::GameObject& traced = Track(CreateGameObject("Traced", "Transform", "SpriteRenderer", nullptr));
    traced.QueryComponent<SpriteRenderer>()->SetSprite(sprite);
    PolygonCollider2D* outlined = static_cast<PolygonCollider2D*>(AddComponent(traced, "PolygonCollider2D", nullptr));
    ASSERT_NE(nullptr, outlined);
    ASSERT_EQ(1, outlined->GetPoly().GetPathCount());
    EXPECT_GE(outlined->GetPoly().GetPath(0).size(), 4u);
    // The square's edge in units (8 pixels a unit), grown by up to two pixels by the tracing.
    for (const Vector2f& p : outlined->GetPoly().GetPath(0))
    {
        EXPECT_GE(std::max(std::fabs(p.x), std::fabs(p.y)), 1.0F - 1e-5F);
        EXPECT_LE(std::max(std::fabs(p.x), std::fabs(p.y)), 1.25F + 1e-5F);
    }
    DestroyObjectHighLevel(&traced);
    DestroySingleObject(sprite);
    DestroySingleObject(texture);
}

namespace
{
bool Touching(const Collider2D& collider)
{
    const b2Body* body = collider.GetAttachedBody();
    for (const b2ContactEdge* edge = body != nullptr ? body->GetContactList() : nullptr; edge != nullptr; edge = edge->next)
        if (edge->contact->IsTouching())
            return true;
    return false;
}
}

TEST_F(Collider2DTest, ContactFilter_NeedsADynamicBodyOrATrigger_AndCollidingLayers)
{
    BoxCollider2D& floor = MakeCollider<BoxCollider2D>("Floor");
    Rigidbody2D& kinematic = MakeBody(Vector3f(0.0F, 0.5F, 0.0F), nullptr, "BoxCollider2D");
    kinematic.SetIsKinematic(true);
    BoxCollider2D& kinematicBox = *kinematic.GetGameObject().QueryComponent<BoxCollider2D>();
    Step();
    EXPECT_FALSE(Touching(kinematicBox)) << "kinematic on static";
    kinematicBox.SetIsTrigger(true);
    Step();
    EXPECT_TRUE(Touching(kinematicBox)) << "a trigger";

    Physics2DSettings* settings = MakeManager<Physics2DSettings>(ManagerContext::kPhysics2DSettings);
    settings->Reset();
    settings->m_LayerCollisionMatrix[3] &= ~(1u << 0);
    settings->m_LayerCollisionMatrix[0] &= ~(1u << 3);
    Rigidbody2D& falling = MakeBody(Vector3f(3.0F, 0.5F, 0.0F), nullptr, "BoxCollider2D");
    BoxCollider2D& fallingBox = *falling.GetGameObject().QueryComponent<BoxCollider2D>();
    BoxCollider2D& other = MakeCollider<BoxCollider2D>("Other", Vector3f(3.0F, 0.0F, 0.0F));
    falling.GetGameObject().SetLayer(3);
    Step();
    EXPECT_FALSE(Touching(fallingBox)) << "layers 3 and 0 ignore each other";
    falling.GetGameObject().SetLayer(1);
    Step();
    EXPECT_TRUE(Touching(fallingBox));
    EXPECT_TRUE(Touching(other));
    (void)floor;
}
