// ClickShortcutsTestSupport.h: what the click-shortcut section's tests share: a store over a preferences file
// of the test's own, the real matcher installed as the shared one and attached to that store (its fires
// counted), virtual time for every timer and animation, and helpers to press on a recorder's pad and to find
// and choose entries of a row's rhythm menu.
#pragma once

#include "../theme/ThemeTestSupport.h"

#include "input/ClickShortcutStore.h"
#include "input/ClickShortcuts.h"
#include "settings-ui/ClickCatcher.h"
#include "settings-ui/MenuButton.h"
#include "settings-ui/PatternRecorder.h"
#include "settings-ui/ShortcutRow.h"
#include "support/TempDefaults.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <vector>

class ShortcutsFixture : public ThemeFixture
{
protected:
    void SetUp() override
    {
        ThemeFixture::SetUp();
        ClickShortcuts::setShared(&matcher);
        matcher.perform = [this](ClickShortcutAction action) {
            fired.push_back(action);
            return true;
        };
        matcher.attach(&store);
    }
    void TearDown() override
    {
        matcher.attach(nullptr);
        ClickShortcuts::setShared(nullptr);
        ThemeFixture::TearDown();
    }

    // A press of raw button `button` on the pad (through the real widget and Qt's mouse event).
    static void pressPad(PatternRecorder &recorder, int button)
    {
        ClickCatcher *pad = recorder.catcher();
        QTest::mousePress(pad, Qt::MouseButton(1u << button), {}, pad->rect().center());
        QTest::mouseRelease(pad, Qt::MouseButton(1u << button), {}, pad->rect().center());
    }

    // Presses buttons on the pad, `gaps[i]` seconds of virtual time before press i + 1.
    void pressRhythm(PatternRecorder &recorder, const std::vector<int> &buttons, const std::vector<double> &gaps = {})
    {
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (i > 0)
                advance(i - 1 < gaps.size() ? gaps[i - 1] : 0.2);
            pressPad(recorder, buttons[i]);
        }
    }

    // Three right presses 0.2 s apart after a quiet second, as the event tap hands them to the matcher.
    void tripleRightToMatcher()
    {
        advance(1.0);
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                advance(0.2);
            matcher.pressed(1, scheduler.now());
            matcher.released(1);
        }
        advance(0.01);
    }

    // Opens a row's rhythm menu and returns its entries (separators included).
    static QList<QAction *> entries(ShortcutRow &row)
    {
        row.menuButton()->showMenu();
        return row.menuButton()->menu()->actions();
    }
    static QAction *entry(ShortcutRow &row, const QString &text)
    {
        for (QAction *action : entries(row))
            if (action->text() == text)
                return action;
        return nullptr;
    }
    static bool checked(const QAction *action) { return action && action->property("checkmark").toBool(); }
    // Chooses an entry and lets the menu close.
    static void choose(ShortcutRow &row, const QString &text)
    {
        QAction *action = entry(row, text);
        ASSERT_NE(action, nullptr) << text.toStdString();
        action->trigger();
        row.menuButton()->menu()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TempDefaults temp;
    ClickShortcutStore store {temp.defaults()};
    ClickShortcuts matcher {scheduler};
    std::vector<ClickShortcutAction> fired;
};

inline ClickPattern strict(std::vector<int> buttons, std::vector<double> gaps)
{
    return ClickPattern {ClickPattern::Kind::Sequence, std::move(buttons), std::move(gaps), false};
}
