// Where the main window opens. Its form is larger than many desk screens:
// on a screen whose free area cannot hold the form, the window opens inside
// that area, and its pages scroll where they cannot shrink, so every
// control, tab and title button stays on the screen.
#pragma once
#include <QRect>
#include <QSize>

// A desktop (all screens together) at most this wide gets the window at
// once, fixed at kSmallDesktopSize.
constexpr int kSmallDesktopWidth = 1366;
constexpr QSize kSmallDesktopSize(1366, 768);

// The geometry the window opens with when its form asks for `form` and the
// screen's free area is `available`: a null rectangle when the area holds
// the form (nothing changes), else the form's size bounded by the area,
// centred in it.
QRect FitToAvailable(const QSize& form, const QRect& available);
