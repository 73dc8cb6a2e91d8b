// StageFooter.h: the foot of the settings sidebar: a padlock and the privacy sentence (which wraps), then
// "Version <version> · About Zinnet", the last a link that opens the About panel. Main thread only.
#pragma once

#include <QWidget>

class AppModel;
class LinkButton;
class TextLabel;

class StageFooter : public QWidget
{
    Q_OBJECT

public:
    explicit StageFooter(AppModel &model, QWidget *parent = nullptr);

    TextLabel *privacyNote() const { return m_note; }
    TextLabel *versionLabel() const { return m_version; }
    LinkButton *aboutLink() const { return m_about; }

    static QString privacyText();

private:
    TextLabel *m_note;
    TextLabel *m_version;
    LinkButton *m_about;
};
