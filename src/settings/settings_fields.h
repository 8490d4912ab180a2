#pragma once

#include "settings/settings.h"

#include <QAnyStringView>
#include <QString>
#include <span>

// The one description of every settings field: its name, type, accepted values, default, line
// in a settings file and whether the command line's --set may change it. The defaults of a new
// Settings, the settings file's reader and writer, --set and the settings window's controls
// all work from this table.

enum class FieldType {
    Check,  // a tick box: false or true, stored as 0 or 1
    Number, // a number from low to high, stored as its list position (number - low)
    Choice, // an enum of the values low..high, stored as that value
    Text,
};

// The window whose controls show a field.
enum class FieldWindow { Settings, Main };

struct SettingsField {
    const char* name; // as in Settings (comment markers: StartComment0 ...) and for --set NAME
    FieldWindow window;
    FieldType type;
    int low;  // Check, Number, Choice: the lowest value
    int high; // and the highest
    int defaultValue;
    const char16_t* defaultText; // Text
    int fileLine;                // 1..40 in a settings file; 0 when not stored
    bool onCommandLine;          // --set NAME=VALUE may change it

    // How the field is reached: value/setValue for Check, Number and Choice (as an int), text
    // for Text.
    int (*value)(const Settings& settings);
    void (*setValue)(Settings& settings, int value);
    QString& (*text)(Settings& settings);

    const QString& textIn(const Settings& settings) const
    {
        return text(const_cast<Settings&>(settings));
    }
    bool accepts(int n) const { return n >= low && n <= high; }
    // Puts the field's default into settings.
    void reset(Settings& settings) const;
};

std::span<const SettingsField> settingsFields();

// The field with this name, or nullptr.
const SettingsField* findSettingsField(QAnyStringView name);

// Sets a field from the text of a --set NAME=VALUE: a number for Check (0 or 1), Number and
// Choice fields, any text for Text fields. "" on success, else the reason, naming the field
// and the values it takes; settings is then unchanged.
QString setFieldFromText(Settings& settings, const SettingsField& field, const QString& value);
