// PopUpPicker.h: a button showing the current choice that opens a menu of all choices, placed so the current
// one sits over the button, as desktop pop-up buttons do. It sizes itself to its longest entry. Items carry a
// value (QVariant); separators split the list and section headers name the items below them (neither can be
// chosen). No choice (index -1) shows an empty button. Keyboard: Space,
// Return or Down opens the menu. Main thread only.
#pragma once

#include <QVariant>
#include <QVector>
#include <QWidget>

class QKeyEvent;
class QMenu;

class PopUpPicker : public QWidget
{
    Q_OBJECT

public:
    explicit PopUpPicker(QWidget *parent = nullptr);
    ~PopUpPicker() override;

    void addItem(const QString &text, const QVariant &value = {});
    void addSeparator();
    // A heading over the items that follow, shown in the menu but never chosen.
    void addSection(const QString &title);
    bool isSection(int index) const;
    void setItemEnabled(int index, bool enabled);
    void clear();

    int count() const { return int(m_items.size()); }
    QString itemText(int index) const;
    QVariant itemValue(int index) const;
    // The first item holding `value`, or -1.
    int findValue(const QVariant &value) const;

    int currentIndex() const { return m_current; }
    QString currentText() const { return itemText(m_current); }
    QVariant currentValue() const { return itemValue(m_current); }
    // Chooses an item (-1: none); separators, section headers and indices out of range choose none.
    void setCurrentIndex(int index);

    // Opens the menu (as a click does).
    void showMenu();
    // Whether a key opens a menu button's menu: Space, Return, Enter or Down.
    static bool opensMenu(const QKeyEvent *event);
    // The open menu, or null.
    QMenu *menu() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kHeight = 22;

Q_SIGNALS:
    // Any change of the choice.
    void currentIndexChanged(int index);
    // The user chose an item from the menu.
    void activated(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    struct Item
    {
        QString text;
        QVariant value;
        bool separator = false;
        bool enabled = true;
        bool section = false;
    };

    QVector<Item> m_items;
    int m_current = -1;
    QMenu *m_menu = nullptr;
    bool m_keyboardFocus = false;
};
