// ShareButton.cpp: the button and its click.
#include "recordings/ShareButton.h"

ShareButton::ShareButton(std::function<void(QWidget *anchor)> action, QWidget *parent)
    : PreviewButtonStyle(QStringLiteral("Share"), QStringLiteral("square.and.arrow.up"), false, parent)
{
    setToolTip(QStringLiteral("Open with another app, email or copy"));
    // The action moves into the handler; an empty one leaves the click doing nothing, and the
    // button is passed as the menu's anchor.
    connect(this, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
        if (action)
            action(this);
    });
}
