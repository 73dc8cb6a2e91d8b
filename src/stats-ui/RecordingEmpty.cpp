// RecordingEmpty.cpp: the empty card's symbol, title and note.
#include "stats-ui/RecordingEmpty.h"

#include "stats-ui/CardBackground.h"
#include "stats-ui/StatsCharts.h"
#include "theme/Icons.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// A fixed square that paints the record symbol.
class RecordSymbol : public QWidget
{
public:
    RecordSymbol()
    {
        // Sized for a 26-point font and fixed, so the column layout centres it without stretching
        // it.
        const int side = int(Icons::sideForFontSize(26));
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The colour is resolved against this widget on each paint, so it follows the current
        // appearance.
        Icons::paint(painter, QRectF(rect()), QStringLiteral("record.circle"), StatsCharts::record().resolve(this));
    }
};

} // namespace

RecordingEmpty::RecordingEmpty(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 28, 20, 28);
    column->setSpacing(8);
    column->addWidget(new RecordSymbol, 0, Qt::AlignHCenter);
    auto *title = new TextLabel(QStringLiteral("No recordings yet"), Theme::font(13, QFont::DemiBold), Theme::primary());
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(title);
    // Starts with the unavailable note until setRecorderAvailable is called. The note wraps to the
    // card's width.
    m_note = new TextLabel(note(false), Theme::font(11.5), Theme::text(Theme::TextRole::Secondary), TextLabel::Lines::Wrap);
    m_note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(m_note);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Static, so the text for either case can be had without a widget.
QString RecordingEmpty::note(bool recorderAvailable)
{
    if (recorderAvailable)
        return QStringLiteral("Menu → Record Screen… records your screen with every click in it. Your recording stats "
                              "show up here.");
    return QStringLiteral("The screen recorder isn't available on this system.");
}

QString RecordingEmpty::note() const
{
    // The label's current text, i.e. whichever note was set last.
    return m_note->text();
}

void RecordingEmpty::setRecorderAvailable(bool available)
{
    // Only the note changes; the symbol and the title stay the same.
    m_note->setText(note(available));
}

void RecordingEmpty::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Only the card background is painted here; the symbol and labels paint themselves over it as
    // children.
    CardBackground::paint(painter, QRectF(rect()), this);
}
