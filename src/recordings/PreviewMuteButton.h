// PreviewMuteButton.h: the round sound switch in the corner of the preview's video: a dark disc with a
// speaker symbol that shows whether the preview plays its sound. Main thread only.
#pragma once

#include <QAbstractButton>

class PreviewMuteButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit PreviewMuteButton(QWidget *parent = nullptr);

    bool isMuted() const { return m_muted; }
    // Follows the preview's sound state: symbol, tooltip and accessible name.
    void setMuted(bool muted);
    QString symbol() const;

    static constexpr int kSide = 28;

    QSize sizeHint() const override { return QSize(kSide, kSide); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    bool m_muted = true;
};
