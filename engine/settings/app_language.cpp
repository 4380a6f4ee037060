/*
 * Holds the interface language, 1 until start-up sets it.
 */
#include "engine/settings/app_language.h"

int g_language = 1;
