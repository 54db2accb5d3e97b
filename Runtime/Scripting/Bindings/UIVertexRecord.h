#pragma once
// The record a script-side UIVertex is read into and written from: the
// canvas's own vertex (Runtime/UI/UIVertex.h).

#include "Runtime/UI/UIVertex.h"
