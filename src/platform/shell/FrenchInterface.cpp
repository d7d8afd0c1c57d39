#include "FrenchInterface.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>

namespace keo {
namespace {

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
        m_renamedWords = std::make_unique<RenamedWords>(m_translator);
        QCoreApplication::installTranslator(m_renamedWords.get());
    }
    m_fileDialogs = std::make_unique<FileDialogs>();
    QCoreApplication::instance()->installEventFilter(m_fileDialogs.get());
}

FrenchInterface::~FrenchInterface()
{
    QCoreApplication::instance()->removeEventFilter(m_fileDialogs.get());
    if (m_installed) {
        QCoreApplication::removeTranslator(m_renamedWords.get());
        QCoreApplication::removeTranslator(&m_translator);
    }
    QLocale::setDefault(m_formerLocale);
}

} // namespace keo
