// TempDefaults.h: a preferences file of its own for one test, in a temporary folder that goes with it.
#pragma once

#include "platform/UserDefaults.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

class TempDefaults
{
public:
    TempDefaults();

    QString path() const { return m_dir.filePath(QStringLiteral("Zinnet.conf")); }
    // The store a test hands to the code under test; reopen() makes a fresh one over the same file,
    // as a restart of the program would.
    UserDefaults &defaults() { return *m_defaults; }
    UserDefaults &reopen();

    // Writes a raw value into the file as another program (or an older version) would have.
    void writeRaw(const QString &key, const QVariant &value);
    // The raw value in the file now, after syncing the open store.
    QVariant readRaw(const QString &key);
    // The file's text, after syncing the open store; empty when it does not exist.
    QByteArray fileText();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
};
