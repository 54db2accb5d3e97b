#pragma once
// Local notifications: the engine's wrapper of one platform notification
// record (its fields read and changed by the script bindings), the repeat
// calendars by number, and the local notifications the shell delivered, in
// arrival order.
//
// Threads: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Notifications/PlatformNotifications.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

// The repeat calendars by number (the platform identifiers in order).
enum CalendarIdentifier
{
    kGregorianCalendar = 0,
    kBuddhistCalendar,
    kChineseCalendar,
    kHebrewCalendar,
    kIslamicCalendar,
    kIslamicCivilCalendar,
    kJapaneseCalendar,
    kRepublicOfChinaCalendar,
    kPersianCalendar,
    kIndianCalendar,
    kISO8601Calendar,
    kCalendarIdentifierCount
};

class iPhoneLocalNotification
{
public:
    typedef std::optional<std::string> Text;  // none stands for the script's null

    iPhoneLocalNotification() = default;
    explicit iPhoneLocalNotification(const PlatformLocalNotification& record) : m_Record(record) {}

    // Seconds since 2001-01-01 00:00:00 UTC.
    double GetFireDate() const { return m_Record.fireDate; }
    void SetFireDate(double seconds) { m_Record.fireDate = seconds; }
    // None for none; a name the zone database does not know sets none.
    const Text& GetTimeZone() const { return m_Record.timeZone; }
    void SetTimeZone(const Text& name);
    uint32_t GetRepeatInterval() const { return m_Record.repeatInterval; }
    void SetRepeatInterval(uint32_t units) { m_Record.repeatInterval = units; }
    // The repeat calendar's number, or the current calendar's without one; an
    // identifier without a number reads as 0.
    int GetRepeatCalendar() const;
    // Numbers outside the calendar list, and calendars this system version
    // lacks, change nothing.
    void SetRepeatCalendar(int calendar);
    const Text& GetAlertBody() const { return m_Record.alertBody; }
    void SetAlertBody(const Text& text) { m_Record.alertBody = text; }
    const Text& GetAlertAction() const { return m_Record.alertAction; }
    void SetAlertAction(const Text& text) { m_Record.alertAction = text; }
    bool GetHasAction() const { return m_Record.hasAction; }
    void SetHasAction(bool hasAction) { m_Record.hasAction = hasAction; }
    const Text& GetAlertLaunchImage() const { return m_Record.alertLaunchImage; }
    void SetAlertLaunchImage(const Text& text) { m_Record.alertLaunchImage = text; }
    int GetApplicationIconBadgeNumber() const { return m_Record.applicationIconBadgeNumber; }
    void SetApplicationIconBadgeNumber(int number) { m_Record.applicationIconBadgeNumber = number; }
    const Text& GetSoundName() const { return m_Record.soundName; }
    void SetSoundName(const Text& text) { m_Record.soundName = text; }
    // A new script hash table of the user info (empty without one), and the
    // user info from a script dictionary (null clears it). Both convert
    // through PropertyListConversion.h and raise as it does.
    ScriptingObjectPtr GetUserInfo() const;
    void SetUserInfo(ScriptingObjectPtr dictionary);

    static const char* GetDefaultSoundName() { return GetDefaultNotificationSoundName(); }
    const PlatformLocalNotification& GetRecord() const { return m_Record; }

private:
    PlatformLocalNotification m_Record;
};

// Rebuilds the calendar maps for the shell's system version: the calendars
// from kRepublicOfChinaCalendar on exist from system version 4.0. Start-up
// runs it; tests that change the version run it again.
void InitializeCalendarIdentifiers();

// The shell's entry point: keeps a copy of the delivered notification.
void ZuvevSendLocalNotification(const PlatformLocalNotification& notification);
unsigned GetLocalNotificationCount();
// A new copy of entry index, owned by the caller; null for an index not below the count.
iPhoneLocalNotification* CopyLocalNotification(unsigned index);
