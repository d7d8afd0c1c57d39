#include "FrenchInterface.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace keo {

FrenchInterface::FrenchInterface()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // "qt_fr" gathers the catalogues of Qt's modules (qtbase_fr and the others installed).
    if (m_translator.load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        m_installed = QCoreApplication::installTranslator(&m_translator);
}

FrenchInterface::~FrenchInterface()
{
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
    QLocale::setDefault(m_formerLocale);
}

} // namespace keo
