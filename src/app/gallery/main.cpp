// main.cpp: zinnet-gallery, every widget of the theme in the light and the dark appearance side by side, and
// in a second window the desktop pet standing still. --save <folder> writes gallery-light.png,
// gallery-dark.png and gallery-nibbo.png there and quits; --reduce-motion forces
// Reduce Motion; --scheme light|dark shows only one appearance.
#include "app/gallery/NibboPage.h"
#include "base/Log.h"
#include "platform/Appearance.h"
#include "theme/gallery/GalleryPage.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QHBoxLayout>
#include <QTimer>
#include <QWidget>

// Builds one window holding a GalleryPage for each chosen appearance, side by side, and a second
// top-level window with the NibboPage. Without --save it simply runs; with --save it grabs each
// page to a PNG once the event loop has started, then quits and returns 1 if any file could not be
// written.
int main(int argc, char *argv[])
{
    Log::install();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zinnet-gallery"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows every widget of Zinnet's look."));
    parser.addHelpOption();
    const QCommandLineOption save(QStringLiteral("save"),
        QStringLiteral("Write the pages as PNG files to <folder> and quit."), QStringLiteral("folder"));
    const QCommandLineOption scheme(
        QStringLiteral("scheme"), QStringLiteral("Show only light or dark."), QStringLiteral("light|dark"));
    const QCommandLineOption reduceMotion(
        QStringLiteral("reduce-motion"), QStringLiteral("Behave as under Reduce Motion."));
    parser.addOptions({save, scheme, reduceMotion});
    parser.process(app);

    // This is set before any page is constructed.
    if (parser.isSet(reduceMotion))
        Appearance::shared().overrideReduceMotion(true);
    QList<ColorScheme> schemes {ColorScheme::Light, ColorScheme::Dark};
    // Any other or missing --scheme value keeps both appearances, light on the left.
    if (parser.value(scheme) == QLatin1String("light"))
        schemes = {ColorScheme::Light};
    else if (parser.value(scheme) == QLatin1String("dark"))
        schemes = {ColorScheme::Dark};

    QWidget window;
    window.setWindowTitle(QStringLiteral("Zinnet look"));
    auto *layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QList<GalleryPage *> pages;
    // `pages` keeps the same order as the layout, so the save step can name each file by the
    // page's own scheme.
    for (const ColorScheme s : schemes) {
        auto *page = new GalleryPage(s);
        layout->addWidget(page);
        pages.append(page);
    }
    // Rows wrap their subtitles, so the window's height follows from its width.
    const int width = window.sizeHint().width();
    // The taller of the two is used. The size hint alone can come out shorter than the wrapped
    // rows need at this width.
    window.resize(width, std::max(window.sizeHint().height(), layout->totalHeightForWidth(width)));
    window.show();
    NibboPage nibbo;
    nibbo.resize(nibbo.sizeHint());
    nibbo.show();

    if (!parser.isSet(save))
        return QApplication::exec();

    const QString folder = parser.value(save);
    // mkpath also creates missing parent folders. If it fails, the program returns 1 before the
    // event loop ever starts.
    if (!QDir().mkpath(folder)) {
        qCCritical(lcApp).noquote() << "Cannot make the folder" << folder;
        return 1;
    }
    int status = 0;
    // The grabs wait for a zero-delay timer, so they run inside the event loop after both windows
    // were shown. `status` is captured by reference and read once exec returns.
    QTimer::singleShot(0, &app, [&] {
        for (GalleryPage *page : pages) {
            const QString name = page->scheme() == ColorScheme::Dark ? QStringLiteral("gallery-dark.png")
                                                                     : QStringLiteral("gallery-light.png");
            const QString path = QDir(folder).filePath(name);
            // A failed write sets status to 1 but does not stop the remaining files.
            if (!page->grab().save(path)) {
                qCCritical(lcApp).noquote() << "Cannot write" << path;
                status = 1;
            } else {
                qCInfo(lcApp).noquote() << "Wrote" << path;
            }
        }
        const QString nibboPath = QDir(folder).filePath(QStringLiteral("gallery-nibbo.png"));
        if (!nibbo.grab().save(nibboPath)) {
            qCCritical(lcApp).noquote() << "Cannot write" << nibboPath;
            status = 1;
        } else {
            qCInfo(lcApp).noquote() << "Wrote" << nibboPath;
        }
        QApplication::quit();
    });
    // Exec's own result is ignored: the program's result is whatever the lambda left in `status`.
    QApplication::exec();
    return status;
}
