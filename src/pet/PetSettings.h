// PetSettings.h: the desktop pet's own settings (shown or not, body size, above other windows or just above
// the desktop, hidden while recording, where the user last put it), read once from the user defaults and
// written through at every change. Owned by the desktop pet; main thread only.
#pragma once

#include <QObject>
#include <QPointF>
#include <QString>

#include <optional>

class UserDefaults;

class PetSettings : public QObject
{
    Q_OBJECT

public:
    enum class Size { Small, Medium, Large };

    explicit PetSettings(UserDefaults &defaults, QObject *parent = nullptr);

    // "small", "medium", "large"; and back (anything else is none).
    static QString sizeName(Size size);
    static std::optional<Size> sizeNamed(const QString &name);
    // The tile's side in points: 72, 84, 96.
    static double bodySize(Size size);

    bool enabled() const { return m_enabled; }
    Size size() const { return m_size; }
    bool alwaysOnTop() const { return m_alwaysOnTop; }
    bool hideInRecordings() const { return m_hideInRecordings; }
    // The tile's centre in global screen coordinates (y down), read afresh from the defaults; none when
    // nothing readable is stored.
    std::optional<QPointF> center() const;

    void setEnabled(bool enabled);
    void setSize(Size size);
    void setAlwaysOnTop(bool onTop);
    void setHideInRecordings(bool hide);
    // Stores the centre rounded to whole points ("1235,-8"); none removes it.
    void setCenter(std::optional<QPointF> center);

    // The text form of a centre and back, as stored under "petCenter".
    static QString centerText(QPointF center);
    static std::optional<QPointF> centerFromText(const QString &text);

Q_SIGNALS:
    // On every set of enabled, size, always-on-top or hide-in-recordings, also when the value is the same.
    void changed();

private:
    UserDefaults &m_defaults;
    bool m_enabled = false;
    Size m_size = Size::Small;
    bool m_alwaysOnTop = false;
    bool m_hideInRecordings = false;
};
