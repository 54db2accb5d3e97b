#pragma once
// ZuvevEngine.iOS: the device generation, and local and remote notifications
// over the engine's notification objects. A LocalNotification made by a
// script owns its engine object (through its first field) from the
// constructor until Destroy or the finalizer; each one NotificationServices
// hands out owns a fresh copy of a received notification. Fire dates cross
// as seconds since the platform's reference date, 2001-01-01 00:00:00 UTC.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidDateTime.h"
#include "Platform/ManagedRuntime/Vu2RidHashtable.h"

namespace ZuvevEngine::iOS
{
    // The platform's calendar units (bit flags).
    enum class CalendarUnit : int32_t
    {
        Era = 2,
        Year = 4,
        Month = 8,
        Day = 16,
        Hour = 32,
        Minute = 64,
        Second = 128,
        Week = 256,
        Weekday = 512,
        WeekdayOrdinal = 1024,
        Quarter = 2048,
    };

    // The platform's calendars, by number.
    enum class CalendarIdentifier : int32_t
    {
        GregorianCalendar = 0,
        BuddhistCalendar,
        ChineseCalendar,
        HebrewCalendar,
        IslamicCalendar,
        IslamicCivilCalendar,
        JapaneseCalendar,
        RepublicOfChinaCalendar,
        PersianCalendar,
        IndianCalendar,
        ISO8601Calendar,
    };

    // The platform layer's generation codes; this host reports Unknown.
    enum class DeviceGeneration : int32_t
    {
        Unknown = 0,
    };

    class Device : public System::Object
    {
        VU2RID_CLASS(Device, System::Object)
    public:
        static DeviceGeneration get_generation();
    };

    class LocalNotification : public System::Object
    {
        VU2RID_CLASS(LocalNotification, System::Object)
    public:
        void Ctor();

        // A fire date read back is the UTC clock time (of unspecified kind).
        System::DateTime get_fireDate();
        void set_fireDate(System::DateTime value);
        System::String* get_timeZone();
        void set_timeZone(System::String* value);
        CalendarUnit get_repeatInterval();
        void set_repeatInterval(CalendarUnit value);
        CalendarIdentifier get_repeatCalendar();
        void set_repeatCalendar(CalendarIdentifier value);
        System::String* get_alertBody();
        void set_alertBody(System::String* value);
        System::String* get_alertAction();
        void set_alertAction(System::String* value);
        bool get_hasAction();
        void set_hasAction(bool value);
        System::String* get_alertLaunchImage();
        void set_alertLaunchImage(System::String* value);
        int32_t get_applicationIconBadgeNumber();
        void set_applicationIconBadgeNumber(int32_t value);
        System::String* get_soundName();
        void set_soundName(System::String* value);
        static System::String* get_defaultSoundName();
        System::Collections::IDictionary* get_userInfo();
        void set_userInfo(System::Collections::IDictionary* value);

        void Destroy();
        void Finalize() override;

        // The engine notification, null once released.
        void* notificationWrapper;

        // Ticks of the reference date, made on first use.
        static int64_t m_NSReferenceDateTicks;

    private:
        static int64_t ReferenceTicks();
    };

    class RemoteNotification : public System::Object
    {
        VU2RID_CLASS(RemoteNotification, System::Object)
    public:
        System::String* get_alertBody();
        bool get_hasAction();
        int32_t get_applicationIconBadgeNumber();
        System::String* get_soundName();
        System::Collections::IDictionary* get_userInfo();

        void Destroy();
        void Finalize() override;

        // The engine notification; null for one made by a script.
        void* notificationWrapper;
    };

    class NotificationServices : public System::Object
    {
        VU2RID_CLASS(NotificationServices, System::Object)
    public:
        static int32_t get_localNotificationCount();
        // A copy of the received notification; "Index out of bounds." outside the count.
        static LocalNotification* GetLocalNotification(int32_t index);
        static Vu2Rid::ArrayOf<LocalNotification*> get_localNotifications();
    };

    // Registers the enums, Device and the notification classes.
    void RegisterNotificationClasses(Vu2RidImage* image);
}
