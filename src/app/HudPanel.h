// HudPanel.h: the capsule both on-screen indicators show (the on/off indicator and the click-shortcut
// indicator): a click-through floating panel that never takes focus, holding a layer tree of a capsule in the
// heads-up material with a hairline rim, a symbol and one line of text. It fades on the animator's clock and is
// ordered out by the scheduler once its fade is over, unless a newer show came meanwhile. The indicators choose
// its look, place and timing. Main thread only.
#pragma once

#include "base/Scheduler.h"
#include "motion/Layer.h"
#include "motion/ShapeLayer.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Animator;
class CompositingWatcher;
class FloatingPanel;
class LayerWidget;

class HudPanel : public QObject
{
public:
    // What the capsule shows and how its row is laid out, in designed points. The row (the symbol in its
    // frame, the spacing, the text) is centred in the capsule.
    struct Look
    {
        QString symbol; // a symbol of the program's set
        qreal symbolFontSize = 12; // the font size the symbol stands beside
        QColor symbolColor;
        qreal symbolFrame = 0; // width of the frame the symbol is centred in; 0: the symbol's own side
        QString text; // one line
        QFont font;
        QColor textColor;
        qreal spacing = 0; // between the symbol's frame and the text
        qreal padding = 0; // left and right of the row when the width is fitted
        QSizeF size; // width 0: fitted to the row and the padding
        QColor rimColor; // the 1-point border inside the capsule's edge

        friend bool operator==(const Look &, const Look &) = default;
    };

    static constexpr double kFadeOut = 0.25;

    // `title` names the panel's window, so that it can be found among the desktop's windows.
    HudPanel(Scheduler &scheduler, Animator &animator, const QString &title, QObject *parent = nullptr);
    ~HudPanel() override;

    // The capsule's size for `look`.
    static QSizeF fittingSize(const Look &look);

    // The panel's window, none before the first show. It is made once and kept (made again only when the
    // compositing manager came or went).
    FloatingPanel *panel() const { return m_panel.get(); }
    // Ordered in: fading in, resting or fading out.
    bool isShown() const;
    // Counts the shows; a fade that ends after a newer show leaves the panel up.
    int generation() const { return m_generation; }
    // What the panel shows now, and its opacity on the animator's clock.
    const Look &look() const { return m_look; }
    double opacity() const;
    // Whether the panel is a shaped window (no compositing manager): then it neither fades nor is translucent.
    bool isShaped() const { return m_panel && !m_translucent; }
    // The capsule's layer (the rim, the symbol and the text are its sublayers), for checks.
    const Layer &capsule() const { return m_capsule; }

    // Shows `look` with the panel's top-left corner at `origin` (global logical pixels; none: where it was),
    // brings it to the front without activating the program, and fades it in from transparent over `fadeIn`
    // seconds (0: fully visible at once, cutting off a running fade-out). `hold` seconds later it fades out
    // over kFadeOut and is ordered out, unless show() is called again first.
    void show(const Look &look, std::optional<QPointF> origin, double fadeIn, double hold);

    // Whether a compositing manager draws translucent windows now; asked at every show. Default: watches
    // the X display (offscreen and other platforms count as composited).
    std::function<bool()> composited;

private:
    void makePanel(bool translucent);
    void layOut(const Look &look, QSizeF size);
    void fadeOut(int generation);

    Scheduler &m_scheduler;
    Animator &m_animator;
    QString m_title;
    Layer m_capsule;
    ShapeLayer m_fill;
    ShapeLayer m_rim;
    Layer m_symbol;
    Layer m_text;
    std::unique_ptr<FloatingPanel> m_panel;
    LayerWidget *m_view = nullptr; // child of m_panel
    bool m_translucent = true;
    std::unique_ptr<CompositingWatcher> m_compositing;
    Look m_look;
    Scheduler::TaskId m_hideWork = 0;
    int m_generation = 0;
};
