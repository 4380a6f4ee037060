// A settings header that reaches up into the link: the one upward include.
#pragma once
#include "engine/link/frames.h"
#include "platform/paths.h"
