#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes bytes to a file, replacing it; false when that failed.
inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString FixturePath(const char* name)
{
    return QStringLiteral(KVT_FIXTURES_DIR "/") + QString::fromUtf8(name);
}

// A fixture of tests/fixtures/documents (see its make-fixtures.sh).
inline QString DocumentFixturePath(const char* name)
{
    return QStringLiteral(KVT_FIXTURES_DIR "/documents/") + QString::fromUtf8(name);
}
