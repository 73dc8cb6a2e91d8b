// RenameField.h: the recording's name in the preview, edited in place: a plain text field with a pencil that
// shows while the pointer is over it or while it has the keyboard, on a faint highlight. Typing writes the
// model's title; Return and leaving the field each hand the title to onRename. While it isn't edited, the field
// shows the name's start, shortened at its end with "…" where it doesn't fit. Main thread only.
#pragma once

#include <QWidget>

class AnimatedValue;
class QLineEdit;
class RecordingPreviewModel;
class SymbolImage;

class RenameField : public QWidget
{
    Q_OBJECT

public:
    explicit RenameField(RecordingPreviewModel &model, QWidget *parent = nullptr);
    ~RenameField() override;

    QLineEdit *lineEdit() const { return m_edit; }
    bool isHovering() const { return m_hovering; }
    bool isFocused() const { return m_focused; }
    // The pencil's opacity now: 1 while hovered or focused, 0 otherwise (gliding between).
    double pencilOpacity() const;

    static constexpr qreal kFontSize = 14;
    static constexpr qreal kRadius = 6;
    static constexpr int kHorizontalPadding = 6;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHovering(bool hovering);
    void setFocused(bool focused);
    void followState();
    // The model's title in the field: whole while it is edited, else its start fitted to the field.
    void showTitle();

    RecordingPreviewModel &m_model;
    QLineEdit *m_edit;
    SymbolImage *m_pencil;
    AnimatedValue *m_pencilOpacity;
    bool m_hovering = false;
    bool m_focused = false;
};
