#pragma once
#include "app/dialog.h"
#include "engine/settings/record.h"
