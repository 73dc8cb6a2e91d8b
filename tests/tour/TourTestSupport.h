// TourTestSupport.h: what the tour's tests share: the application model over a preferences file of its own,
// the launch-at-login entry in the test's temporary home, a window coordinator, and virtual time for the
// controller's delays and every animation.
#pragma once

#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "model/WindowCoordinator.h"
#include "platform/Autostart.h"
#include "support/TempDefaults.h"
#include "theme/ThemeTestSupport.h"

#include <QFile>

#include <memory>

class TourFixture : public ThemeFixture
{
protected:
    void SetUp() override
    {
        ThemeFixture::SetUp();
        QFile::remove(Autostart::filePath());
        settings = std::make_unique<Settings>(defaults.defaults());
        launchAtLogin = std::make_unique<LaunchAtLogin>(QStringLiteral("/usr/bin/zinnet"));
        launchAtLogin->showAlert = [](const QString &, const QString &) { ADD_FAILURE() << "unexpected alert"; };
        launchAtLogin->refresh();
        appModel = std::make_unique<AppModel>(*settings, *launchAtLogin, scheduler);
    }
    void TearDown() override
    {
        appModel.reset();
        launchAtLogin.reset();
        settings.reset();
        QFile::remove(Autostart::filePath());
        ThemeFixture::TearDown();
    }

    bool autostartWritten() const { return QFile::exists(Autostart::filePath()); }

    TempDefaults defaults;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<LaunchAtLogin> launchAtLogin;
    std::unique_ptr<AppModel> appModel;
    WindowCoordinator coordinator;
};
