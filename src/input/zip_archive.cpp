/*
 * Reads members of a zip archive into memory through the libzip functions in the table that
 * LoadZipLibrary returns, and refuses members larger than a caller's limit. The constructor opens
 * the archive once, and indexOf finds a member by name for sizeOf, open and read. open checks the
 * directory's declared size before anything is inflated and returns a Stream that owns a libzip
 * file handle. read drains such a stream in 65536-byte blocks, while Stream::read counts the
 * inflated bytes and fails once they pass the limit. A Stream holds the archive's library pointer
 * and file handle, so it must not outlive its ZipArchive.
 */
#include "input/zip_archive.h"

#include "input/zip_library.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <utility>

ZipArchive::ZipArchive(const QString& path) : m_zip(LoadZipLibrary())
{
    // Without the library, m_archive stays null, so isOpen is false and every lookup gives -1 or a
    // NoArchive stream.
    if (!m_zip)
        return;
    int err = 0;
    // The error code is not used: a failed open only leaves m_archive null.
    m_archive = m_zip->open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
}

ZipArchive::~ZipArchive()
{
    // zip_discard closes the archive without writing anything back, which fits the read-only open.
    if (m_archive)
        m_zip->discard(m_archive);
}

qint64 ZipArchive::indexOf(const QString& name, Names names) const
{
    if (!m_archive)
        return -1;
    // Names go to libzip as UTF-8, and ZIP_FL_NOCASE makes the match ignore letter case; a name
    // not found gives -1.
    return m_zip->nameLocate(m_archive, name.toUtf8().constData(),
                             names == Names::AnyCase ? ZIP_FL_NOCASE : 0);
}

bool ZipArchive::contains(const QString& name, Names names) const
{
    return indexOf(name, names) >= 0;
}

qint64 ZipArchive::sizeOf(const QString& name) const
{
    const qint64 index = indexOf(name);
    if (index < 0)
        return -1;
    zip_stat_t st;
    m_zip->statInit(&st);
    // A failed stat, a directory without a size, or a size beyond qint64 all give -1, the same as
    // a missing member.
    if (m_zip->statIndex(m_archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        st.size > zip_uint64_t(std::numeric_limits<qint64>::max()))
        return -1;
    return qint64(st.size);
}

ZipArchive::Stream::Stream(Stream&& other) noexcept
{
    *this = std::move(other);
}

ZipArchive::Stream& ZipArchive::Stream::operator=(Stream&& other) noexcept
{
    // The guard keeps a self-move from closing its own handle. close() releases this stream's
    // handle before it is overwritten, and std::exchange leaves other without one, so the handle
    // is closed exactly once.
    if (this != &other) {
        close();
        m_zip = other.m_zip;
        m_file = std::exchange(other.m_file, nullptr);
        m_limit = other.m_limit;
        m_declaredSize = other.m_declaredSize;
        m_bytesRead = other.m_bytesRead;
        m_failure = other.m_failure;
    }
    return *this;
}

ZipArchive::Stream::~Stream()
{
    close();
}

void ZipArchive::Stream::close()
{
    if (m_file)
        m_zip->fclose(std::exchange(m_file, nullptr));
}

qint64 ZipArchive::Stream::read(char* data, qint64 size)
{
    if (m_failure != Failure::None)
        return -1;
    const zip_int64_t n = m_zip->read(m_file, data, zip_uint64_t(size));
    if (n < 0) {
        m_failure = Failure::Damaged;
    } else {
        // With a limit of 100 and 64-byte reads, the second read brings the total to 128, sets
        // TooBig and returns -1 although its bytes were already written to data. Exactly the limit
        // is still accepted.
        m_bytesRead += n;
        // The directory's size is only a hint: what is inflated decides.
        if (m_bytesRead > m_limit)
            m_failure = Failure::TooBig;
    }
    // Closing at the first failure means later calls stop at the check on m_failure above and
    // never touch a closed handle.
    if (m_failure != Failure::None) {
        close();
        return -1;
    }
    return n;
}

ZipArchive::Stream ZipArchive::open(const QString& name, qint64 limit, Names names) const
{
    // A default Stream starts at NoArchive with no file, so an unopened archive yields a stream
    // whose reads give -1.
    Stream stream;
    stream.m_zip = m_zip;
    stream.m_limit = limit;
    if (!m_archive)
        return stream;
    const qint64 index = indexOf(name, names);
    // m_failure is set to the likely cause before each step, so each early return carries its
    // reason, and it becomes None only once a file handle exists.
    stream.m_failure = Failure::Missing;
    if (index < 0)
        return stream;
    zip_stat_t st;
    m_zip->statInit(&st);
    stream.m_failure = Failure::Damaged;
    if (m_zip->statIndex(m_archive, index, 0, &st) != 0)
        return stream;
    if ((st.valid & ZIP_STAT_SIZE) && st.size <= zip_uint64_t(std::numeric_limits<qint64>::max()))
        stream.m_declaredSize = qint64(st.size);
    // Refused from the directory, before anything is inflated.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(limit)) {
        stream.m_failure = Failure::TooBig;
        return stream;
    }
    // Without a directory size the member is opened anyway, and only the byte count in
    // Stream::read then holds it to the limit.
    stream.m_file = m_zip->fopenIndex(m_archive, index, 0);
    if (stream.m_file)
        stream.m_failure = Failure::None;
    return stream;
}

ZipArchive::Member ZipArchive::read(const QString& name, qint64 limit, Names names) const
{
    Stream stream = open(name, limit, names);
    Member result;
    constexpr qsizetype kBlock = 1 << 16;
    // The directory's size is only a hint: what is inflated decides.
    if (stream.declaredSize() >= 0 && stream.failure() == Failure::None)
        result.data.reserve(qsizetype(stream.declaredSize()) + kBlock);
    // Each pass grows the buffer by a block, reads into the new tail and trims back to what came
    // out. With reads of 65536, then 34464, then 0, the data ends at 100000 bytes.
    for (;;) {
        const qsizetype had = result.data.size();
        result.data.resize(had + kBlock);
        const qint64 n = stream.read(result.data.data() + had, kBlock);
        result.data.resize(had + std::max<qint64>(n, 0));
        // A failure at open or mid-way discards any partial bytes and reports the stream's
        // failure.
        if (n < 0)
            return Member{QByteArray(), stream.failure()};
        if (n == 0)
            break;
    }
    return result;
}
