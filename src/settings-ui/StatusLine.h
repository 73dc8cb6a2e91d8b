// StatusLine.h: the sidebar's one-line listening status under the program's name: a 7-point dot and
// "Listening", "Paused" or "Needs access", following AppModel::status(). The dot breathes while listening,
// unless Reduce Motion was on when the line was first shown (a later change of that setting leaves it).
// One element for assistive technology: "Status: " and the text. Main thread only.
#pragma once

#include "model/AppModel.h"
#include "theme/DynamicColor.h"

#include <QWidget>

class BreathingDot;
class TextLabel;

class StatusLine : public QWidget
{
    Q_OBJECT

public:
    explicit StatusLine(AppModel &model, QWidget *parent = nullptr);

    // What the line shows for a status.
    struct Look
    {
        QString text;
        DynamicColor dot;
        DynamicColor textColor;
        bool breathes; // while the line may breathe at all
    };
    static Look look(AppModel::Status status);

    QString text() const;
    BreathingDot *dot() const { return m_dot; }
    TextLabel *label() const { return m_label; }

    static constexpr int kSpacing = 6;
    static constexpr qreal kDotDiameter = 7;
    static constexpr qreal kFontSize = 12;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    AppModel &m_model;
    BreathingDot *m_dot;
    TextLabel *m_label;
    bool m_shown = false;
    bool m_breathe = false;
};
