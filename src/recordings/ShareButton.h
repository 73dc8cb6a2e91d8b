// ShareButton.h: the preview's "Share" button. A click hands the button itself to the action, which opens
// the share menu against it. Main thread only.
#pragma once

#include "recordings/PreviewButtonStyle.h"

#include <functional>

class ShareButton : public PreviewButtonStyle
{
    Q_OBJECT

public:
    explicit ShareButton(std::function<void(QWidget *anchor)> action, QWidget *parent = nullptr);
};
