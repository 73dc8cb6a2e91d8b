// MenuButton.h: a borderless menu button, the quiet way a settings row offers a short list of choices: its
// label (after a symbol, when it has one) and a small chevron without any face, opening a menu that its owner fills afresh each time it opens
// (so the entries always reflect the current state). Its opacity can be lowered to show that the choices
// are dormant while they stay usable. Keyboard: Space, Return or Down opens the menu. Main thread only.
#pragma once

#include <QIcon>
#include <QWidget>

#include <functional>

class QMenu;

class MenuButton : public QWidget
{
    Q_OBJECT

public:
    explicit MenuButton(const QString &text = {}, QWidget *parent = nullptr);
    ~MenuButton() override;

    // Fills the menu just before it opens; does nothing while unset.
    std::function<void(QMenu &menu)> onPopulate;

    QString text() const { return m_text; }
    void setText(const QString &text);
    // A symbol of the program's set before the text (empty: none).
    QString symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

    // Opens the menu below the button (as a click does); the open menu, or null.
    void showMenu();
    QMenu *menu() const { return m_menu; }

    // The symbol that marks the chosen entries of such menus.
    static QIcon checkmark(const QWidget *widget);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr qreal kFontSize = 12;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_text;
    QString m_symbol;
    qreal m_opacity = 1;
    QMenu *m_menu = nullptr;
    bool m_hovered = false;
    bool m_keyboardFocus = false;
};
