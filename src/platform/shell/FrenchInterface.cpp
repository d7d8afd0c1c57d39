#include "FrenchInterface.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <clocale>
#include <optional>
#include <utility>
#include <vector>

namespace keo {
namespace {

const QByteArray kFrench = QByteArrayLiteral("fr_FR.UTF-8");

// The variables Qt reads the desktop's locale from, but the character set's.
const char* const kLocaleVariables[] = {"LC_ALL",      "LC_NUMERIC",     "LC_TIME",  "LC_MONETARY",
                                        "LC_MESSAGES", "LC_MEASUREMENT", "LC_CTYPE", "LANGUAGE"};

// The desktop's values while Qt reads the French ones.
std::optional<std::vector<std::pair<const char*, std::optional<QByteArray>>>> g_desktop;

void restoreVariable(const char* name, const std::optional<QByteArray>& value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

// Qt 6 asks for the file types of its file dialogs ("Folder", "Drive"…) under a name that its
// French catalogue does not know yet: the catalogue has the same words under the file dialog's.
class RenamedWords : public QTranslator
{
public:
    explicit RenamedWords(const QTranslator& catalogue) : m_catalogue(catalogue) {}

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        return m_catalogue.translate("QFileDialog", sourceText, disambiguation, n);
    }

private:
    const QTranslator& m_catalogue;
};

} // namespace

void FrenchInterface::beforeApplication()
{
    if (g_desktop)
        return;
    g_desktop.emplace();
    for (const char* name : kLocaleVariables) {
        std::optional<QByteArray> value;
        if (qEnvironmentVariableIsSet(name))
            value = qgetenv(name);
        g_desktop->emplace_back(name, value);
    }
    // The character set stays the desktop's: LC_ALL gives way to the categories below.
    if (qEnvironmentVariableIsSet("LC_ALL") && !qEnvironmentVariableIsSet("LC_CTYPE"))
        qputenv("LC_CTYPE", qgetenv("LC_ALL"));
    qunsetenv("LC_ALL");
    for (const char* name :
         {"LC_NUMERIC", "LC_TIME", "LC_MONETARY", "LC_MESSAGES", "LC_MEASUREMENT"})
        qputenv(name, kFrench);
    qputenv("LANGUAGE", QByteArrayLiteral("fr"));
}

FrenchInterface::FrenchInterface()
{
    if (g_desktop) {
        for (const auto& [name, value] : *g_desktop)
            restoreVariable(name, value);
        g_desktop.reset();
        // The C library as the desktop set it, but the character set Qt chose.
        const QByteArray characterSet = std::setlocale(LC_CTYPE, nullptr);
        std::setlocale(LC_ALL, "");
        std::setlocale(LC_CTYPE, characterSet.constData());
    }
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // "qt_fr" gathers the catalogues of Qt's modules (qtbase_fr and the others installed).
    if (m_translator.load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        m_installed = QCoreApplication::installTranslator(&m_translator);
        m_renamedWords = std::make_unique<RenamedWords>(m_translator);
        QCoreApplication::installTranslator(m_renamedWords.get());
    }
}

FrenchInterface::~FrenchInterface()
{
    if (m_installed) {
        QCoreApplication::removeTranslator(m_renamedWords.get());
        QCoreApplication::removeTranslator(&m_translator);
    }
    QLocale::setDefault(m_formerLocale);
}

} // namespace keo
