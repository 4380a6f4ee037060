// Any other file of app/ may not include ui/.
#include "app/dialog.h"
#include "ui/window.h"
