#include "Runtime/Physics2D/Collider2D.h"

#include <cmath>

#include "External/Box2D/Dynamics/Contacts/b2Contact.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Threads/Thread.h"

namespace
{
    const float kMaxDensity = 1000000.0F;
    const float kChangeTolerance = 1e-5F;

    // The rotation by minus the twist about Z of q.
    Quaternionf InverseTwistAboutZ(Quaternionf q)
    {
        if (q.w < 0.0F)
        {
            q.z = -q.z;
            q.w = -q.w;
        }
        const float h = std::atan2(q.z, q.w);
        return Quaternionf(0.0F, 0.0F, -std::sin(h), std::cos(h));
    }

    Matrix4x4f RotationMatrix(const Quaternionf& q)
    {
        Matrix4x4f m;
        QuaternionToMatrix(q, m);
        return m;
    }

    bool MatricesEqual(const Matrix4x4f& a, const Matrix4x4f& b)
    {
        for (int i = 0; i < 16; ++i)
            if (!(std::fabs(a[i] - b[i]) <= kChangeTolerance))
                return false;
        return true;
    }

    Rigidbody2D* BodyOwner(const b2Body* body)
    {
        if (body == nullptr || body->GetType() == b2_staticBody)
            return nullptr;
        return static_cast<Rigidbody2D*>(body->GetUserData());
    }

    bool IsUsableOwner(const Rigidbody2D* rigidbody, const Rigidbody2D* ignore)
    {
        return rigidbody != nullptr && rigidbody != ignore && rigidbody->GetGameObjectPtr() != nullptr && rigidbody->GetGameObjectPtr()->IsActive() &&
               rigidbody->GetBody() != nullptr;
    }

    Effector2D* AsEffector(Zuvev::Component* component)
    {
        return component != nullptr && Object::IsDerivedFromClassID(component->GetClassID(), Effector2D::GetClassIDStatic())
                   ? static_cast<Effector2D*>(component)
                   : nullptr;
    }

    Effector2D* FindEffector(const Zuvev::GameObject& gameObject)
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (Effector2D* effector = AsEffector(&gameObject.GetComponentAtIndex(i)))
                return effector;
        return nullptr;
    }

    void OnTransformChanged(void* receiver, int, MessageData& data)
    {
        static_cast<Collider2D*>(receiver)->TransformChanged(data.GetInt());
    }

    void OnLayerChanged(void* receiver, int, MessageData&)
    {
        static_cast<Collider2D*>(receiver)->RecalculateContacts();
    }

    void OnDidAddComponent(void* receiver, int, MessageData& data)
    {
        if (Effector2D* added = AsEffector(data.GetObjectPtr<Zuvev::Component>()))
            static_cast<Collider2D*>(receiver)->SetEffector(added);
    }

    void OnDidRemoveComponent(void* receiver, int, MessageData& data)
    {
        Collider2D* collider = static_cast<Collider2D*>(receiver);
        if (collider->GetEffector() != nullptr && AsEffector(data.GetObjectPtr<Zuvev::Component>()) != nullptr)
            collider->SetEffector(nullptr);
    }
}

Collider2D::Collider2D(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode), m_Fixtures(kMemDynamicArray) {}

Collider2D::~Collider2D()
{
    // The contact records hash through the collider: none may outlive it.
    // A collider deleted through the object lifecycle dropped them when it
    // was deactivated in its main-thread clean-up, and its destructor may
    // run on the batch-delete thread, where the listener is not its own.
    if (!Thread::CurrentThreadIsMainThread())
        return;
    Physics2DManager::DestroyColliderCollisions(this);
}

uint32_t Collider2D::ColliderPairHashFunctor::Hash(uint32_t a, uint32_t b)
{
    uint32_t h = a + (a << 12) + 0x7ED55D16u;
    h = (h ^ b ^ 0xC761C23Cu) ^ (h >> 19);
    h = h + (h << 5);
    return (h + 0xE9F8CC1Du) ^ ((h << 9) + 0xACCF6200u);
}

size_t Collider2D::ColliderPairHashFunctor::operator()(const std::pair<Collider2D*, Collider2D*>& pair) const
{
    return Hash(pair.first != nullptr ? (uint32_t)pair.first->GetInstanceID() : 0u, pair.second != nullptr ? (uint32_t)pair.second->GetInstanceID() : 0u);
}

void Collider2D::CalculateColliderTransformation(b2Body*& body, Matrix4x4f& matrix, const Rigidbody2D* ignore) const
{
    const Transform* transform = QueryComponentTransform();
    matrix = transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f();
    const Zuvev::GameObject* gameObject = GetGameObjectPtr();
    Rigidbody2D* own = gameObject != nullptr ? gameObject->QueryComponentExactType<Rigidbody2D>() : nullptr;
    if (IsUsableOwner(own, ignore) && transform != nullptr)
    {
        // Position and twist about Z are the body's own: only scale and tilt remain.
        matrix.SetPosition(Vector3f(0.0F, 0.0F, 0.0F));
        matrix = RotationMatrix(InverseTwistAboutZ(transform->GetRotation())) * matrix;
        body = own->GetBody();
        return;
    }
    for (const Transform* ancestor = transform != nullptr ? transform->GetParent() : nullptr; ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        const Zuvev::GameObject* owner = ancestor->GetGameObjectPtr();
        Rigidbody2D* rigidbody = owner != nullptr ? owner->QueryComponent<Rigidbody2D>() : nullptr;
        if (!IsUsableOwner(rigidbody, ignore))
            continue;
        const Quaternionf inverseTwist = InverseTwistAboutZ(ancestor->GetRotation());
        Matrix4x4f toBody = RotationMatrix(inverseTwist);
        toBody.SetPosition(-(inverseTwist * ancestor->GetPosition()));
        matrix = toBody * matrix;
        body = rigidbody->GetBody();
        return;
    }
    body = GetPhysicsGroundBody2D();
}

Vector3f Collider2D::BodyScale(const b2Body* body)
{
    const Rigidbody2D* rigidbody = BodyOwner(body);
    const Transform* transform = rigidbody != nullptr ? rigidbody->QueryComponentTransform() : nullptr;
    return transform != nullptr ? transform->GetLocalScale() : Vector3f(1.0F, 1.0F, 1.0F);
}

void Collider2D::GetColliderMaterialState(float& friction, float& bounciness) const
{
    const PhysicsMaterial2D* material = m_Material;
    if (material == nullptr)
    {
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        material = settings != nullptr ? settings->GetDefaultMaterial() : nullptr;
    }
    friction = material != nullptr ? material->GetFriction() : 0.4F;
    bounciness = material != nullptr ? material->GetBounciness() : 0.0F;
}

void Collider2D::FinalizeCreate(const Matrix4x4f& colliderToBody, b2FixtureDef& def, b2Body* body, const dynamic_array<b2Shape*>* shapes)
{
    const Zuvev::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive() || !GetEnabled() || body == nullptr)
        return;
    GetColliderMaterialState(def.friction, def.restitution);
    const Rigidbody2D* rigidbody = BodyOwner(body);
    def.density = rigidbody != nullptr && rigidbody->GetUseAutoMass() ? m_Density : 1.0F;
    def.userData = this;
    def.isSensor = m_IsTrigger;
    if (shapes != nullptr)
    {
        m_Fixtures.reserve(shapes->size());
        for (b2Shape* shape : *shapes)
        {
            b2FixtureDef piece = def;
            piece.shape = shape;
            if (b2Fixture* fixture = body->CreateFixture(&piece, false))
                m_Fixtures.push_back(fixture);
        }
    }
    else if (b2Fixture* fixture = body->CreateFixture(&def, true))
        m_Fixtures.push_back(fixture);
    body->ResetMassData();
    m_CreatedTransformation = colliderToBody;
    m_CreatedBodyScale = BodyScale(body);
}

void Collider2D::Cleanup(bool keepContacts)
{
    if (!m_Fixtures.empty())
    {
        // Marked before the solver ends the contacts of the fixtures.
        Physics2DManager::SetColliderCollisions(this, keepContacts ? Collision2D::kContactRecreated : Collision2D::kContactNone);
        b2Body* body = m_Fixtures[0]->GetBody();
        for (b2Fixture* fixture : m_Fixtures)
            body->DestroyFixture(fixture, false);
        if (body->GetType() != b2_staticBody)
            body->ResetMassData();
    }
    m_Fixtures.clear();
    m_Fixtures.shrink_to_fit();
    m_RejectedShape = kShapeBuilt;
    m_CreatedTransformation.SetIdentity();
}

void Collider2D::ForgetFixturesOfDestroyedWorld()
{
    m_Fixtures.clear();
    m_Fixtures.shrink_to_fit();
    m_CreatedTransformation.SetIdentity();
}

void Collider2D::RecreateCollider(bool keepContacts, const Rigidbody2D* ignore)
{
    WakeAllBodyContacts();
    const Zuvev::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
    {
        Cleanup(false);
        return;
    }
    Cleanup(keepContacts && GetEnabled());
    if (GetEnabled())
        CreateInternal(ignore);
}

void Collider2D::WakeAllBodyContacts()
{
    b2Body* body = GetAttachedBody();
    if (body == nullptr)
        return;
    for (b2ContactEdge* edge = body->GetContactList(); edge != nullptr; edge = edge->next)
    {
        for (b2Body* touched : {edge->contact->GetFixtureA()->GetBody(), edge->contact->GetFixtureB()->GetBody()})
            if (touched->GetType() != b2_staticBody)
                touched->SetAwake(true);
    }
}

void Collider2D::RecalculateContacts()
{
    for (b2Fixture* fixture : m_Fixtures)
        fixture->Refilter();
    if (b2Body* body = GetAttachedBody(); body != nullptr && !body->IsAwake() && body->GetType() != b2_staticBody)
        body->SetAwake(true);
}

void Collider2D::TransformChanged(int changeMask)
{
    if (!IsAddedToManager())
        return;
    if (const Physics2DManager* manager = GetPhysicsManager2D(); manager != nullptr && !manager->GetTransformMessageEnabled())
        return;
    if ((changeMask & 0x20) != 0)
    {
        const Rigidbody2D* current = BodyOwner(GetAttachedBody());
        if (Rigidbody2D::FindRigidbody(GetGameObjectPtr(), nullptr) != current)
        {
            RecreateCollider(true, nullptr);
            return;
        }
    }
    b2Body* body = nullptr;
    Matrix4x4f matrix;
    CalculateColliderTransformation(body, matrix, nullptr);
    const Vector3f scale = BodyScale(body);
    if (SqrMagnitude(scale - m_CreatedBodyScale) <= kChangeTolerance * kChangeTolerance && MatricesEqual(matrix, m_CreatedTransformation))
        return;
    if ((changeMask & (0x1 | 0x2 | 0x8)) != 0)
        RecreateCollider(true, nullptr);
}

Rigidbody2D* Collider2D::GetAttachedRigidbody(bool searchHierarchy) const
{
    if (Rigidbody2D* owner = BodyOwner(GetAttachedBody()))
        return owner;
    if (!searchHierarchy)
        return nullptr;
    for (const Transform* transform = QueryComponentTransform(); transform != nullptr; transform = transform->GetParent())
    {
        const Zuvev::GameObject* gameObject = transform->GetGameObjectPtr();
        if (Rigidbody2D* found = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody2D>() : nullptr)
            return found;
    }
    return nullptr;
}

b2Body* Collider2D::GetAttachedBody() const
{
    return m_Fixtures.empty() ? nullptr : m_Fixtures[0]->GetBody();
}

void Collider2D::SetIsTrigger(bool trigger)
{
    if (trigger == m_IsTrigger)
        return;
    m_IsTrigger = trigger;
    RecreateCollider(true, nullptr);
}

bool Collider2D::OverlapPoint(const Vector2f& point) const
{
    const Zuvev::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    for (const b2Fixture* fixture : m_Fixtures)
        if (fixture->TestPoint(b2Vec2(point.x, point.y)))
            return true;
    return false;
}

void Collider2D::Reset()
{
    Behaviour::Reset();
    m_Density = 1.0F;
    m_Material = PPtr<PhysicsMaterial2D>();
    m_IsTrigger = false;
    m_UsedByEffector = false;
    m_Offset = Vector2f(0.0F, 0.0F);
}

void Collider2D::CheckConsistency()
{
    Behaviour::CheckConsistency();
    if (!(m_Density >= 0.0F))
        m_Density = 0.0F;
    else if (m_Density > kMaxDensity)
        m_Density = kMaxDensity;
    if (!IsFinite(m_Offset.x) || !IsFinite(m_Offset.y))
        m_Offset = Vector2f(0.0F, 0.0F);
}

void Collider2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    Zuvev::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    if (mode == kDefaultAwakeFromLoad || (mode & (kInstantiateOrCreateFromCodeAwakeFromLoad | 16)) != 0)
    {
        RecreateCollider((mode & 16) != 0, nullptr);
        if (Rigidbody2D* rigidbody = BodyOwner(GetAttachedBody()))
            rigidbody->SetSleeping(false);
    }
    m_Effector = FindEffector(*gameObject);
}

void Collider2D::Deactivate(Zuvev::DeactivateOperation operation)
{
    Behaviour::Deactivate(operation);
    Cleanup(false);
    Physics2DManager::DestroyColliderCollisions(this);
    if (Physics2DManager* manager = GetPhysicsManager2D())
        manager->DestroyColliderIgnoreCollisions(this);
}

void Collider2D::AddToManager()
{
    if (m_Fixtures.empty())
        CreateInternal(nullptr);
}

void Collider2D::RemoveFromManager()
{
    Cleanup(false);
}

void Collider2D::RegisterClass()
{
    if (Object::ClassIDToRTTI(Behaviour::GetClassIDStatic()) == nullptr)
        Behaviour::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Behaviour::GetClassIDStatic(), "Collider2D", (int)sizeof(Collider2D), nullptr, true, false);
}

void Collider2D::InitializeClass()
{
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kTransformChanged, &OnTransformChanged, MessageIdentifier::kIntParameter);
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kLayerChanged, &OnLayerChanged, 0);
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kDidAddComponent, &OnDidAddComponent, Zuvev::Component::GetClassIDStatic());
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kDidRemoveComponent, &OnDidRemoveComponent,
                                              Zuvev::Component::GetClassIDStatic());
}

IMPLEMENT_OBJECT_SERIALIZE(Collider2D)

void RegisterClass_Collider2D()
{
    RegisterInitializeClassCallback(Collider2D::GetClassIDStatic(), &Collider2D::RegisterClass, &Collider2D::InitializeClass, nullptr, nullptr);
}
