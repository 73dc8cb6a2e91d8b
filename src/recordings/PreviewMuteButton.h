// PreviewMuteButton.h: the round sound switch in the corner of the preview's video: a dark disc with a
// speaker symbol that shows whether the preview plays its sound, or, faded and crossed, that its sound
// can't play (a click tries again). Main thread only.
#pragma once

#include <QAbstractButton>

#include <optional>

class PreviewMuteButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit PreviewMuteButton(QWidget *parent = nullptr);

    bool isMuted() const { return m_muted; }
    bool isUnavailable() const { return m_problem.has_value(); }
    // Follows the preview's sound state: symbol, tooltip and accessible name.
    void setMuted(bool muted);
    // Why the sound can't play (shown in the tooltip); none: it can.
    void setUnavailable(const std::optional<QString> &problem);
    QString symbol() const;

    static constexpr int kSide = 28;

    QSize sizeHint() const override { return QSize(kSide, kSide); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    void updateTexts();

    bool m_muted = true;
    std::optional<QString> m_problem;
};
