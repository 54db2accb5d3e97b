#pragma once
// ZuvevEngine.EventSystems.AxisEventData: the event data of a move
// (navigation) event: the raw vector and the direction derived from it.

#include "EngineScriptingAPI/Math/Vector2.h"
#include "UIFramework/EventSystem/BaseEventData.h"
#include "UIFramework/EventSystem/MoveDirection.h"

namespace ZuvevEngine::EventSystems
{
    class AxisEventData : public BaseEventData
    {
        VU2RID_CLASS(AxisEventData, BaseEventData)
    public:
        Vector2 m_MoveVector;
        MoveDirection m_MoveDir;

        void Ctor(EventSystem* eventSystem)
        {
            Super::Ctor(eventSystem);
            m_MoveVector = Vector2::get_zero();
            m_MoveDir = MoveDirection::None;
        }
        Vector2 get_moveVector() { return m_MoveVector; }
        void set_moveVector(Vector2 value) { m_MoveVector = value; }
        MoveDirection get_moveDir() { return m_MoveDir; }
        void set_moveDir(MoveDirection value) { m_MoveDir = value; }
    };
}
