#include "Runtime/Misc/UserAuthorizationManager.h"

#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Misc/DestroyObject.h"

namespace
{
    const int kHideInHierarchy = 1;

    UserAuthorizationManager gUserAuthorizationManager;

    const int kMonoBehaviourClassID = 114;

    Behaviour* ScriptComponentOf(Zuvev::GameObject& gameObject)
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (gameObject.GetComponentClassIDAtIndex(i) == kMonoBehaviourClassID)
                return static_cast<Behaviour*>(gameObject.GetComponentPtrAtIndex(i));
        return nullptr;
    }
}

UserAuthorizationManager& GetUserAuthorizationManager()
{
    return gUserAuthorizationManager;
}

bool UserAuthorizationManager::RequestUserAuthorization(int mode)
{
    const int asked = mode & kAllModes & ~m_AuthorizedModes;
    const int request = m_AuthorizationRequest | asked;
    if (request != m_AuthorizationRequest)
    {
        // A dialog that shows fewer rights, or answered an earlier request, must not answer this one.
        DestroyDialog();
        m_AuthorizationRequest = request;
    }
    return m_AuthorizationRequest != 0;
}

bool UserAuthorizationManager::HasUserAuthorization(int mode) const
{
    return mode != 0 && (mode & ~kAllModes) == 0 && (m_AuthorizedModes & mode) == mode;
}

bool UserAuthorizationManager::ReplyToUserAuthorizationRequest(const Behaviour& dialog, bool granted)
{
    if (m_AuthorizationRequest == 0)
        return false;
    Zuvev::GameObject* dialogObject = m_AuthorizationDialog;
    if (dialogObject == nullptr || ScriptComponentOf(*dialogObject) != &dialog)
        return false;
    if (granted)
        m_AuthorizedModes |= m_AuthorizationRequest;
    m_AuthorizationRequest = 0;
    return true;
}

Behaviour* UserAuthorizationManager::GetAuthorizationDialog()
{
    if (m_AuthorizationRequest == 0)
    {
        DestroyDialog();
        return nullptr;
    }
    Zuvev::GameObject* dialogObject = m_AuthorizationDialog;
    if (dialogObject == nullptr)
    {
        dialogObject = &CreateGameObject("", "Transform", "UserAuthorizationDialog", nullptr);
        m_AuthorizationDialog = dialogObject;
        dialogObject->SetHideFlags(kHideInHierarchy);
    }
    return ScriptComponentOf(*dialogObject);
}

void UserAuthorizationManager::DestroyDialog()
{
    Zuvev::GameObject* dialogObject = m_AuthorizationDialog;
    m_AuthorizationDialog = nullptr;
    if (dialogObject != nullptr)
        DestroyObjectHighLevel(dialogObject);
}
