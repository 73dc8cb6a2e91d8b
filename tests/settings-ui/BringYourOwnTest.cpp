// The user's own sounds in the Customize tab, offscreen, over a custom-sounds folder in a temporary home:
// the detail texts (table, and a long name cut in its middle that keeps its length); the file chooser driven
// in-process filling a slot, Cancel writing nothing; removing one slot leaving the others; a file that is
// not audio showing its message until a later success or a removal; a dropped file gone before its import
// runs showing the system's words; drags refused unless they carry a local file; only the first file of a
// drop imported; "Use my sounds" with its writes and preview clicks. Real drags between programs are the
// desktop test's.
#include "feedback/CustomSounds.h"
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "settings-ui/BringYourOwn.h"
#include "settings-ui/CustomSlotRow.h"
#include "settings-ui/SymbolButton.h"
#include "settings-ui/WaveformGlyph.h"
#include "support/MovieMaker.h"
#include "support/TempDefaults.h"
#include "theme/CompactRow.h"
#include "theme/SecondaryButton.h"
#include "theme/SwitchToggle.h"
#include "theme/TextLabel.h"
#include "../theme/ThemeTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using Slot = CustomSounds::Slot;

// A short decaying tone of `seconds`, the kind of file a user imports.
bool writeTone(const QString &path, double seconds)
{
    return MovieMaker::ffmpeg(
        MovieMaker::lavfi(QStringLiteral("aevalsrc='0.8*sin(2*PI*700*t)*exp(-t*20)':s=48000:d=%1").arg(seconds))
        + QStringList {path});
}

class BringYourOwnTest : public ThemeFixture
{
protected:
    void SetUp() override
    {
        ThemeFixture::SetUp();
        model.playPress = [this](const SoundChoice &c) { played.append(c.id()); };
        folder = files.filePath(QStringLiteral("CustomSounds"));
        snap = files.filePath(QStringLiteral("snap.wav"));
        ASSERT_TRUE(writeTone(snap, 0.2));
        notAudio = files.filePath(QStringLiteral("notes.wav"));
        QFile text(notAudio);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("these are words, not sound\n");
    }

    QJsonObject names() const
    {
        QFile file(folder + QStringLiteral("/names.json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // Drives the row's file chooser: picks `path`, or cancels when it is empty.
    static void chooseThrough(CustomSlotRow &row, const QString &path)
    {
        row.choose();
        QFileDialog *dialog = row.openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isModal() || dialog->windowModality() == Qt::WindowModal);
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog hides the slot it overrides
    }

    // Sends a drag of `urls` over the row and drops it; whether the row took part.
    static bool drop(CustomSlotRow &row, const QList<QUrl> &urls)
    {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = row.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&row, &enter);
        if (!enter.isAccepted())
            return false;
        EXPECT_TRUE(row.isTargeted());
        QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&row, &dropped);
        EXPECT_FALSE(row.isTargeted());
        return dropped.isAccepted();
    }

    TempDefaults temp;
    QTemporaryDir files;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    AppModel model {settings, login, scheduler};
    QString folder, snap, notAudio;
    QStringList played;
};

} // namespace

TEST(CustomSlotTexts, DetailLines)
{
    struct Case
    {
        std::optional<CustomSounds::Info> info;
        const char *text;
    };
    const Case cases[] = {
        {CustomSounds::Info {QStringLiteral("snap.wav"), 0.2115, {}}, "snap.wav \u00B7 212 ms"},
        {CustomSounds::Info {CustomSounds::defaultName(Slot::Release), 0.12, {}}, "Release \u00B7 120 ms"},
        {CustomSounds::Info {QStringLiteral("long.wav"), 0.35, {}}, "long.wav \u00B7 350 ms"},
        {CustomSounds::Info {QStringLiteral("tiny.wav"), 0.0004, {}}, "tiny.wav \u00B7 0 ms"},
        {CustomSounds::Info {QStringLiteral("half.wav"), 0.0005, {}}, "half.wav \u00B7 1 ms"},
        {std::nullopt, "Drop a WAV, AIFF, MP3 or M4A here"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CustomSlotRow::detailText(c.info), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(CustomSlotRow::lowerCaseName(Slot::Tick), QStringLiteral("scroll tick"));
}

TEST_F(BringYourOwnTest, ChooserFillsRemoveEmptiesAndErrorsShowUntilDealtWith)
{
    CustomSounds sounds(folder);
    BringYourOwn group(model, sounds);
    group.resize(391, 300);
    group.show();
    CustomSlotRow *press = group.row(0);
    CustomSlotRow *release = group.row(1);
    CustomSlotRow *tick = group.row(2);
    EXPECT_EQ(tick->chooseButton()->text(), QStringLiteral("Choose\u2026"));
    EXPECT_FALSE(tick->glyph()->isVisibleTo(&group));
    EXPECT_FALSE(group.errorLine()->isVisibleTo(&group));
    EXPECT_FALSE(group.useMySoundsRow()->isVisibleTo(&group)) << "no press sound yet";

    // Cancel writes nothing.
    chooseThrough(*tick, QString());
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/tick.wav")));

    chooseThrough(*tick, snap);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/tick.wav")));
    EXPECT_EQ(names().value(QStringLiteral("tick")).toString(), QStringLiteral("snap.wav"));
    EXPECT_TRUE(tick->detail()->text().startsWith(QStringLiteral("snap.wav \u00B7 ")));
    EXPECT_EQ(tick->chooseButton()->text(), QStringLiteral("Replace\u2026"));
    EXPECT_TRUE(tick->glyph()->isVisibleTo(&group));
    EXPECT_TRUE(tick->glyph()->isActive());
    EXPECT_EQ(tick->removeButton()->accessibleName(), QStringLiteral("Remove custom scroll tick sound"));
    EXPECT_EQ(tick->removeButton()->toolTip(), QStringLiteral("Remove"));

    // Not audio: the message under the rows, the slot keeps what it had.
    chooseThrough(*tick, notAudio);
    EXPECT_TRUE(group.errorLine()->isVisibleTo(&group));
    EXPECT_EQ(group.errorText()->text(), QStringLiteral("Zinnet can't read that file. Try a WAV, AIFF, MP3 or M4A."));
    EXPECT_EQ(names().value(QStringLiteral("tick")).toString(), QStringLiteral("snap.wav"));
    chooseThrough(*release, snap);
    EXPECT_FALSE(group.errorLine()->isVisibleTo(&group)) << "a later success hides it";
    chooseThrough(*press, notAudio);
    EXPECT_TRUE(group.errorLine()->isVisibleTo(&group));

    // Removing the release: its file and name go, the others stay; any removal hides the message.
    QTest::mouseClick(release->removeButton(), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/release.wav")));
    EXPECT_FALSE(names().contains(QStringLiteral("release")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/tick.wav")));
    EXPECT_TRUE(names().contains(QStringLiteral("tick")));
    EXPECT_EQ(release->detail()->text(), QStringLiteral("Drop a WAV, AIFF, MP3 or M4A here"));
    EXPECT_FALSE(group.errorLine()->isVisibleTo(&group));

    // A long name is cut in its middle and keeps its length at the end.
    const QString longName = files.filePath(
        QStringLiteral("a very long and descriptive name for a click recorded on the old desk.wav"));
    ASSERT_TRUE(QFile::copy(snap, longName));
    chooseThrough(*press, longName);
    QCoreApplication::processEvents();
    const QString shown = press->detail()->fitted().text;
    EXPECT_TRUE(shown.contains(QStringLiteral("\u2026"))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("a very"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".wav \u00B7 200 ms"))) << shown.toStdString();
}

TEST_F(BringYourOwnTest, DropsTakeTheFirstLocalFileAfterTheDropIsAnswered)
{
    CustomSounds sounds(folder);
    BringYourOwn group(model, sounds);
    group.resize(391, 300);
    group.show();
    CustomSlotRow *press = group.row(0);

    // Refused: no local file first.
    EXPECT_FALSE(drop(*press, {QUrl(QStringLiteral("https://zinnet.example/click.wav"))}));
    EXPECT_FALSE(drop(*press, {}));
    EXPECT_FALSE(press->isTargeted());

    // Three files: only the first is imported, and only once the drop has been answered.
    const QString second = files.filePath(QStringLiteral("second.wav"));
    ASSERT_TRUE(QFile::copy(snap, second));
    EXPECT_TRUE(drop(*press, {QUrl::fromLocalFile(snap), QUrl::fromLocalFile(second), QUrl::fromLocalFile(notAudio)}));
    EXPECT_FALSE(sounds.hasPress()) << "not while the drop is answered";
    QCoreApplication::processEvents();
    EXPECT_TRUE(sounds.hasPress());
    EXPECT_EQ(names().value(QStringLiteral("press")).toString(), QStringLiteral("snap.wav"));
    EXPECT_FALSE(group.errorLine()->isVisibleTo(&group));

    // Onto a filled row: replaced.
    EXPECT_TRUE(drop(*press, {QUrl::fromLocalFile(second)}));
    QCoreApplication::processEvents();
    EXPECT_EQ(names().value(QStringLiteral("press")).toString(), QStringLiteral("second.wav"));

    // A file gone before its import runs: the system's words on the error line.
    const QString gone = files.filePath(QStringLiteral("gone.wav"));
    ASSERT_TRUE(QFile::copy(snap, gone));
    EXPECT_TRUE(drop(*group.row(1), {QUrl::fromLocalFile(gone)}));
    ASSERT_TRUE(QFile::remove(gone));
    QCoreApplication::processEvents();
    EXPECT_TRUE(group.errorLine()->isVisibleTo(&group));
    EXPECT_EQ(group.errorText()->text(), QStringLiteral("No such file or directory"));
    EXPECT_FALSE(sounds.slots().count(Slot::Release));

    // While a file hovers, the highlight fades in over the hover time and the line turns accent.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(snap)});
    QDragEnterEvent enter(press->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(press, &enter);
    EXPECT_EQ(press->detail()->color(), Theme::accent());
    advance(0.075);
    EXPECT_GT(press->highlight(), 0.0);
    EXPECT_LT(press->highlight(), 1.0);
    advance(0.1);
    EXPECT_DOUBLE_EQ(press->highlight(), 1.0);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(press, &leave);
    advance(0.2);
    EXPECT_DOUBLE_EQ(press->highlight(), 0.0);
    EXPECT_EQ(press->detail()->color(), Theme::text(Theme::TextRole::Secondary));
}

TEST_F(BringYourOwnTest, UseMySoundsSwitchesToCustomAndBackToCrisp)
{
    CustomSounds sounds(folder);
    settings.setSound(SoundChoice::builtin(SoundProfile::ID::Tink));
    BringYourOwn group(model, sounds);
    group.resize(391, 300);
    group.show();
    EXPECT_FALSE(group.useMySoundsRow()->isVisibleTo(&group));

    sounds.importFile(snap, Slot::Press);
    ASSERT_TRUE(sounds.hasPress());
    EXPECT_TRUE(group.useMySoundsRow()->isVisibleTo(&group));
    EXPECT_FALSE(group.useMySounds()->isChecked()) << "off unless the sound was custom";
    EXPECT_EQ(group.useMySounds()->accessibleName(), QStringLiteral("Use my sounds"));

    QTest::mouseClick(group.useMySounds(), Qt::LeftButton);
    EXPECT_EQ(settings.sound().id(), QStringLiteral("custom"));
    EXPECT_EQ(played, QStringList({"custom"}));
    QTest::mouseClick(group.useMySounds(), Qt::LeftButton);
    EXPECT_EQ(settings.sound().id(), QStringLiteral("crisp")) << "not the tink chosen before";
    EXPECT_EQ(played, QStringList({"custom", "crisp"}));
    EXPECT_FALSE(group.useMySounds()->isChecked());

    // Chosen elsewhere: the switch follows; removing the press never changes the sound.
    settings.setSound(SoundChoice::custom());
    EXPECT_TRUE(group.useMySounds()->isChecked());
    sounds.remove(Slot::Press);
    EXPECT_FALSE(group.useMySoundsRow()->isVisibleTo(&group));
    EXPECT_EQ(settings.sound().id(), QStringLiteral("custom"));
}
