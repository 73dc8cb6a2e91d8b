// The settings window's frame: its width and tabs, and the requested-tab hand-off that honours a
// request once and then clears it.
#include "app/AppModel.h"
#include "app/LaunchAtLogin.h"
#include "app/Settings.h"
#include "platform/Scheduler.h"
#include "settings-ui/SettingsView.h"
#include "support/TempDefaults.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

struct Fixture {
    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    VirtualScheduler scheduler;
    AppModel model {settings, login, scheduler};
};

} // namespace

TEST(SettingsView, StartsOnBasicsAndHonoursARequestOnce)
{
    Fixture f;
    {
        SettingsView view(f.model);
        EXPECT_EQ(view.width(), 720);
        EXPECT_EQ(view.sidebar()->width(), 280);
        EXPECT_EQ(view.tab(), AppModel::Tab::Basics);
    }

    f.model.setRequestedTab(AppModel::Tab::Stats); // asked while no window exists
    SettingsView first(f.model);
    EXPECT_EQ(first.tab(), AppModel::Tab::Stats);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.model.requestedTab(), std::nullopt) << "the request is cleared once honoured";
    SettingsView second(f.model);
    EXPECT_EQ(second.tab(), AppModel::Tab::Basics);

    f.model.setRequestedTab(AppModel::Tab::Customize); // asked while a window shows
    EXPECT_EQ(second.tab(), AppModel::Tab::Customize);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.model.requestedTab(), std::nullopt);
}
