#pragma once
// The platform's local-notification object, calendars and time zones, in
// place of the phone's: a record with the notification's fields, calendar
// identifiers as texts, and time zones by their names in the system zone
// database (/usr/share/zoneinfo, Debian's tzdata).
//
// Threads: a record belongs to one thread at a time; the functions may be
// called from any thread.

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/PropertyList/PropertyList.h"

struct PlatformLocalNotification
{
    double fireDate = 0.0;  // seconds since 2001-01-01 00:00:00 UTC
    std::optional<std::string> timeZone;        // a known zone name, or none
    uint32_t repeatInterval = 0;                // calendar units, passed through
    std::optional<std::string> repeatCalendar;  // a calendar identifier, or none
    std::optional<std::string> alertBody;
    std::optional<std::string> alertAction;
    bool hasAction = true;
    std::optional<std::string> alertLaunchImage;
    int applicationIconBadgeNumber = 0;
    std::optional<std::string> soundName;
    std::optional<PropertyList> userInfo;       // a dictionary, or none
};

// The calendar identifiers the platform knows.
#define kPlatformGregorianCalendar "NSGregorianCalendar"
#define kPlatformBuddhistCalendar "NSBuddhistCalendar"
#define kPlatformChineseCalendar "NSChineseCalendar"
#define kPlatformHebrewCalendar "NSHebrewCalendar"
#define kPlatformIslamicCalendar "NSIslamicCalendar"
#define kPlatformIslamicCivilCalendar "NSIslamicCivilCalendar"
#define kPlatformJapaneseCalendar "NSJapaneseCalendar"
#define kPlatformRepublicOfChinaCalendar "NSRepublicOfChinaCalendar"
#define kPlatformPersianCalendar "NSPersianCalendar"
#define kPlatformIndianCalendar "NSIndianCalendar"
#define kPlatformISO8601Calendar "NSISO8601Calendar"

// The identifier of the user's current calendar: Gregorian on this host.
std::string GetCurrentCalendarIdentifier();

// True for the name of a zone in the system zone database ("Europe/Paris",
// "UTC"). Names are checked before any file is looked at: empty names,
// absolute paths, "." or ".." components and characters outside letters,
// digits, "/", "_", "+" and "-" are never zones.
bool IsKnownTimeZone(const std::string& name);

// The name of the platform's default notification sound.
const char* GetDefaultNotificationSoundName();
