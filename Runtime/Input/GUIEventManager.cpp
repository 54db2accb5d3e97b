#include "Runtime/Input/GUIEventManager.h"

#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
    RuntimeStatic<GUIEventManager> s_GUIEventManager(kMemInput, alignof(GUIEventManager),
                                                     kRuntimeStaticInitializeWithRegistry, "Input", "GUIEventManager");
}

void GUIEventManager::QueueEvent(const InputEvent& event)
{
    if (event.type == InputEvent::kIgnore || event.type == InputEvent::kNeverQueued)
        return;
    m_Events.push_back(event);
}

bool GUIEventManager::PopEvent(InputEvent& out)
{
    if (m_Events.empty())
        return false;
    out = m_Events.front();
    m_Events.pop_front();
    return true;
}

void GUIEventManager::RemoveEventAtIndex(int index)
{
    m_Events.erase(m_Events.begin() + index);
}

const InputEvent* GUIEventManager::GetLastEventForDisplay(int displayIndex) const
{
    for (auto it = m_Events.rbegin(); it != m_Events.rend(); ++it)
    {
        if (it->displayIndex == displayIndex)
            return &*it;
    }
    return nullptr;
}

GUIEventManager& GetGUIEventManager()
{
    return *s_GUIEventManager;
}
