/*
 * Builds the one table of settings fields from small constexpr helpers that bind each Settings
 * member to typed accessor functions. Callers read and write any field as an int or a QString
 * without knowing its C++ type. The Settings constructor, reset, the name lookup and the --set
 * parser all walk this same table. Each field's settings-file line number is also kept here.
 */
#include "settings/settings_fields.h"

#include <type_traits>

namespace {

// Reads any member as an int: a bool gives 0 or 1, an enum its underlying value.
template <auto Member> int valueOf(const Settings& settings)
{
    return int(settings.*Member);
}

// Converts back to the member's own type, so one template serves bool, int and enum members; a
// bool takes any nonzero value as true.
template <auto Member> void setValueOf(Settings& settings, int value)
{
    using Type = std::remove_cvref_t<decltype(settings.*Member)>;
    settings.*Member = Type(value);
}

// Returns the text member by reference, so readers and writers change it in place.
template <auto Member> QString& textOf(Settings& settings)
{
    return settings.*Member;
}

constexpr FieldWindow kSettingsWindow = FieldWindow::Settings;
constexpr FieldWindow kMainWindow = FieldWindow::Main;
constexpr bool kCommandLine = true;
constexpr bool kWindowOnly = false;
// A fileLine of 0 keeps a field out of the settings file altogether.
constexpr int kNotStored = 0;

template <auto Member>
constexpr SettingsField check(FieldWindow window, const char* name, bool byDefault, int line,
                              bool commandLine)
{
    // A tick box spans 0..1, and its default is that bool as 0 or 1.
    return {name,
            window,
            FieldType::Check,
            0,
            1,
            int(byDefault),
            nullptr,
            line,
            commandLine,
            &valueOf<Member>,
            &setValueOf<Member>,
            nullptr};
}

template <auto Member>
constexpr SettingsField number(FieldWindow window, const char* name, int low, int high,
                               int byDefault, int line, bool commandLine)
{
    // For a Number, low and high bound the value itself; the settings file stores it offset by
    // low, so ShortWordSize 3 is written as 1.
    return {
        name,        window,           FieldType::Number,   low,    high, byDefault, nullptr, line,
        commandLine, &valueOf<Member>, &setValueOf<Member>, nullptr};
}

template <auto Member>
constexpr SettingsField choice(FieldWindow window, const char* name, int high, int byDefault,
                               int line, bool commandLine)
{
    // A Choice covers the enum values 0..high; for WordOrder that is 0..1, with Alphabetical (1)
    // as its default.
    return {
        name,        window,           FieldType::Choice,   0,      high, byDefault, nullptr, line,
        commandLine, &valueOf<Member>, &setValueOf<Member>, nullptr};
}

constexpr SettingsField text(FieldWindow window, const char* name, QString& (*member)(Settings&),
                             const char16_t* byDefault, int line, bool commandLine)
{
    // Text fields leave value and setValue null and are reached only through text.
    return {name,      window, FieldType::Text, 0,       0,       0,
            byDefault, line,   commandLine,     nullptr, nullptr, member};
}

// The file lines not listed here (9, 11, 15, 16, 21 to 26 and 29) are kept for fields that no
// longer exist: written as 0, and read only to check that they hold a number.
const SettingsField kFields[] = {
    // the settings window
    check<&Settings::CaseSignificant>(kSettingsWindow, "CaseSignificant", false, 17, kCommandLine),
    check<&Settings::AllowWordsWithHyphens>(kSettingsWindow, "AllowWordsWithHyphens", true, 19,
                                            kCommandLine),
    check<&Settings::AllowWordsWithApostrophes>(kSettingsWindow, "AllowWordsWithApostrophes", false,
                                                20, kCommandLine),
    check<&Settings::AllowWordsWithNumerals>(kSettingsWindow, "AllowWordsWithNumerals", false, 27,
                                             kCommandLine),
    check<&Settings::DropFinalS>(kSettingsWindow, "DropFinalS", false, 18, kCommandLine),
    check<&Settings::Only7bitASCII>(kSettingsWindow, "Only7bitASCII", false, 38, kCommandLine),
    check<&Settings::IgnoreNoVowel>(kSettingsWindow, "IgnoreNoVowel", true, 39, kCommandLine),
    check<&Settings::IgnoreShortWords>(kSettingsWindow, "IgnoreShortWords", false, 14,
                                       kCommandLine),
    number<&Settings::ShortWordSize>(kSettingsWindow, "ShortWordSize", 2, 9, 3, 8, kCommandLine),
    check<&Settings::IgnoreInfrequentWords>(kSettingsWindow, "IgnoreInfrequentWords", false, 12,
                                            kCommandLine),
    number<&Settings::ThresholdFrequency>(kSettingsWindow, "ThresholdFrequency", 2, 9, 2, 10,
                                          kCommandLine),
    check<&Settings::IgnoreCommonWords>(kSettingsWindow, "IgnoreCommonWords", false, 13,
                                        kCommandLine),
    text(kSettingsWindow, "CommonWordsFile", &textOf<&Settings::CommonWordsFile>, u"", 37,
         kCommandLine),
    text(kSettingsWindow, "WordsToIgnore", &textOf<&Settings::WordsToIgnore>, u"", 3, kCommandLine),
    check<&Settings::AllowCommentMarkers>(kSettingsWindow, "AllowCommentMarkers", true, 30,
                                          kCommandLine),
    text(
        kSettingsWindow, "StartComment0", [](Settings& s) -> QString& { return s.StartComment[0]; },
        u"/*", 4, kCommandLine),
    text(
        kSettingsWindow, "EndComment0", [](Settings& s) -> QString& { return s.EndComment[0]; },
        u"*/", 5, kCommandLine),
    text(
        kSettingsWindow, "StartComment1", [](Settings& s) -> QString& { return s.StartComment[1]; },
        u"//", 6, kCommandLine),
    text(
        kSettingsWindow, "EndComment1", [](Settings& s) -> QString& { return s.EndComment[1]; },
        u"", 7, kCommandLine),
    check<&Settings::OutputWithCommas>(kSettingsWindow, "OutputWithCommas", false, 28,
                                       kCommandLine),
    check<&Settings::WarnOnOverwrite>(kSettingsWindow, "WarnOnOverwrite", false, 31, kWindowOnly),
    check<&Settings::SaveStateOnQuit>(kSettingsWindow, "SaveStateOnQuit", false, 32, kWindowOnly),
    check<&Settings::CountPhrases>(kSettingsWindow, "CountPhrases", false, kNotStored, kWindowOnly),
    number<&Settings::PhraseLength>(kSettingsWindow, "PhraseLength", 2, 5, 2, kNotStored,
                                    kWindowOnly),

    // the main window
    check<&Settings::ShowPerCent>(kMainWindow, "ShowPerCent", false, 40, kCommandLine),
    check<&Settings::SuppressWords>(kMainWindow, "SuppressWords", false, 33, kWindowOnly),
    choice<&Settings::WordOrder>(kMainWindow, "WordOrder", int(WordOrder::Alphabetical),
                                 int(WordOrder::Alphabetical), 35, kCommandLine),
    number<&Settings::DisplayFormat>(kMainWindow, "DisplayFormat", 0, 9, 0, 36, kCommandLine),
    check<&Settings::DisableOutputToFile>(kMainWindow, "DisableOutputToFile", false, 34,
                                          kWindowOnly),
    check<&Settings::UTF8>(kMainWindow, "UTF8", false, kNotStored, kWindowOnly),
    choice<&Settings::source>(kMainWindow, "Source", int(Source::Clipboard), int(Source::File),
                              kNotStored, kWindowOnly),
    text(kMainWindow, "InputFile", &textOf<&Settings::InputFile>, u"", 1, kWindowOnly),
    text(kMainWindow, "OutputFile", &textOf<&Settings::OutputFile>, u"", 2, kWindowOnly),
};

} // namespace

// Each listed member gets its default, including CountPhrases, PhraseLength, UTF8 and Source,
// which no settings file stores.
Settings::Settings()
{
    for (const SettingsField& field : kFields)
        field.reset(*this);
}

void SettingsField::reset(Settings& settings) const
{
    // Text defaults are UTF-16 literals, copied into a new QString.
    if (type == FieldType::Text)
        text(settings) = QString::fromUtf16(defaultText);
    else
        setValue(settings, defaultValue);
}

std::span<const SettingsField> settingsFields()
{
    return kFields;
}

// Exact, case-sensitive match: "shortwordsize" finds nothing.
const SettingsField* findSettingsField(QAnyStringView name)
{
    for (const SettingsField& field : kFields)
        if (QAnyStringView::compare(name, QLatin1String(field.name)) == 0)
            return &field;
    return nullptr;
}

QString setFieldFromText(Settings& settings, const SettingsField& field, const QString& value)
{
    // A Text field takes the value as given, quotes and spaces included, with no check.
    if (field.type == FieldType::Text) {
        field.text(settings) = value;
        return QString();
    }
    bool ok = false;
    // Spaces around the number are dropped; an empty value or a fraction such as "2.5" makes toInt
    // fail.
    const int n = value.trimmed().toInt(&ok);
    // The range follows the field: ShortWordSize "12" returns "invalid value '12' for
    // ShortWordSize (expected 2..9)" and leaves settings alone; a Check field accepts only 0 and
    // 1.
    if (!ok || !field.accepts(n))
        return QStringLiteral("invalid value '%1' for %2 (expected %3..%4)")
            .arg(value, QLatin1String(field.name))
            .arg(field.low)
            .arg(field.high);
    // Unlike a file line, the value here is stored as given, not as a list position.
    field.setValue(settings, n);
    return QString();
}
