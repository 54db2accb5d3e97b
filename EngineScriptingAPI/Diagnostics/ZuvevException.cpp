#include "EngineScriptingAPI/Diagnostics/ZuvevException.h"

#include "EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h"

VU2RID_DESCRIBE(ZuvevEngine::ZuvevException)
{
    c.Attribute<::ZuvevEngine::RequiredByNativeCodeAttribute>();
    c.Method<static_cast<void (Self::*)()>(&Self::Ctor)>(".ctor");
    c.Method<static_cast<void (Self::*)(System::String*)>(&Self::Ctor)>(".ctor");
    c.Method<static_cast<void (Self::*)(System::String*, System::Exception*)>(&Self::Ctor)>(".ctor");
}

namespace ZuvevEngine
{
    void ZuvevException::Ctor() { Ctor(Vu2Rid::NewString(kDefaultMessage)); }
    void ZuvevException::Ctor(System::String* message)
    {
        Super::Ctor(message);
        m_HResult = kResultCode;
    }
    void ZuvevException::Ctor(System::String* message, System::Exception* innerException)
    {
        Super::Ctor(message, innerException);
        m_HResult = kResultCode;
    }

    void ZuvevException::Raise(const char* message)
    {
        vu2rid_raise_exception(Vu2Rid::New<ZuvevException>(Vu2Rid::NewString(message)));
    }
}
