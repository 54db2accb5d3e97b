#pragma once
// Remote notifications as the shell hands them over: the payload parsed into
// its alert body, has-action flag, badge number, sound name and the user-info
// dictionary (every top-level key but "aps"); the received notifications in
// arrival order; the last device token and registration error.
//
// The payload comes from outside: "aps" counts only as a dictionary, the
// alert body and sound only as strings, the badge and "show-view" only as
// numbers; anything else is ignored. The user info is kept at most
// kMaxUserInfoLevels deep (the dictionary itself is level 1); what lies
// deeper is left out.
//
// Threads: main thread.

#include <cstddef>
#include <string>
#include <vector>

#include "Platform/PropertyList/PropertyList.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class iPhoneRemoteNotification
{
public:
    enum { kMaxUserInfoLevels = 10 };

    explicit iPhoneRemoteNotification(const PropertyList& payload);

    // Empty when absent, never null.
    const std::string& GetAlertBody() const { return m_AlertBody; }
    bool HasAction() const { return m_HasAction; }
    int GetApplicationIconBadgeNumber() const { return m_BadgeNumber; }
    const std::string& GetSoundName() const { return m_SoundName; }
    // The user-info dictionary, or null when the payload had no other key.
    const PropertyList* GetUserInfo() const { return m_HasUserInfo ? &m_UserInfo : nullptr; }
    // The user info as a new script hash table, empty without one
    // (PropertyListConversion.h; raises as it does).
    ScriptingObjectPtr GetUserInfoTable() const;

    // The token's bytes, replacing the previous token.
    static void SetDeviceToken(const std::string& token);
    static const std::string& GetDeviceToken();
    // The error's localized description, or "unknown error" for null.
    static void SetError(const char* localizedDescription);
    static const std::string& GetError();

private:
    void ParseAps(const PropertyList& aps);

    std::string m_AlertBody;
    bool m_HasAction = true;
    int m_BadgeNumber = 0;
    std::string m_SoundName;
    bool m_HasUserInfo = false;
    PropertyList m_UserInfo;
};

// The shell's entry points.
void ZuvevSendRemoteNotification(const PropertyList& payload);
void ZuvevSendDeviceToken(const void* bytes, size_t length);
void ZuvevSendRemoteNotificationError(const char* localizedDescription);

// The received remote notifications, oldest first; never shortened.
const std::vector<iPhoneRemoteNotification>& GetRemoteNotifications();
