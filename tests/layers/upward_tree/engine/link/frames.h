// A link header on the settings below it: downward, allowed.
#pragma once
#include <cstdint>
#include "engine/settings/record.h"
