// The pet's settings section offscreen: off, it shows no hint and three dimmed rows that take no clicks;
// switching it on writes the setting, shows the hint and wakes the rows; "L" stores "large" and the pet's
// context menu shows Large; a choice made in the context menu shows in the section at once. Pictures in the
// light and the dark appearance are saved for people to look at.
#include "pet/NibboPetSection.h"
#include "support/BuildTree.h"

#include "base/Scheduler.h"
#include "motion/Animator.h"
#include "motion/FrameTimer.h"
#include "pet/DesktopPet.h"
#include "platform/Appearance.h"
#include "support/TempDefaults.h"
#include "theme/SectionTitle.h"
#include "theme/SegmentedControl.h"
#include "theme/SwitchToggle.h"
#include "theme/Theme.h"

#include <QAction>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds where a saved picture goes: the directory named by ZINNET_TEST_ARTIFACTS when it is set
// and non-empty, otherwise "test-artifacts" under the build tree.
QString artifactPath(const QString &name)
{
    QString dir = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS");
    if (dir.isEmpty())
        dir = BuildTree::path("test-artifacts");
    // The directory is made first so that QImage::save has somewhere to write; mkpath also
    // succeeds when the directory already exists.
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

// The section on the window's paper in `scheme`, once its switches and pill have settled.
void savePicture(NibboPetSection &section, ColorScheme scheme, const QString &name)
{
    Appearance::shared().overrideColorScheme(scheme);
    // The wait gives the switches and pill time to finish changing to the new scheme before the
    // render. The override stays in place until the test clears it at its end.
    QTest::qWait(400);
    // When the layout can give a height for a width, that height is used at 520 pixels so that
    // wrapped text is not cut off; otherwise the size hint's height is used.
    section.resize(520, section.hasHeightForWidth() ? section.heightForWidth(520) : section.sizeHint().height());
    QImage image(section.size(), QImage::Format_ARGB32_Premultiplied);
    // Filling with paper first stands in for the widget background, because rendering with only
    // DrawChildren leaves the window background unpainted.
    image.fill(Theme::paper().resolve(scheme));
    section.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // For example, "pet-section-off" in the dark scheme is saved as "pet-section-off-dark.png".
    image.save(artifactPath(name + (scheme == ColorScheme::Dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png"))));
}

// Searches depth first through the menu and its submenus for an exact text match, returns the
// first match in menu order, and returns nullptr when there is none.
QAction *find(QMenu *menu, const QString &title)
{
    for (QAction *item : menu->actions()) {
        if (item->text() == title)
            return item;
        if (item->menu())
            if (QAction *inner = find(item->menu(), title))
                return inner;
    }
    return nullptr;
}

} // namespace

TEST(NibboPetSection, FollowsAndWritesThePetsSettings)
{
    // Settings go to a temporary store, which the test reads back raw to check what was written.
    TempDefaults temp;
    // With a virtual scheduler and a manual frame timer, time moves only when the test asks, so
    // runDue below decides when the pet's window appears.
    VirtualScheduler scheduler;
    ManualFrameTimer timer;
    Animator animator(scheduler.clock(), timer);
    DesktopPet pet(temp.defaults(), scheduler, animator);
    pet.start();
    NibboPetSection section(pet.settings());
    section.resize(520, section.sizeHint().height());
    section.show();

    EXPECT_EQ(section.title()->title(), QStringLiteral("Nibbo"));
    EXPECT_TRUE(section.title()->detail().isEmpty()) << "no hint while the pet is off";
    EXPECT_FALSE(section.enabledSwitch()->isChecked());
    EXPECT_FALSE(section.dependentRows()->isEnabled());
    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(section.dependentRows()->graphicsEffect());
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->opacity(), 0.5);
    // The click lands on a disabled container, so the setting must stay false.
    QTest::mouseClick(section.onTopSwitch(), Qt::LeftButton);
    EXPECT_FALSE(pet.settings().alwaysOnTop()) << "the dimmed rows take no clicks";
    EXPECT_EQ(section.enabledSwitch()->accessibleName(), QStringLiteral("Nibbo on your desktop"));
    EXPECT_EQ(section.sizePicker()->accessibleName(), QStringLiteral("Size"));
    EXPECT_EQ(section.onTopSwitch()->accessibleName(), QStringLiteral("Always on top"));
    EXPECT_EQ(section.hideSwitch()->accessibleName(), QStringLiteral("Hide Nibbo in recordings"));
    EXPECT_EQ(section.sizePicker()->width(), 110);

    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark})
        savePicture(section, scheme, QStringLiteral("pet-section-off"));

    // The click writes petEnabled and updates the hint and opacity at once, but the pet window
    // waits for scheduled work.
    QTest::mouseClick(section.enabledSwitch(), Qt::LeftButton);
    EXPECT_TRUE(temp.readRaw(QStringLiteral("petEnabled")).toBool());
    EXPECT_EQ(section.title()->detail(), QStringLiteral("Drag it anywhere \u00B7 right-click for more"));
    EXPECT_TRUE(section.dependentRows()->isEnabled());
    EXPECT_DOUBLE_EQ(fade->opacity(), 1.0);
    scheduler.runDue();
    EXPECT_NE(pet.petWindow(), nullptr) << "switching it on shows the pet";

    // setCurrentIndex emits no activated signal, so the test emits it by hand as a user's choice
    // would; index 2 must store "large".
    section.sizePicker()->setCurrentIndex(2);
    Q_EMIT section.sizePicker()->activated(2);
    EXPECT_EQ(temp.readRaw(QStringLiteral("petSize")).toString(), QStringLiteral("large"));
    std::unique_ptr<QMenu> menu = pet.contextMenu();
    EXPECT_TRUE(find(menu.get(), QStringLiteral("Large"))->isChecked());

    // Menu actions change the shared settings, and the section must follow without an event loop
    // turn; Medium corresponds to index 1.
    find(menu.get(), QStringLiteral("Hide in Recordings"))->trigger();
    EXPECT_TRUE(section.hideSwitch()->isChecked()) << "a choice in the context menu shows at once";
    find(menu.get(), QStringLiteral("Medium"))->trigger();
    EXPECT_EQ(section.sizePicker()->currentIndex(), 1);

    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark})
        savePicture(section, scheme, QStringLiteral("pet-section-on"));
    // Clearing the override lets later tests see the platform's own appearance.
    Appearance::shared().overrideColorScheme(std::nullopt);
}
