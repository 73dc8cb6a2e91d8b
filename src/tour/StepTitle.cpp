// StepTitle.cpp: the title's font, alignment and role.
#include "tour/StepTitle.h"

#include "theme/AccessibleRole.h"
#include "theme/Theme.h"

// Builds a wrapping 26 px semibold label in the primary colour, centred at the top, and registers
// the class as an accessible heading once through a function-local static.
StepTitle::StepTitle(const QString &text, QWidget *parent)
    : TextLabel(text, Theme::font(26, QFont::DemiBold), Theme::primary(), Lines::Wrap, parent)
{
    static const bool registered = (AccessibleRole::set("StepTitle", QAccessible::Heading), true);
    Q_UNUSED(registered);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setAccessibleName(text);
}
