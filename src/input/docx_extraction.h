#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

struct Context;

// The text of a docx document: its member word/document.xml is unpacked into a private
// temporary folder, the text runs are pulled out of the XML, written to a text file there and
// counted like any text file. The folder and everything in it are removed afterwards.

// document.xml above this size is not processed; above the smaller one the user is asked.
constexpr qint64 kMaxDocumentXmlSize = 20971520;
constexpr qint64 kBigDocumentXmlSize = 10485760;

// Results of ExtractDocumentXml besides a size.
namespace DocxError {
constexpr qint64 NoTempFolder = -1;
constexpr qint64 TooBig = -4;
constexpr qint64 Declined = -5;
constexpr qint64 BadMember = -6;
} // namespace DocxError

// Extension "docx" and the zip signature.
bool IsDocxFile(const QString& path);
// -1 missing file, -2 fewer than 16 bytes readable, 1 zip local-header signature, else 0.
int CheckZipSignature(const QString& path);

enum class UnzipResult { Ok, Failed, TooBig };
// Writes the member word/document.xml of the zip to outputFolder/word/document.xml. The size in
// the zip directory is checked before inflating, and inflating stops at the limit whatever the
// directory says.
UnzipResult UnzipDocumentXml(const QString& zipPath, const QString& outputFolder,
                             qint64 sizeLimit = kMaxDocumentXmlSize);

// Makes the temporary folder (base name "KVT") and unpacks document.xml into it. Returns its
// length or a DocxError code; on an error the folder is gone again.
qint64 ExtractDocumentXml(const Context& ctx, const QString& docxPath, const QString& baseName,
                          bool askIfBig);

// Turns the extracted document.xml into ctx.state.DocxTextLines; "" or the error's description.
QString ReadDocumentXmlText(const Context& ctx, bool showErrors, QString& text, bool keepTempFolder,
                            bool returnListOnly);

// One element per text run of xml (UTF-8 bytes), starting at the 1-based position start.
// Returns the number of runs stored; 0 when the user stopped the run.
qint32 ExtractWordText(const Context& ctx, QByteArrayView xml, qsizetype start, QStringList& lines);

// Writes lines[first..last] as UTF-8 with CR LF; with breakAfterPeriod only after an element
// that ends with "." (trailing spaces aside). "" or the error's description.
QString WriteLinesToFile(const QString& path, const QStringList& lines, qsizetype first,
                         qsizetype last, bool breakAfterPeriod);

void DeleteExtractedXml(const Context& ctx, bool showErrors, bool keepTempFolder);
// Removes DocxTempFolder with everything in it; never reports.
void DeleteTempFolder(const Context& ctx);

// The conversions of one text run: every XML escape (named and numeric) in one pass.
QString DecodeXmlEscapes(QStringView s);
