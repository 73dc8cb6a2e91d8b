// PadMessage.h: the prompt in the middle of the settings window's try-it pad: a symbol over a title and a
// subtitle, centred line by line, lifted above the pad's chips. It can be dimmed once the pad has been tried.
// Takes no clicks. Main thread only.
#pragma once

#include <QWidget>

class PadMessage : public QWidget
{
    Q_OBJECT

public:
    explicit PadMessage(QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    qreal opacity() const { return m_opacity; }

    void setContent(const QString &symbol, const QString &title, const QString &subtitle);
    void setOpacity(qreal opacity);

    // The height the message takes at `width`, its padding included.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

    static constexpr int kSidePadding = 16;
    static constexpr int kBottomPadding = 26;
    static constexpr int kSpacing = 6;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The three pieces' rectangles at the widget's width, from its top; returns the total height.
    qreal layOut(qreal width, QRectF *symbol, QRectF *title, QRectF *subtitle) const;

    QString m_symbol;
    QString m_title;
    QString m_subtitle;
    qreal m_opacity = 1;
};
