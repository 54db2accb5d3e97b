#pragma once
// How bindings register: each internal call has one function
// Register_<script class with '.' as '_'>_<member> that registers that one
// name, with its C++ signature, and nothing else:
//
//   ZUVEV_BINDING(ZuvevEngine_Time_get_time, "ZuvevEngine.Time::get_time", &Time_Get_Custom_PropTime)
//
// and the list of StrippedInternalCalls.cpp names it once. Every name goes
// through Vu2Rid::RegisterInternalCall, so a lookup with another signature
// raises MissingMethodException instead of calling through the wrong type.
//
// Threads: the thread that starts the runtime, before any lookup.

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"

// A value struct of two floats as it crosses an internal call.
struct Vector2fIcall
{
    float x, y;
};

namespace InternalCallRegistrationDetail
{
    void Record(const char* name);
}

// Registers one binding under its script-side name with its signature.
template<class Fn>
void RegisterBinding(const char* name, Fn function)
{
    InternalCallRegistrationDetail::Record(name);
    Vu2Rid::RegisterInternalCall(name, function);
}

#define ZUVEV_BINDING(id, name, function) \
    void Register_##id() { RegisterBinding(name, function); }

// One entry of the registration list.
struct StrippedInternalCall
{
    const char* registrationName;  // "Register_ZuvevEngine_Time_get_time"
    void (*registration)();
    const char* scriptParameters;  // the parameter list the script-side caller looks the call up with
};

// The registration list, in registration order.
const std::vector<StrippedInternalCall>& StrippedInternalCalls();

// While one lives, the names registered through RegisterBinding are recorded
// (the list's own checks). Main thread; one at a time.
class InternalCallRegistrationRecorder
{
public:
    InternalCallRegistrationRecorder();
    ~InternalCallRegistrationRecorder();
    InternalCallRegistrationRecorder(const InternalCallRegistrationRecorder&) = delete;
    InternalCallRegistrationRecorder& operator=(const InternalCallRegistrationRecorder&) = delete;
    std::vector<std::string> TakeNames();

private:
    std::vector<std::string> m_Names;
};
