// OffNote.h: the line under a section whose feature is switched off elsewhere: an "info.circle" symbol, the
// words saying so and a "Turn On" link that switches it back on. 11-point secondary text, 4 points of padding
// at the sides. Never dimmed with the rows it explains. Main thread only.
#pragma once

#include <QWidget>

#include <functional>

class LinkButton;
class TextLabel;

class OffNote : public QWidget
{
    Q_OBJECT

public:
    OffNote(const QString &text, std::function<void()> turnOn, QWidget *parent = nullptr);

    QString text() const;
    LinkButton *turnOnButton() const { return m_link; }

    static constexpr qreal kFontSize = 11;
    static constexpr int kSpacing = 6;
    static constexpr int kPadding = 4;

private:
    TextLabel *m_text;
    LinkButton *m_link;
};
