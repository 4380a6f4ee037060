// How the window asks the operator which heads a cleaning run covers: one
// function pointer, set by the cleaning dialogs' module. It returns true and
// the chosen head mask (bit i for head i + 1) when the operator confirmed,
// false when the choice was cancelled. Unset counts as cancelled.
#pragma once
#include <cstdint>

class QWidget;

using CleanHeadChooser = bool (*)(QWidget* parent, int32_t headCount, int32_t* headMask);

extern CleanHeadChooser g_cleanHeadChooser;

// Runs the chooser; false (cancelled) when none is set.
bool ChooseCleanHeads(QWidget* parent, int32_t headCount, int32_t* headMask);
