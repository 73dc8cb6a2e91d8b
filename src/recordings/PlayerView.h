// PlayerView.h: the preview's video area: the player's frames fitted inside it whole (black bars where the
// proportions differ), plain black without a player, cut to a rounded rectangle with a faint white rim.
// Dragging it out drags the movie's file. A redraw never swaps the player it shows. Main thread only.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

#include "media/MoviePlayer.h"

class PlayerView : public QWidget
{
    Q_OBJECT

public:
    explicit PlayerView(MoviePlayer *player = nullptr, QWidget *parent = nullptr);

    MoviePlayer *player() const { return m_player; }
    // Shows `player`'s frames; the same player again changes nothing.
    void setPlayer(MoviePlayer *player);
    // Where the frame is drawn inside `area` for a frame of `frame` size: as large as fits, centred.
    static QRectF fittedRect(const QSizeF &frame, const QRectF &area);

    // The file a drag out of the area carries, read when the drag starts; none: no drag.
    std::function<QString()> dragPath;

    static constexpr qreal kCornerRadius = 10;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<MoviePlayer> m_player;
    QMetaObject::Connection m_frames;
    QPoint m_pressAt;
    bool m_pressed = false;
};
