#include "Runtime/Physics2D/Physics2DSettings.h"

#include <algorithm>

#include "External/Box2D/Common/b2Settings.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2World.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const float kMinTolerance = 0.0001F;
    const float kMaxTolerance = 1000000.0F;
}

Physics2DSettings::Physics2DSettings(MemLabelIdentifier label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_Gravity(0.0F, kDefaultGravityY)
    , m_VelocityIterations(kDefaultVelocityIterations)
    , m_PositionIterations(kDefaultPositionIterations)
    , m_VelocityThreshold(1.0F)
    , m_MaxLinearCorrection(0.2F)
    , m_MaxAngularCorrection(8.0F)
    , m_MaxTranslationSpeed(100.0F)
    , m_MaxRotationSpeed(360.0F)
    , m_MinPenetrationForPenalty(0.01F)
    , m_BaumgarteScale(0.2F)
    , m_BaumgarteTimeOfImpactScale(0.75F)
    , m_TimeToSleep(0.5F)
    , m_LinearSleepTolerance(0.01F)
    , m_AngularSleepTolerance(2.0F)
    , m_QueriesHitTriggers(true)
    , m_QueriesStartInColliders(true)
    , m_ChangeStopsCallbacks(false)
{
}

Physics2DSettings::~Physics2DSettings() {}

bool Physics2DSettings::GetIgnoreLayerCollision(int layerA, int layerB) const
{
    if ((unsigned)layerA >= (unsigned)kLayerCount || (unsigned)layerB >= (unsigned)kLayerCount)
    {
        ErrorString(Format("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d", kLayerCount - 1).c_str());
        return false;
    }
    if ((size_t)layerA >= m_LayerCollisionMatrix.size())
        return false;
    return (m_LayerCollisionMatrix[(size_t)layerA] & (1u << (unsigned)layerB)) == 0;
}

PhysicsMaterial2D* Physics2DSettings::GetDefaultMaterial() const
{
    return m_DefaultMaterial;
}

void Physics2DSettings::UpdateBox2DProperties() const
{
    b2TunableSettings settings;
    settings.minPenetrationForPenalty = m_MinPenetrationForPenalty;
    settings.velocityThreshold = m_VelocityThreshold;
    settings.maxLinearCorrection = m_MaxLinearCorrection;
    settings.maxAngularCorrection = m_MaxAngularCorrection;
    settings.maxTranslationSpeed = m_MaxTranslationSpeed;
    settings.maxRotationSpeed = m_MaxRotationSpeed;
    settings.baumgarteScale = m_BaumgarteScale;
    settings.baumgarteTimeOfImpactScale = m_BaumgarteTimeOfImpactScale;
    settings.timeToSleep = m_TimeToSleep;
    settings.linearSleepTolerance = m_LinearSleepTolerance;
    settings.angularSleepTolerance = m_AngularSleepTolerance;
    b2SetTunables(settings);
}

void Physics2DSettings::UpdateBox2DGravity() const
{
    b2World* world = GetPhysicsWorld2D();
    if (world == nullptr)
        return;
    world->SetGravity(b2Vec2(m_Gravity.x, m_Gravity.y));
    if (m_Gravity.x == 0.0F && m_Gravity.y == 0.0F)
        return;
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0.0F && !body->IsAwake())
            body->SetAwake(true);
    }
}

void Physics2DSettings::Reset()
{
    GlobalGameManager::Reset();
    m_Gravity = Vector2f(0.0F, kDefaultGravityY);
    m_DefaultMaterial = PPtr<PhysicsMaterial2D>();
    m_VelocityIterations = kDefaultVelocityIterations;
    m_PositionIterations = kDefaultPositionIterations;
    m_VelocityThreshold = 1.0F;
    m_MaxLinearCorrection = 0.2F;
    m_MaxAngularCorrection = 8.0F;
    m_MaxTranslationSpeed = 100.0F;
    m_MaxRotationSpeed = 360.0F;
    m_MinPenetrationForPenalty = 0.01F;
    m_BaumgarteScale = 0.2F;
    m_BaumgarteTimeOfImpactScale = 0.75F;
    m_TimeToSleep = 0.5F;
    m_LinearSleepTolerance = 0.01F;
    m_AngularSleepTolerance = 2.0F;
    m_QueriesHitTriggers = true;
    m_QueriesStartInColliders = true;
    m_ChangeStopsCallbacks = kDefaultChangeStopsCallbacks;
    UpdateBox2DProperties();
    m_LayerCollisionMatrix.assign(kLayerCount, 0xFFFFFFFFu);
}

void Physics2DSettings::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    m_VelocityIterations = std::max(m_VelocityIterations, 1);
    m_PositionIterations = std::max(m_PositionIterations, 1);
    // A NaN fails every comparison: it takes the lower bound.
    auto clamp = [](float& value, float low, float high) {
        if (!(value >= low))
            value = low;
        else if (value > high)
            value = high;
    };
    clamp(m_MinPenetrationForPenalty, kMinTolerance, 1.0F);
    for (float* value : {&m_VelocityThreshold, &m_MaxLinearCorrection, &m_MaxAngularCorrection, &m_MaxTranslationSpeed, &m_MaxRotationSpeed,
                         &m_BaumgarteScale, &m_BaumgarteTimeOfImpactScale, &m_TimeToSleep, &m_LinearSleepTolerance,
                         &m_AngularSleepTolerance})
        clamp(*value, kMinTolerance, kMaxTolerance);
}

void Physics2DSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    UpdateBox2DGravity();
    UpdateBox2DProperties();
}

Object* Physics2DSettings::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<Physics2DSettings>(label, mode);
}

void Physics2DSettings::RegisterClass()
{
    RegisterManagerClass<Physics2DSettings, GlobalGameManager>("Physics2DSettings");
}

void Physics2DSettings::InitializeClass()
{
    RegisterAllowNameConversion("Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks");
    if (!GlobalCallbacks::Get().didDestroyWorld.IsRegistered(&RecreatePhysicsWorld2D))
        GlobalCallbacks::Get().didDestroyWorld.Register(&RecreatePhysicsWorld2D);
    InitializePhysicsManager2D();
}

void Physics2DSettings::CleanupClass()
{
    CleanupPhysicsManager2D();
}

IMPLEMENT_OBJECT_SERIALIZE(Physics2DSettings)

Physics2DSettings* GetPhysics2DSettingsPtr()
{
    return GetManagerPtrFromContextOfType<Physics2DSettings>(ManagerContext::kPhysics2DSettings);
}

Physics2DSettings& GetPhysics2DSettings()
{
    return GetManagerFromContextOfType<Physics2DSettings>(ManagerContext::kPhysics2DSettings);
}

Vector2f GetPhysics2DGravity()
{
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    return settings != nullptr ? settings->GetGravity() : Vector2f(0.0F, Physics2DSettings::kDefaultGravityY);
}

void RegisterClass_Physics2DSettings()
{
    RegisterInitializeClassCallback(Physics2DSettings::GetClassIDStatic(), &Physics2DSettings::RegisterClass, &Physics2DSettings::InitializeClass,
                                    nullptr, &Physics2DSettings::CleanupClass);
}
