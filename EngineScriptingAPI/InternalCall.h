#pragma once
// How the engine assembly's script code reaches the engine: every internal
// call goes through ZUVEV_INTERNAL_CALL, written where it is called,
//
//   ZUVEV_INTERNAL_CALL(float (*)(float, float),
//                       "ZuvevEngine.Random::Range(System.Single,System.Single)")(min, max);
//
// The function type is the binding's, exactly (engine structs by pointer);
// the name is the registration name with its script caller's parameter list.
// The first call looks the function up once by its registration name with
// the site's C++ signature (Vu2Rid::InternalCall) and keeps the pointer; an
// unknown name, or a binding registered with another signature, raises
// System.MissingMethodException there, and the next call looks again.
// Each site also records its name and signature at start-up, before any
// call runs, so that one test can resolve every name the assembly uses
// (InternalCallSites()).

#include <vector>

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"

namespace ZuvevEngine
{
    // One recorded site: its name, and the lookup with its signature.
    struct InternalCallSite
    {
        const char* name;
        // Vu2Rid::InternalCall with the site's signature; raises as the site would.
        void (*resolve)();
        const InternalCallSite* next;
    };

    // Every site of the program's script code, in no particular order.
    std::vector<const InternalCallSite*> InternalCallSites();

    namespace Detail
    {
        // Adds a site to the list; runs during static initialisation only.
        void RecordInternalCallSite(InternalCallSite& site);

        // A string literal as a template argument, so that each name (with
        // its signature) has one site of its own.
        template<size_t N>
        struct SiteName
        {
            char text[N];
            constexpr SiteName(const char (&name)[N])
            {
                for (size_t i = 0; i < N; ++i)
                    text[i] = name[i];
            }
        };

        template<class Fn, SiteName Name>
        struct InternalCallSiteOf
        {
            static void Resolve() { Vu2Rid::InternalCall<Fn>(Name.text); }

            struct Recorder
            {
                InternalCallSite site;
                Recorder() : site{Name.text, &Resolve, nullptr} { RecordInternalCallSite(site); }
            };
            // Instantiated by Get below, so every site that is compiled in is
            // recorded at start-up, whether or not it ever runs.
            static inline Recorder s_Recorder;

            static Fn Get()
            {
                (void)&s_Recorder;
                static const Fn s_Function = Vu2Rid::InternalCall<Fn>(Name.text);
                return s_Function;
            }
        };
    }
}

// The function of internal call name (a string literal), with the C++
// signature Fn (a function pointer type).
#define ZUVEV_INTERNAL_CALL(Fn, name) (::ZuvevEngine::Detail::InternalCallSiteOf<Fn, name>::Get())
