#include "Platform/Location/LocationManager.h"

#include <gtest/gtest.h>

namespace
{
    class RecordingDelegate : public location::LocationManagerDelegate
    {
    public:
        void didUpdateLocations(location::LocationManager&, const std::vector<location::Location>& locations) override
        {
            lastLatitude = locations.back().latitude;
            ++locationReports;
        }
        void didUpdateHeading(location::LocationManager&, const location::Heading& heading) override
        {
            lastHeading = heading.magneticHeading;
            ++headingReports;
        }
        void didFailWithError(location::LocationManager&, int code) override { lastError = code; }
        bool shouldDisplayHeadingCalibration(location::LocationManager&) override { return calibrate; }

        int locationReports = 0, headingReports = 0, lastError = 0;
        double lastLatitude = 0.0, lastHeading = 0.0;
        bool calibrate = false;
    };
}

TEST(LocationManagerTest, Defaults_KilometreAccuracyAndNothingRunning)
{
    location::LocationManager manager;
    EXPECT_EQ(1000.0, manager.desiredAccuracy());
    EXPECT_FALSE(manager.isUpdatingLocation() || manager.isUpdatingHeading());
    EXPECT_EQ(nullptr, manager.delegate());
}

TEST(LocationManagerTest, Reports_ReachTheDelegateOnlyWhileTheirUpdatesRun)
{
    location::LocationManager manager;
    RecordingDelegate delegate;
    manager.setDelegate(&delegate);
    location::Location first, last;
    first.latitude = 1.0;
    last.latitude = 2.0;
    manager.reportLocations({ first });
    manager.reportHeading({});
    manager.reportFailure(1);
    EXPECT_EQ(0, delegate.locationReports + delegate.headingReports + delegate.lastError);

    manager.startUpdatingLocation();
    manager.reportLocations({ first, last });
    manager.reportLocations({});
    EXPECT_EQ(1, delegate.locationReports);
    EXPECT_EQ(2.0, delegate.lastLatitude);
    manager.reportHeading({});
    EXPECT_EQ(0, delegate.headingReports);

    manager.startUpdatingHeading();
    location::Heading north;
    north.magneticHeading = 10.0;
    delegate.calibrate = true;
    EXPECT_TRUE(manager.reportHeading(north));
    EXPECT_EQ(10.0, delegate.lastHeading);
    manager.reportFailure(2);
    EXPECT_EQ(2, delegate.lastError);

    manager.setDelegate(nullptr);
    manager.reportLocations({ first });
    EXPECT_EQ(1, delegate.locationReports);
}
