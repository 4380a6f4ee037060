// The interface language chosen at start-up: 0 Chinese (simplified),
// 1 English, 2 Chinese (Hong Kong), 3 not chosen. Start-up sets it once
// before any other thread runs; the engine only reads it.
#pragma once

extern int g_language;
