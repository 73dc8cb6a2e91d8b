// GroupHeader.h: the small header above a settings group: its title and, when given, a one-line detail
// beside it, cut with "…" when it does not fit. Painted; main thread only.
#pragma once

#include <QWidget>

class GroupHeader : public QWidget
{
    Q_OBJECT

public:
    explicit GroupHeader(const QString &title, const QString &detail = {}, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QString detail() const { return m_detail; }
    void setTitle(const QString &title);
    void setDetail(const QString &detail);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_detail;
};
