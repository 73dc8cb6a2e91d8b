// PreviewToast.h: the short message over the top of the preview's video, a dark capsule with white text.
// It slides in from the top edge as it fades in and leaves the same way; a newer message replaces the text
// in place. When it comes and goes is the model's business. Main thread only.
#pragma once

#include <QWidget>

#include <optional>

class AnimatedValue;

class PreviewToast : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewToast(QWidget *parent = nullptr);

    // The message to show, or none to let it leave.
    void setText(const std::optional<QString> &text);
    QString text() const { return m_text; }
    // Whether a message is shown (or on its way in).
    bool isShowing() const { return m_showing; }
    // 0 gone, 1 fully in.
    double presence() const;

    static constexpr int kHeight = 28;
    static constexpr qreal kPadding = 12;
    static constexpr qreal kFontSize = 12;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    bool m_showing = false;
    AnimatedValue *m_presence;
};
