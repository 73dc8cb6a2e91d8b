// LabeledRow.h: what SettingRow and CompactRow share: a title with an optional wrapping subtitle under it and
// the row's control at the trailing end, centred in a row of a minimum height. The row is one element for
// assistive technology, named by its title, whose children stay reachable. Main thread only.
#pragma once

#include <QWidget>

class QHBoxLayout;
class TextLabel;

class LabeledRow : public QWidget
{
    Q_OBJECT

public:
    QString title() const;
    QString subtitle() const;
    TextLabel *titleLabel() const { return m_title; }
    TextLabel *subtitleLabel() const { return m_subtitle; }
    QWidget *trailing() const { return m_trailing; }

    void setTitle(const QString &title);
    // An empty subtitle hides it: the title then stands alone, centred in the row.
    void setSubtitle(const QString &subtitle);
    // Replaces the row's control (null: none); the row takes ownership and deletes the old one.
    void setTrailing(QWidget *trailing);

    static constexpr int kSpacing = 12; // between the stack's pieces
    static constexpr int kTextSpacing = 2; // between title and subtitle
    static constexpr int kSpacerMinimum = 12;

protected:
    // `leading` (may be null) sits before the text; `verticalPadding` and `minimumHeight` set the row's size.
    LabeledRow(QWidget *leading, const QString &title, const QString &subtitle, QWidget *trailing, int verticalPadding,
        int minimumHeight, QWidget *parent);

private:
    void updateAccessibleText();

    QHBoxLayout *m_layout;
    TextLabel *m_title;
    TextLabel *m_subtitle;
    QWidget *m_trailing = nullptr;
};
