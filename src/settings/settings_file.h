#pragma once

#include <QString>

struct Context;

// Settings files: the user settings file kvt.usr, read at start-up and written on request, and
// the *.kvt files the user saves and loads. Both hold 40 lines, one value a line, in
// Windows-1252 with CR LF line ends: texts between double quotes, numbers in decimal, list
// fields as their list positions. A file whose texts Windows-1252 cannot hold is written as
// UTF-8 with a byte-order mark instead, and read back as such.

constexpr int kSettingsFileLines = 40;

// The user settings file: kvt.usr in the folder named by text 310 inside the user's
// configuration folder, which is created when missing. Raises RunError when it cannot be.
QString GetUserSettingsFilePath();

// Writes the settings to strParameterFile, or to state.strUserSettingsFile when it is empty.
// "" on success, else "Error when attempting to save settings: " and the reason. The file is
// replaced only once it is written whole.
QString SaveState(const Context& ctx, const QString& strParameterFile);

// Reads the settings from strParameterFile, or from state.strUserSettingsFile when it is empty,
// putting each value in place as it is read (the values read before an error stay). Shows
// nothing. "" on success, "Invalid combo box index" when a list was stored without a choice,
// else "Error when attempting to restore settings: " and the reason; the callers then reset
// the program.
QString RestoreSavedState(const Context& ctx, const QString& strParameterFile);

// Loads a settings file as "Load settings from file" does, without dialogs: the settings
// window's boxes take the values without questions or checks. Result as RestoreSavedState's.
QString LoadSettingsFile(const Context& ctx, const QString& path);

// The main window's "Save settings": saves to the user settings file and confirms it with a
// short pop-up, or reports the error.
void cmdSaveState_Click(const Context& ctx);
// The settings window's "Save settings to file" (index 0) and "Load settings from file" (1).
void cmdSaveLoadState_Click(const Context& ctx, int index);
