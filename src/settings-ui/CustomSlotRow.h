// CustomSlotRow.h: one of the user's own sounds in the Customize tab (the press, the release or the scroll
// tick): its title and a line saying which file it holds and how long it is, or how to fill it; when filled,
// its waveform and a remove button; and "Choose…" or "Replace…", which opens the desktop's file chooser.
// A local audio file dragged onto the row fills it too: while one hovers, a dashed accent box fades in
// behind the row and the line turns accent. Drags that carry no local file are refused, so they go back
// to where they came from. Imports and removals are the custom-sounds store's; its messages show under the
// rows. Main thread only.
#pragma once

#include "feedback/CustomSounds.h"

#include <QFileDialog>
#include <QPointer>
#include <QWidget>

#include <optional>

class AnimatedValue;
class QMimeData;
class SecondaryButton;
class SymbolButton;
class TextLabel;
class WaveformGlyph;

class CustomSlotRow : public QWidget
{
    Q_OBJECT

public:
    CustomSlotRow(CustomSounds::Slot slot, CustomSounds &sounds, QWidget *parent = nullptr);

    CustomSounds::Slot slot() const { return m_slot; }
    bool isTargeted() const { return m_targeted; }
    // How much the drop highlight shows: 0 hidden, 1 while a file hovers; eased between.
    double highlight() const;
    TextLabel *detail() const { return m_detail; }
    WaveformGlyph *glyph() const { return m_glyph; }
    SymbolButton *removeButton() const { return m_remove; }
    SecondaryButton *chooseButton() const { return m_choose; }
    // The file chooser while it is open.
    QFileDialog *openDialog() const { return m_dialog; }

    // Opens the file chooser, window-modal over the settings window, which is brought forward first; a chosen
    // file is imported at once.
    void choose();

    // The slot's title ("Press", "Release", "Scroll tick") and the words that name it in a sentence.
    static QString title(CustomSounds::Slot slot);
    static QString lowerCaseName(CustomSounds::Slot slot);
    // "<name> · <ms> ms" for a filled slot, else how to fill it.
    static QString detailText(const std::optional<CustomSounds::Info> &info);
    // The whole milliseconds shown for a length: half a millisecond rounds away from zero.
    static long long wholeMilliseconds(double seconds);

    static constexpr int kMinimumHeight = 44;
    static constexpr QSize kGlyphSize {56, 20};
    static constexpr qreal kHighlightInset = 3;
    static constexpr qreal kHighlightRadius = 8;

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void refresh();
    void setTargeted(bool targeted);
    // The local file a drag carries first, if it carries one.
    static std::optional<QString> draggedFile(const QMimeData *data);

    CustomSounds::Slot m_slot;
    CustomSounds &m_sounds;
    TextLabel *m_detail;
    WaveformGlyph *m_glyph;
    SymbolButton *m_remove;
    SecondaryButton *m_choose;
    AnimatedValue *m_highlight;
    bool m_targeted = false;
    QPointer<QFileDialog> m_dialog;
};
