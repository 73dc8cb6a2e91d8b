// ColorWell.cpp: the well's face and its dialog.
#include "settings-ui/ColorWell.h"

#include "theme/AccessibleRole.h"
#include "theme/FocusRing.h"
#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QColorDialog>
#include <QFocusEvent>
#include <QPainter>

namespace {

constexpr qreal kRadius = 5;
constexpr qreal kInset = 3; // between the bezel and the colour

} // namespace

ColorWell::ColorWell(QWidget *parent)
    : QAbstractButton(parent)
{
    // Registers the class's role once per process, like the other widgets' statics.
    static const bool registered = (AccessibleRole::set("ColorWell", QAccessible::Button), true);
    Q_UNUSED(registered);
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &ColorWell::clicked, this, &ColorWell::openDialog);
}

ColorWell::~ColorWell()
{
    // The dialog deletes itself on close, and the QPointer is then null, so this deletes only a
    // dialog that is still open.
    delete m_dialog;
}

void ColorWell::setColor(const QColor &color)
{
    // An equal colour skips both the repaint and the dialog update.
    if (color == m_color)
        return;
    m_color = color;
    // Keeps an open dialog's current colour in step with the stored one, for example after a
    // swatch is clicked.
    if (m_dialog)
        m_dialog->setCurrentColor(color);
    update();
}

void ColorWell::openDialog()
{
    // A second click brings the open dialog forward instead of opening another one.
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    // Qt's own dialog, the same on every desktop; reports only on OK.
    m_dialog = new QColorDialog(m_color, window());
    m_dialog->setOption(QColorDialog::ShowAlphaChannel, false);
    m_dialog->setOption(QColorDialog::DontUseNativeDialog, true);
    m_dialog->setWindowTitle(accessibleName());
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    // `colorSelected` fires only when the dialog is accepted, so browsing colours in it emits
    // nothing.
    connect(m_dialog, &QColorDialog::colorSelected, this, &ColorWell::picked);
    m_dialog->show();
}

void ColorWell::focusInEvent(QFocusEvent *event)
{
    // Remembers whether focus came from the keyboard; the focus ring is drawn only in that case.
    m_keyboardFocus = FocusRing::byKeyboard(event);
    QAbstractButton::focusInEvent(event);
}

void ColorWell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bezel(0, 0, width(), height());
    QColor face = Theme::box().resolve(this);
    if (isDown())
        face = face.darker(110);
    painter.setPen(Qt::NoPen);
    painter.setBrush(face);
    painter.drawPath(Shapes::roundedRect(bezel, kRadius));
    painter.setPen(QPen(Theme::boxStroke().resolve(this), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(Shapes::insetStroke(bezel, kRadius, 1));
    const QRectF swatch = bezel.adjusted(kInset, kInset, -kInset, -kInset);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    // The inner radius is reduced by half the inset (5 - 1.5 = 3.5), so the colour's corners
    // follow the bezel's.
    painter.drawPath(Shapes::roundedRect(swatch, kRadius - kInset / 2));
    QColor rim(Qt::black);
    // A faint dark rim keeps a white or pale colour visible against the well's face.
    rim.setAlphaF(0.18f);
    painter.setPen(QPen(rim, 0.75));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(Shapes::insetStroke(swatch, kRadius - kInset / 2, 0.75));
    if (hasFocus() && m_keyboardFocus)
        FocusRing::paint(painter, this, bezel, kRadius);
}
