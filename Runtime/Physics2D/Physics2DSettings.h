#pragma once
// The project's 2D physics settings: gravity, the solver's iteration counts
// and tolerances, the default material, how queries treat triggers and start
// points, whether a changed contact stops a pair's remaining callbacks, and
// the 32 x 32 layer collision matrix. Global manager 19 in manager-context
// slot 16, loaded from "globalgamemanagers". Loading pushes gravity into the
// 2D world and the solver values into the solver's tunables. The class's
// initialisation and clean-up also create and destroy the 2D state
// (Physics2DManager.h).
//
// A data folder may lack the settings: every reader then takes the values
// Reset gives (the k... constants below).
//
// Threads: main thread only.

#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"

class PhysicsMaterial2D;

class Physics2DSettings : public GlobalGameManager
{
public:
    enum { kLayerCount = 32 };
    static constexpr float kDefaultGravityY = -9.81F;
    static constexpr int kDefaultVelocityIterations = 8;
    static constexpr int kDefaultPositionIterations = 3;
    static constexpr bool kDefaultChangeStopsCallbacks = false;

    Physics2DSettings(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Physics2DSettings() override;

    // True when layer a's row lacks bit b. Layers outside 0..31 log an error and answer false.
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Writes the thirteen solver tunables from the fields.
    void UpdateBox2DProperties() const;
    // Gives the world the gravity; unless it is (0, 0), wakes every sleeping
    // dynamic body whose gravity scale is not 0.
    void UpdateBox2DGravity() const;

    const Vector2f& GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector2f& gravity) { m_Gravity = gravity; }
    int GetVelocityIterations() const { return m_VelocityIterations; }
    int GetPositionIterations() const { return m_PositionIterations; }
    // Null when none is named or it is gone.
    PhysicsMaterial2D* GetDefaultMaterial() const;
    bool GetQueriesHitTriggers() const { return m_QueriesHitTriggers; }
    bool GetQueriesStartInColliders() const { return m_QueriesStartInColliders; }
    bool GetChangeStopsCallbacks() const { return m_ChangeStopsCallbacks; }
    const std::vector<unsigned int>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }

    // The defaults, the tunables written from them, every layer colliding.
    void Reset() override;
    // Both iteration counts at least 1, the penalty radius in [0.0001, 1],
    // the other tolerances in [0.0001, 1000000].
    void CheckConsistency() override;
    // Gravity, then the tunables.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 19; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    // The name conversion of older data, world re-creation after a scene's
    // world is destroyed, and the 2D state (InitializePhysicsManager2D).
    static void InitializeClass();
    static void CleanupClass();
    DECLARE_OBJECT_SERIALIZE()

    // Public for the tests, which set fields as stored data would.
    Vector2f m_Gravity;
    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    int m_VelocityIterations;
    int m_PositionIterations;
    float m_VelocityThreshold;
    float m_MaxLinearCorrection;
    float m_MaxAngularCorrection;
    float m_MaxTranslationSpeed;
    float m_MaxRotationSpeed;
    float m_MinPenetrationForPenalty;
    float m_BaumgarteScale;
    float m_BaumgarteTimeOfImpactScale;
    float m_TimeToSleep;
    float m_LinearSleepTolerance;
    float m_AngularSleepTolerance;
    bool m_QueriesHitTriggers;
    bool m_QueriesStartInColliders;
    bool m_ChangeStopsCallbacks;
    // Entry i: the layers layer i collides with, bit j for layer j. Exactly
    // 32 entries after a read: shorter data is filled with all-set rows,
    // longer data is cut.
    std::vector<unsigned int> m_LayerCollisionMatrix;
};

template<class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Gravity, "m_Gravity");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
    transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        transfer.Transfer(m_QueriesHitTriggers, "m_RaycastsHitTriggers");
        transfer.Transfer(m_QueriesStartInColliders, "m_RaycastsStartInColliders");
    }
    else
    {
        transfer.Transfer(m_QueriesHitTriggers, "m_QueriesHitTriggers");
        transfer.Transfer(m_QueriesStartInColliders, "m_QueriesStartInColliders");
    }
    transfer.Transfer(m_ChangeStopsCallbacks, "m_ChangeStopsCallbacks");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
    if (transfer.IsReading())
        m_LayerCollisionMatrix.resize(kLayerCount, 0xFFFFFFFFu);
}

// The settings in slot 16; null while the data folder has none.
Physics2DSettings* GetPhysics2DSettingsPtr();
Physics2DSettings& GetPhysics2DSettings();
// Through the settings, or the Reset values while there are none.
Vector2f GetPhysics2DGravity();

void RegisterClass_Physics2DSettings();
