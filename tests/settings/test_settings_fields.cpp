/*
 * These tests check every entry of the settings field table against the Settings defaults, the
 * settings file and --set text. For each field they write a value other than the default, read it
 * back from its file line, try values just outside its range through --set and through the file,
 * and finally check that no two fields share a file line.
 */
#include "settings/settings_fields.h"

#include "file_helpers.h"
#include "qstring_printer.h"
#include "settings/settings_file.h"
#include "settings_file_lines.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A value other than the field's default, inside its range.
int otherValue(const SettingsField& field)
{
    // The result is the high end, or the low end when the default already sits there, so it is in
    // range and (unless low equals high) differs from the default.
    return field.defaultValue == field.high ? field.low : field.high;
}

QString otherText(const SettingsField& field)
{
    // The field name keeps each text distinct, and the é sends a non-Latin-1-ASCII character
    // through the file, whose written line is decoded as Latin-1 below.
    return QStringLiteral("x%1 \u00E9").arg(QLatin1String(field.name));
}

class SettingsFields : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(SettingsFields, EachFieldHasItsDefaultItsLineItsCommandLineValuesAndItsRange)
{
    const Settings defaults;
    // File lines already taken, so that a shared line is caught and the distinct lines are counted
    // at the end.
    QSet<int> lines;
    for (const SettingsField& field : settingsFields()) {
        SCOPED_TRACE(field.name);
        // Lookup by name must return this very entry, so a second field with the same name fails
        // here.
        EXPECT_EQ(findSettingsField(QLatin1String(field.name)), &field);
        if (field.fileLine > 0) {
            EXPECT_FALSE(lines.contains(field.fileLine)) << "two fields on one line";
            lines.insert(field.fileLine);
        }

        // The default, and a value of each field written to its line and read back.
        Settings s;
        QString stored;
        if (field.type == FieldType::Text) {
            EXPECT_EQ(field.textIn(defaults), QString::fromUtf16(field.defaultText));
            field.text(s) = otherText(field);
            stored = QLatin1Char('"') + otherText(field) + QLatin1Char('"');
        } else {
            EXPECT_EQ(field.value(defaults), field.defaultValue);
            EXPECT_TRUE(field.accepts(field.defaultValue));
            field.setValue(s, otherValue(field));
            EXPECT_EQ(field.value(s), otherValue(field));
            // Numeric fields are stored as their offset from low, and check fields are stored raw.
            // For example, a field with range 1..5 holding 5 writes "4".
            stored = QString::number(otherValue(field) -
                                     (field.type == FieldType::Check ? 0 : field.low));
        }
        const QByteArray bytes = settingsFileBytes(s);
        const QList<QByteArray> written = linesOf(bytes);
        // Every write gives the full set of lines, stored or not.
        ASSERT_EQ(written.size(), kSettingsFileLines);
        if (field.fileLine > 0) {
            EXPECT_EQ(QString::fromLatin1(written[field.fileLine - 1]), stored);
            ASSERT_TRUE(WriteBytes(path("one.kvt"), bytes));
            Settings back;
            EXPECT_EQ(readSettingsFile(path("one.kvt"), back), QString());
            // The written value of AllowCommentMarkers is not what comes back: after a load it
            // reads as 1.
            if (field.type == FieldType::Text)
                EXPECT_EQ(field.textIn(back), otherText(field));
            else if (QLatin1String(field.name) != QLatin1String("AllowCommentMarkers"))
                EXPECT_EQ(field.value(back), otherValue(field));
            else
                EXPECT_EQ(field.value(back), 1); // always allowed after a load
        } else {
            // A field with no file line must leave the written bytes the same as the defaults'
            // bytes.
            EXPECT_EQ(settingsFileBytes(s), settingsFileBytes(defaults)) << "not stored";
        }

        // --set NAME=VALUE: the range is enforced and a refused value changes nothing.
        Settings set;
        if (field.type == FieldType::Text) {
            EXPECT_EQ(setFieldFromText(set, field, QStringLiteral("a b")), QString());
            EXPECT_EQ(field.textIn(set), QStringLiteral("a b"));
            // Text fields take any text, so they have no range to test.
            continue;
        }
        EXPECT_EQ(setFieldFromText(set, field, QString::number(otherValue(field))), QString());
        EXPECT_EQ(field.value(set), otherValue(field));
        // The values tried are one below low, one above high and a non-number. Each is refused
        // with a message naming the value, the field and its range, and the settings keep their
        // defaults.
        for (const QString& bad : {QString::number(field.low - 1), QString::number(field.high + 1),
                                   QStringLiteral("x")}) {
            Settings unchanged;
            EXPECT_EQ(setFieldFromText(unchanged, field, bad),
                      QStringLiteral("invalid value '%1' for %2 (expected %3..%4)")
                          .arg(bad, QLatin1String(field.name))
                          .arg(field.low)
                          .arg(field.high));
            EXPECT_EQ(field.value(unchanged), field.defaultValue);
        }

        // A file holding a value out of range is refused.
        if (field.fileLine > 0) {
            QList<QByteArray> out = written;
            // high−low+1 is one past the largest offset a numeric field stores. A check field,
            // stored raw, gets one more added.
            out[field.fileLine - 1] = QByteArray::number(field.high - field.low + 1 +
                                                         (field.type == FieldType::Check ? 1 : 0));
            ASSERT_TRUE(WriteBytes(path("bad.kvt"), joinLines(out)));
            Settings refused;
            EXPECT_EQ(readSettingsFile(path("bad.kvt"), refused),
                      QStringLiteral("Error when attempting to restore settings: Invalid property "
                                     "value"));
        }
    }
    EXPECT_EQ(lines.size(), 29); // 40 lines, 11 of them kept for fields that no longer exist
}
