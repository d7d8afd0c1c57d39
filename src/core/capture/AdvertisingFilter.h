#pragma once

#include <QString>
#include <QStringList>

namespace keo {

class Dialogs;
class ErrorHandler;

// The advertising patterns of pub.txt, read once at start-up (module Filtres_Divers): an
// event or a page whose content holds one of them is left out.
class AdvertisingFilter
{
public:
    static constexpr int kCapacity = 20;

    // Empties both tables and reads pub.txt from the advertising folder; a file that cannot
    // be opened is reported and leaves KEO without filter.
    void Read_Pub(ErrorHandler& errors, Dialogs& dialogs, const QString& pubFolder);

    // Advertising in a new window: a type 1 pattern, case-sensitive.
    bool New_Fen_Publicite(const QString& content) const;
    // Advertising in the current window: a type 2 pattern, without regard to case.
    bool Current_Fen_Publicite(const QString& content) const;

    const QStringList& newWindowPatterns() const { return m_newWindow; }
    const QStringList& currentWindowPatterns() const { return m_currentWindow; }

    // The warning shown when pub.txt cannot be opened.
    static QString missingFileText();

private:
    QStringList m_newWindow;
    QStringList m_currentWindow;
};

} // namespace keo
