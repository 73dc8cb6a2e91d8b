// RecordingPreviewModel.cpp: the setters that notify only on a change, the summary line and the message's timer.
#include "recordings/RecordingPreviewModel.h"

#include "base/Scheduler.h"
#include "platform/UserDefaults.h"
#include "recorder/ScreenRecorder.h"

#include <QFileInfo>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Stores `value` into `field` and emits the signal, given as a pointer to a member of the model,
// only when the two differ. A set that changes nothing sends no signal, so connected views don't
// redo their work.
template<typename T, typename Signal>
void assign(RecordingPreviewModel *model, T &field, const T &value, Signal signal)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(model->*signal)();
}

} // namespace

// The url and the title both come from `path`, so a new model shows the file's base name until
// setTitle changes it. The level goes through zoomLevelFrom. The scheduler is held by reference,
// so it must outlive the model for showToast's timer.
RecordingPreviewModel::RecordingPreviewModel(const QString &path, UserDefaults &defaults, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_url(path)
    , m_title(titleFor(path))
    , m_zoomLevel(zoomLevelFrom(defaults.doubleValue(QLatin1String(kZoomLevelKey))))
{
}

double RecordingPreviewModel::zoomLevelFrom(double stored)
{
    // A stored 0 or a non-finite value (NaN, infinity) gives 1.75. Any other value is clamped, so
    // 3.0 becomes 2.5 and 1.0 becomes 1.25.
    if (stored == 0 || !std::isfinite(stored))
        return kDefaultZoomLevel;
    return std::clamp(stored, kMinZoomLevel, kMaxZoomLevel);
}

QString RecordingPreviewModel::titleFor(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

// Each piece is added only when it is known: facts give the rounded duration and the picture size,
// a size below 1 byte is left out, and clicks read "1 click" or "N clicks". With nothing known the
// result is an empty string; with only 2048 bytes and 3 clicks it is "2.0 kB · 3 clicks".
QString RecordingPreviewModel::detailsText(
    const std::optional<RecordingInfo::Facts> &facts, qint64 fileSize, std::optional<int> clicks)
{
    QStringList pieces;
    if (facts) {
        pieces << ScreenRecorder::elapsedText(std::round(facts->duration));
        pieces << QStringLiteral("%1 × %2").arg(facts->pixelSize.width()).arg(facts->pixelSize.height());
    }
    if (fileSize >= 1)
        pieces << sizeText(fileSize);
    if (clicks)
        pieces << (*clicks == 1 ? QStringLiteral("1 click") : QStringLiteral("%1 clicks").arg(*clicks));
    return pieces.join(QStringLiteral(" · "));
}

QString RecordingPreviewModel::sizeText(qint64 bytes)
{
    if (bytes < 1000)
        return bytes == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(bytes);
    static const char *const units[] = {"kB", "MB", "GB", "TB", "PB"};
    // Units are decimal: 1500 bytes give 1.5 kB. 999,960 bytes give 999.96 kB, which would print
    // as "1000.0 kB", so the loop carries it to "1.0 MB". PB is the last unit, so larger values
    // stay in PB.
    double value = double(bytes) / 1000;
    int unit = 0;
    // Moves up a unit when the value would read 1000.0 in this one.
    while (value >= 999.95 && unit + 1 < int(std::size(units))) {
        value /= 1000;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 1).arg(QLatin1String(units[unit]));
}

void RecordingPreviewModel::setUrl(const QString &url)
{
    assign(this, m_url, url, &RecordingPreviewModel::urlChanged);
}

void RecordingPreviewModel::setTitle(const QString &title)
{
    assign(this, m_title, title, &RecordingPreviewModel::titleChanged);
}

// Facts, file size and clicks each also emit detailsChanged, because details() is composed from
// all three.
void RecordingPreviewModel::setFacts(const std::optional<RecordingInfo::Facts> &facts)
{
    if (m_facts == facts)
        return;
    m_facts = facts;
    Q_EMIT factsChanged();
    Q_EMIT detailsChanged();
}

void RecordingPreviewModel::setFileSize(qint64 bytes)
{
    if (m_fileSize == bytes)
        return;
    m_fileSize = bytes;
    Q_EMIT fileSizeChanged();
    Q_EMIT detailsChanged();
}

void RecordingPreviewModel::setClicks(std::optional<int> clicks)
{
    if (m_clicks == clicks)
        return;
    m_clicks = clicks;
    Q_EMIT clicksChanged();
    Q_EMIT detailsChanged();
}

void RecordingPreviewModel::setMuted(bool muted)
{
    assign(this, m_muted, muted, &RecordingPreviewModel::mutedChanged);
}

void RecordingPreviewModel::setSoundProblem(const std::optional<QString> &problem)
{
    assign(this, m_soundProblem, problem, &RecordingPreviewModel::soundProblemChanged);
}

void RecordingPreviewModel::setSilentWarning(bool warning)
{
    assign(this, m_silentWarning, warning, &RecordingPreviewModel::silentWarningChanged);
}

void RecordingPreviewModel::setExport(const std::optional<Export> &save)
{
    assign(this, m_export, save, &RecordingPreviewModel::exportChanged);
}

void RecordingPreviewModel::setToast(const std::optional<QString> &toast)
{
    assign(this, m_toast, toast, &RecordingPreviewModel::toastChanged);
}

void RecordingPreviewModel::setRenameError(const std::optional<QString> &error)
{
    assign(this, m_renameError, error, &RecordingPreviewModel::renameErrorChanged);
}

void RecordingPreviewModel::setClipUrl(const std::optional<QString> &url)
{
    assign(this, m_clipUrl, url, &RecordingPreviewModel::clipUrlChanged);
}

void RecordingPreviewModel::setZoomMode(ZoomMode mode)
{
    assign(this, m_zoomMode, mode, &RecordingPreviewModel::zoomModeChanged);
}

void RecordingPreviewModel::setZoomLevel(double level)
{
    assign(this, m_zoomLevel, level, &RecordingPreviewModel::zoomLevelChanged);
}

// Each call starts its own timer. When the timer fires it clears the message only if the model
// still exists and still shows this same text, so a newer message set in the meantime stays for
// its own full duration.
void RecordingPreviewModel::showToast(const QString &text)
{
    setToast(text);
    QPointer<RecordingPreviewModel> self(this);
    m_scheduler.after(kToastDuration, this, [self, text] {
        if (self && self->m_toast == text)
            self->setToast(std::nullopt);
    });
}
