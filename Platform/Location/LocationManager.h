#pragma once
// The location service: a location manager and the delegate it reports to.
// No receiver exists on this host: nothing is measured, and the manager's
// reports are played by whoever owns it (tests), on the calling thread.
//
// Threads: one thread, the manager's (its run loop's on a device).

#include <string>
#include <vector>

namespace location
{
    extern const double kAccuracyKilometer;  // metres

    struct Location
    {
        double latitude = 0.0, longitude = 0.0;  // degrees
        double altitude = 0.0;                    // metres
        double horizontalAccuracy = 0.0, verticalAccuracy = 0.0;  // metres
        double timestamp = 0.0;                   // seconds since 1970
    };
    struct Heading
    {
        double magneticHeading = 0.0, trueHeading = 0.0;  // degrees
        double x = 0.0, y = 0.0, z = 0.0;                 // raw field, microteslas
        double timestamp = 0.0;                           // seconds since 1970
    };

    class LocationManager;
    class LocationManagerDelegate
    {
    public:
        virtual ~LocationManagerDelegate() = default;
        // Oldest first.
        virtual void didUpdateLocations(LocationManager& manager, const std::vector<Location>& locations) = 0;
        virtual void didUpdateHeading(LocationManager& manager, const Heading& heading) = 0;
        virtual void didFailWithError(LocationManager& manager, int code) = 0;
        virtual bool shouldDisplayHeadingCalibration(LocationManager& manager) = 0;
    };

    class LocationManager
    {
    public:
        // Not owned; null stops the reports.
        void setDelegate(LocationManagerDelegate* delegate) { m_Delegate = delegate; }
        LocationManagerDelegate* delegate() const { return m_Delegate; }
        double desiredAccuracy() const { return m_DesiredAccuracy; }
        void setDesiredAccuracy(double metres) { m_DesiredAccuracy = metres; }
        double distanceFilter() const { return m_DistanceFilter; }
        void setDistanceFilter(double metres) { m_DistanceFilter = metres; }

        void startUpdatingLocation() { m_UpdatingLocation = true; }
        void stopUpdatingLocation() { m_UpdatingLocation = false; }
        bool isUpdatingLocation() const { return m_UpdatingLocation; }
        void startUpdatingHeading() { m_UpdatingHeading = true; }
        void stopUpdatingHeading() { m_UpdatingHeading = false; }
        bool isUpdatingHeading() const { return m_UpdatingHeading; }

        // The reports, played: each reaches the delegate only while the
        // matching updates run (a failure while either runs). The heading
        // answers whether the calibration screen would be shown.
        void reportLocations(const std::vector<Location>& locations);
        bool reportHeading(const Heading& heading);
        void reportFailure(int code);

    private:
        LocationManagerDelegate* m_Delegate = nullptr;
        double m_DesiredAccuracy = kAccuracyKilometer;
        double m_DistanceFilter = 0.0;  // every movement
        bool m_UpdatingLocation = false;
        bool m_UpdatingHeading = false;
    };
}
