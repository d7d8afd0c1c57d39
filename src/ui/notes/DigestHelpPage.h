#pragma once

#include <QString>

class QWebEngineView;

namespace keo {

// Loads a help page into the help pane; while KEO's help is not installed (no help file, or
// no reader of its pages), the pane says so in a short page of its own.
void LoadHelpPage(QWebEngineView* pane, const QString& helpFile, const QString& address);

// The page shown when the help is not installed.
QString MissingHelpPage();

} // namespace keo
