#include "Runtime/Misc/LightStandIn.h"

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

namespace
{
    // The light's shadow settings, of which the stand-in keeps the type.
    struct ShadowSettings
    {
        int m_Type = 0;
        DECLARE_SERIALIZE(ShadowSettings)
    };

    template<class TransferFunction>
    void ShadowSettings::Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Type, "m_Type", 0x800);
    }
}

template<class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(6);
    ShadowSettings shadows;
    shadows.m_Type = m_ShadowType;
    transfer.Transfer(shadows, "m_Shadows");
    m_ShadowType = shadows.m_Type;
}

IMPLEMENT_OBJECT_SERIALIZE(Light)

void RegisterLightStandIn()
{
    SetClassTableStandIn(Light::GetClassIDStatic(), &ProduceObject<Light>, (int)sizeof(Light));
}
