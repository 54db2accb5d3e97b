#include "Platform/Location/LocationManager.h"

namespace location
{
    const double kAccuracyKilometer = 1000.0;

    void LocationManager::reportLocations(const std::vector<Location>& locations)
    {
        if (m_Delegate != nullptr && m_UpdatingLocation && !locations.empty())
            m_Delegate->didUpdateLocations(*this, locations);
    }

    bool LocationManager::reportHeading(const Heading& heading)
    {
        if (m_Delegate == nullptr || !m_UpdatingHeading)
            return false;
        const bool calibrate = m_Delegate->shouldDisplayHeadingCalibration(*this);
        m_Delegate->didUpdateHeading(*this, heading);
        return calibrate;
    }

    void LocationManager::reportFailure(int code)
    {
        if (m_Delegate != nullptr && (m_UpdatingLocation || m_UpdatingHeading))
            m_Delegate->didFailWithError(*this, code);
    }
}
