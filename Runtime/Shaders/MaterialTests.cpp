#include "Runtime/Shaders/Material.h"
