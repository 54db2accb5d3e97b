#pragma once
// Test code only: a fixture for tests that make shaders, materials and the
// objects using them on the recording device. Classes and the shader
// runtime are set up once per test; every object the test tracks is
// destroyed at its end, the last made first.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"

class ShaderObjectsTest : public ::testing::Test
{
protected:
    RecordingGfxDevice device;

    void SetUp() override
    {
        EnsureAllClassesRegistered();
        DadedoRoz::InitDadedoRoz();
        device.SetTestPrograms(true);
        SetGfxDevice(&device);
    }
    void TearDown() override
    {
        for (size_t i = m_Objects.size(); i-- > 0;)
            if (Object* object = Object::IDToPointer(m_Objects[i]))
                DestroySingleObject(object);
        SetGfxDevice(nullptr);
    }
    template<class T>
    T* Track(T* object)
    {
        m_Objects.push_back(object->GetInstanceID());
        return object;
    }

    std::vector<int> m_Objects;
};
