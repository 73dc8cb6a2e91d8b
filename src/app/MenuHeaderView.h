// MenuHeaderView.h: the first row of the tray menu where the tray can show widgets: the application icon
// (faded while the clicks are off), "Zinnet" over a one-line status, and the on/off switch of the whole
// program. It knows nothing of the settings: the tray controller calls update() and listens through onToggle.
// Main thread only.
#pragma once

#include <QWidget>

#include <functional>

class SwitchToggle;
class TextLabel;

class MenuHeaderView : public QWidget
{
    Q_OBJECT

public:
    explicit MenuHeaderView(QWidget *parent = nullptr);

    static constexpr QSize kSize {250, 50};
    static constexpr qreal kOffOpacity = 0.55;

    // Shows the switch on or off, the status (in orange when `attention`) and the icon faded when off.
    void update(bool isOn, const QString &status, bool attention);
    using QWidget::update;

    bool isOn() const;
    QString status() const;
    bool attention() const { return m_attention; }
    qreal iconOpacity() const { return m_iconOpacity; }
    SwitchToggle *toggle() const { return m_toggle; }
    TextLabel *statusLabel() const { return m_status; }

    // Called with the switch's new state when the user flips it.
    std::function<void(bool)> onToggle;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void toggled();
    void followMenuColours();

    TextLabel *m_title;
    TextLabel *m_status;
    SwitchToggle *m_toggle;
    qreal m_iconOpacity = 1.0;
    bool m_attention = false;
};
