// DragSource.cpp: a small program for the desktop tests that drags files into another program the way a file
// manager does: a window titled "Zinnet drag source" whose press starts a drag of the URLs given as
// arguments (copy), and which prints "ready" once shown and then "accepted" or "ignored" as the drag ends.
// It runs until it is ended.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class Source : public QWidget
{
public:
    explicit Source(const QList<QUrl> &urls)
        : m_urls(urls)
    {
        setWindowTitle(QStringLiteral("Zinnet drag source"));
        resize(160, 100);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(0x44, 0x88, 0x44)); }
    void showEvent(QShowEvent *) override
    {
        std::puts("ready");
        std::fflush(stdout);
    }
    void mousePressEvent(QMouseEvent *) override
    {
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        data->setUrls(m_urls);
        drag->setMimeData(data);
        const Qt::DropAction result = drag->exec(Qt::CopyAction);
        std::puts(result == Qt::IgnoreAction ? "ignored" : "accepted");
        std::fflush(stdout);
        // Stays running, as a file manager would: the target asks for the dragged data after the drop.
    }

private:
    QList<QUrl> m_urls;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (const QString &argument : app.arguments().mid(1))
        urls.append(argument.contains(QLatin1String("://")) ? QUrl(argument) : QUrl::fromLocalFile(argument));
    Source source(urls);
    source.move(20, 20);
    source.show();
    return app.exec();
}
