// Pactl.h: runs pactl against the test desktop's sound server (or another one) for tests that change
// the server's sinks, defaults and modules.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Pactl {

// pactl's standard output, or none when it failed or took longer than a few seconds.
std::optional<QString> run(const QStringList &args, const QString &server = {});
// load-module; the new module's index.
std::optional<int> loadModule(const QStringList &args, const QString &server = {});
// The server's default sink or source from `pactl info`; empty when it cannot be read.
QString defaultSink(const QString &server = {});
QString defaultSource(const QString &server = {});

} // namespace Pactl
