// Placeholders for the settings dialog's members that the refresh and the
// machine-settings save define in their own files; each section goes when
// its file arrives.
#include "ui/setup/setupdlg.h"

