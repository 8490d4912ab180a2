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

// Makes the local header and the central directory of zip give size as the inflated size of
// the member called name, as a lying archive does; false when there is no such member.
inline bool SetInflatedSizeInDirectory(QByteArray& zip, const QByteArray& name, quint32 size)
{
    const auto get16 = [&](qsizetype at) {
        return quint32(quint8(zip[at])) | (quint32(quint8(zip[at + 1])) << 8);
    };
    const auto put32 = [&](qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            zip[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    // Local header: name length at 26, name at 30, size at 22. Central: 28, 46 and 24.
    const struct {
        QByteArray signature;
        int nameLength, nameAt, sizeAt;
    } headers[] = {{QByteArray("PK\x03\x04", 4), 26, 30, 22},
                   {QByteArray("PK\x01\x02", 4), 28, 46, 24}};
    int patched = 0;
    for (const auto& h : headers) {
        for (qsizetype at = zip.indexOf(h.signature); at >= 0;
             at = zip.indexOf(h.signature, at + 4)) {
            if (at + h.nameAt + name.size() > zip.size())
                break;
            if (get16(at + h.nameLength) == quint32(name.size()) &&
                zip.mid(at + h.nameAt, name.size()) == name) {
                put32(at + h.sizeAt, size);
                ++patched;
                break;
            }
        }
    }
    return patched == 2;
}

// An EPUB of the given chapters (member name, XHTML), in that spine order, with the package
// document at OEBPS/content.opf; extra members are added as they are.
inline bool WriteEpub(const QString& path,
                      const std::vector<std::pair<std::string, QByteArray>>& chapters,
                      const std::vector<std::pair<std::string, QByteArray>>& extra = {})
{
    QByteArray manifest;
    QByteArray spine;
    std::vector<std::pair<std::string, QByteArray>> members{
        {"mimetype", "application/epub+zip"},
        {"META-INF/container.xml",
         "<?xml version=\"1.0\"?><container version=\"1.0\" "
         "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles><rootfile "
         "full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
         "</rootfiles></container>"}};
    int n = 0;
    for (const auto& [name, xhtml] : chapters) {
        const QByteArray id = "c" + QByteArray::number(++n);
        const QByteArray href = QByteArray::fromStdString(name).mid(6); // past "OEBPS/"
        manifest +=
            "<item id=\"" + id + "\" href=\"" + href + "\" media-type=\"application/xhtml+xml\"/>";
        spine += "<itemref idref=\"" + id + "\"/>";
        members.emplace_back(name, xhtml);
    }
    members.emplace_back("OEBPS/content.opf",
                         "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" "
                         "version=\"3.0\"><manifest>" +
                             manifest + "</manifest><spine>" + spine + "</spine></package>");
    members.insert(members.end(), extra.begin(), extra.end());
    return WriteZip(path, members);
}

// An XHTML chapter around the given body.
inline QByteArray Chapter(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n<html "
           "xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Head words</title></head>\n<body>" +
           body + "</body></html>\n";
}

// An OpenDocument text whose content.xml holds the given office:text body.
inline QByteArray OdtContent(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
           "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><office:body><office:text>" +
           body + "</office:text></office:body></office:document-content>";
}

inline bool WriteOdt(const QString& path, const QByteArray& content)
{
    return WriteZip(
        path, {{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", content}});
}
