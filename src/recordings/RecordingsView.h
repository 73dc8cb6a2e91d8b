// RecordingsView.h: the recordings window's content: a header with the title, the number of recordings, the
// folder (opens it in the file manager) and "Change…"; a hairline; then either the empty state, whose button
// starts the recorder, or the grid of cards. Follows the library's list and folder as they are published.
// Made by RecordingsWindowController with each window; main thread only.
#pragma once

#include "recordings/RecordingCardLoader.h"

#include <QWidget>

class LinkButton;
class QStackedLayout;
class RecordingLibrary;
class RecordingsGrid;
class Scheduler;
class SecondaryButton;
class TextLabel;
struct RecordingActions;

class RecordingsView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSideInset = 20;
    // The window manager draws the title bar above the content, so the header starts as far down as it is in.
    static constexpr int kTopInset = 20;
    static constexpr int kBottomInset = 12;
    static constexpr int kMinimumWidth = 520;
    static constexpr int kMinimumHeight = 360;

    // `library` and `actions` must outlive the view.
    RecordingsView(RecordingLibrary &library, const RecordingActions &actions, Scheduler &scheduler,
        RecordingCardLoader::Readers readers = RecordingCardLoader::movieReaders(), QWidget *parent = nullptr);
    ~RecordingsView() override;

    TextLabel *countLabel() const { return m_count; }
    LinkButton *folderButton() const { return m_folder; }
    SecondaryButton *changeButton() const { return m_change; }
    SecondaryButton *recordButton() const { return m_record; }
    RecordingsGrid *grid() const { return m_grid; }
    // True while the empty state shows instead of the grid.
    bool showsEmptyState() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *makeHeader();
    QWidget *makeEmptyState();
    void updateItems();
    void updateFolder();

    RecordingLibrary &m_library;
    const RecordingActions &m_actions;
    TextLabel *m_count = nullptr;
    LinkButton *m_folder = nullptr;
    SecondaryButton *m_change = nullptr;
    SecondaryButton *m_record = nullptr;
    QWidget *m_empty = nullptr;
    RecordingsGrid *m_grid = nullptr;
    QStackedLayout *m_content = nullptr;
};
