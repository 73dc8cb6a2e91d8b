// The settings window's frame: its width and tabs, and the requested-tab hand-off that honours a
// request once and then clears it.
#include "app/AppModel.h"
#include "app/LaunchAtLogin.h"
#include "app/Settings.h"
#include "platform/Scheduler.h"
#include "settings-ui/SettingsView.h"
#include "support/TempDefaults.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

struct Fixture
{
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

TEST(SettingsView, AddsSectionsToAPaneInOrder)
{
    Fixture f;
    SettingsView view(f.model);
    auto *first = new QWidget;
    auto *second = new QWidget;
    view.addSection(AppModel::Tab::Customize, first);
    view.addSection(AppModel::Tab::Customize, second);
    QVBoxLayout *pane = view.paneLayout(AppModel::Tab::Customize);
    ASSERT_EQ(pane->count(), 3);
    EXPECT_EQ(pane->itemAt(0)->widget(), first);
    EXPECT_EQ(pane->itemAt(1)->widget(), second);
    EXPECT_NE(pane->itemAt(2)->spacerItem(), nullptr) << "the stretch stays last, so sections sit at the top";
    EXPECT_EQ(view.paneLayout(AppModel::Tab::Basics)->count(), 1);
}
