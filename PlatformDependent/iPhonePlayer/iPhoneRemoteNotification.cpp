#include "PlatformDependent/iPhonePlayer/iPhoneRemoteNotification.h"

#include "PlatformDependent/iPhonePlayer/PropertyListConversion.h"

namespace
{
std::vector<iPhoneRemoteNotification> gRemoteNotifications;
std::string gDeviceToken;
std::string gRegistrationError;
}

iPhoneRemoteNotification::iPhoneRemoteNotification(const PropertyList& payload)
{
    if (!payload.Is(PropertyList::kDictionary))
        return;
    for (const PropertyList::Entry& entry : payload.GetEntries())
    {
        if (entry.first.Is(PropertyList::kString) && entry.first.GetBytes() == "aps")
        {
            if (entry.second.Is(PropertyList::kDictionary))
                ParseAps(entry.second);
            continue;
        }
        if (!m_HasUserInfo)
        {
            m_UserInfo = PropertyList::Dictionary();
            m_HasUserInfo = true;
        }
        // The user info is level 1, its keys and values level 2.
        m_UserInfo.Set(entry.first.CopyLimited(2, kMaxUserInfoLevels), entry.second.CopyLimited(2, kMaxUserInfoLevels));
    }
}

void iPhoneRemoteNotification::ParseAps(const PropertyList& aps)
{
    if (const PropertyList* alert = aps.Find("alert"))
    {
        if (alert->Is(PropertyList::kDictionary))
        {
            const PropertyList* body = alert->Find("body");
            if (body != nullptr && body->Is(PropertyList::kString))
                m_AlertBody = body->GetBytes();
            const PropertyList* showView = alert->Find("show-view");
            if (showView != nullptr && showView->Is(PropertyList::kNumber))
                m_HasAction = showView->GetBoolValue();
        }
        else if (alert->Is(PropertyList::kString))
            m_AlertBody = alert->GetBytes();
    }
    const PropertyList* badge = aps.Find("badge");
    if (badge != nullptr && badge->Is(PropertyList::kNumber))
        m_BadgeNumber = badge->GetIntValue();
    const PropertyList* sound = aps.Find("sound");
    if (sound != nullptr && sound->Is(PropertyList::kString))
        m_SoundName = sound->GetBytes();
}

void iPhoneRemoteNotification::SetDeviceToken(const std::string& token)
{
    gDeviceToken = token;
}

const std::string& iPhoneRemoteNotification::GetDeviceToken()
{
    return gDeviceToken;
}

void iPhoneRemoteNotification::SetError(const char* localizedDescription)
{
    gRegistrationError = localizedDescription != nullptr ? localizedDescription : "unknown error";
}

const std::string& iPhoneRemoteNotification::GetError()
{
    return gRegistrationError;
}

void ZuvevSendRemoteNotification(const PropertyList& payload)
{
    gRemoteNotifications.emplace_back(payload);
}

void ZuvevSendDeviceToken(const void* bytes, size_t length)
{
    iPhoneRemoteNotification::SetDeviceToken(std::string(static_cast<const char*>(bytes), length));
}

void ZuvevSendRemoteNotificationError(const char* localizedDescription)
{
    iPhoneRemoteNotification::SetError(localizedDescription);
}

const std::vector<iPhoneRemoteNotification>& GetRemoteNotifications()
{
    return gRemoteNotifications;
}

ScriptingObjectPtr iPhoneRemoteNotification::GetUserInfoTable() const
{
    return NSDictionaryToMono(m_HasUserInfo ? m_UserInfo : PropertyList::Dictionary());
}
