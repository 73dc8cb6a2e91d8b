// RecordingPreviewModel.h: what the floating preview of one recording shows: the movie, its editable name,
// the facts learnt about it, the sound switch, the silence warning, a running save, a short message, the
// live zoom's choice and the callbacks the preview's views call when the user acts. The preview controller
// makes one per recording it shows, fills it in and sets the callbacks; the model itself only composes
// the one-line summary and hides its message again. Main thread only.
#pragma once

#include "recordings/RecordingFormat.h"
#include "recordings/RecordingInfo.h"
#include "recordings/ZoomMode.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class Scheduler;
class UserDefaults;

class RecordingPreviewModel : public QObject
{
    Q_OBJECT

public:
    // A save of this recording that runs: its format and the fraction done, from 0 to 1.
    struct Export
    {
        RecordingFormat format = RecordingFormat::Mov;
        double progress = 0;
        bool operator==(const Export &) const = default;
    };

    static constexpr const char *kZoomLevelKey = "recorder.zoomLevel";
    static constexpr double kDefaultZoomLevel = 1.75;
    static constexpr double kMinZoomLevel = 1.25;
    static constexpr double kMaxZoomLevel = 2.5;
    static constexpr double kToastDuration = 2.4; // seconds

    // The model of the movie at `path`; the zoom level is read from `defaults` (never written here).
    RecordingPreviewModel(const QString &path, UserDefaults &defaults, Scheduler &scheduler, QObject *parent = nullptr);

    // The level a stored value gives: absent or 0 the default, anything else held to the level's range.
    static double zoomLevelFrom(double stored);
    // The movie's name without its folder and extension.
    static QString titleFor(const QString &path);
    // The summary of what is known: duration and picture size, file size, clicks, joined by " · ".
    static QString detailsText(const std::optional<RecordingInfo::Facts> &facts, qint64 fileSize, std::optional<int> clicks);
    // A file size in decimal units: "950 bytes", "12.3 kB", "12.3 MB", "1.2 GB".
    static QString sizeText(qint64 bytes);

    QString url() const { return m_url; }
    QString title() const { return m_title; }
    const std::optional<RecordingInfo::Facts> &facts() const { return m_facts; }
    qint64 fileSize() const { return m_fileSize; }
    std::optional<int> clicks() const { return m_clicks; }
    bool isMuted() const { return m_muted; }
    // Why the sound can't play, once it was tried and failed; none while it can, as far as is known.
    std::optional<QString> soundProblem() const { return m_soundProblem; }
    bool silentWarning() const { return m_silentWarning; }
    const std::optional<Export> &currentExport() const { return m_export; }
    std::optional<QString> toast() const { return m_toast; }
    std::optional<QString> renameError() const { return m_renameError; }
    std::optional<QString> clipUrl() const { return m_clipUrl; }
    ZoomMode zoomMode() const { return m_zoomMode; }
    double zoomLevel() const { return m_zoomLevel; }
    QString details() const { return detailsText(m_facts, m_fileSize, m_clicks); }

    void setUrl(const QString &url);
    void setTitle(const QString &title);
    void setFacts(const std::optional<RecordingInfo::Facts> &facts);
    void setFileSize(qint64 bytes);
    void setClicks(std::optional<int> clicks);
    void setMuted(bool muted);
    void setSoundProblem(const std::optional<QString> &problem);
    void setSilentWarning(bool warning);
    void setExport(const std::optional<Export> &save);
    void setToast(const std::optional<QString> &toast);
    void setRenameError(const std::optional<QString> &error);
    void setClipUrl(const std::optional<QString> &url);
    void setZoomMode(ZoomMode mode);
    void setZoomLevel(double level);

    // Shows `text` and hides it kToastDuration later unless a newer message took its place.
    void showToast(const QString &text);

    // The user's actions; each does nothing until the controller sets it.
    std::function<void(const QString &name)> onRename = [](const QString &) {};
    std::function<void()> onMakeClip = [] {};
    std::function<void()> onZoomChange = [] {};
    std::function<void()> onSaveZoom = [] {};
    std::function<void(RecordingFormat)> onSave = [](RecordingFormat) {};
    std::function<void()> onCancelExport = [] {};
    std::function<void()> onCopy = [] {};
    std::function<void()> onReveal = [] {};
    std::function<void()> onDelete = [] {};
    std::function<void(QWidget *anchor)> onShare = [](QWidget *) {};
    std::function<void()> onPostToX = [] {};
    std::function<void()> onToggleMute = [] {};

Q_SIGNALS:
    void urlChanged();
    void titleChanged();
    void factsChanged();
    void fileSizeChanged();
    void clicksChanged();
    void mutedChanged();
    void soundProblemChanged();
    void silentWarningChanged();
    void exportChanged();
    void toastChanged();
    void renameErrorChanged();
    void clipUrlChanged();
    void zoomModeChanged();
    void zoomLevelChanged();
    // After any change of the facts, the file size or the clicks.
    void detailsChanged();

private:
    Scheduler &m_scheduler;
    QString m_url;
    QString m_title;
    std::optional<RecordingInfo::Facts> m_facts;
    qint64 m_fileSize = 0;
    std::optional<int> m_clicks;
    bool m_muted = true;
    std::optional<QString> m_soundProblem;
    bool m_silentWarning = false;
    std::optional<Export> m_export;
    std::optional<QString> m_toast;
    std::optional<QString> m_renameError;
    std::optional<QString> m_clipUrl;
    ZoomMode m_zoomMode = ZoomMode::Off;
    double m_zoomLevel;
};
