#include "EngineScriptingAPI/iOS/Notifications.h"

#include <cmath>

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Math/NativeOwnerSupport.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"

class iPhoneLocalNotification;
class iPhoneRemoteNotification;

using ZuvevEngine::iOS::Device;
using ZuvevEngine::iOS::LocalNotification;
using ZuvevEngine::iOS::NotificationServices;
using ZuvevEngine::iOS::RemoteNotification;

VU2RID_DESCRIBE(Device) { VU2RID_METHOD(get_generation); }

VU2RID_DESCRIBE(LocalNotification)
{
    VU2RID_PRIVATE_FIELD(notificationWrapper);
    VU2RID_STATIC_FIELD(m_NSReferenceDateTicks);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_fireDate);
    VU2RID_METHOD(set_fireDate);
    VU2RID_METHOD(get_timeZone);
    VU2RID_METHOD(set_timeZone);
    VU2RID_METHOD(get_repeatInterval);
    VU2RID_METHOD(set_repeatInterval);
    VU2RID_METHOD(get_repeatCalendar);
    VU2RID_METHOD(set_repeatCalendar);
    VU2RID_METHOD(get_alertBody);
    VU2RID_METHOD(set_alertBody);
    VU2RID_METHOD(get_alertAction);
    VU2RID_METHOD(set_alertAction);
    VU2RID_METHOD(get_hasAction);
    VU2RID_METHOD(set_hasAction);
    VU2RID_METHOD(get_alertLaunchImage);
    VU2RID_METHOD(set_alertLaunchImage);
    VU2RID_METHOD(get_applicationIconBadgeNumber);
    VU2RID_METHOD(set_applicationIconBadgeNumber);
    VU2RID_METHOD(get_soundName);
    VU2RID_METHOD(set_soundName);
    VU2RID_METHOD(get_defaultSoundName);
    VU2RID_METHOD(get_userInfo);
    VU2RID_METHOD(set_userInfo);
    VU2RID_PRIVATE_METHOD(Destroy);
    VU2RID_VIRTUAL(Finalize);
}

VU2RID_DESCRIBE(RemoteNotification)
{
    VU2RID_PRIVATE_FIELD(notificationWrapper);
    VU2RID_METHOD(get_alertBody);
    VU2RID_METHOD(get_hasAction);
    VU2RID_METHOD(get_applicationIconBadgeNumber);
    VU2RID_METHOD(get_soundName);
    VU2RID_METHOD(get_userInfo);
    VU2RID_PRIVATE_METHOD(Destroy);
    VU2RID_VIRTUAL(Finalize);
}

VU2RID_DESCRIBE(NotificationServices)
{
    VU2RID_METHOD(get_localNotificationCount);
    VU2RID_METHOD(GetLocalNotification);
    VU2RID_METHOD(get_localNotifications);
}

namespace ZuvevEngine::iOS
{
    namespace
    {
        typedef ScriptingObjectWithIntPtrField<iPhoneLocalNotification> LocalArgument;
        typedef ScriptingObjectWithIntPtrField<iPhoneRemoteNotification> RemoteArgument;

        LocalArgument Local(LocalNotification* self) { return LocalArgument(reinterpret_cast<ScriptingObjectPtr>(self)); }
        RemoteArgument Remote(RemoteNotification* self) { return RemoteArgument(reinterpret_cast<ScriptingObjectPtr>(self)); }
        using ZuvevEngine::Detail::Text;
        System::String* Managed(ScriptingStringPtr text) { return reinterpret_cast<System::String*>(text); }
        System::Collections::IDictionary* Dictionary(ScriptingObjectPtr object)
        {
            return reinterpret_cast<System::Collections::IDictionary*>(object);
        }

        auto LocalDestroyCall()
        {
            return ZUVEV_INTERNAL_CALL(void (*)(LocalArgument), "ZuvevEngine.iOS.LocalNotification::Destroy()");
        }
        auto RemoteDestroyCall()
        {
            return ZUVEV_INTERNAL_CALL(void (*)(RemoteArgument), "ZuvevEngine.iOS.RemoteNotification::Destroy()");
        }

#define ZUVEV_LOCAL_CALL(Result, member, parameters, ...) \
    ZUVEV_INTERNAL_CALL(Result (*)(LocalArgument __VA_OPT__(, ) __VA_ARGS__), "ZuvevEngine.iOS.LocalNotification::" member parameters)
#define ZUVEV_REMOTE_CALL(Result, member) \
    ZUVEV_INTERNAL_CALL(Result (*)(RemoteArgument), "ZuvevEngine.iOS.RemoteNotification::" member "()")
    }

    DeviceGeneration Device::get_generation()
    {
        return static_cast<DeviceGeneration>(ZUVEV_INTERNAL_CALL(int (*)(), "ZuvevEngine.iOS.Device::get_generation()")());
    }

    int64_t LocalNotification::m_NSReferenceDateTicks;

    int64_t LocalNotification::ReferenceTicks()
    {
        if (m_NSReferenceDateTicks == 0)
            m_NSReferenceDateTicks = System::DateTime::New(2001, 1, 1, 0, 0, 0, System::DateTimeKind::Utc).get_Ticks();
        return m_NSReferenceDateTicks;
    }

    void LocalNotification::Ctor()
    {
        ZUVEV_LOCAL_CALL(void, "InitWrapper", "()")(Local(this));
        // Looked up here, so that the finalizer thread only reads the kept pointer.
        (void)LocalDestroyCall();
    }

    System::DateTime LocalNotification::get_fireDate()
    {
        const double seconds = ZUVEV_LOCAL_CALL(double, "GetFireDate", "()")(Local(this));
        const double ticks = seconds * double(System::DateTime::kTicksPerSecond);
        // Outside the date range (or not a number) the date-time's own range
        // check refuses it.
        const int64_t offset = std::isfinite(ticks) && std::fabs(ticks) < 9.0e18 ? int64_t(ticks) : INT64_MIN / 2;
        return System::DateTime::New(ReferenceTicks() + offset);
    }

    void LocalNotification::set_fireDate(System::DateTime value)
    {
        const int64_t ticks = value.ToUniversalTime().get_Ticks() - ReferenceTicks();
        ZUVEV_LOCAL_CALL(void, "SetFireDate", "(System.Double)", double)(Local(this), double(ticks) / 10000000.0);
    }

    System::String* LocalNotification::get_timeZone() { return Managed(ZUVEV_LOCAL_CALL(ScriptingStringPtr, "get_timeZone", "()")(Local(this))); }
    void LocalNotification::set_timeZone(System::String* value)
    {
        ZUVEV_LOCAL_CALL(void, "set_timeZone", "(System.String)", ICallString)(Local(this), Text(value));
    }
    CalendarUnit LocalNotification::get_repeatInterval()
    {
        return static_cast<CalendarUnit>(ZUVEV_LOCAL_CALL(unsigned int, "get_repeatInterval", "()")(Local(this)));
    }
    void LocalNotification::set_repeatInterval(CalendarUnit value)
    {
        ZUVEV_LOCAL_CALL(void, "set_repeatInterval", "(ZuvevEngine.iOS.CalendarUnit)", unsigned int)(Local(this), (unsigned int)value);
    }
    CalendarIdentifier LocalNotification::get_repeatCalendar()
    {
        return static_cast<CalendarIdentifier>(ZUVEV_LOCAL_CALL(int, "get_repeatCalendar", "()")(Local(this)));
    }
    void LocalNotification::set_repeatCalendar(CalendarIdentifier value)
    {
        ZUVEV_LOCAL_CALL(void, "set_repeatCalendar", "(ZuvevEngine.iOS.CalendarIdentifier)", int)(Local(this), (int)value);
    }
    System::String* LocalNotification::get_alertBody() { return Managed(ZUVEV_LOCAL_CALL(ScriptingStringPtr, "get_alertBody", "()")(Local(this))); }
    void LocalNotification::set_alertBody(System::String* value)
    {
        ZUVEV_LOCAL_CALL(void, "set_alertBody", "(System.String)", ICallString)(Local(this), Text(value));
    }
    System::String* LocalNotification::get_alertAction() { return Managed(ZUVEV_LOCAL_CALL(ScriptingStringPtr, "get_alertAction", "()")(Local(this))); }
    void LocalNotification::set_alertAction(System::String* value)
    {
        ZUVEV_LOCAL_CALL(void, "set_alertAction", "(System.String)", ICallString)(Local(this), Text(value));
    }
    bool LocalNotification::get_hasAction() { return ZUVEV_LOCAL_CALL(bool, "get_hasAction", "()")(Local(this)); }
    void LocalNotification::set_hasAction(bool value)
    {
        ZUVEV_LOCAL_CALL(void, "set_hasAction", "(System.Boolean)", bool)(Local(this), value);
    }
    System::String* LocalNotification::get_alertLaunchImage()
    {
        return Managed(ZUVEV_LOCAL_CALL(ScriptingStringPtr, "get_alertLaunchImage", "()")(Local(this)));
    }
    void LocalNotification::set_alertLaunchImage(System::String* value)
    {
        ZUVEV_LOCAL_CALL(void, "set_alertLaunchImage", "(System.String)", ICallString)(Local(this), Text(value));
    }
    int32_t LocalNotification::get_applicationIconBadgeNumber()
    {
        return ZUVEV_LOCAL_CALL(int, "get_applicationIconBadgeNumber", "()")(Local(this));
    }
    void LocalNotification::set_applicationIconBadgeNumber(int32_t value)
    {
        ZUVEV_LOCAL_CALL(void, "set_applicationIconBadgeNumber", "(System.Int32)", int)(Local(this), value);
    }
    System::String* LocalNotification::get_soundName() { return Managed(ZUVEV_LOCAL_CALL(ScriptingStringPtr, "get_soundName", "()")(Local(this))); }
    void LocalNotification::set_soundName(System::String* value)
    {
        ZUVEV_LOCAL_CALL(void, "set_soundName", "(System.String)", ICallString)(Local(this), Text(value));
    }
    System::String* LocalNotification::get_defaultSoundName()
    {
        return Managed(ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(), "ZuvevEngine.iOS.LocalNotification::get_defaultSoundName()")());
    }
    System::Collections::IDictionary* LocalNotification::get_userInfo()
    {
        return Dictionary(ZUVEV_LOCAL_CALL(ScriptingObjectPtr, "get_userInfo", "()")(Local(this)));
    }
    void LocalNotification::set_userInfo(System::Collections::IDictionary* value)
    {
        ZUVEV_LOCAL_CALL(void, "set_userInfo", "(System.Collections.IDictionary)", ScriptingObjectPtr)(
            Local(this), reinterpret_cast<ScriptingObjectPtr>(value));
    }

    void LocalNotification::Destroy() { LocalDestroyCall()(Local(this)); }

    void LocalNotification::Finalize()
    {
        Detail::FinalizeAfterRelease(*this, [this] { Destroy(); });
    }

    System::String* RemoteNotification::get_alertBody() { return Managed(ZUVEV_REMOTE_CALL(ScriptingStringPtr, "get_alertBody")(Remote(this))); }
    bool RemoteNotification::get_hasAction() { return ZUVEV_REMOTE_CALL(bool, "get_hasAction")(Remote(this)); }
    int32_t RemoteNotification::get_applicationIconBadgeNumber()
    {
        return ZUVEV_REMOTE_CALL(int, "get_applicationIconBadgeNumber")(Remote(this));
    }
    System::String* RemoteNotification::get_soundName() { return Managed(ZUVEV_REMOTE_CALL(ScriptingStringPtr, "get_soundName")(Remote(this))); }
    System::Collections::IDictionary* RemoteNotification::get_userInfo()
    {
        return Dictionary(ZUVEV_REMOTE_CALL(ScriptingObjectPtr, "get_userInfo")(Remote(this)));
    }

    void RemoteNotification::Destroy() { RemoteDestroyCall()(Remote(this)); }

    void RemoteNotification::Finalize()
    {
        Detail::FinalizeAfterRelease(*this, [this] { Destroy(); });
    }

    int32_t NotificationServices::get_localNotificationCount()
    {
        return ZUVEV_INTERNAL_CALL(int (*)(), "ZuvevEngine.iOS.NotificationServices::get_localNotificationCount()")();
    }

    LocalNotification* NotificationServices::GetLocalNotification(int32_t index)
    {
        return reinterpret_cast<LocalNotification*>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(int), "ZuvevEngine.iOS.NotificationServices::GetLocalNotification(System.Int32)")(index));
    }

    Vu2Rid::ArrayOf<LocalNotification*> NotificationServices::get_localNotifications()
    {
        const int32_t count = get_localNotificationCount();
        Vu2Rid::ArrayOf<LocalNotification*> notifications = Vu2Rid::ArrayOf<LocalNotification*>::New(uintptr_t(count > 0 ? count : 0));
        for (int32_t i = 0; i < count; ++i)
            notifications[uintptr_t(i)] = GetLocalNotification(i);
        return notifications;
    }

    void RegisterNotificationClasses(Vu2RidImage* image)
    {
        const char* ns = "ZuvevEngine.iOS";
        Vu2Rid::RegisterEnum<CalendarUnit>(image, ns, "CalendarUnit",
                                           {{"Era", CalendarUnit::Era},
                                            {"Year", CalendarUnit::Year},
                                            {"Month", CalendarUnit::Month},
                                            {"Day", CalendarUnit::Day},
                                            {"Hour", CalendarUnit::Hour},
                                            {"Minute", CalendarUnit::Minute},
                                            {"Second", CalendarUnit::Second},
                                            {"Week", CalendarUnit::Week},
                                            {"Weekday", CalendarUnit::Weekday},
                                            {"WeekdayOrdinal", CalendarUnit::WeekdayOrdinal},
                                            {"Quarter", CalendarUnit::Quarter}});
        Vu2Rid::RegisterEnum<CalendarIdentifier>(image, ns, "CalendarIdentifier",
                                                 {{"GregorianCalendar", CalendarIdentifier::GregorianCalendar},
                                                  {"BuddhistCalendar", CalendarIdentifier::BuddhistCalendar},
                                                  {"ChineseCalendar", CalendarIdentifier::ChineseCalendar},
                                                  {"HebrewCalendar", CalendarIdentifier::HebrewCalendar},
                                                  {"IslamicCalendar", CalendarIdentifier::IslamicCalendar},
                                                  {"IslamicCivilCalendar", CalendarIdentifier::IslamicCivilCalendar},
                                                  {"JapaneseCalendar", CalendarIdentifier::JapaneseCalendar},
                                                  {"RepublicOfChinaCalendar", CalendarIdentifier::RepublicOfChinaCalendar},
                                                  {"PersianCalendar", CalendarIdentifier::PersianCalendar},
                                                  {"IndianCalendar", CalendarIdentifier::IndianCalendar},
                                                  {"ISO8601Calendar", CalendarIdentifier::ISO8601Calendar}});
        Vu2Rid::RegisterEnum<DeviceGeneration>(image, ns, "DeviceGeneration", {{"Unknown", DeviceGeneration::Unknown}});
        Vu2Rid::RegisterClass<Device>(image, ns, "Device");
        Vu2Rid::RegisterClass<LocalNotification>(image, ns, "LocalNotification");
        Vu2Rid::RegisterClass<RemoteNotification>(image, ns, "RemoteNotification");
        Vu2Rid::RegisterClass<NotificationServices>(image, ns, "NotificationServices");
    }
}
