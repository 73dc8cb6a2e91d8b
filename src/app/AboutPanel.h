// AboutPanel.h: the small "About Zinnet" window: icon, name, version and the credits line.
#pragma once

#include <QDialog>

class AboutPanel : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char *kCredits = "Satisfying clicks for your computer. Collects no usage data.";

    explicit AboutPanel(QWidget *parent = nullptr);
};
