#include "FrenchInterface.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>

namespace keo {
namespace {

struct Words
{
    const char* context;
    const char* english;
    const char* french;
};

// Words of Qt 6's print dialogs that its French catalogue does not have yet.
const Words kMissingWords[] = {
    {"QPrintPropertiesDialog", "Printer Properties", "Propriétés de l'imprimante"},
    {"QPrintPropertiesWidget", "Advanced", "Avancé"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Certaines options sont en conflit : corrigez-les."},
    {"QPrintSettingsOutput", "Pages", "Pages"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers "
     "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Indiquez des pages ou des intervalles séparés par des virgules ; un intervalle s'écrit "
     "avec deux nombres séparés par un tiret. Par exemple, 3,5-7,9 imprime les pages 3, 5, 6, 7 "
     "et 9."},
    {"QPrintSettingsOutput", "Double Sided Printing", "Impression recto verso"},
    {"QPrintSettingsOutput", "Off", "Désactivée"},
    {"QPrintSettingsOutput", "Long side binding", "Reliure sur le grand côté"},
    {"QPrintSettingsOutput", "Short side binding", "Reliure sur le petit côté"},
};

// What Qt 6 asks for and its French catalogue lacks: the file types of its file dialogs
// ("Folder", "Drive"…), asked under a new name while the catalogue has them under the file
// dialog's, and a few words of the print dialogs.
class MissingWords : public QTranslator
{
public:
    explicit MissingWords(const QTranslator& catalogue) : m_catalogue(catalogue) {}

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0)
            return m_catalogue.translate("QFileDialog", sourceText, disambiguation, n);
        for (const Words& words : kMissingWords) {
            if (qstrcmp(context, words.context) == 0 && qstrcmp(sourceText, words.english) == 0)
                return QString::fromUtf8(words.french);
        }
        return QString();
    }

private:
    const QTranslator& m_catalogue;
};

// Qt's file dialogs write sizes and dates as the desktop's language does, which Qt reads before
// KEO starts: KEO writes them the French way.
class FrenchFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files ||
            (index.column() != kSize && index.column() != kDate))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        const QLocale french(QLocale::French, QLocale::France);
        if (index.column() == kDate)
            return french.toString(files->lastModified(file), QLocale::ShortFormat);
        return files->isDir(file) ? QString() : french.formattedDataSize(files->size(file));
    }

private:
    static constexpr int kSize = 1;
    static constexpr int kDate = 3;
};

} // namespace

// Every file dialog of the program, KEO's or Qt's own (printing to a file, a page's file
// chooser), gets the French columns before it shows.
class FrenchInterface::FileDialogs : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            auto* dialog = qobject_cast<QFileDialog*>(watched);
            if (dialog && !dialog->proxyModel())
                dialog->setProxyModel(new FrenchFileColumns(dialog));
        }
        return QObject::eventFilter(watched, event);
    }
};

FrenchInterface::FrenchInterface()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // "qt_fr" gathers the catalogues of Qt's modules (qtbase_fr and the others installed).
    if (m_translator.load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        m_installed = QCoreApplication::installTranslator(&m_translator);
        m_missingWords = std::make_unique<MissingWords>(m_translator);
        QCoreApplication::installTranslator(m_missingWords.get());
    }
    m_fileDialogs = std::make_unique<FileDialogs>();
    QCoreApplication::instance()->installEventFilter(m_fileDialogs.get());
}

FrenchInterface::~FrenchInterface()
{
    QCoreApplication::instance()->removeEventFilter(m_fileDialogs.get());
    if (m_installed) {
        QCoreApplication::removeTranslator(m_missingWords.get());
        QCoreApplication::removeTranslator(&m_translator);
    }
    QLocale::setDefault(m_formerLocale);
}

} // namespace keo
