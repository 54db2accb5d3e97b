// ZuvevEngine.iOS.LocalNotification, RemoteNotification and
// NotificationServices. The script objects own their notification through
// the first field, which these calls read without raising: without a
// notification they give the empty result and change nothing. A missing text
// crosses as null.
#include "PlatformDependent/iPhonePlayer/iPhoneLocalNotification.h"
#include "PlatformDependent/iPhonePlayer/iPhoneRemoteNotification.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"

typedef ScriptingObjectWithIntPtrField<iPhoneLocalNotification> LocalNotificationArgument;
typedef ScriptingObjectWithIntPtrField<iPhoneRemoteNotification> RemoteNotificationArgument;

namespace
{
    iPhoneLocalNotification::Text OptionalText(ICallString text)
    {
        if (text.IsNull())
            return std::nullopt;
        const ZuvevStr utf8 = text.AsUTF8();
        return std::string(utf8.data(), utf8.size());
    }
    ScriptingStringPtr StringOrNull(const iPhoneLocalNotification::Text& text)
    {
        return text ? scripting_string_new(text->c_str(), (unsigned int)text->size()) : nullptr;
    }
    // A script object whose notification is gone reads as a new one does
    // (null texts, zeros, an action) and ignores writes, instead of reading through null.
    const iPhoneLocalNotification& Read(LocalNotificationArgument self)
    {
        static const iPhoneLocalNotification s_None;
        const iPhoneLocalNotification* notification = self.GetPtr();
        return notification != nullptr ? *notification : s_None;
    }
    // The remote notification keeps an absent text as the empty one.
    ScriptingStringPtr StringOrNull(const std::string& text)
    {
        return text.empty() ? nullptr : scripting_string_new(text.c_str(), (unsigned int)text.size());
    }
}

// Releasing calls only free what their script object owns: they run where
// they are called, the finalizer thread included.
static void LocalNotification_CUSTOM_InitWrapper(LocalNotificationArgument self) { self.SetPtr(new iPhoneLocalNotification()); }
static void LocalNotification_CUSTOM_Destroy(LocalNotificationArgument self)
{
    iPhoneLocalNotification* notification = self.GetPtr();
    if (notification == nullptr)
        return;
    self.SetPtr(nullptr);
    delete notification;
}
static double LocalNotification_CUSTOM_GetFireDate(LocalNotificationArgument self) { return Read(self).GetFireDate(); }
static void LocalNotification_CUSTOM_SetFireDate(LocalNotificationArgument self, double seconds)
{
    if (iPhoneLocalNotification* notification = self.GetPtr())
        notification->SetFireDate(seconds);
}
static ScriptingStringPtr LocalNotification_Get_Custom_PropTimeZone(LocalNotificationArgument self) { return StringOrNull(Read(self).GetTimeZone()); }
static void LocalNotification_Set_Custom_PropTimeZone(LocalNotificationArgument self, ICallString name)
{
    if (iPhoneLocalNotification* notification = self.GetPtr())
        notification->SetTimeZone(OptionalText(name));
}
static unsigned int LocalNotification_Get_Custom_PropRepeatInterval(LocalNotificationArgument self) { return Read(self).GetRepeatInterval(); }
static void LocalNotification_Set_Custom_PropRepeatInterval(LocalNotificationArgument self, unsigned int units)
{
    if (iPhoneLocalNotification* notification = self.GetPtr())
        notification->SetRepeatInterval(units);
}
static int LocalNotification_Get_Custom_PropRepeatCalendar(LocalNotificationArgument self) { return Read(self).GetRepeatCalendar(); }
static void LocalNotification_Set_Custom_PropRepeatCalendar(LocalNotificationArgument self, int calendar)
{
    if (iPhoneLocalNotification* notification = self.GetPtr())
        notification->SetRepeatCalendar(calendar);
}
static ScriptingStringPtr LocalNotification_Get_Custom_PropAlertBody(LocalNotificationArgument self) { return StringOrNull(Read(self).GetAlertBody()); }
static void LocalNotification_Set_Custom_PropAlertBody(LocalNotificationArgument self, ICallString text)
{
    if (iPhoneLocalNotification* notification = self.GetPtr())
        notification->SetAlertBody(OptionalText(text));
}
static ScriptingStringPtr LocalNotification_Get_Custom_PropAlertAction(LocalNotificationArgument self) { return StringOrNull(Read(self).GetAlertAction()); }
static void LocalNotification_Set_Custom_PropAlertAction(LocalNotificationArgument self, ICallString text)
{
    if (iPhoneLocalNotification* notification = self.GetPtr())
        notification->SetAlertAction(OptionalText(text));
}
static bool LocalNotification_Get_Custom_PropHasAction(LocalNotificationArgument self) { return Read(self).GetHasAction(); }
static void LocalNotification_Set_Custom_PropHasAction(LocalNotificationArgument self, bool hasAction)
{
    if (iPhoneLocalNotification* notification = self.GetPtr())
        notification->SetHasAction(hasAction);
}
static ScriptingStringPtr LocalNotification_Get_Custom_PropAlertLaunchImage(LocalNotificationArgument self)
{
    return StringOrNull(Read(self).GetAlertLaunchImage());
}
static void LocalNotification_Set_Custom_PropAlertLaunchImage(LocalNotificationArgument self, ICallString text)
{
    if (iPhoneLocalNotification* notification = self.GetPtr())
        notification->SetAlertLaunchImage(OptionalText(text));
}
static int LocalNotification_Get_Custom_PropApplicationIconBadgeNumber(LocalNotificationArgument self)
{
    return Read(self).GetApplicationIconBadgeNumber();
}
static void LocalNotification_Set_Custom_PropApplicationIconBadgeNumber(LocalNotificationArgument self, int number)
{
    if (iPhoneLocalNotification* notification = self.GetPtr())
        notification->SetApplicationIconBadgeNumber(number);
}
static ScriptingStringPtr LocalNotification_Get_Custom_PropSoundName(LocalNotificationArgument self) { return StringOrNull(Read(self).GetSoundName()); }
static void LocalNotification_Set_Custom_PropSoundName(LocalNotificationArgument self, ICallString text)
{
    if (iPhoneLocalNotification* notification = self.GetPtr())
        notification->SetSoundName(OptionalText(text));
}
static ScriptingStringPtr LocalNotification_Get_Custom_PropDefaultSoundName()
{
    const char* name = iPhoneLocalNotification::GetDefaultSoundName();
    return name != nullptr ? scripting_string_new(name) : nullptr;
}
static ScriptingObjectPtr LocalNotification_Get_Custom_PropUserInfo(LocalNotificationArgument self) { return Read(self).GetUserInfo(); }
static void LocalNotification_Set_Custom_PropUserInfo(LocalNotificationArgument self, ScriptingObjectPtr dictionary)
{
    if (iPhoneLocalNotification* notification = self.GetPtr())
        notification->SetUserInfo(dictionary);
}

static ScriptingStringPtr RemoteNotification_Get_Custom_PropAlertBody(RemoteNotificationArgument self)
{
    iPhoneRemoteNotification* notification = self.GetPtr();
    return notification != nullptr ? StringOrNull(notification->GetAlertBody()) : nullptr;
}
static bool RemoteNotification_Get_Custom_PropHasAction(RemoteNotificationArgument self)
{
    iPhoneRemoteNotification* notification = self.GetPtr();
    return notification != nullptr && notification->HasAction();
}
static int RemoteNotification_Get_Custom_PropApplicationIconBadgeNumber(RemoteNotificationArgument self)
{
    iPhoneRemoteNotification* notification = self.GetPtr();
    return notification != nullptr ? notification->GetApplicationIconBadgeNumber() : 0;
}
static ScriptingStringPtr RemoteNotification_Get_Custom_PropSoundName(RemoteNotificationArgument self)
{
    iPhoneRemoteNotification* notification = self.GetPtr();
    return notification != nullptr ? StringOrNull(notification->GetSoundName()) : nullptr;
}
static ScriptingObjectPtr RemoteNotification_Get_Custom_PropUserInfo(RemoteNotificationArgument self)
{
    iPhoneRemoteNotification* notification = self.GetPtr();
    return notification != nullptr ? notification->GetUserInfoTable() : nullptr;
}
static void RemoteNotification_CUSTOM_Destroy(RemoteNotificationArgument self)
{
    iPhoneRemoteNotification* notification = self.GetPtr();
    if (notification == nullptr)
        return;
    self.SetPtr(nullptr);
    delete notification;
}

static int NotificationServices_Get_Custom_PropLocalNotificationCount() { return (int)GetLocalNotificationCount(); }
// A new script object owning a copy of the delivered notification.
static ScriptingObjectPtr NotificationServices_CUSTOM_GetLocalNotification(int index)
{
    if (index < 0 || (unsigned)index >= GetLocalNotificationCount())
        Scripting::RaiseMonoException("Index out of bounds.");
    const CoreScriptingClasses* core = GetCoreScriptingClassesPtr();
    ScriptingClassPtr klass = core != nullptr ? core->localNotification : nullptr;
    if (klass == nullptr)
        return nullptr;
    ScriptingObjectPtr wrapper = scripting_object_new(klass);
    LocalNotificationArgument(wrapper).SetPtr(CopyLocalNotification((unsigned)index));
    return wrapper;
}

#define ZUVEV_LOCAL_NOTIFICATION_BINDING(member, function) \
    ZUVEV_BINDING(ZuvevEngine_iOS_LocalNotification_##member, "ZuvevEngine.iOS.LocalNotification::" #member, function)
#define ZUVEV_REMOTE_NOTIFICATION_BINDING(member, function) \
    ZUVEV_BINDING(ZuvevEngine_iOS_RemoteNotification_##member, "ZuvevEngine.iOS.RemoteNotification::" #member, function)
ZUVEV_LOCAL_NOTIFICATION_BINDING(InitWrapper, &LocalNotification_CUSTOM_InitWrapper)
ZUVEV_LOCAL_NOTIFICATION_BINDING(Destroy, &LocalNotification_CUSTOM_Destroy)
ZUVEV_LOCAL_NOTIFICATION_BINDING(GetFireDate, &LocalNotification_CUSTOM_GetFireDate)
ZUVEV_LOCAL_NOTIFICATION_BINDING(SetFireDate, &LocalNotification_CUSTOM_SetFireDate)
ZUVEV_LOCAL_NOTIFICATION_BINDING(get_timeZone, &LocalNotification_Get_Custom_PropTimeZone)
ZUVEV_LOCAL_NOTIFICATION_BINDING(set_timeZone, &LocalNotification_Set_Custom_PropTimeZone)
ZUVEV_LOCAL_NOTIFICATION_BINDING(get_repeatInterval, &LocalNotification_Get_Custom_PropRepeatInterval)
ZUVEV_LOCAL_NOTIFICATION_BINDING(set_repeatInterval, &LocalNotification_Set_Custom_PropRepeatInterval)
ZUVEV_LOCAL_NOTIFICATION_BINDING(get_repeatCalendar, &LocalNotification_Get_Custom_PropRepeatCalendar)
ZUVEV_LOCAL_NOTIFICATION_BINDING(set_repeatCalendar, &LocalNotification_Set_Custom_PropRepeatCalendar)
ZUVEV_LOCAL_NOTIFICATION_BINDING(get_alertBody, &LocalNotification_Get_Custom_PropAlertBody)
ZUVEV_LOCAL_NOTIFICATION_BINDING(set_alertBody, &LocalNotification_Set_Custom_PropAlertBody)
ZUVEV_LOCAL_NOTIFICATION_BINDING(get_alertAction, &LocalNotification_Get_Custom_PropAlertAction)
ZUVEV_LOCAL_NOTIFICATION_BINDING(set_alertAction, &LocalNotification_Set_Custom_PropAlertAction)
ZUVEV_LOCAL_NOTIFICATION_BINDING(get_hasAction, &LocalNotification_Get_Custom_PropHasAction)
ZUVEV_LOCAL_NOTIFICATION_BINDING(set_hasAction, &LocalNotification_Set_Custom_PropHasAction)
ZUVEV_LOCAL_NOTIFICATION_BINDING(get_alertLaunchImage, &LocalNotification_Get_Custom_PropAlertLaunchImage)
ZUVEV_LOCAL_NOTIFICATION_BINDING(set_alertLaunchImage, &LocalNotification_Set_Custom_PropAlertLaunchImage)
ZUVEV_LOCAL_NOTIFICATION_BINDING(get_applicationIconBadgeNumber, &LocalNotification_Get_Custom_PropApplicationIconBadgeNumber)
ZUVEV_LOCAL_NOTIFICATION_BINDING(set_applicationIconBadgeNumber, &LocalNotification_Set_Custom_PropApplicationIconBadgeNumber)
ZUVEV_LOCAL_NOTIFICATION_BINDING(get_soundName, &LocalNotification_Get_Custom_PropSoundName)
ZUVEV_LOCAL_NOTIFICATION_BINDING(set_soundName, &LocalNotification_Set_Custom_PropSoundName)
ZUVEV_LOCAL_NOTIFICATION_BINDING(get_defaultSoundName, &LocalNotification_Get_Custom_PropDefaultSoundName)
ZUVEV_LOCAL_NOTIFICATION_BINDING(get_userInfo, &LocalNotification_Get_Custom_PropUserInfo)
ZUVEV_LOCAL_NOTIFICATION_BINDING(set_userInfo, &LocalNotification_Set_Custom_PropUserInfo)
ZUVEV_REMOTE_NOTIFICATION_BINDING(get_alertBody, &RemoteNotification_Get_Custom_PropAlertBody)
ZUVEV_REMOTE_NOTIFICATION_BINDING(get_hasAction, &RemoteNotification_Get_Custom_PropHasAction)
ZUVEV_REMOTE_NOTIFICATION_BINDING(get_applicationIconBadgeNumber, &RemoteNotification_Get_Custom_PropApplicationIconBadgeNumber)
ZUVEV_REMOTE_NOTIFICATION_BINDING(get_soundName, &RemoteNotification_Get_Custom_PropSoundName)
ZUVEV_REMOTE_NOTIFICATION_BINDING(get_userInfo, &RemoteNotification_Get_Custom_PropUserInfo)
ZUVEV_REMOTE_NOTIFICATION_BINDING(Destroy, &RemoteNotification_CUSTOM_Destroy)
ZUVEV_BINDING(ZuvevEngine_iOS_NotificationServices_get_localNotificationCount, "ZuvevEngine.iOS.NotificationServices::get_localNotificationCount",
              &NotificationServices_Get_Custom_PropLocalNotificationCount)
ZUVEV_BINDING(ZuvevEngine_iOS_NotificationServices_GetLocalNotification, "ZuvevEngine.iOS.NotificationServices::GetLocalNotification",
              &NotificationServices_CUSTOM_GetLocalNotification)
