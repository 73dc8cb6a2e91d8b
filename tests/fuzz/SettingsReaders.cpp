// SettingsReaders.cpp: the readers of stored preferences and their promises.
#include "SettingsReaders.h"

#include "FuzzSupport.h"

#include "model/HexColor.h"
#include "model/Preset.h"
#include "model/Settings.h"
#include "input/ClickShortcutStore.h"
#include "model/QuietApp.h"
#include "pet/PetSettings.h"
#include "platform/UserDefaults.h"
#include "recorder/RecorderAutomation.h"
#include "recorder/RecorderController.h"
#include "recordings/RecordingLibrary.h"
#include "recordings/RecordingPreviewModel.h"
#include "recordings/CameraPath.h"
#include "tour/WhatsNewNotes.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace {

// The keys every reader looks up, ended by a null pointer: keys() hands this array out and the
// value fuzzer walks it until that null, so the null must stay last. A key the readers use but
// missing here never gets the command-line value in that fuzzer.
constexpr const char *kKeys[] = {"enabled", "profile", "rightProfile", "volume", "ripples", "scrollTicks",
    "releaseSounds", "tone", "variation", "pressLevel", "releaseLevel", "scrollLevel", "rippleStyle",
    "rippleDiameter", "rippleSize", "rippleColorLeft", "rippleColorRight", "rippleColorOther", "rippleSpeed",
    "rippleEcho", "rippleThickness", "rippleOpacity", "scrollSound", "scrollEvery", "trackpadPoints",
    "scrollSpeedPitch", "hoverPreview", "stereo", "momentDouble", "momentHold", "dragStyle", "quietApps",
    "toggleShortcut", "quietDuringCalls", "quietRipplesDuringCalls", "recordingPresetAuto", "menuBarCount",
    "hapticClicks", "hapticScroll", "seasonalLooks", ClickShortcutStore::kEnabledKey,
    ClickShortcutStore::kBindingsKey, "petEnabled", "petSize", "petOnTop", "petHideInRecordings", "petCenter",
    RecorderController::kModeKey, RecorderController::kSystemAudioKey, RecorderController::kMicrophoneKey,
    RecorderController::kAreaKey, "recorder.folder", "recorder.previousFolders",
    RecordingPreviewModel::kZoomLevelKey, RecorderAutomation::kRestoreKey, "whatsNew.lastSeenVersion",
    nullptr};

// A closed interval, so both ends pass: within(1, 0, 1) is true. A NaN fails both comparisons, so
// within(NaN, 0, 1) is false and a NaN read from the file fails every range check below.
bool within(double value, double low, double high)
{
    return value >= low && value <= high;
}

// The ranges each Settings getter must keep, whatever the file held. One check covers all of them,
// and its message lists every value, so a failing input shows which value left its range.
void checkRanges(const Settings &s)
{
    FUZZ_CHECK(within(s.volume(), 0, 1) && within(s.tone(), -1, 1) && within(s.variation(), 0, 1)
            && within(s.pressLevel(), 0, 1) && within(s.releaseLevel(), 0, 1) && within(s.scrollLevel(), 0, 1)
            && within(s.rippleDiameter(), 12, 140) && within(s.rippleOpacity(), 0.3, 1)
            && within(s.scrollEvery(), 1, 3) && within(s.trackpadPoints(), 30, 150),
        QStringLiteral("volume %1, tone %2, variation %3, levels %4 %5 %6, diameter %7, opacity %8, every %9, "
                       "points %10")
            .arg(s.volume())
            .arg(s.tone())
            .arg(s.variation())
            .arg(s.pressLevel())
            .arg(s.releaseLevel())
            .arg(s.scrollLevel())
            .arg(s.rippleDiameter())
            .arg(s.rippleOpacity())
            .arg(s.scrollEvery())
            .arg(s.trackpadPoints()));
    // Each stored ripple colour, as the getter gives it, must parse as a hex colour. The message
    // is the colour text itself.
    for (const QString &colour : {s.leftColor(), s.rightColor(), s.otherColor()})
        FUZZ_CHECK(HexColor::parse(colour).has_value(), colour);
}

// Every value of `from` assigned to `to`, as the settings window does.
void assignAll(const Settings &from, Settings &to)
{
    // Each setter is fed by the getter of the same value. `to` starts from an empty file, so a
    // setter left out here is caught by the round trip only when the value read differs from the
    // value a new file starts with.
    to.batch([&] {
        to.setEnabled(from.isEnabled());
        to.setSound(from.sound());
        to.setRightSound(from.rightSound());
        to.setVolume(from.volume());
        to.setRipplesEnabled(from.ripplesEnabled());
        to.setScrollTicksEnabled(from.scrollTicksEnabled());
        to.setReleaseSoundsEnabled(from.releaseSoundsEnabled());
        to.setTone(from.tone());
        to.setVariation(from.variation());
        to.setPressLevel(from.pressLevel());
        to.setReleaseLevel(from.releaseLevel());
        to.setScrollLevel(from.scrollLevel());
        to.setRippleStyle(from.rippleStyle());
        to.setRippleDiameter(from.rippleDiameter());
        to.setLeftColor(from.leftColor());
        to.setRightColor(from.rightColor());
        to.setOtherColor(from.otherColor());
        to.setRippleSpeed(from.rippleSpeed());
        to.setRippleEcho(from.rippleEcho());
        to.setRippleThickness(from.rippleThickness());
        to.setRippleOpacity(from.rippleOpacity());
        to.setScrollSound(from.scrollSound());
        to.setScrollEvery(from.scrollEvery());
        to.setTrackpadPoints(from.trackpadPoints());
        to.setScrollSpeedPitch(from.scrollSpeedPitch());
        to.setHoverPreview(from.hoverPreview());
        to.setStereo(from.stereo());
        to.setDoubleClickSound(from.doubleClickSound());
        to.setHoldSound(from.holdSound());
        to.setDragStyle(from.dragStyle());
        to.setQuietApps(from.quietApps());
        to.setToggleShortcut(from.toggleShortcut());
        to.setQuietDuringCalls(from.quietDuringCalls());
        to.setQuietRipplesDuringCalls(from.quietRipplesDuringCalls());
        to.setRecordingPresetAuto(from.recordingPresetAuto());
        to.setShowMenuBarCount(from.showMenuBarCount());
        to.setHapticClicks(from.hapticClicks());
        to.setHapticScroll(from.hapticScroll());
        to.setSeasonalLooks(from.seasonalLooks());
    });
}

// The names of the values that differ.
QStringList differences(const Settings &a, const Settings &b)
{
    QStringList names;
    // Records the name only on a mismatch. The names are the stored keys rather than the getters,
    // for example sound() reports as "profile", so the message points at the line in the file.
    const auto compare = [&names](bool same, const char *name) {
        if (!same)
            names << QLatin1String(name);
    };
    compare(a.isEnabled() == b.isEnabled(), "enabled");
    compare(a.sound() == b.sound(), "profile");
    compare(a.rightSound() == b.rightSound(), "rightProfile");
    // Exact equality: a volume that changes at all when written and read again is reported. No NaN
    // gets this far, because checkRanges rejects NaN first.
    compare(a.volume() == b.volume(), "volume");
    compare(a.ripplesEnabled() == b.ripplesEnabled(), "ripples");
    compare(a.scrollTicksEnabled() == b.scrollTicksEnabled(), "scrollTicks");
    compare(a.releaseSoundsEnabled() == b.releaseSoundsEnabled(), "releaseSounds");
    compare(a.tone() == b.tone(), "tone");
    compare(a.variation() == b.variation(), "variation");
    compare(a.pressLevel() == b.pressLevel(), "pressLevel");
    compare(a.releaseLevel() == b.releaseLevel(), "releaseLevel");
    compare(a.scrollLevel() == b.scrollLevel(), "scrollLevel");
    compare(a.rippleStyle() == b.rippleStyle(), "rippleStyle");
    compare(a.rippleDiameter() == b.rippleDiameter(), "rippleDiameter");
    compare(a.leftColor() == b.leftColor(), "rippleColorLeft");
    compare(a.rightColor() == b.rightColor(), "rippleColorRight");
    compare(a.otherColor() == b.otherColor(), "rippleColorOther");
    compare(a.rippleSpeed() == b.rippleSpeed(), "rippleSpeed");
    compare(a.rippleEcho() == b.rippleEcho(), "rippleEcho");
    compare(a.rippleThickness() == b.rippleThickness(), "rippleThickness");
    compare(a.rippleOpacity() == b.rippleOpacity(), "rippleOpacity");
    compare(a.scrollSound() == b.scrollSound(), "scrollSound");
    compare(a.scrollEvery() == b.scrollEvery(), "scrollEvery");
    compare(a.trackpadPoints() == b.trackpadPoints(), "trackpadPoints");
    compare(a.scrollSpeedPitch() == b.scrollSpeedPitch(), "scrollSpeedPitch");
    compare(a.hoverPreview() == b.hoverPreview(), "hoverPreview");
    compare(a.stereo() == b.stereo(), "stereo");
    compare(a.doubleClickSound() == b.doubleClickSound(), "momentDouble");
    compare(a.holdSound() == b.holdSound(), "momentHold");
    compare(a.dragStyle() == b.dragStyle(), "dragStyle");
    compare(a.quietApps() == b.quietApps(), "quietApps");
    compare(a.toggleShortcut() == b.toggleShortcut(), "toggleShortcut");
    compare(a.quietDuringCalls() == b.quietDuringCalls(), "quietDuringCalls");
    compare(a.quietRipplesDuringCalls() == b.quietRipplesDuringCalls(), "quietRipplesDuringCalls");
    compare(a.recordingPresetAuto() == b.recordingPresetAuto(), "recordingPresetAuto");
    compare(a.showMenuBarCount() == b.showMenuBarCount(), "menuBarCount");
    compare(a.hapticClicks() == b.hapticClicks(), "hapticClicks");
    compare(a.hapticScroll() == b.hapticScroll(), "hapticScroll");
    compare(a.seasonalLooks() == b.seasonalLooks(), "seasonalLooks");
    return names;
}

// The settings written through their setters into a new file read back as they were.
void checkSettingsRoundTrip(const Settings &read)
{
    // A separate file, so the preferences being checked are never written. Removing it first keeps
    // the last input's file from leaking into this one.
    const QString path = Fuzz::folder() + QStringLiteral("/written.conf");
    QFile::remove(path);
    {
        UserDefaults file(path);
        Settings written(file);
        assignAll(read, written);
        file.sync();
    }
    UserDefaults again(path);
    // Read through a new UserDefaults on the same path, so only what reached the file counts.
    const Settings back(again);
    const QStringList changed = differences(read, back);
    FUZZ_CHECK(changed.isEmpty(), QStringLiteral("written and read back otherwise: ") + changed.join(QStringLiteral(", ")));
}

void checkOthers(UserDefaults &defaults)
{
    // The shortcut store reads its bindings from the same defaults, which then face the same
    // checks as bindings decoded from raw bytes.
    const ClickShortcutStore shortcuts(defaults);
    SettingsReaders::checkBindings(shortcuts.bindings());

    const PetSettings pet(defaults);
    // Checked only when a centre was stored and read. The text round trip compares text, not
    // points: formatting the point read back must give the same text again, which allows rounding
    // on the first trip but requires the text form to be stable.
    if (const std::optional<QPointF> center = pet.center()) {
        FUZZ_CHECK(std::isfinite(center->x()) && std::isfinite(center->y()),
            QStringLiteral("a pet at %1, %2").arg(center->x()).arg(center->y()));
        const QString text = PetSettings::centerText(*center);
        const std::optional<QPointF> back = PetSettings::centerFromText(text);
        FUZZ_CHECK(back && PetSettings::centerText(*back) == text, text);
    }

    // Only an area that is present and parses is checked. It must be finite and have a positive
    // width and height, and its text must survive a second trip unchanged.
    if (const std::optional<QString> area = defaults.stringValue(QLatin1String(RecorderController::kAreaKey))) {
        if (const std::optional<QRectF> rect = RecorderController::parseArea(*area)) {
            FUZZ_CHECK(CameraPath::isFinite(*rect) && rect->width() > 0 && rect->height() > 0, *area);
            const QString text = RecorderController::areaText(*rect);
            const std::optional<QRectF> back = RecorderController::parseArea(text);
            FUZZ_CHECK(back && RecorderController::areaText(*back) == text, text);
        }
    }
    // The result is not used. The call only makes the system-audio reader run over whatever object
    // is stored, so a crash or a sanitizer stop there fails the input.
    RecorderController::storedSystemAudio(defaults.object(QLatin1String(RecorderController::kSystemAudioKey)));

    // The raw stored double goes into zoomLevelFrom, and whatever comes out must lie between the
    // model's smallest and largest zoom, both included.
    const double zoom
        = RecordingPreviewModel::zoomLevelFrom(defaults.doubleValue(QLatin1String(RecordingPreviewModel::kZoomLevelKey)));
    FUZZ_CHECK(within(zoom, RecordingPreviewModel::kMinZoomLevel, RecordingPreviewModel::kMaxZoomLevel),
        QStringLiteral("zoom level %1").arg(zoom));

    const RecordingLibrary library(defaults);
    // Whatever folder is stored, even none, the library's folder must be an absolute path. Each
    // folder it searches must be non-empty.
    FUZZ_CHECK(QDir::isAbsolutePath(library.folder()), library.folder());
    for (const QString &folder : library.searchFolders())
        FUZZ_CHECK(!folder.isEmpty(), QStringLiteral("an empty folder to search"));

    // A version is never before itself: versionBefore(v, v) must be false for any stored text.
    if (const std::optional<QString> version = defaults.stringValue(QStringLiteral("whatsNew.lastSeenVersion")))
        FUZZ_CHECK(!WhatsNewNotes::versionBefore(*version, *version), *version);

    // The look kept to return to after a recording: applied as the recording look's end applies it.
    if (const std::optional<QVariantMap> stored = defaults.mapValue(QLatin1String(RecorderAutomation::kRestoreKey))) {
        // The stored look is applied to settings on a new, empty file, so the range checks judge
        // what applying it produces, not the raw map. Then the look's own property list must parse
        // again.
        if (const std::optional<PresetLook> look = PresetLook::fromPropertyList(*stored)) {
            const QString path = Fuzz::folder() + QStringLiteral("/look.conf");
            QFile::remove(path);
            UserDefaults file(path);
            Settings settings(file);
            settings.batch([&] { look->apply(settings); });
            checkRanges(settings);
            FUZZ_CHECK(PresetLook::fromPropertyList(look->propertyList()).has_value(), QStringLiteral("a look's own list"));
        }
    }
}

} // namespace

namespace SettingsReaders {

void checkBindings(const ClickShortcutStore::Bindings &bindings)
{
    // The encoded text serves only for the failure messages below.
    const QString written = QString::fromUtf8(ClickShortcutStore::encodeBindings(bindings));
    // Each gap in each pattern must lie from 0 to ClickPattern::kLongestGap seconds, both ends
    // included.
    for (const auto &[action, pattern] : bindings)
        for (const double gap : pattern.gaps)
            FUZZ_CHECK(
                within(gap, 0, ClickPattern::kLongestGap), QStringLiteral("a gap of %1 s: %2").arg(gap).arg(written));
    // Encoding the bindings and decoding them again must give equal bindings.
    FUZZ_CHECK(ClickShortcutStore::decodeBindings(ClickShortcutStore::encodeBindings(bindings)) == bindings, written);
}

const char *const *keys()
{
    // A pointer into the static, null-ended array, valid for the whole run.
    return kKeys;
}

void check(UserDefaults &defaults)
{
    {
        // This Settings is used only by the checks in this block. checkOthers then reads the same
        // defaults through the other readers.
        const Settings settings(defaults);
        checkRanges(settings);
        const QList<QuietApp> quiet = settings.quietApps();
        // The quiet apps as read must come back equal after being encoded and decoded. The message
        // shows the encoded bytes.
        FUZZ_CHECK(QuietApp::decodeList(QuietApp::encodeList(quiet)) == quiet, QString::fromUtf8(QuietApp::encodeList(quiet)));
        // The round trip writes to its own file, so `defaults` is read here but not written.
        checkSettingsRoundTrip(settings);
    }
    checkOthers(defaults);
}

} // namespace SettingsReaders
