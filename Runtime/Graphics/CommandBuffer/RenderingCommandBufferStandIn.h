#pragma once
// Stand-in for the command buffer until its recording and execution exist:
// a reference-counted buffer with a name and no commands. Executing it draws
// nothing and changes no device state; it holds no temporary render
// textures, so releasing them does nothing.
//
// Threads: shared by reference count; executed on the thread that renders
// the event it is attached to.

#include <string>

#include "Runtime/Utilities/ThreadSharedObject.h"

struct ShaderPassContext;

class RenderingCommandBuffer : public ThreadSharedObject
{
public:
    explicit RenderingCommandBuffer(const std::string& name = std::string()) : m_Name(name) {}
    // Copies the (empty) stream, the temporaries and the name.
    RenderingCommandBuffer(const RenderingCommandBuffer& other) : ThreadSharedObject(), m_Name(other.m_Name) {}

    const std::string& GetName() const { return m_Name; }
    void ExecuteCommandBuffer(ShaderPassContext& /*passContext*/) {}
    void ReleaseTempRTs() {}

private:
    std::string m_Name;
};
