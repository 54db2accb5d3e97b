#pragma once
#include "Runtime/Camera/Culling/CullingOutput.h"
