#pragma once
// Shared by the text rendering fuzz targets (test code only): the engine's
// start for fonts on the null device, the DejaVu faces behind the table
// double of the platform's font lookup, and a quiet console (rejected inputs
// log why; a run of millions of inputs keeps it quiet).

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/TextRendering/DynamicFontData.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"

namespace FontTest
{
    inline bool SwallowLogEntry(LogType, const char*, va_list) { return false; }

    inline void StartFontFuzzing()
    {
        RuntimeInitialize();
        EnsureAllClassesRegistered();
        if (!TextRenderingPrivate::g_ftLibInit)
            TextRenderingPrivate::Font::InitializeClass();
        static GfxDeviceNull device;
        SetGfxDevice(&device);
        // Sides up to 1024 keep each rebuild's clear small.
        GetGraphicsCaps().maxTextureSize = 1024;
        static TableFontResolver resolver;
        resolver.Add("DejaVu Sans", false, false, FacePath("DejaVu Sans"));
        resolver.Add("DejaVu Sans", true, false, FacePath("DejaVu Sans", true, false));
        SetLogEntryHandler(SwallowLogEntry);
    }
}
