// ResetRow.h: the centred "Reset to Defaults…" button that closes the Customize tab. After the user confirms
// in a window-modal question, the settings go back to their defaults in one change; the custom sound files
// stay. Main thread only.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class AppModel;
class QuietButton;

class ResetRow : public QWidget
{
    Q_OBJECT

public:
    explicit ResetRow(AppModel &model, QWidget *parent = nullptr);

    QuietButton *button() const { return m_button; }
    // Asks whether to reset (the button's action); the open question, or null.
    void confirm();
    QMessageBox *question() const { return m_question; }
    // The question as it is asked, not yet shown, with its "Reset" button; nothing happens on an answer.
    static QMessageBox *makeQuestion(QWidget *parent, QAbstractButton **reset = nullptr);

private:
    AppModel &m_model;
    QuietButton *m_button;
    QPointer<QMessageBox> m_question;
};
