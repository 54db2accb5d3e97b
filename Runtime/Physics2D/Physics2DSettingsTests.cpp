#include "Runtime/Physics2D/Physics2DSettings.h"

#include <gtest/gtest.h>

#include "External/Box2D/Common/b2Settings.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2World.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Physics2D/Physics2DTestSupport.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Testing/LogCapture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
// The settings of an older file, version 1: the query flags and the
// callback switch under their earlier names.
struct SettingsVersion1
{
    bool raycastsHitTriggers = false;
    bool raycastsStartInColliders = false;
    bool deleteStopsCallbacks = true;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(raycastsHitTriggers, "m_RaycastsHitTriggers");
        transfer.Transfer(raycastsStartInColliders, "m_RaycastsStartInColliders");
        transfer.Transfer(deleteStopsCallbacks, "m_DeleteStopsCallbacks");
    }
};

// Stored values out of range, and a matrix of some length.
struct SettingsOutOfRange
{
    int velocityIterations = 0;
    int positionIterations = 0;
    float minPenetrationForPenalty = 5.0F;
    float maxRotationSpeed = 0.0F;
    float timeToSleep = 2e6F;
    std::vector<unsigned int> matrix;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(velocityIterations, "m_VelocityIterations");
        transfer.Transfer(positionIterations, "m_PositionIterations");
        transfer.Transfer(minPenetrationForPenalty, "m_MinPenetrationForPenalty");
        transfer.Transfer(maxRotationSpeed, "m_MaxRotationSpeed");
        transfer.Transfer(timeToSleep, "m_TimeToSleep");
        transfer.Transfer(matrix, "m_LayerCollisionMatrix");
    }
};

struct MaterialOutOfRange
{
    float friction = -1.0F;
    float bounciness = 200000.0F;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(friction, "friction");
        transfer.Transfer(bounciness, "bounciness");
    }
};

// Reads the first object of the file into object as loading does: the
// read, CheckConsistency, AwakeFromLoad.
void LoadFromFile(SerializedFileWriter& writer, Object& object)
{
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
    SerializedFilePtr file;
    ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
    bool changed = false;
    file->ReadObject(1, kCreateObjectDefault, false, nullptr, &changed, object);
    object.CheckConsistency();
    object.AwakeFromLoad(kDidLoadFromDisk);
}

template<class Stored>
void LoadStored(Stored& stored, const char* className, int classID, Object& object)
{
    SerializedFileWriter writer;
    writer.AddStoredLayout(stored, className, classID, 1);
    LoadFromFile(writer, object);
}

std::vector<float> ReadTunables()
{
    return {b2_polygonRadius, b2_velocityThreshold, b2_maxLinearCorrection, b2_maxAngularCorrection, b2_maxTranslation,
            b2_maxTranslationSquared, b2_maxRotation, b2_maxRotationSquared, b2_baumgarte, b2_toiBaugarte, b2_timeToSleep,
            b2_linearSleepTolerance, b2_angularSleepTolerance};
}

class Physics2DSettingsTest : public ManagerContextTest
{
protected:
    void SetUp() override
    {
        EnsurePhysics2DInitialized();
        ManagerContextTest::SetUp();
        RestartPhysics2DState();
        b2ResetTunables();
    }
    void TearDown() override
    {
        ManagerContextTest::TearDown();
        b2ResetTunables();
    }

    Physics2DSettings* Make() { return MakeManager<Physics2DSettings>(ManagerContext::kPhysics2DSettings); }
};

TEST_F(Physics2DSettingsTest, Version2File_RoundTripsEveryField)
{
    Physics2DSettings* written = Make();
    written->Reset();
    written->m_Gravity = Vector2f(1.5F, -3.0F);
    written->m_VelocityIterations = 12;
    written->m_PositionIterations = 5;
    written->m_MaxTranslationSpeed = 42.0F;
    written->m_QueriesHitTriggers = false;
    written->m_ChangeStopsCallbacks = true;
    written->m_LayerCollisionMatrix[3] = 0x7Fu;
    Physics2DSettings* read = MakeManager<Physics2DSettings>();
    SerializedFileWriter writer;
    writer.AddObject(*written, 1);
    LoadFromFile(writer, *read);
    EXPECT_EQ(Vector2f(1.5F, -3.0F), read->GetGravity());
    EXPECT_EQ(12, read->GetVelocityIterations());
    EXPECT_EQ(5, read->GetPositionIterations());
    EXPECT_FLOAT_EQ(42.0F, read->m_MaxTranslationSpeed);
    EXPECT_FALSE(read->GetQueriesHitTriggers());
    EXPECT_TRUE(read->GetQueriesStartInColliders());
    EXPECT_TRUE(read->GetChangeStopsCallbacks());
    EXPECT_EQ(written->GetLayerCollisionMatrix(), read->GetLayerCollisionMatrix());
    EXPECT_FLOAT_EQ(42.0F, b2_maxTranslation) << "loading pushes the tunables";
    EXPECT_FLOAT_EQ(-3.0F, GetPhysicsWorld2D()->GetGravity().y) << "and the gravity";
}

TEST_F(Physics2DSettingsTest, Version1File_LoadsTheOlderFieldNames)
{
    Physics2DSettings::InitializeClass();
    SettingsVersion1 stored;
    Physics2DSettings* read = Make();
    LoadStored(stored, "Physics2DSettings", 19, *read);
    EXPECT_FALSE(read->GetQueriesHitTriggers());
    EXPECT_FALSE(read->GetQueriesStartInColliders());
    EXPECT_TRUE(read->GetChangeStopsCallbacks()) << "m_DeleteStopsCallbacks";
}

TEST_F(Physics2DSettingsTest, OutOfRangeValues_AreClampedAndTheMatrixHas32Rows)
{
    struct Case
    {
        size_t storedRows;
        unsigned int lastRow;
    };
    for (const Case& c : {Case{31, 0xFFFFFFFFu}, Case{40, 0x5u}})
    {
        SettingsOutOfRange stored;
        stored.matrix.assign(c.storedRows, 0x5u);
        Physics2DSettings* read = Make();
        LoadStored(stored, "Physics2DSettings", 19, *read);
        EXPECT_EQ(1, read->GetVelocityIterations());
        EXPECT_EQ(1, read->GetPositionIterations());
        EXPECT_FLOAT_EQ(1.0F, read->m_MinPenetrationForPenalty);
        EXPECT_FLOAT_EQ(0.0001F, read->m_MaxRotationSpeed);
        EXPECT_FLOAT_EQ(1000000.0F, read->m_TimeToSleep);
        ASSERT_EQ(32u, read->GetLayerCollisionMatrix().size()) << c.storedRows;
        EXPECT_EQ(0x5u, read->GetLayerCollisionMatrix()[0]);
        EXPECT_EQ(c.lastRow, read->GetLayerCollisionMatrix()[31]) << "filled with all-set rows, or cut";
        EXPECT_TRUE(read->GetIgnoreLayerCollision(0, 1));
    }
}

TEST_F(Physics2DSettingsTest, Tunables_KeepTheSolversValuesUntilLoadedThenFollowTheFields)
{
    const std::vector<float> initial = ReadTunables();
    Physics2DSettings* settings = Make();
    EXPECT_EQ(initial, ReadTunables()) << "making the settings writes nothing";

    settings->Reset();
    const std::vector<float> defaults = {0.01F, 1.0F, 0.2F, 0.13962634F, 100.0F, 10000.0F, 6.2831855F,
                                         39.47842F, 0.2F, 0.75F, 0.5F, 0.01F, 0.034906585F};
    const std::vector<float> actual = ReadTunables();
    for (size_t i = 0; i < defaults.size(); ++i)
        EXPECT_FLOAT_EQ(defaults[i], actual[i]) << "tunable " << i;

    settings->m_MinPenetrationForPenalty = 0.05F;
    settings->m_MaxTranslationSpeed = 3.0F;
    settings->m_MaxRotationSpeed = 90.0F;
    settings->m_AngularSleepTolerance = 10.0F;
    settings->m_TimeToSleep = 2.0F;
    settings->UpdateBox2DProperties();
    EXPECT_FLOAT_EQ(0.05F, b2_polygonRadius);
    EXPECT_FLOAT_EQ(3.0F, b2_maxTranslation);
    EXPECT_FLOAT_EQ(9.0F, b2_maxTranslationSquared);
    EXPECT_FLOAT_EQ(90.0F * 0.017453292F, b2_maxRotation);
    EXPECT_FLOAT_EQ(b2_maxRotation * b2_maxRotation, b2_maxRotationSquared);
    EXPECT_FLOAT_EQ(10.0F * 0.017453292F, b2_angularSleepTolerance);
    EXPECT_FLOAT_EQ(2.0F, b2_timeToSleep);
}

TEST_F(Physics2DSettingsTest, GetIgnoreLayerCollision_ReadsRowAOnlyAndRefusesLayersOutOfRange)
{
    Physics2DSettings* settings = Make();
    settings->Reset();
    EXPECT_FALSE(settings->GetIgnoreLayerCollision(3, 7));
    settings->m_LayerCollisionMatrix[3] &= ~(1u << 7);
    EXPECT_TRUE(settings->GetIgnoreLayerCollision(3, 7));
    EXPECT_FALSE(settings->GetIgnoreLayerCollision(7, 3)) << "the reverse reads row 7";
    EXPECT_FALSE(settings->GetIgnoreLayerCollision(3, 6));
    settings->m_LayerCollisionMatrix[31] &= ~(1u << 31);
    EXPECT_TRUE(settings->GetIgnoreLayerCollision(31, 31)) << "the shift is unsigned";

    for (const std::pair<int, int>& layers : {std::make_pair(32, 0), std::make_pair(0, -1)})
    {
        LogCapture log;
        EXPECT_FALSE(settings->GetIgnoreLayerCollision(layers.first, layers.second));
        EXPECT_TRUE(log.Contains("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31")) << log.Text();
    }
}

TEST_F(Physics2DSettingsTest, LoadedGravity_WakesSleepingDynamicBodiesThatFeelIt)
{
    b2World& world = *GetPhysicsWorld2D();
    auto makeBody = [&](b2BodyType type, float gravityScale) {
        b2BodyDef def;
        def.type = type;
        def.awake = false;
        def.gravityScale = gravityScale;
        return world.CreateBody(&def);
    };
    b2Body* falling = makeBody(b2_dynamicBody, 1.0F);
    b2Body* floating = makeBody(b2_dynamicBody, 0.0F);
    b2Body* kinematic = makeBody(b2_kinematicBody, 1.0F);

    Physics2DSettings* settings = Make();
    settings->Reset();
    settings->SetGravity(Vector2f(0.0F, 0.0F));
    settings->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(0.0F, world.GetGravity().y);
    EXPECT_FALSE(falling->IsAwake()) << "no gravity wakes nobody";

    settings->SetGravity(Vector2f(0.0F, -20.0F));
    settings->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(-20.0F, world.GetGravity().y);
    EXPECT_TRUE(falling->IsAwake());
    EXPECT_FALSE(floating->IsAwake());
    EXPECT_FALSE(kinematic->IsAwake());
}

TEST_F(Physics2DSettingsTest, Material_ClampsStoredValuesAndResetsToTheDefaults)
{
    PhysicsMaterial2D* material = MakeManager<PhysicsMaterial2D>();
    MaterialOutOfRange stored;
    LoadStored(stored, "PhysicsMaterial2D", 62, *material);
    EXPECT_EQ(0.0F, material->GetFriction());
    EXPECT_EQ(100000.0F, material->GetBounciness());
    material->Reset();
    EXPECT_FLOAT_EQ(0.4F, material->GetFriction());
    EXPECT_EQ(0.0F, material->GetBounciness());
    DestroySingleObject(material);
}
}
