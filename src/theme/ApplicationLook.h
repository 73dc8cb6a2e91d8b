// ApplicationLook.h: the look of everything the program does not draw itself (tray menus, alerts, file
// dialogs, About, tooltips): the theme's style and a palette made from the theme's colours for the
// desktop's appearance, kept in step when the appearance changes. Main thread only.
#pragma once

#include "platform/Appearance.h"

#include <QPalette>

namespace ApplicationLook {

// The palette of the whole application in `scheme`.
QPalette palette(ColorScheme scheme);
// Installs the theme's style and the palette of the current appearance on the application, and follows the
// appearance from then on. Needs a QApplication; later calls do nothing.
void install();

} // namespace ApplicationLook
