#include "User.h"

#include "core/base/Dialogs.h"
#include "core/base/KeoError.h"
#include "core/base/TextFile.h"
#include "core/base/Windows1252.h"
#include "core/history/Histo.h"
#include "core/shell/AppState.h"
#include "core/users/VersionUpgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cerrno>

namespace keo {
namespace {

const QString kCurrentVersion = QStringLiteral("version 4.3");
const QString kPreviousVersion = QStringLiteral("version 4.2");

// The first two lines of a file; a missing line reads as empty. Only the start is read, so a
// large trace costs nothing here.
struct FileHead
{
    bool opened = false;
    QString line1;
    QString line2;
};

QString chompLine(QByteArray bytes)
{
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    return decodeWindows1252(bytes);
}

FileHead readHead(const QString& path)
{
    FileHead head;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return head;
    head.opened = true;
    constexpr qint64 kMaxLine = 64 * 1024;
    head.line1 = chompLine(file.readLine(kMaxLine));
    head.line2 = chompLine(file.readLine(kMaxLine));
    return head;
}

void makeFolder(const QString& path)
{
    errno = 0;
    if (!QDir().mkdir(path) && !QFileInfo(path).isDir())
        throw KeoError::fromErrno(errno ? errno : EACCES, path);
}

} // namespace

User::User(AppState& app)
    : m_app(app),
      m_historique(std::make_unique<Histo>(app.errors(), app.dialogs(), app.appFolder())),
      m_historiqueAncien(std::make_unique<Histo>(app.errors(), app.dialogs(), app.appFolder()))
{
    Histo* histo = m_historique.get();
    QObject::connect(histo, &Histo::ReqAdded, histo, [this, histo] {
        if (!ConsultationSeule)
            histo->WriteLineToFile(m_fileHistoName, histo->Count());
    });
    QObject::connect(histo, &Histo::MarksAdded, histo, [this, histo] {
        if (!ConsultationSeule)
            histo->WriteListMarks(m_fileListMarksName);
    });
    QObject::connect(histo, &Histo::DeletedAdded, histo, [this, histo] {
        if (!ConsultationSeule)
            histo->WriteListDel(m_fileListDelName);
    });
}

User::~User() = default;

void User::ReadHistoFile()
{
    Procedure proc(m_app.errors(), "User", "ReadHistoFile");
    m_historique->ReadFromFile(m_fileHistoName);
    m_historique->ReadListMarks(m_fileListMarksName);
    m_historique->ReadListDel(m_fileListDelName);
}

void User::ReadHistoFileAncien()
{
    Procedure proc(m_app.errors(), "User", "ReadHistoFileAncien");
    m_historiqueAncien->ReadFromFile(m_fileHistoNameAncien);
}

void User::ReadOldVersionHistoFile()
{
    Procedure proc(m_app.errors(), "User", "ReadOldVersionHistoFile");
    m_historiqueAncien->ReadOldVersionFromFile(m_fileHistoNameAncien);
}

void User::setSavePathHtml(const QString& htmlFolder)
{
    m_savePathHtml = htmlFolder;
    // His histories look up his own copies.
    m_historique->setCopiesFolder(htmlFolder);
    m_historiqueAncien->setCopiesFolder(htmlFolder);
}

void User::setSavePath(const QString& folder)
{
    m_savePath = folder;
    setSavePathHtml(folder + QStringLiteral("/html"));
    m_fileExtraitHtmlName = m_savePathHtml + QStringLiteral("/extrait.htm");
    m_fileFragmentHtmlName = m_savePathHtml + QStringLiteral("/fragment.htm");
    m_fileDigestHtmlName = m_savePathHtml + QStringLiteral("/digest.htm");
    const QString base = folder + u'/' + Name;
    m_fileTraceName = base + QStringLiteral(".csv");
    m_fileHistoName = base + QStringLiteral("_Histo.csv");
    m_fileTraceNameAncien = m_fileTraceName + QStringLiteral("_Old");
    m_fileHistoNameAncien = m_fileHistoName + QStringLiteral("_Old");
    m_fileListMarksName = base + QStringLiteral("_Histo_M.txt");
    m_fileListDelName = base + QStringLiteral("_Histo_S.txt");
}

void User::Create(const QString& name)
{
    Procedure proc(m_app.errors(), "User", "Create", {name});
    m_savePath = m_app.settings.UsersFolder + u'/' + name;
    proc.step(2, [&] { makeFolder(m_savePath); });
    CreateFilesTraceAndHisto(name);
    setSavePathHtml(m_savePath + QStringLiteral("/html"));
    proc.step(4, [&] { makeFolder(m_savePathHtml); });
}

void User::CreateFilesTraceAndHisto(const QString& name)
{
    Procedure proc(m_app.errors(), "User", "CreateFilesTraceAndHisto", {name});
    m_savePath = m_app.settings.UsersFolder + u'/' + name;
    const QString header = textfile::joinLines({kCurrentVersion, name});
    proc.step(2, [&] {
        textfile::writeWhole(m_savePath + u'/' + name + QStringLiteral(".csv"), header);
    });
    proc.step(3, [&] {
        textfile::writeWhole(m_savePath + u'/' + name + QStringLiteral("_Histo.csv"), header);
    });
}

bool User::HistoCompatible()
{
    return FichierCompatible(m_fileHistoName, true);
}

bool User::TraceCompatible()
{
    return FichierCompatible(m_fileTraceName, true);
}

bool User::FichierCompatible(const QString& path, bool showMessage)
{
    Procedure proc(m_app.errors(), "User", "FichierCompatible", {path});
    const FileHead head = readHead(path);
    if (head.opened && head.line2 == Name) {
        if (head.line1 == kCurrentVersion)
            return true;
        if (head.line1 == kPreviousVersion && ConversionAutorisee) {
            Convertir_V42_Vers_V43(m_app, *this);
            return true;
        }
    }
    if (!showMessage)
        return false;

    const QString kind =
        (path.endsWith(QStringLiteral("_Histo.csv")) ? QStringLiteral("HISTORIQUES ")
                                                     : QStringLiteral("TRACES ")) +
        path;
    QString text;
    if (head.opened && head.line2 == Name && head.line1 == kPreviousVersion) {
        text = QStringLiteral("Le fichier des ") + kind + kCrLf + kVersionAMettreAJour;
    } else if (!head.opened && !QFileInfo(QFileInfo(path).path()).isDir()) {
        text = QStringLiteral("Le chemin d'accès au fichier ") + kind + kCrLf +
               QStringLiteral("n'existe pas. L'utilisateur est inscrit mais son dossier est "
                              "inexistant. ") +
               kCrLf + QStringLiteral("Supprimez cet utilisateur et réinscrivez le.");
    } else if (!head.opened && !QFileInfo::exists(path)) {
        text = QStringLiteral("Le fichier des ") + kind + kCrLf + QStringLiteral("est absent.");
    } else {
        text = QStringLiteral("Le fichier des ") + kind + kCrLf +
               QStringLiteral("n'est pas compatible avec cette version.");
    }
    m_app.dialogs().warning(text);
    return false;
}

bool User::EnVersionPrecedente(const QString& path) const
{
    const FileHead head = readHead(path);
    return head.opened && head.line2 == Name && head.line1 == kPreviousVersion;
}

QString User::NomFichierCompletHTMLlocal(const QString& fileName) const
{
    return Histo::copyPath(m_savePathHtml, fileName);
}

} // namespace keo
