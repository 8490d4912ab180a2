#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the main window keeps between runs besides the settings: its size and position, and the
// recent input files. It lives in a small file of its own beside the settings file, whose lines
// are fixed: UTF-8 text, one "name=value" a line; unknown names are skipped, so that a later
// version may add some.
struct SavedWindowState {
    QByteArray geometry; // as QWidget::saveGeometry gives it; empty: none kept
    QStringList recentFiles;
    // The view of the results shown last ("list", "table", "chart"); empty: none kept.
    QString resultsView;
};

// The state file beside the settings file settingsFile.
QString WindowStateFilePath(const QString& settingsFile);

// The state kept in path; an empty state when there is none or it cannot be read.
SavedWindowState ReadWindowState(const QString& path);
// Writes state to path, replacing the file only once it is complete. Empty when it was written,
// else what went wrong.
QString WriteWindowState(const QString& path, const SavedWindowState& state);
