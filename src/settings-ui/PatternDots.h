// PatternDots.h: a click rhythm drawn as coloured dots on a time line: compact (10-point dots) in the rows of
// the click-shortcut settings, large and lettered (22-point dots) on the rhythm recorder's pad, where it also
// shows the playback progress. Dots keep their identity by position: a new rhythm moves them to their new
// places, brings new ones in from a small scale and fades out the ones it no longer has. Main thread only.
#pragma once

#include "input/ClickPattern.h"
#include "theme/DynamicColor.h"

#include <QWidget>

#include <optional>
#include <vector>

class AnimatedValue;

class PatternDots : public QWidget
{
    Q_OBJECT

public:
    enum class Form {
        Compact, // settings rows: 150 by 14
        Large, // the recorder's pad
    };

    struct Metrics
    {
        qreal dotDiameter;
        qreal lineHeight;
        double shortestSpan; // seconds the time line covers at least
    };
    static Metrics metrics(Form form);

    explicit PatternDots(Form form, QWidget *parent = nullptr);
    ~PatternDots() override;

    Form form() const { return m_form; }
    const ClickPattern &pattern() const { return m_pattern; }
    std::optional<double> playhead() const { return m_playhead; }

    // Shows `pattern`; `animated` moves, brings in and fades out dots with Theme::chipSpring.
    void setPattern(const ClickPattern &pattern, bool animated);
    // The playback progress from 0 to 1, or none when nothing plays. Dots up to it show their reached state.
    void setPlayhead(std::optional<double> playhead);
    // Scales the whole drawing about the centre (the recorder's pad pulses with it).
    void setContentScale(double scale);

    // The dots of the current rhythm (fading ones not counted), where each one rests once its motion ends,
    // and its state. For tests and the pad's accessibility.
    int dotCount() const;
    QPointF restingCentre(int index) const;
    bool isReached(int index) const;
    // The seconds the time line covers: the rhythm's length, at least the form's shortest span.
    double span() const;

    // The colour of a dot for a raw button: accent left, orange right, green middle, purple for the rest.
    static const DynamicColor &color(int button);
    // The letter on a large dot: the first letter of the button's name ("B" for "Button 6" and up too).
    static QString letter(int button);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Dot
    {
        int button = 0;
        double offset = 0;
        bool leaving = false;
        bool reached = false;
        AnimatedValue *place = nullptr; // offset / span
        AnimatedValue *presence = nullptr; // 0 gone (scale 0.3, transparent) .. 1 present
        AnimatedValue *reach = nullptr; // 0 at rest .. 1 reached
    };

    Dot makeDot();
    void dropDot(Dot &dot);
    void updateReached(bool animated);
    qreal xFor(double place) const;

    Form m_form;
    ClickPattern m_pattern;
    std::optional<double> m_playhead;
    double m_contentScale = 1;
    std::vector<Dot> m_dots; // by position; leaving ones stay until they have faded out
};
