#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zip.h>

#include <string>
#include <utility>
#include <vector>

// Writes a zip archive with the given members (name, content), deflated; false on failure.
inline bool WriteZip(const QString& path,
                     const std::vector<std::pair<std::string, QByteArray>>& members)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    for (const auto& [name, data] : members) {
        zip_source_t* src = zip_source_buffer(z, data.constData(), data.size(), 0);
        if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

// A document.xml around the given body XML.
inline QByteArray DocumentXml(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
           "<w:body>" +
           body + "</w:body></w:document>";
}

inline bool WriteDocx(const QString& path, const QByteArray& body)
{
    return WriteZip(
        path, {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", DocumentXml(body)}});
}
