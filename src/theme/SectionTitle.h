// SectionTitle.h: the heading of a settings section: its title on the left and, when given, a detail on the
// right, both standing on the same first baseline; the detail wraps when space runs short. Painted; takes its
// colours from the theme. Main thread only.
#pragma once

#include <QWidget>

class SectionTitle : public QWidget
{
    Q_OBJECT

public:
    explicit SectionTitle(const QString &title, const QString &detail = {}, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QString detail() const { return m_detail; }
    void setTitle(const QString &title);
    void setDetail(const QString &detail);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Layout
    {
        QRectF title;
        QRectF detail;
        qreal height = 0;
    };
    Layout layoutFor(qreal width) const;

    QString m_title;
    QString m_detail;
};
