// TempDefaults.cpp: per-test preferences files.
#include "support/TempDefaults.h"

#include <QFile>

TempDefaults::TempDefaults()
    : m_defaults(std::make_unique<UserDefaults>(path()))
{
}

UserDefaults &TempDefaults::reopen()
{
    // Syncing first writes the old store's pending values into the file that the new store then
    // reads.
    m_defaults->sync();
    m_defaults = std::make_unique<UserDefaults>(path());
    return *m_defaults;
}

void TempDefaults::writeRaw(const QString &key, const QVariant &value)
{
    // Syncing first keeps the store's pending values from later overwriting the raw write; the
    // inner scope writes the file before reopen() loads it.
    m_defaults->sync();
    {
        QSettings file(path(), QSettings::IniFormat);
        file.setValue(key, value);
    }
    reopen();
}

QVariant TempDefaults::readRaw(const QString &key)
{
    m_defaults->sync();
    QSettings file(path(), QSettings::IniFormat);
    return file.value(key);
}

QByteArray TempDefaults::fileText()
{
    m_defaults->sync();
    QFile file(path());
    // A missing file gives an empty result.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
