// ClickPad.cpp: the pad's layers, its prompt by status, and the changes that play the sample ripple.
#include "settings-ui/ClickPad.h"

#include "model/Settings.h"
#include "settings-ui/HeardChips.h"
#include "settings-ui/PadMessage.h"
#include "settings-ui/RipplePreview.h"
#include "theme/AnimatedValue.h"
#include "theme/PadCanvas.h"
#include "theme/SecondaryButton.h"
#include "theme/Theme.h"

// The canvas is made in the initializer list, so it is the first child; the message, button and
// chips made later stack above it.
ClickPad::ClickPad(AppModel &model, Animator *animator, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_canvas(new PadCanvas(model.scheduler(), this))
{
    setFixedSize(kSize);
    setAccessibleName(QStringLiteral("Click pad. Click, right-click or scroll here to try Zinnet."));
    Settings &settings = model.settings();
    // Captures the settings by reference, so every paint reads the current ripple colour; the
    // Settings object must outlive the canvas. The channels go straight into `fromRgbF`, which
    // takes them on a 0 to 1 scale.
    m_canvas->tint = [&settings](Button button) {
        const HexColor::Rgb c = settings.rippleColor(button);
        return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
    };
    if (animator) {
        m_preview = new RipplePreview(model.scheduler(), *animator, this);
        // Pad-sized but shifted up by `kSampleLift`. In the 262-tall pad the sample's centre sits
        // at 131 - 12 = 119.
        m_preview->setGeometry(0, -kSampleLift, kSize.width(), kSize.height());
    }
    // Made after the canvas, so above its surface: the button takes its own clicks.
    m_message = new PadMessage(this);
    m_allow = new SecondaryButton(QStringLiteral("Allow input access…"), this);
    m_chips = new HeardChips(model, this);
    m_dim = new AnimatedValue(0, this);
    // Each frame of the dim animation re-applies only the message's opacity.
    m_dim->onChange = [this] { applyDim(); };

    connect(m_allow, &SecondaryButton::clicked, this, [this] {
        if (m_model.showPermissionHelp)
            m_model.showPermissionHelp();
    });
    // Any touch change fades the prompt towards dim over `kDimSeconds`; nothing shown here
    // animates it back.
    connect(m_canvas, &PadCanvas::touchedChanged, this, [this] { m_dim->animateTo(1, Motion::easeOut(kDimSeconds)); });

    // Records the starting look, sample and ripple switch, so `watchSettings` reacts only to later
    // changes and opening the pad plays no sample.
    m_look = RippleLook::of(settings);
    m_rippleSample = model.rippleSample();
    m_ripplesOn = settings.ripplesEnabled();
    if (m_preview)
        m_preview->show(m_sample, m_look);
    // Repaints the canvas so that new ripple colours take effect, then checks whether the change
    // calls for a sample.
    connect(&settings, &Settings::changed, this, [this] {
        m_canvas->update();
        watchSettings();
    });
    connect(&m_model, &AppModel::changed, this, [this] {
        refreshPrompt();
        watchSettings();
    });
    refreshPrompt();
}

ClickPad::~ClickPad() = default;

void ClickPad::refreshPrompt()
{
    const AppModel::Status status = m_model.status();
    switch (status) {
    case AppModel::Status::Listening:
        m_message->setContent(QStringLiteral("cursorarrow.click.2"), QStringLiteral("Try it here"),
            QStringLiteral("Click, right-click or scroll"));
        break;
    case AppModel::Status::Off:
        m_message->setContent(QStringLiteral("speaker.slash.fill"), QStringLiteral("Zinnet is paused"),
            QStringLiteral("Switch it on to hear your clicks"));
        break;
    case AppModel::Status::NeedsPermission:
        m_message->setContent(QStringLiteral("hand.raised.fill"), QStringLiteral("Zinnet can't hear clicks yet"),
            QStringLiteral("It needs the input access permission"));
        break;
    }
    // `placePrompt` reads `isHidden()`, so the button's visibility must be set before the layout
    // runs.
    m_allow->setVisible(status == AppModel::Status::NeedsPermission);
    applyDim();
    placePrompt();
}

void ClickPad::applyDim()
{
    // Dimmed only while listening: a paused pad or a missing permission keeps its message plain.
    const double dim = m_model.status() == AppModel::Status::Listening ? m_dim->value() : 0;
    // Worked example: a dim of 1 gives 1 - 0.72 = 0.28, a dim of 0.5 gives 0.64, and any status
    // but Listening gives full opacity.
    m_message->setOpacity(1 - (1 - kDimmed) * dim);
}

void ClickPad::placePrompt()
{
    const int w = width();
    const int messageHeight = m_message->heightForWidth(w);
    const bool button = !m_allow->isHidden();
    const QSize buttonSize = m_allow->sizeHint();
    // The message and the optional button are centred as one block. For example, a message 40 high
    // and a button 24 high give a total of 40 + 10 + 24 = 74 and a top of (262 - 74) / 2 = 94.
    const int total = messageHeight + (button ? kButtonSpacing + buttonSize.height() : 0);
    const int top = (height() - total) / 2;
    m_message->setGeometry(0, top, w, messageHeight);
    if (button)
        m_allow->setGeometry((w - buttonSize.width()) / 2, top + messageHeight + kButtonSpacing, buttonSize.width(),
            buttonSize.height());
    const QSize chips = m_chips->sizeHint();
    // The chip row's foot, not the popping margin around it, sits kChipsBottom above the pad's.
    const int margin = (chips.height() - int(m_chips->chipRect(0).height())) / 2;
    m_chips->setGeometry(0, height() - kChipsBottom - chips.height() + margin, w, chips.height());
}

void ClickPad::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_canvas->setGeometry(rect());
    placePrompt();
}

void ClickPad::watchSettings()
{
    const Settings &settings = m_model.settings();
    const RippleLook look = RippleLook::of(settings);
    if (look != m_look) {
        // Asks the old look which button differs, so this must run before `m_look` is overwritten.
        const Button button = m_look.changedButton(look);
        m_look = look;
        if (m_preview)
            m_preview->show(m_sample, m_look);
        showSample(button);
    }
    if (m_model.rippleSample() != m_rippleSample) {
        m_rippleSample = m_model.rippleSample();
        showSample(Button::Left);
    }
    if (settings.ripplesEnabled() != m_ripplesOn) {
        m_ripplesOn = settings.ripplesEnabled();
        // Switching ripples on plays a left sample; switching them off plays nothing.
        if (m_ripplesOn)
            showSample(Button::Left);
    }
}

void ClickPad::showSample(Button button)
{
    if (!m_model.settings().ripplesEnabled())
        return;
    // The count rises on every sample, even without a preview, so the preview sees a new sample
    // even when the same button repeats.
    m_sample = RippleSample {m_sample.count + 1, button};
    if (m_preview)
        m_preview->show(m_sample, m_look);
}
