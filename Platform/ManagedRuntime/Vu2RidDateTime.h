#pragma once
// System.DateTime: a value of 100-nanosecond ticks since 0001-01-01 with
// its kind (unspecified, UTC or local) in the top two bits, as one 64-bit
// field. Local time follows the C library's zone rules (TZ). Out-of-range
// arguments and results raise ArgumentOutOfRangeException.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"

namespace System
{
    enum class DateTimeKind : int32_t { Unspecified = 0, Utc = 1, Local = 2 };

    class String;

    struct DateTime
    {
        VU2RID_STRUCT(DateTime);
        uint64_t m_DateData;

        static constexpr int64_t kTicksPerMillisecond = 10000;
        static constexpr int64_t kTicksPerSecond = 10000000;
        static constexpr int64_t kTicksPerDay = 864000000000;
        static constexpr int64_t kMaxTicks = 3155378975999999999;   // 9999-12-31 23:59:59.9999999

        static DateTime New(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
        static DateTime New(int32_t year, int32_t month, int32_t day);
        static DateTime New(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                            DateTimeKind kind = DateTimeKind::Unspecified);
        static DateTime New(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                            int32_t millisecond, DateTimeKind kind = DateTimeKind::Unspecified);

        // The runtime clock (Vu2RidClock.h).
        static DateTime get_Now();
        static DateTime get_UtcNow();

        int64_t get_Ticks() const { return static_cast<int64_t>(m_DateData & 0x3FFFFFFFFFFFFFFFull); }
        DateTimeKind get_Kind() const { return static_cast<DateTimeKind>(m_DateData >> 62); }
        int32_t get_Year() const;
        int32_t get_Month() const;
        int32_t get_Day() const;
        int32_t get_Hour() const { return static_cast<int32_t>(get_Ticks() / (kTicksPerSecond * 3600) % 24); }
        int32_t get_Minute() const { return static_cast<int32_t>(get_Ticks() / (kTicksPerSecond * 60) % 60); }
        int32_t get_Second() const { return static_cast<int32_t>(get_Ticks() / kTicksPerSecond % 60); }
        int32_t get_Millisecond() const { return static_cast<int32_t>(get_Ticks() / kTicksPerMillisecond % 1000); }

        DateTime AddTicks(int64_t ticks) const;
        // Rounded to whole milliseconds, as the other Add methods of fractions.
        DateTime AddMilliseconds(double milliseconds) const;
        DateTime AddSeconds(double seconds) const;
        DateTime AddDays(double days) const;
        // A local or unspecified time taken as local, converted; a UTC time unchanged.
        DateTime ToUniversalTime() const;
        // A UTC or unspecified time taken as UTC, converted; a local time unchanged.
        DateTime ToLocalTime() const;

        // "MM/dd/yyyy HH:mm:ss".
        String* ToString() const;

        // By ticks; the kind does not count.
        bool Equals(const DateTime& other) const { return get_Ticks() == other.get_Ticks(); }
        int32_t GetHashCode() const { return static_cast<int32_t>(get_Ticks()) ^ static_cast<int32_t>(get_Ticks() >> 32); }
        int32_t CompareTo(const DateTime& other) const
        {
            return get_Ticks() < other.get_Ticks() ? -1 : get_Ticks() > other.get_Ticks() ? 1 : 0;
        }
        friend bool operator==(const DateTime& a, const DateTime& b) { return a.Equals(b); }
        friend bool operator!=(const DateTime& a, const DateTime& b) { return !a.Equals(b); }
        friend bool operator<(const DateTime& a, const DateTime& b) { return a.get_Ticks() < b.get_Ticks(); }
        friend bool operator<=(const DateTime& a, const DateTime& b) { return a.get_Ticks() <= b.get_Ticks(); }
        friend bool operator>(const DateTime& a, const DateTime& b) { return a.get_Ticks() > b.get_Ticks(); }
        friend bool operator>=(const DateTime& a, const DateTime& b) { return a.get_Ticks() >= b.get_Ticks(); }
    };
}
