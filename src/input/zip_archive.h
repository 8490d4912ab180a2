#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct ZipLibrary;
struct zip_file;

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

    // A member inflated a block at a time, within the same limits as read(): refused from the
    // directory before anything is inflated, and failing with TooBig as soon as more than the
    // limit comes out. Valid while its archive lives.
    class Stream {
    public:
        Stream() = default;
        Stream(Stream&&) noexcept;
        Stream& operator=(Stream&&) noexcept;
        ~Stream();

        // None while the member can be read; once not None, reading gives nothing more.
        Failure failure() const { return m_failure; }
        // The inflated size the directory gives, a hint only (-1 when it gives none).
        qint64 declaredSize() const { return m_declaredSize; }
        // The bytes inflated so far.
        qint64 bytesRead() const { return m_bytesRead; }
        // Up to size bytes into data: the count, 0 at the end of the member, -1 on a failure.
        qint64 read(char* data, qint64 size);

    private:
        friend class ZipArchive;
        void close();

        const ZipLibrary* m_zip = nullptr;
        zip_file* m_file = nullptr;
        qint64 m_limit = 0;
        qint64 m_declaredSize = -1;
        qint64 m_bytesRead = 0;
        Failure m_failure = Failure::NoArchive;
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
    // A member opened to be inflated a block at a time, at most limit bytes.
    Stream open(const QString& name, qint64 limit, Names names = Names::Exact) const;

private:
    qint64 indexOf(const QString& name, Names names = Names::Exact) const;

    const ZipLibrary* m_zip = nullptr;
    struct zip* m_archive = nullptr;
};
