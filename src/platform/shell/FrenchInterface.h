#pragma once

#include <QLocale>
#include <QTranslator>

namespace keo {

// Qt's own words (standard buttons, file and print dialogs, the edit menus of text boxes)
// and the web engine's (form messages, file choosers) in French, as the rest of KEO. Made
// before the first page, for the engine takes its language once.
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
    QLocale m_formerLocale;
    QTranslator m_translator;
    bool m_installed = false;
};

} // namespace keo
