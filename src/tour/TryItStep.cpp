// TryItStep.cpp: the try-it page's rows, its texts by status and what was heard, and the help popup.
#include "tour/TryItStep.h"

#include "input/EventTap.h"
#include "model/Settings.h"
#include "platform/AudioOutput.h"
#include "theme/AnimatedValue.h"
#include "theme/Icons.h"
#include "theme/LinkButton.h"
#include "theme/SymbolImage.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"
#include "tour/HearingHelp.h"
#include "tour/OnboardingModel.h"
#include "tour/Rise.h"
#include "tour/StepBody.h"
#include "tour/StepTitle.h"
#include "tour/TryPad.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Builds the try-it page: a header of animated check and title, a body, the try pad and a help
// row, each in a Rise of order 0 to 3 and placed by hand in layOut(). refresh() runs on every
// AppModel change and missed-click change. It drives the check's spring, picks the title and body
// by what was heard and the status, and switches the help row between the help link and a
// missed-click warning. The help link opens a popup holding a HearingHelp, whose onClose clears
// the page's pointers when it hides.
constexpr qreal kTickSize = 22;
constexpr int kHeaderSpacing = 8;
constexpr int kRowSpacing = 8;
constexpr qreal kRowFont = 12;

// The popup frame of the hearing help: the tour's paper with a rim, rounded.
class HelpPopup : public QFrame
{
public:
    // As a Qt::Popup it closes when the user clicks outside it, and WA_DeleteOnClose then deletes
    // it. The translucent background leaves the corners outside the rounded shape see-through.
    explicit HelpPopup(QWidget *parent)
        : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_DeleteOnClose);
    }
    std::function<void()> onClose;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the 1 px rim on whole pixels, inside the widget.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(Theme::boxStroke().resolve(this), 1));
        painter.setBrush(Theme::paper().resolve(this));
        painter.drawRoundedRect(r, 10, 10);
    }
    // Hiding happens both for close() and for an outside click, so onClose runs either way.
    void hideEvent(QHideEvent *event) override
    {
        QFrame::hideEvent(event);
        if (onClose)
            onClose();
    }
};

} // namespace

// The header: the green check (while something was heard) before the title, the pair centred.
class TryItStep::Header : public QWidget
{
public:
    Header(StepTitle *title, QWidget *parent)
        : QWidget(parent)
        , m_title(title)
        , m_tick(new AnimatedValue(0, this))
    {
        m_title->setParent(this);
        m_tick->onChange = [this] {
            layOut();
            update();
        };
    }

    AnimatedValue *tick() const { return m_tick; }
    qreal tickSide() const { return Icons::sideForFontSize(kTickSize); }

    int heightForWidth(int) const override
    {
        // The given width is ignored: the height is the taller of the title's preferred height and
        // the check's side.
        return std::max(m_title->sizeHint().height(), int(std::ceil(tickSide())));
    }
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override { return QSize(480, heightForWidth(480)); }

    void layOut()
    {
        const QSize title = m_title->sizeHint();
        // The check keeps its room while it springs in or out, so the title moves back only once
        // both target and value are 0.
        const bool shown = m_tick->target() > 0 || m_tick->value() > 0;
        const int tickWidth = shown ? int(std::ceil(tickSide())) + kHeaderSpacing : 0;
        // Example: width 600, title 200 and a tick width of 30 give a total of 230, left 185 and
        // the title at 215. A narrow header squeezes the title, not the check.
        const int total = std::min(width(), title.width() + tickWidth);
        const int left = (width() - total) / 2;
        m_title->setGeometry(left + tickWidth, (height() - title.height()) / 2, total - tickWidth, title.height());
        m_tickRect = QRectF(left, (height() - tickSide()) / 2, tickSide(), tickSide());
    }

protected:
    void resizeEvent(QResizeEvent *) override { layOut(); }
    void paintEvent(QPaintEvent *) override
    {
        const qreal p = std::clamp(m_tick->value(), 0.0, 1.0);
        if (p <= 0)
            return;
        QPainter painter(this);
        painter.setOpacity(p);
        // Opacity is clamped, but the scale uses the raw value, so a spring overshoot to 1.1
        // briefly draws the check at 1.06 of its side.
        const qreal scale = 0.4 + 0.6 * std::max(m_tick->value(), 0.0);
        const QPointF c = m_tickRect.center();
        const qreal side = tickSide() * scale;
        Icons::paint(painter, QRectF(c.x() - side / 2, c.y() - side / 2, side, side),
            QStringLiteral("checkmark.circle.fill"), Theme::green().resolve(this));
    }

private:
    StepTitle *m_title;
    AnimatedValue *m_tick;
    QRectF m_tickRect;
};

TryItStep::TryItStep(AppModel &model, OnboardingModel &flow, QWidget *parent)
    : QWidget(parent)
    , accessWorks([] { return bool(EventTap::checkAccess()); })
    , m_model(model)
    , m_flow(flow)
    , m_title(new StepTitle(QStringLiteral("Give it a try")))
    , m_body(new StepBody(QString(), kBodyWidth))
    , m_pad(new TryPad(model, flow))
    , m_helpRow(new QWidget)
{
    // Created without a parent; the Rise at order 0 takes it as its child.
    m_header = new Header(m_title, nullptr);
    auto *row = new QHBoxLayout(m_helpRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kRowSpacing);
    m_warningSymbol = new SymbolImage(QStringLiteral("exclamationmark.triangle.fill"), kRowFont, Theme::orange(), 0,
        m_helpRow);
    m_warningText = new TextLabel(QString(), Theme::font(kRowFont), Theme::text(Theme::TextRole::Secondary),
        TextLabel::Lines::One, m_helpRow);
    m_warningButton = new LinkButton(QString(), kRowFont, m_helpRow);
    m_helpSymbol = new SymbolImage(QStringLiteral("questionmark.circle"), kRowFont, Theme::accent(), 0, m_helpRow);
    m_helpLink = new LinkButton(QStringLiteral("Can't hear anything?"), kRowFont, m_helpRow);
    row->addStretch(1);
    // The warning widgets and the help widgets share one row, and refresh() shows only one group
    // at a time.
    for (QWidget *w : std::initializer_list<QWidget *> {m_warningSymbol, m_warningText, m_warningButton, m_helpSymbol})
        row->addWidget(w, 0, Qt::AlignVCenter);
    row->addWidget(m_helpLink, 0, Qt::AlignVCenter);
    row->addStretch(1);

    m_riseHeader = new Rise(m_header, 0, this);
    m_riseBody = new Rise(m_body, 1, this);
    m_risePad = new Rise(m_pad, 2, this);
    m_riseRow = new Rise(m_helpRow, 3, this);

    // The action follows the warning last shown: a restart through the flow when access works,
    // otherwise back to the permission page.
    connect(m_warningButton, &LinkButton::clicked, this, [this] {
        if (m_restartWarning)
            OnboardingModel::call(m_flow.restart);
        else
            m_flow.go(OnboardingModel::Step::Permission);
    });
    connect(m_helpLink, &LinkButton::clicked, this, &TryItStep::toggleHelp);
    connect(&m_model, &AppModel::changed, this, &TryItStep::refresh);
    connect(&m_flow, &OnboardingModel::missedClickChanged, this, &TryItStep::refresh);
    // Set without animation, so a page built after a heard click already shows the check.
    m_header->tick()->setValue(heardOne() ? 1 : 0);
    refresh();
}

TryItStep::~TryItStep()
{
    // onClose is cleared first, so hiding the popup as it is deleted doesn't write into a page
    // being destroyed.
    if (m_popup) {
        static_cast<HelpPopup *>(m_popup)->onClose = nullptr;
        delete m_popup;
    }
}

bool TryItStep::heardOne() const
{
    for (AppModel::Heard kind : {AppModel::Heard::Left, AppModel::Heard::Right, AppModel::Heard::Scroll})
        if (m_model.count(kind) > 0)
            return true;
    return false;
}

QString TryItStep::subtitle(const AppModel &model)
{
    // The counts matter only while listening; Off and NeedsPermission each have a fixed text.
    switch (model.status()) {
    case AppModel::Status::Off:
        return QStringLiteral("Zinnet is switched off. Turn it on to hear your clicks.");
    case AppModel::Status::NeedsPermission:
        return QStringLiteral("Zinnet can't hear clicks yet: it still needs input access.");
    case AppModel::Status::Listening:
        break;
    }
    const int left = model.count(AppModel::Heard::Left);
    const int right = model.count(AppModel::Heard::Right);
    const int scroll = model.count(AppModel::Heard::Scroll);
    // All three kinds heard gives the first text, any one gives the second, none gives the
    // invitation.
    if (left > 0 && right > 0 && scroll > 0)
        return QStringLiteral("Left click, right click and scroll all work, here and in every other app.");
    if (left > 0 || right > 0 || scroll > 0)
        return QStringLiteral("That's it: Zinnet works in every app. Try a right-click and a scroll, or carry on.");
    return QStringLiteral("Click anywhere, here or in any app. Each kind lights up when Zinnet hears it.");
}

bool TryItStep::warningShown() const
{
    // isHidden reports the state refresh() chose even while the page itself is off screen.
    return !m_warningText->isHidden();
}

HearingHelp *TryItStep::help() const
{
    return m_help;
}

double TryItStep::tickProgress() const
{
    return m_header->tick()->value();
}

void TryItStep::refresh()
{
    const bool heard = heardOne();
    // The spring restarts only when its target disagrees with what was heard, or when it is idle
    // at the wrong value. Repeated model changes after a click therefore don't restart a spring
    // already heading to 1.
    if ((m_header->tick()->target() > 0) != heard || (!m_header->tick()->isRunning() && (m_header->tick()->value() > 0) != heard))
        m_header->tick()->animateTo(heard ? 1 : 0, Theme::chipSpring());
    m_title->setText(heard ? QStringLiteral("Sounds good") : QStringLiteral("Give it a try"));
    m_body->setText(subtitle(m_model));

    // The warning needs a missed click and no heard click, so the first heard click replaces it
    // with the help link.
    const bool warn = m_flow.missedClick() && !heard;
    if (warn) {
        // Asked only while warning; m_restartWarning keeps its last value for the button's action.
        m_restartWarning = accessWorks && accessWorks();
        m_warningText->setText(m_restartWarning ? QStringLiteral("Zinnet didn't hear that click. A restart usually fixes it.")
                                                : QStringLiteral("Zinnet didn't hear that click."));
        m_warningButton->setText(m_restartWarning ? QStringLiteral("Restart Zinnet") : QStringLiteral("Fix Permission…"));
    }
    m_warningSymbol->setVisible(warn);
    m_warningText->setVisible(warn);
    m_warningButton->setVisible(warn);
    m_helpSymbol->setVisible(!warn);
    m_helpLink->setVisible(!warn);
    // The check's presence moves the title, and the texts can change heights, so both layouts run
    // again.
    m_header->layOut();
    layOut();
}

void TryItStep::toggleHelp()
{
    // With a popup open, the link closes it instead of opening a second one; its hide runs
    // onClose.
    if (m_popup) {
        m_popup->close();
        return;
    }
    auto *popup = new HelpPopup(this);
    m_popup = popup;
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    // The help is a child of the popup and goes with it when the popup is deleted on close.
    m_help = new HearingHelp(m_model.settings(), AudioOutput::current(), {}, popup);
    layout->addWidget(m_help);
    popup->onClose = [this] {
        m_popup = nullptr;
        m_help = nullptr;
    };
    // Sized before it is moved, so its width is known for centring.
    popup->adjustSize();
    // Global coordinates because the popup is its own window: centred on the link, 6 px below its
    // bottom.
    const QPoint below = m_helpLink->mapToGlobal(QPoint(m_helpLink->width() / 2, m_helpLink->height() + 6));
    popup->move(below.x() - popup->width() / 2, below.y());
    popup->show();
}

void TryItStep::resizeEvent(QResizeEvent *)
{
    layOut();
}

void TryItStep::layOut()
{
    const int w = width();
    int y = kTop;
    // Each Rise forwards heightForWidth to its content.
    const int headerHeight = m_riseHeader->heightForWidth(w);
    m_riseHeader->setGeometry(0, y, w, headerHeight);
    // Gaps of 6, 18 and 12 px follow. Example: a header of 34 and a body of 40 put the pad at kTop
    // + 34 + 6 + 40 + 18 = kTop + 98.
    y += headerHeight + 6;
    const int bodyWidth = std::min(w, kBodyWidth);
    const int bodyHeight = m_riseBody->heightForWidth(bodyWidth);
    m_riseBody->setGeometry((w - bodyWidth) / 2, y, bodyWidth, bodyHeight);
    y += bodyHeight + 18;
    const QSize pad = TryPad::kSize;
    // The pad keeps its fixed size, centred, even on a page narrower than it.
    m_risePad->setGeometry((w - pad.width()) / 2, y, pad.width(), pad.height());
    y += pad.height() + 12;
    const int rowHeight = m_helpRow->sizeHint().height();
    // The row spans the full width; its stretches centre whichever group is shown.
    m_riseRow->setGeometry(0, y, w, rowHeight);
}
