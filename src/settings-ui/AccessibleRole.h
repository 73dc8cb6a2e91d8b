// AccessibleRole.h: tells assistive technology what a painted widget class of the theme is: a heading, or
// decoration to skip. Main thread only.
#pragma once

#include <QAccessible>

namespace AccessibleRole {

// Widgets whose class is `className` report `role`; `hidden` ones are left out for assistive technology.
void set(const char *className, QAccessible::Role role, bool hidden = false);

} // namespace AccessibleRole
