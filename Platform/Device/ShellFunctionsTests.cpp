#include "Platform/Device/Testing/TestShell.h"

#include <gtest/gtest.h>
