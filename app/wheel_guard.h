// The mouse wheel never changes a spin box or a combo box anywhere in the
// program: turning it over a form full of boxes is meant to scroll the
// form, and a box that took the turn would change a setting unseen.
#pragma once

class QApplication;

// Installs the program-wide filter on the application object. A wheel
// event aimed at a QAbstractSpinBox or a QComboBox, or at a widget inside
// one in the same window (a spin box's line edit, an editable combo box's
// edit), is kept from the box and left unaccepted, so Qt hands it on to
// the parent widgets and a surrounding list or scroll area scrolls. The
// filter is a child of the application and goes with it. Installing twice
// installs one filter.
void InstallWheelGuard(QApplication& app);
