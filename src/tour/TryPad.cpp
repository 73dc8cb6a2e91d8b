// TryPad.cpp: the tour pad's message by status, its tiles and its layout.
#include "tour/TryPad.h"

#include "model/Settings.h"
#include "theme/PadCanvas.h"
#include "theme/SecondaryButton.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"
#include "tour/CheckTile.h"
#include "tour/OnboardingModel.h"

namespace {

// Read in the same order as the symbols and labels built in the constructor, so tile i always
// shows the count of kKinds[i]: left click, right click, scroll.
constexpr AppModel::Heard kKinds[] = {AppModel::Heard::Left, AppModel::Heard::Right, AppModel::Heard::Scroll};

} // namespace

TryPad::TryPad(AppModel &model, OnboardingModel &flow, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_flow(flow)
    , m_canvas(new PadCanvas(model.scheduler(), this))
{
    // The size is fixed, so the layout below always works from 480 by 196.
    setFixedSize(kSize);
    setAccessibleName(QStringLiteral("Try-it pad. Click, right-click or scroll."));
    // Made after the canvas, so above its surface: the message's button takes its own clicks.
    m_text = new TextLabel(QStringLiteral("Click here"), Theme::font(12, QFont::Medium),
        Theme::text(Theme::TextRole::Tertiary), TextLabel::Lines::One, this);
    m_text->setAlignment(Qt::AlignCenter);
    // One button serves both statuses that need an action; its text is set again on every refresh.
    m_button = new SecondaryButton(QStringLiteral("Turn On"), this);
    const QString symbols[] = {QStringLiteral("cursorarrow.click"), QStringLiteral("contextualmenu.and.cursorarrow"),
        QStringLiteral("arrow.up.arrow.down")};
    const QString labels[] = {QStringLiteral("Left click"), QStringLiteral("Right click"), QStringLiteral("Scroll")};
    for (int i = 0; i < 3; ++i) {
        m_tiles[i] = new CheckTile(symbols[i], labels[i], model.scheduler(), this);
        // Only the first fill passes false as the second argument; the model's later changes call
        // setCount with its default.
        m_tiles[i]->setCount(model.count(kKinds[i]), false);
    }

    // Each press is passed on only while the tour has set padPressed; the pad neither counts nor
    // filters presses.
    connect(m_canvas, &PadCanvas::pressed, this, [this](Button button) {
        if (m_flow.padPressed)
            m_flow.padPressed(button);
    });
    // A touch appearing or ending calls refresh, so the listening message swaps between "Click
    // here" and a blank while glows show.
    connect(m_canvas, &PadCanvas::touchesChanged, this, &TryPad::refresh);
    // The button is hidden while listening, so anything other than Off here is NeedsPermission,
    // which sends the tour to the Permission step.
    connect(m_button, &SecondaryButton::clicked, this, [this] {
        if (m_model.status() == AppModel::Status::Off)
            m_model.settings().setEnabled(true);
        else
            m_flow.go(OnboardingModel::Step::Permission);
    });
    // The status can change with the counts, so each model change updates all three tiles and then
    // the message and its layout.
    connect(&m_model, &AppModel::changed, this, [this] {
        for (int i = 0; i < 3; ++i)
            m_tiles[i]->setCount(m_model.count(kKinds[i]));
        refresh();
    });
    refresh();
}

void TryPad::refresh()
{
    switch (m_model.status()) {
    case AppModel::Status::Listening:
        // A space keeps the line's height while glows show.
        m_text->setText(m_canvas->touches().isEmpty() ? QStringLiteral("Click here") : QStringLiteral(" "));
        m_text->setColor(Theme::text(Theme::TextRole::Tertiary));
        m_button->hide();
        break;
    case AppModel::Status::Off:
        m_text->setText(QStringLiteral("Zinnet is off"));
        m_text->setColor(Theme::text(Theme::TextRole::Secondary));
        m_button->setText(QStringLiteral("Turn On"));
        m_button->show();
        break;
    case AppModel::Status::NeedsPermission:
        m_text->setText(QStringLiteral("Zinnet can't hear clicks yet"));
        m_text->setColor(Theme::text(Theme::TextRole::Secondary));
        m_button->setText(QStringLiteral("Fix Permission…"));
        m_button->show();
        break;
    }
    // Laid out after every change because the message's width and the button's visibility both
    // vary with status.
    layOut();
}

void TryPad::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The canvas covers the whole pad, and the tiles and message sit on top of it.
    m_canvas->setGeometry(rect());
    layOut();
}

void TryPad::layOut()
{
    const QSize tileSize = m_tiles[0]->size();
    const QSize margin = CheckTile::kMargin;
    const int faceTop = height() - kTilesBottom - CheckTile::kSize.height();
    const int row = 3 * CheckTile::kSize.width() + 2 * kTileSpacing;
    int x = (width() - row) / 2;
    // Each tile widget is larger than its face by CheckTile::kMargin, so it is moved up and left
    // by that margin to put the faces, not the widgets, in one centred row.
    for (CheckTile *tile : m_tiles) {
        tile->setGeometry(x - margin.width(), faceTop - margin.height(), tileSize.width(), tileSize.height());
        x += CheckTile::kSize.width() + kTileSpacing;
    }
    // The message is centred in the height the tiles leave.
    const QSize text = m_text->sizeHint();
    // isHidden reflects only this widget's own hide or show, whereas isVisible is false for every
    // child until the pad itself is shown, which would drop the button from the first layout.
    const bool button = !m_button->isHidden();
    const QSize buttonSize = button ? m_button->sizeHint() : QSize();
    // The text and button are centred as one line; with the pad 480 wide, text 120 and button 80
    // give 120 + 10 + 80 = 210, so the text starts at (480 − 210) / 2 = 135 and the button at 135
    // + 120 + 10 = 265.
    const int lineWidth = text.width() + (button ? kMessageSpacing + buttonSize.width() : 0);
    const int centreY = faceTop / 2;
    const int left = (width() - lineWidth) / 2;
    m_text->setGeometry(left, centreY - text.height() / 2, text.width(), text.height());
    if (button)
        m_button->setGeometry(left + text.width() + kMessageSpacing, centreY - buttonSize.height() / 2,
            buttonSize.width(), buttonSize.height());
}
