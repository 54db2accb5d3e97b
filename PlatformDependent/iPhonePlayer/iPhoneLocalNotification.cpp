#include "PlatformDependent/iPhonePlayer/iPhoneLocalNotification.h"

#include <map>
#include <vector>

#include "Platform/Device/PlatformDevice.h"
#include "PlatformDependent/iPhonePlayer/PropertyListConversion.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const char* const kCalendarIdentifiers[kCalendarIdentifierCount] = {
    kPlatformGregorianCalendar,      kPlatformBuddhistCalendar, kPlatformChineseCalendar, kPlatformHebrewCalendar,
    kPlatformIslamicCalendar,        kPlatformIslamicCivilCalendar, kPlatformJapaneseCalendar,
    kPlatformRepublicOfChinaCalendar, kPlatformPersianCalendar,  kPlatformIndianCalendar,  kPlatformISO8601Calendar,
};

// Every calendar number, in order; the maps hold those this system version has.
std::vector<int> gIntCalIds;
std::map<int, std::string> gCalIdIntToStrMap;
std::map<std::string, int> gCalIdStrToIntMap;

std::vector<std::unique_ptr<iPhoneLocalNotification> > gLocalNotifications;

RegisterRuntimeInitializeAndCleanup s_CalendarRegistration([](void*) { InitializeCalendarIdentifiers(); }, nullptr);
}

void InitializeCalendarIdentifiers()
{
    gIntCalIds.clear();
    gCalIdIntToStrMap.clear();
    gCalIdStrToIntMap.clear();
    const bool fromVersion4 = GetNumericVersion(ZuvevSystemVersion()) >= GetNumericVersion("4.0");
    for (int calendar = 0; calendar < kCalendarIdentifierCount; ++calendar)
    {
        gIntCalIds.push_back(calendar);
        if (calendar >= kRepublicOfChinaCalendar && !fromVersion4)
            continue;
        gCalIdIntToStrMap[calendar] = kCalendarIdentifiers[calendar];
        gCalIdStrToIntMap[kCalendarIdentifiers[calendar]] = calendar;
    }
}

void iPhoneLocalNotification::SetTimeZone(const Text& name)
{
    if (name && IsKnownTimeZone(*name))
        m_Record.timeZone = name;
    else
        m_Record.timeZone.reset();
}

int iPhoneLocalNotification::GetRepeatCalendar() const
{
    const std::string identifier = m_Record.repeatCalendar ? *m_Record.repeatCalendar : GetCurrentCalendarIdentifier();
    auto found = gCalIdStrToIntMap.find(identifier);
    return found != gCalIdStrToIntMap.end() ? found->second : 0;
}

void iPhoneLocalNotification::SetRepeatCalendar(int calendar)
{
    if (calendar < 0 || size_t(calendar) >= gIntCalIds.size())
        return;
    auto found = gCalIdIntToStrMap.find(calendar);
    if (found != gCalIdIntToStrMap.end())
        m_Record.repeatCalendar = found->second;
}

ScriptingObjectPtr iPhoneLocalNotification::GetUserInfo() const
{
    return NSDictionaryToMono(m_Record.userInfo ? *m_Record.userInfo : PropertyList::Dictionary());
}

void iPhoneLocalNotification::SetUserInfo(ScriptingObjectPtr dictionary)
{
    if (dictionary == nullptr)
        m_Record.userInfo.reset();
    else
        m_Record.userInfo = MonoToNSDictionary(dictionary);
}

void ZuvevSendLocalNotification(const PlatformLocalNotification& notification)
{
    gLocalNotifications.push_back(std::make_unique<iPhoneLocalNotification>(notification));
}

unsigned GetLocalNotificationCount()
{
    return unsigned(gLocalNotifications.size());
}

iPhoneLocalNotification* CopyLocalNotification(unsigned index)
{
    if (index >= gLocalNotifications.size())
        return nullptr;
    return new iPhoneLocalNotification(*gLocalNotifications[index]);
}
