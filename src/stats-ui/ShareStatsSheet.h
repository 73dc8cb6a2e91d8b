// ShareStatsSheet.h: the sheet the Stats tab's Share… button opens over the settings window: a live preview of
// the share image on the left; on the right what it shows, the period, the size and whether the top
// application may appear, then Copy, Save…, Done and Share…. Share… writes the image into a private folder and
// offers the desktop's ways to hand the file on (Linux has no system share picker). Made afresh each time it
// opens; counts as an insight watcher while shown. Main thread only.
#pragma once

#include "stats-ui/ShareCardModel.h"
#include "stats-ui/ShareKind.h"
#include "stats-ui/ShareLayout.h"
#include "stats-ui/SharePeriod.h"
#include "stats/InsightWatch.h"

#include <QDialog>

#include <functional>
#include <optional>

class ClickStats;
class PrimaryButton;
class QMenu;
class SecondaryButton;
class SegmentedControl;
class SharePreview;
class SwitchToggle;
class TextLabel;

class ShareStatsSheet : public QDialog
{
    Q_OBJECT

public:
    // This week, portrait, top app on, no status.
    ShareStatsSheet(ClickStats &stats, ShareKind kind, QWidget *parent = nullptr);

    static constexpr int kWidth = 660;
    static constexpr int kHeight = 470;

    ShareKind kind() const { return m_kind; }
    SharePeriod period() const { return m_period; }
    ShareLayout layout() const { return m_layout; }
    bool showApp() const { return m_showApp; }
    std::optional<QString> status() const { return m_status; }
    // The card the choices and the newest statistics make now.
    ShareCardModel model() const;

    void setKind(ShareKind kind);
    void setPeriod(SharePeriod period);
    void setLayout(ShareLayout layout);
    void setShowApp(bool show);

    // The three image actions.
    void copy();
    void save();
    void share();

    // Asks where to save, given the proposed path: the image's name in the folder an image was last saved into
    // in this run, else in the home folder (where Export starts). An empty answer cancels. By default a save
    // dialog opened on the proposed path.
    std::function<QString(const QString &proposed)> chooseSaveFile;

    // The menu Share… last popped (null before): the ways to hand the file on.
    QMenu *shareMenu() const { return m_shareMenu; }
    // The file Share… last wrote.
    QString sharedFile() const { return m_sharedFile; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString runSaveDialog(const QString &proposed);
    static QString saveFolder();
    void refresh();
    void setStatus(const QString &text);
    QMenu *makeShareMenu(const QString &file);

    ClickStats &m_stats;
    ShareKind m_kind;
    SharePeriod m_period = SharePeriod::Week;
    ShareLayout m_layout = ShareLayout::Portrait;
    bool m_showApp = true;
    std::optional<QString> m_status;
    InsightWatch m_watch {m_stats};
    QString m_sharedFile;

    SharePreview *m_preview;
    SegmentedControl *m_kindPicker;
    SegmentedControl *m_periodPicker;
    SegmentedControl *m_sizePicker;
    TextLabel *m_sizeCaption;
    SwitchToggle *m_appSwitch;
    TextLabel *m_appTitle;
    TextLabel *m_statusLine;
    SecondaryButton *m_copyButton;
    SecondaryButton *m_saveButton;
    SecondaryButton *m_doneButton;
    PrimaryButton *m_shareButton;
    QMenu *m_shareMenu = nullptr;
};
