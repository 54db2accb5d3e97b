// DateTime: the proleptic Gregorian calendar over ticks, and local time by
// the C library's zone rules.

#include "Platform/ManagedRuntime/Vu2RidDateTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "Platform/ManagedRuntime/Vu2RidClock.h"
#include "Platform/ManagedRuntime/Vu2RidString.h"

namespace
{
    using System::DateTime;
    using System::DateTimeKind;

    constexpr int64_t kVu2RidDateTimeUnixEpochTicks = 621355968000000000;
    constexpr int32_t kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    constexpr int32_t kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

    [[noreturn]] void RaiseOutOfRange(const char* message) { Vu2Rid::RaiseException("System", "ArgumentOutOfRangeException", message); }

    bool IsLeapYear(int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

    int64_t DateToTicks(int32_t year, int32_t month, int32_t day)
    {
        if (year < 1 || year > 9999 || month < 1 || month > 12)
            RaiseOutOfRange("Year, Month, and Day parameters describe an un-representable DateTime.");
        const int32_t* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
        if (day < 1 || day > days[month] - days[month - 1])
            RaiseOutOfRange("Year, Month, and Day parameters describe an un-representable DateTime.");
        int64_t y = year - 1;
        int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
        return n * DateTime::kTicksPerDay;
    }

    int64_t TimeToTicks(int32_t hour, int32_t minute, int32_t second)
    {
        if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60)
            RaiseOutOfRange("Hour, Minute, and Second parameters describe an un-representable DateTime.");
        return (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * DateTime::kTicksPerSecond;
    }

    enum DatePart { kYear, kMonth, kDay };

    int32_t GetDatePart(int64_t ticks, DatePart part)
    {
        int32_t n = static_cast<int32_t>(ticks / DateTime::kTicksPerDay);
        int32_t y400 = n / 146097;
        n -= y400 * 146097;
        int32_t y100 = n / 36524;
        if (y100 == 4)
            y100 = 3;
        n -= y100 * 36524;
        int32_t y4 = n / 1461;
        n -= y4 * 1461;
        int32_t y1 = n / 365;
        if (y1 == 4)
            y1 = 3;
        if (part == kYear)
            return y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
        n -= y1 * 365;
        bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
        const int32_t* days = leap ? kDaysToMonth366 : kDaysToMonth365;
        int32_t m = (n >> 5) + 1;
        while (n >= days[m])
            ++m;
        return part == kMonth ? m : n - days[m - 1] + 1;
    }

    // The offset of local time from UTC, in ticks, at a UTC or a local instant.
    int64_t OffsetAtUtc(int64_t utcTicks)
    {
        tzset();
        time_t seconds = static_cast<time_t>(std::floor(static_cast<double>(utcTicks - kVu2RidDateTimeUnixEpochTicks) / DateTime::kTicksPerSecond));
        tm local;
        if (localtime_r(&seconds, &local) == nullptr)
            return 0;
        return static_cast<int64_t>(local.tm_gmtoff) * DateTime::kTicksPerSecond;
    }

    int64_t OffsetAtLocal(int64_t localTicks)
    {
        tzset();
        DateTime local = DateTime::New(localTicks);
        tm fields = {};
        fields.tm_year = local.get_Year() - 1900;
        fields.tm_mon = local.get_Month() - 1;
        fields.tm_mday = local.get_Day();
        fields.tm_hour = local.get_Hour();
        fields.tm_min = local.get_Minute();
        fields.tm_sec = local.get_Second();
        fields.tm_isdst = -1;
        time_t utc = mktime(&fields);
        if (utc == static_cast<time_t>(-1))
            return 0;
        int64_t localSeconds = (localTicks - localTicks % DateTime::kTicksPerSecond - kVu2RidDateTimeUnixEpochTicks) / DateTime::kTicksPerSecond;
        return (localSeconds - static_cast<int64_t>(utc)) * DateTime::kTicksPerSecond;
    }

    DateTime Make(int64_t ticks, DateTimeKind kind)
    {
        if (ticks < 0 || ticks > DateTime::kMaxTicks)
            RaiseOutOfRange("The added or subtracted value results in an un-representable DateTime.");
        DateTime value;
        value.m_DateData = static_cast<uint64_t>(ticks) | (static_cast<uint64_t>(kind) << 62);
        return value;
    }

    DateTime AddScaled(const DateTime& time, double value, int64_t millisecondsPerUnit)
    {
        double milliseconds = value * static_cast<double>(millisecondsPerUnit) + (value >= 0 ? 0.5 : -0.5);
        constexpr double kMaxMilliseconds = 315537897600000.0;
        if (!(milliseconds > -kMaxMilliseconds && milliseconds < kMaxMilliseconds))
            RaiseOutOfRange("Value to add was out of range.");
        return time.AddTicks(static_cast<int64_t>(milliseconds) * DateTime::kTicksPerMillisecond);
    }
}

namespace System
{
    DateTime DateTime::New(int64_t ticks, DateTimeKind kind)
    {
        if (ticks < 0 || ticks > kMaxTicks)
            RaiseOutOfRange("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
        return Make(ticks, kind);
    }

    DateTime DateTime::New(int32_t year, int32_t month, int32_t day) { return Make(DateToTicks(year, month, day), DateTimeKind::Unspecified); }

    DateTime DateTime::New(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, DateTimeKind kind)
    {
        return Make(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second), kind);
    }

    DateTime DateTime::New(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                           int32_t millisecond, DateTimeKind kind)
    {
        if (millisecond < 0 || millisecond >= 1000)
            RaiseOutOfRange("Millisecond must be between 0 and 999.");
        return Make(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second) + millisecond * kTicksPerMillisecond, kind);
    }

    DateTime DateTime::get_UtcNow() { return Make(Vu2Rid::ClockUtcNowTicks(), DateTimeKind::Utc); }

    DateTime DateTime::get_Now()
    {
        int64_t utc = Vu2Rid::ClockUtcNowTicks();
        return Make(utc + OffsetAtUtc(utc), DateTimeKind::Local);
    }

    int32_t DateTime::get_Year() const { return GetDatePart(get_Ticks(), kYear); }
    int32_t DateTime::get_Month() const { return GetDatePart(get_Ticks(), kMonth); }
    int32_t DateTime::get_Day() const { return GetDatePart(get_Ticks(), kDay); }

    DateTime DateTime::AddTicks(int64_t ticks) const
    {
        int64_t current = get_Ticks();
        if (ticks > kMaxTicks - current || ticks < -current)
            RaiseOutOfRange("The added or subtracted value results in an un-representable DateTime.");
        return Make(current + ticks, get_Kind());
    }

    DateTime DateTime::AddMilliseconds(double milliseconds) const { return AddScaled(*this, milliseconds, 1); }
    DateTime DateTime::AddSeconds(double seconds) const { return AddScaled(*this, seconds, 1000); }
    DateTime DateTime::AddDays(double days) const { return AddScaled(*this, days, 86400000); }

    DateTime DateTime::ToUniversalTime() const
    {
        if (get_Kind() == DateTimeKind::Utc)
            return *this;
        int64_t ticks = get_Ticks() - OffsetAtLocal(get_Ticks());
        return Make(ticks < 0 ? 0 : ticks > kMaxTicks ? kMaxTicks : ticks, DateTimeKind::Utc);
    }

    DateTime DateTime::ToLocalTime() const
    {
        if (get_Kind() == DateTimeKind::Local)
            return *this;
        int64_t ticks = get_Ticks() + OffsetAtUtc(get_Ticks());
        return Make(ticks < 0 ? 0 : ticks > kMaxTicks ? kMaxTicks : ticks, DateTimeKind::Local);
    }

    String* DateTime::ToString() const
    {
        char text[32];
        snprintf(text, sizeof(text), "%02d/%02d/%04d %02d:%02d:%02d", get_Month(), get_Day(), get_Year(), get_Hour(), get_Minute(), get_Second());
        return vu2rid_string_new_wrapper(text);
    }
}

VU2RID_DESCRIBE(System::DateTime) { c.Field<&Self::m_DateData>("dateData", kVu2RidFieldPrivate); }
