// AccessibleRole.h: tells assistive technology what a painted widget class of the theme is: a heading, or
// decoration to skip. Main thread only.
#pragma once

#include <QAccessible>

class QWidget;

namespace AccessibleRole {

// Widgets whose class is `className` report `role`; `hidden` ones are left out for assistive technology.
void set(const char *className, QAccessible::Role role, bool hidden = false);
// Widgets of `className` are one element that speaks for all it contains: their accessible name (and
// description) says it all, and their children are not offered separately.
void setMerged(const char *className, QAccessible::Role role);
// Leaves this one widget of a registered class out (`hidden`) or offers it (its class's default aside):
// a value another element already speaks, or a symbol that carries meaning of its own.
void setHidden(QWidget *widget, bool hidden);
// Makes this widget of a registered class a selectable element, selected or not (the chosen one of a row of
// cards, say).
void setSelected(QWidget *widget, bool selected);

} // namespace AccessibleRole
