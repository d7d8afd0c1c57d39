#pragma once

#include <QLocale>
#include <QTranslator>
#include <memory>

namespace keo {

// Qt's own words (standard buttons, file and print dialogs, the edit menus of text boxes)
// and the web engine's (form messages, file choosers) in French, as the rest of KEO, and the
// sizes and dates of the file dialogs written the French way, whatever the desktop's
// language. Made before the first page, for the engine takes its language once.
class FrenchInterface
{
public:
    FrenchInterface();
    ~FrenchInterface();
    FrenchInterface(const FrenchInterface&) = delete;
    FrenchInterface& operator=(const FrenchInterface&) = delete;

    // False when Qt's French catalogue is not installed: Qt's words then stay English.
    bool translated() const { return m_installed; }

private:
    class FileDialogs;

    QLocale m_formerLocale;
    QTranslator m_translator;
    std::unique_ptr<QTranslator> m_missingWords;
    std::unique_ptr<FileDialogs> m_fileDialogs;
    bool m_installed = false;
};

} // namespace keo
