// AboutPanel.cpp: layout of the about window.
#include "app/AboutPanel.h"

#include "model/AppModel.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Lays the dialog out top to bottom: the application icon, the bold name, the version, the dimmed
// credits and an OK button. WA_DeleteOnClose makes the dialog delete itself once closed, so no
// pointer to it may be used after that.
AboutPanel::AboutPanel(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Zinnet"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 20);
    layout->setSpacing(6);

    auto *icon = new QLabel(this);
    const QIcon appIcon = QApplication::windowIcon();
    // With no application window icon, the label stays empty but still takes its place at the top
    // of the layout.
    if (!appIcon.isNull())
        icon->setPixmap(appIcon.pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);

    auto *name = new QLabel(QStringLiteral("Zinnet"), this);
    QFont nameFont = name->font();
    nameFont.setPixelSize(14);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);

    auto *version = new QLabel(QStringLiteral("Version %1").arg(AppModel::version()), this);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);

    auto *credits = new QLabel(QString::fromUtf8(kCredits), this);
    QFont small = credits->font();
    small.setPixelSize(11);
    credits->setFont(small);
    QPalette palette = credits->palette();
    // The credits use the palette's placeholder colour, a dimmer text tone that follows the
    // current style.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    credits->setPalette(palette);
    credits->setAlignment(Qt::AlignCenter);
    credits->setWordWrap(true);
    layout->addSpacing(6);
    layout->addWidget(credits);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    // As the default button, OK also answers Enter; accepting closes the dialog, which then
    // deletes itself.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addSpacing(10);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    // Only the width is fixed: the word-wrapped credits break to fit 300 pixels less the 32-pixel
    // side margins, and the height follows the content.
    setFixedWidth(300);
}
