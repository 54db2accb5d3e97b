#include "EngineScriptingAPI/Diagnostics/UnhandledExceptionHandler.h"

#include "EngineScriptingAPI/Logging/Debug.h"
#include "EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h"
#include "EngineScriptingAPI/InternalCall.h"

VU2RID_DESCRIBE(ZuvevEngine::UnhandledExceptionHandler)
{
    VU2RID_METHOD(RegisterUECatcher).Attribute<::ZuvevEngine::RequiredByNativeCodeAttribute>();
    VU2RID_PRIVATE_METHOD(HandleUnhandledException);
    VU2RID_PRIVATE_METHOD(PrintException);
    VU2RID_PRIVATE_METHOD(NativeUnhandledExceptionHandler);
}

namespace ZuvevEngine
{
    void UnhandledExceptionHandler::RegisterUECatcher()
    {
        // Subscribed once however often the engine loads the assemblies: a
        // second subscription would log every exception twice.
        System::AppDomain* domain = System::AppDomain::get_CurrentDomain();
        auto* handler = Vu2Rid::NewDelegate<System::UnhandledExceptionEventHandler, &UnhandledExceptionHandler::HandleUnhandledException>();
        domain->remove_UnhandledException(handler);
        domain->add_UnhandledException(handler);
    }

    void UnhandledExceptionHandler::HandleUnhandledException(System::Object*, System::UnhandledExceptionEventArgs* args)
    {
        auto* exception = args != nullptr ? Vu2Rid::As<System::Exception>(args->get_ExceptionObject()) : nullptr;
        if (exception != nullptr)
            PrintException(Vu2Rid::NewString("Unhandled Exception: "), exception);
        NativeUnhandledExceptionHandler();
    }

    void UnhandledExceptionHandler::PrintException(System::String* title, System::Exception* exception)
    {
        if (exception == nullptr)
            Vu2Rid::RaiseNullReference();
        Debug::LogError(System::String::Concat(title, exception->ToString()));
        System::String* innerTitle = Vu2Rid::NewString("Inner Exception: ");
        for (System::Exception* inner = exception->get_InnerException(); inner != nullptr; inner = inner->get_InnerException())
            Debug::LogError(System::String::Concat(innerTitle, inner->ToString()));
    }

    void UnhandledExceptionHandler::NativeUnhandledExceptionHandler()
    {
        ZUVEV_INTERNAL_CALL(void (*)(), "ZuvevEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler()")();
    }
}
