// PermissionIllustration.h: the picture at the top of the tour's input-access page: Zinnet's row in a settings
// list (its icon, its name and a drawn switch that keeps turning on, 0.9 s off and 1.9 s on, for as long as
// the picture shows), and a check mark that springs in beside the switch once clicks can be heard. Under
// Reduce Motion the switch is on and still; at a frozen time t it is on exactly when t > 0.5. Decoration for
// assistive technology. Main thread only.
#pragma once

#include <QWidget>

#include <cstdint>

class AnimatedValue;
class FakeSwitch;

class PermissionIllustration : public QWidget
{
    Q_OBJECT

public:
    explicit PermissionIllustration(bool granted, QWidget *parent = nullptr);
    ~PermissionIllustration() override;

    static constexpr QSize kRowSize {300, 46};
    // Room around the row for its shadow: the widget is this much larger on every side.
    static constexpr int kShadowMargin = 12;
    static constexpr double kOffSeconds = 0.9;
    static constexpr double kOnSeconds = 1.9;

    // The row inside the widget.
    QRectF row() const;
    FakeSwitch *fakeSwitch() const { return m_switch; }
    bool granted() const { return m_granted; }
    // The check mark's presence: 0 gone, 1 shown (a spring may pass 1 on the way).
    double checkProgress() const;
    // The check mark springs in or out when the picture shows, else it is simply there or not.
    void setGranted(bool granted);
    // Whether the switch's loop waits for its next turn now.
    bool isCycling() const { return m_turn != 0; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void startSwitch();
    void turnOn();
    void turnOff();
    void stopSwitch();

    bool m_granted;
    AnimatedValue *m_check;
    FakeSwitch *m_switch;
    std::uint64_t m_turn = 0;
};
