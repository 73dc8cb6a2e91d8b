// DropTarget.cpp: a small program for the desktop tests that takes file drops from another program the way a
// file manager or a chat window does: a window titled "Zinnet drop target" that accepts any drag carrying
// URLs (copy). It prints "ready" once shown, "over" each time it accepts the drag at a new position, and on a
// drop one line "dropped <url>" per URL followed by "end". It runs until it is ended.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

void say(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class Target : public QWidget
{
public:
    Target()
    {
        setWindowTitle(QStringLiteral("Zinnet drop target"));
        setAcceptDrops(true);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(0x44, 0x66, 0x99)); }
    void showEvent(QShowEvent *) override { say("ready"); }
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (!event->mimeData()->hasUrls())
            return;
        event->acceptProposedAction();
        say("over");
    }
    void dropEvent(QDropEvent *event) override
    {
        for (const QUrl &url : event->mimeData()->urls())
            say("dropped " + url.toEncoded());
        event->acceptProposedAction();
        say("end");
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Target target;
    target.setGeometry(1400, 120, 300, 200);
    target.show();
    return app.exec();
}
