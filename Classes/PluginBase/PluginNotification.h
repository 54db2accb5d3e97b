#pragma once
// The platform notification the life-cycle operations receive.

#include "Platform/Application/PlatformApplication.h"

typedef app::Notification PluginNotification;
