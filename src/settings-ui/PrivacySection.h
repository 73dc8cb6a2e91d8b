// PrivacySection.h: the Customize tab's three notes on what Zinnet keeps and sends: no usage data, settings
// on this computer, click stats on this computer. Information only: no controls. Main thread only.
#pragma once

#include <QWidget>

class TextLabel;

class PrivacySection : public QWidget
{
    Q_OBJECT

public:
    explicit PrivacySection(QWidget *parent = nullptr);

    // The first row's note, which wraps in a narrow window.
    TextLabel *note() const { return m_note; }

    static constexpr int kSpacing = 10;

private:
    TextLabel *m_note;
};
