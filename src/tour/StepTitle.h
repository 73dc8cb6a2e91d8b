// StepTitle.h: the title of a tour page or of the what's-new window: 26 px semibold, centred, wrapping,
// reported as a heading to assistive technology. Main thread only.
#pragma once

#include "theme/TextLabel.h"

class StepTitle : public TextLabel
{
    Q_OBJECT

public:
    explicit StepTitle(const QString &text, QWidget *parent = nullptr);
};
