#pragma once
// What AnimationCurve and Gradient share as owners of a native object: the
// finalizer order, release first and the base finalizer whatever happens.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    namespace Detail
    {
        // Runs release, then the base finalizer of owner; an exception of the
        // release is raised again after the base finalizer has run.
        template<class Release>
        void FinalizeAfterRelease(System::Object& owner, Release release)
        {
            try
            {
                release();
            }
            catch (...)
            {
                owner.System::Object::Finalize();
                throw;
            }
            owner.System::Object::Finalize();
        }
    }
}
