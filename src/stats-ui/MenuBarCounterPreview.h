// MenuBarCounterPreview.h: a small mock of the tray icon beside the tray switch: the glyph of the current
// look and, while the count is on, today's count in its compact form, which slides in from the left and
// fades in when the switch goes on (and back out when it goes off). Decoration: hidden from assistive
// technology, the switch speaks for it. Main thread only.
#pragma once

#include <QWidget>

class AnimatedValue;

class MenuBarCounterPreview : public QWidget
{
    Q_OBJECT

public:
    explicit MenuBarCounterPreview(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    bool isOn() const { return m_on; }
    // How far the count has come in: 0 out, 1 in.
    double reveal() const;
    void setText(const QString &text);
    // The count comes in or goes out over 0.25 s when `animated`.
    void setOn(bool on, bool animated);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kHeight = 19;
    static constexpr qreal kGlyphSide = 13;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    bool m_on = false;
    AnimatedValue *m_reveal;
};
