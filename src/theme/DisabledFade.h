// DisabledFade.h: a row or group that stands for a setting switched off elsewhere: it takes no input and is
// drawn at half opacity, easing there over 0.15 s when the switch changes while the view is open. Owned by
// the widget it dims. Main thread only.
#pragma once

#include <QObject>

class AnimatedValue;
class QGraphicsOpacityEffect;
class QWidget;

class DisabledFade : public QObject
{
    Q_OBJECT

public:
    explicit DisabledFade(QWidget *widget);

    // Enables the widget at full opacity, or disables it at kOpacity; eased when `animated`.
    void setEnabled(bool enabled, bool animated);
    // The opacity the widget is drawn at now.
    double opacity() const;

    static constexpr double kOpacity = 0.5;

private:
    QWidget *m_widget;
    QGraphicsOpacityEffect *m_effect;
    AnimatedValue *m_value;
};
