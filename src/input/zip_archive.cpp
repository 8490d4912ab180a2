#include "input/zip_archive.h"

#include "input/zip_library.h"

#include <QFile>

#include <algorithm>
#include <limits>

namespace {

struct ZipFileCloser {
    const ZipLibrary* zip;
    void operator()(zip_file_t* f) const { zip->fclose(f); }
};

} // namespace

ZipArchive::ZipArchive(const QString& path) : m_zip(LoadZipLibrary())
{
    if (!m_zip)
        return;
    int err = 0;
    m_archive = m_zip->open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
}

ZipArchive::~ZipArchive()
{
    if (m_archive)
        m_zip->discard(m_archive);
}

qint64 ZipArchive::indexOf(const QString& name, Names names) const
{
    if (!m_archive)
        return -1;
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
    if (m_zip->statIndex(m_archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        st.size > zip_uint64_t(std::numeric_limits<qint64>::max()))
        return -1;
    return qint64(st.size);
}

ZipArchive::Member ZipArchive::read(const QString& name, qint64 limit, Names names) const
{
    const auto failed = [](Failure f) { return Member{QByteArray(), f}; };
    if (!m_archive)
        return failed(Failure::NoArchive);
    const qint64 index = indexOf(name, names);
    if (index < 0)
        return failed(Failure::Missing);
    zip_stat_t st;
    m_zip->statInit(&st);
    if (m_zip->statIndex(m_archive, index, 0, &st) != 0)
        return failed(Failure::Damaged);
    // Refused from the directory, before anything is inflated.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(limit))
        return failed(Failure::TooBig);

    std::unique_ptr<zip_file_t, ZipFileCloser> member(m_zip->fopenIndex(m_archive, index, 0),
                                                      ZipFileCloser{m_zip});
    if (!member)
        return failed(Failure::Damaged);
    Member result;
    constexpr qsizetype kBlock = 1 << 16;
    // The directory's size is only a hint: what is inflated decides.
    if (st.valid & ZIP_STAT_SIZE)
        result.data.reserve(qsizetype(st.size) + kBlock);
    for (;;) {
        const qsizetype had = result.data.size();
        result.data.resize(had + kBlock);
        const zip_int64_t n = m_zip->read(member.get(), result.data.data() + had, kBlock);
        result.data.resize(had + std::max<zip_int64_t>(n, 0));
        if (n < 0)
            return failed(Failure::Damaged);
        if (n == 0)
            break;
        if (result.data.size() > limit)
            return failed(Failure::TooBig);
    }
    return result;
}
