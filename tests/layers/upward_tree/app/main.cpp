// The program's main wires the window together: it may include ui/.
#include "app/dialog.h"
#include "ui/window.h"
