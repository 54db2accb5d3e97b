#include <atomic>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

#include "Platform/ManagedRuntime/CorlibTestSupport.h"
#include "Platform/ManagedRuntime/Vu2RidClock.h"
#include "Platform/ManagedRuntime/Vu2RidDateTime.h"
#include "Platform/ManagedRuntime/Vu2RidEnvironment.h"
#include "Platform/ManagedRuntime/Vu2RidFile.h"
#include "Platform/ManagedRuntime/Vu2RidRandom.h"
#include "Platform/ManagedRuntime/Vu2RidRuntime.h"

using namespace CorlibTest;
using System::DateTime;
using System::DateTimeKind;

namespace SystemTests
{
    using CorlibTest::ZoneScope;

    // Counts its finalizers, by whether the object asked for them to be suppressed.
    class Finalized : public System::Object
    {
        VU2RID_CLASS(Finalized, System::Object)
    public:
        int32_t m_Suppressed;
        static std::atomic<int> s_SuppressedRan;
        static std::atomic<int> s_OthersRan;
        void Finalize() override { (m_Suppressed ? s_SuppressedRan : s_OthersRan).fetch_add(1); }
    };
    std::atomic<int> Finalized::s_SuppressedRan;
    std::atomic<int> Finalized::s_OthersRan;

    struct FixedClock
    {
        static inline int64_t s_Ticks = 0;
        static inline int64_t s_Milliseconds = 0;
        static int64_t Ticks() { return s_Ticks; }
        static int64_t Milliseconds() { return s_Milliseconds; }
        static constexpr Vu2Rid::RuntimeClock kClock = {&Ticks, &Milliseconds};
        // The same clock with a sequence of default seeds: 7, 8, 9, ...
        static inline int32_t s_NextSeed = 7;
        static int32_t NextSeed() { return s_NextSeed++; }
        static constexpr Vu2Rid::RuntimeClock kSeededClock = {&Ticks, &Milliseconds, &NextSeed};
    };
}

VU2RID_DESCRIBE(SystemTests::Finalized)
{
    VU2RID_FIELD(m_Suppressed);
    VU2RID_VIRTUAL(Finalize);
}

namespace SystemTests
{
    void RegisterSystemImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("SystemTests.dll");
        Vu2Rid::RegisterClass<Finalized>(image, "SystemTests", "Finalized");
    }
    const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterSystemImage), true);
}

using namespace SystemTests;

TEST_F(Corlib, DateTime_CountsTicksFromYearOne_AndAddsWholeMilliseconds)
{
    DateTime start = DateTime::New(2001, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(631139040000000000, start.get_Ticks());
    EXPECT_EQ(DateTimeKind::Utc, start.get_Kind());
    DateTime next = start.AddSeconds(86400);
    EXPECT_EQ(2001, next.get_Year());
    EXPECT_EQ(1, next.get_Month());
    EXPECT_EQ(2, next.get_Day());
    EXPECT_EQ("01/02/2001 00:00:00", U8(next.ToString()));
    EXPECT_EQ("02/29/2004 23:59:58", U8(DateTime::New(2004, 2, 29, 23, 59, 58).ToString()));
    EXPECT_EQ(1, DateTime::New(2000, 1, 1).AddMilliseconds(1.4).get_Millisecond());
    EXPECT_EQ(2, DateTime::New(2000, 1, 1).AddMilliseconds(1.5).get_Millisecond());
    EXPECT_TRUE(next >= start);
    EXPECT_FALSE(start >= next);
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([] { DateTime::New(2001, 2, 29); }));
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([] { DateTime::New(2001, 1, 1, 24, 0, 0); }));
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([] { DateTime::New(9999, 12, 31).AddSeconds(86400); }));
}

TEST_F(Corlib, DateTime_LocalTimeFollowsTheZoneRules)
{
    ZoneScope zone("CET-1");
    DateTime local = DateTime::New(2001, 6, 1, 12, 30, 0, DateTimeKind::Local);
    DateTime utc = local.ToUniversalTime();
    EXPECT_EQ(DateTimeKind::Utc, utc.get_Kind());
    EXPECT_EQ(11, utc.get_Hour());
    EXPECT_EQ(30, utc.get_Minute());
    EXPECT_EQ(local.get_Ticks(), utc.ToLocalTime().get_Ticks());
    EXPECT_EQ(utc.get_Ticks(), utc.ToUniversalTime().get_Ticks());
}

TEST_F(Corlib, RuntimeClock_DrivesNowTickCountAndRandomSeeds)
{
    ZoneScope zone("CET-1");
    FixedClock::s_Ticks = DateTime::New(2020, 3, 4, 5, 6, 7).get_Ticks();
    FixedClock::s_Milliseconds = 123456;
    Vu2Rid::SetRuntimeClock(&FixedClock::kClock);
    EXPECT_EQ(123456, System::Environment::get_TickCount());
    EXPECT_EQ(FixedClock::s_Ticks, DateTime::get_UtcNow().get_Ticks());
    DateTime now = DateTime::get_Now();
    EXPECT_EQ(DateTimeKind::Local, now.get_Kind());
    EXPECT_EQ(6, now.get_Hour());
    System::Random* a = System::Random::New();
    System::Random* b = System::Random::New();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a->Next(), b->Next());
    FixedClock::s_Milliseconds = 123457;
    System::Random* c = System::Random::New();
    EXPECT_NE(a->Next(), c->Next());
    FixedClock::s_Milliseconds = (int64_t{1} << 31) + 5;
    EXPECT_EQ(INT32_MIN + 5, System::Environment::get_TickCount());

    // A clock with a seed source: each default seed is its next, whatever the tick.
    Vu2Rid::SetRuntimeClock(&FixedClock::kSeededClock);
    System::Random* first = System::Random::New();
    System::Random* second = System::Random::New();
    System::Random* seven = System::Random::New(7);
    System::Random* eight = System::Random::New(8);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(seven->Next(), first->Next());
        EXPECT_EQ(eight->Next(), second->Next());
    }
    Vu2Rid::SetRuntimeClock(nullptr);
    EXPECT_GT(DateTime::get_UtcNow().get_Year(), 2020);
}

TEST_F(Corlib, Random_StaysInItsRanges_AndEqualSeedsRepeat)
{
    System::Random* random = System::Random::New(42);
    System::Random* again = System::Random::New(42);
    int seen[5] = {};
    for (int i = 0; i < 1000; ++i)
    {
        int32_t value = random->Next(5);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 5);
        ++seen[value];
        EXPECT_EQ(value, again->Next(5));
        int32_t ranged = random->Next(-3, 3);
        ASSERT_GE(ranged, -3);
        ASSERT_LT(ranged, 3);
        again->Next(-3, 3);
        double fraction = random->NextDouble();
        ASSERT_GE(fraction, 0.0);
        ASSERT_LT(fraction, 1.0);
        again->NextDouble();
    }
    for (int count : seen)
        EXPECT_GT(count, 100);
    EXPECT_EQ(7, random->Next(7, 7));
    EXPECT_EQ(0, random->Next(0));
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([random] { random->Next(-1); }));
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([random] { random->Next(2, 1); }));
}

TEST_F(Corlib, File_WritesBytes_AndAMissingFolderRaises)
{
    char folder[] = "/tmp/vu2ridfileXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    std::string path = std::string(folder) + "/out.bin";
    Vu2Rid::ArrayOf<uint8_t> bytes = Vu2Rid::ArrayOf<uint8_t>::New(3);
    bytes[0] = 1;
    bytes[2] = 3;
    EXPECT_FALSE(System::IO::File::Exists(S(path.c_str())));
    System::IO::File::WriteAllBytes(S(path.c_str()), bytes);
    EXPECT_TRUE(System::IO::File::Exists(S(path.c_str())));
    FILE* file = fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, file);
    unsigned char read[4] = {};
    EXPECT_EQ(3u, fread(read, 1, sizeof(read), file));
    fclose(file);
    EXPECT_EQ(3, read[2]);
    EXPECT_FALSE(System::IO::File::Exists(S(folder)));
    EXPECT_FALSE(System::IO::File::Exists(nullptr));
    std::string missing = std::string(folder) + "/no/such/out.bin";
    EXPECT_EQ("System.IO.DirectoryNotFoundException", RaisedBy([&] { System::IO::File::WriteAllBytes(S(missing.c_str()), bytes); }));
    EXPECT_EQ("System.UnauthorizedAccessException", RaisedBy([&] { System::IO::File::WriteAllBytes(S(folder), bytes); }));
    EXPECT_EQ("System.ArgumentNullException", RaisedBy([&] { System::IO::File::WriteAllBytes(nullptr, bytes); }));
    unlink(path.c_str());
    rmdir(folder);
}

namespace
{
    __attribute__((noinline)) void MakeFinalizable(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            auto* object = static_cast<Finalized*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<Finalized>()));
            object->m_Suppressed = i % 2;
            if (object->m_Suppressed)
                System::GC::SuppressFinalize(object);
        }
    }
}

TEST_F(Corlib, SuppressFinalize_DropsTheFinalizer)
{
    if (Vu2Rid::RuntimeTestsUnsupported())
        GTEST_SKIP() << "collects and finalizes";
    const int count = 4000;
    MakeFinalizable(count);
    for (int round = 0; round < 50 && Finalized::s_OthersRan.load() < count / 4; ++round)
    {
        vu2rid_gc_collect(0);
        Vu2Rid::WaitForPendingFinalizers();
    }
    EXPECT_GE(Finalized::s_OthersRan.load(), count / 4);
    EXPECT_EQ(0, Finalized::s_SuppressedRan.load());
    EXPECT_EQ("System.ArgumentNullException", RaisedBy([] { System::GC::SuppressFinalize(nullptr); }));
}
