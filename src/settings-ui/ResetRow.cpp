// ResetRow.cpp: the button and its question.
#include "settings-ui/ResetRow.h"

#include "model/AppModel.h"
#include "theme/AlertBox.h"
#include "theme/QuietButton.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>

ResetRow::ResetRow(AppModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_button(new QuietButton(QStringLiteral("Reset to Defaults…")))
{
    // Equal stretches on both sides keep the button centred whatever the row's width.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(m_button, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    connect(m_button, &QAbstractButton::clicked, this, &ResetRow::confirm);
}

void ResetRow::confirm()
{
    // A second click while the question is open brings that question forward instead of opening
    // another; the QPointer turns null once the box is deleted.
    if (m_question) {
        m_question->raise();
        return;
    }
    QAbstractButton *reset = nullptr;
    QMessageBox *box = makeQuestion(window(), &reset);
    // Deleting on close is what clears m_question, so the next click asks again.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The model outlives the window; the question may outlive this row when the pane is rebuilt.
    connect(box, &QMessageBox::buttonClicked, box, [&model = m_model, reset](QAbstractButton *button) {
        // Only the Reset button resets; Cancel or closing the box does nothing.
        if (button == reset)
            model.resetToDefaults();
    });
    m_question = box;
    // open() shows the box window-modally and returns at once; the answer arrives later through
    // buttonClicked.
    box->open();
}

QMessageBox *ResetRow::makeQuestion(QWidget *parent, QAbstractButton **reset)
{
    auto *box = new AlertBox(QStringLiteral("Reset Zinnet's settings?"),
        QStringLiteral("Sound, ripple, levels, quiet apps and the shortcut go back to how Zinnet started. Your custom "
                       "sound files stay."),
        parent);
    box->setWindowModality(Qt::WindowModal);
    QPushButton *resetButton = box->addDestructiveButton(QStringLiteral("Reset"));
    box->addCancelButton(true);
    // `reset` is optional; a null pointer just skips handing out the button.
    if (reset)
        *reset = resetButton;
    return box;
}
