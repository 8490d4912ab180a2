#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct ZipLibrary;

// A zip archive open for reading its members into memory, within limits: a member's size in
// the archive's directory is checked before anything is inflated, and inflating stops at the
// limit whatever the directory says. Nothing is written to disk.
class ZipArchive {
public:
    enum class Failure { None, NoArchive, Missing, TooBig, Damaged };
    // How member names are compared.
    enum class Names { Exact, AnyCase };
    struct Member {
        QByteArray data;
        Failure failure = Failure::None;
    };

    explicit ZipArchive(const QString& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // The archive could be opened (libzip loaded, a readable zip directory).
    bool isOpen() const { return m_archive != nullptr; }
    bool contains(const QString& name, Names names = Names::Exact) const;
    // The inflated size the directory gives for a member; -1 when it has none or no member.
    qint64 sizeOf(const QString& name) const;
    // A member inflated whole, at most limit bytes.
    Member read(const QString& name, qint64 limit, Names names = Names::Exact) const;

private:
    qint64 indexOf(const QString& name, Names names = Names::Exact) const;

    const ZipLibrary* m_zip = nullptr;
    struct zip* m_archive = nullptr;
};
