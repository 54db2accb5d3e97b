#include "Platform/Notifications/PlatformNotifications.h"

#include <gtest/gtest.h>

TEST(PlatformTimeZones, NamesOfTheZoneDatabase_AreKnown_OtherTextsNeverReachAFile)
{
    struct Case { const char* name; bool known; };
    const Case cases[] = {
        {"Europe/Paris", true}, {"UTC", true}, {"America/Argentina/Buenos_Aires", true}, {"Etc/GMT+5", true},
        {"Nowhere/City", false}, {"Europe", false} /* a folder */, {"zone1970.tab", false} /* a table */,
        {"", false}, {"/etc/passwd", false}, {"../../../etc/passwd", false}, {"Europe/../Europe/Paris", false},
        {"./UTC", false}, {"Europe/Paris/", false}, {"Europe//Paris", false}, {"Europe\\Paris", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.known, IsKnownTimeZone(c.name)) << c.name;
}
