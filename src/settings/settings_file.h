#pragma once

#include "settings/settings.h"

#include <QString>

// Settings files: the user settings file kvt.usr, read at start-up and written on request, and
// the *.kvt files the user saves and loads. Both hold 40 lines, one value a line, in
// Windows-1252 with CR LF line ends: texts between double quotes, numbers in decimal, list
// fields as their list positions (settings/settings_fields.h gives each field's line). A file
// whose texts Windows-1252 cannot hold is written as UTF-8 with a byte-order mark instead, and
// read back as such.

constexpr int kSettingsFileLines = 40;

// The user settings file: kvt.usr in the folder named by text 310 inside the user's
// configuration folder, which is created when missing. Raises RunError when it cannot be.
QString GetUserSettingsFilePath();

// The bytes of a settings file holding settings.
QByteArray settingsFileBytes(const Settings& settings);

// Writes settings to path. "" on success, else "Error when attempting to save settings: " and
// the reason. The file is replaced only once it is written whole.
QString writeSettingsFile(const QString& path, const Settings& settings);

// Reads the settings file at path into settings, putting each value in place as it is read
// (the values read before an error stay). Comment markers are always allowed after a load; a
// file without its last line (ShowPerCent) leaves that field off. "" on success, "Invalid
// combo box index" when a list was stored without a choice (that field is left as it was),
// else "Error when attempting to restore settings: " and the reason.
QString readSettingsFile(const QString& path, Settings& settings);
