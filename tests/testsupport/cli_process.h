#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// kvtcount-cli run as a user runs it, from folder home, which is also its home and holds its
// configuration folder, so that no real user settings are read or written.
struct CliBytes {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline CliBytes RunCliBytesIn(const QString& home, const QStringList& arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    p.start(QStringLiteral(KVT_BIN_DIR "/kvtcount-cli"), arguments);
    EXPECT_TRUE(p.waitForStarted());
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// The same, what it printed decoded from UTF-8.
struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

inline CliResult RunCliIn(const QString& home, const QStringList& arguments)
{
    const CliBytes r = RunCliBytesIn(home, arguments);
    return {r.exitCode, QString::fromUtf8(r.out), QString::fromUtf8(r.err)};
}
