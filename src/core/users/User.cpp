/*
 * Reads, creates and checks one user's files, all named from `m_files`. The constructor connects
 * the live history's change signals to file writes: each added line is appended to the history
 * file, and the marks and deletions lists are rewritten whole, unless `ConsultationSeule` is set.
 * `setSavePath` derives every path from `Name` and a folder, and `setSavePathHtml` points both
 * histories at the same copies folder. `FichierCompatible` compares a file's two header lines with
 * the current version and the user's name. A previous-version file is converted when allowed;
 * otherwise a warning is chosen that explains the failure.
 */
#include "User.h"

#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/KeoError.h"
#include "core/base/LockFile.h"
#include "core/base/TextFile.h"
#include "core/base/Windows1252.h"
#include "core/history/Histo.h"
#include "core/users/UsersFolder.h"
#include "core/users/VersionUpgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace keo {
namespace {

// Header line one of every current file; line two is the user's name, as
// `CreateFilesTraceAndHisto` writes them.
const QString kCurrentVersion = QStringLiteral("version 4.3");
// A file headed with this and the user's name is converted by `Convertir_V42_Vers_V43` when
// conversions are allowed, and is refused with its own message when they are not.
const QString kPreviousVersion = QStringLiteral("version 4.2");

// The first two lines of a file; a missing line reads as empty. Only the start is read, so a
// large trace costs nothing here.
struct FileHead
{
    // False when the file could not be opened, the lines then staying empty. `FichierCompatible`
    // relies on it to tell a missing file from one with a wrong header.
    bool opened = false;
    QString line1;
    QString line2;
};

QString chompLine(QByteArray bytes)
{
    // Every trailing CR and LF goes, so "name\r\n" and "name\n" both give "name" before decoding.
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
    // Caps each header read, so a file with no line break is never read whole.
    constexpr qint64 kMaxLine = 64 * 1024;
    head.line1 = chompLine(file.readLine(kMaxLine));
    head.line2 = chompLine(file.readLine(kMaxLine));
    return head;
}

void makeFolder(const QString& path)
{
    // Cleared so that a failure which sets no errno is reported as `EACCES`, not as a stale code.
    errno = 0;
    // A folder that already exists counts as success, so only a real failure throws.
    if (!QDir().mkdir(path) && !QFileInfo(path).isDir())
        throw KeoError::fromErrno(errno ? errno : EACCES, path);
}

} // namespace

User::User(UsersFolder& users)
    : m_users(users),
      m_historique(std::make_unique<Histo>(users.errors(), users.dialogs(), users.programFolder())),
      m_historiqueAncien(
          std::make_unique<Histo>(users.errors(), users.dialogs(), users.programFolder()))
{
    Histo* histo = m_historique.get();
    // The history is the connection's context, so the connection ends with it. The new line is the
    // last one, so `Count()` is its position. Nothing is written while the user is only consulted,
    // which leaves files held by another session untouched.
    QObject::connect(histo, &Histo::ReqAdded, histo, [this, histo] {
        if (!ConsultationSeule)
            histo->WriteLineToFile(m_files.history, histo->Count());
    });
    QObject::connect(histo, &Histo::MarksAdded, histo, [this, histo] {
        if (!ConsultationSeule)
            histo->WriteListMarks(m_files.marks);
    });
    QObject::connect(histo, &Histo::DeletedAdded, histo, [this, histo] {
        if (!ConsultationSeule)
            histo->WriteListDel(m_files.deletions);
    });
}

User::~User() = default;

void User::ReadHistoFile()
{
    Procedure proc(m_users.errors(), "User", "ReadHistoFile");
    m_historique->ReadFromFile(m_files.history);
    m_historique->ReadListMarks(m_files.marks);
    m_historique->ReadListDel(m_files.deletions);
}

void User::ReadHistoFileAncien()
{
    Procedure proc(m_users.errors(), "User", "ReadHistoFileAncien");
    m_historiqueAncien->ReadFromFile(m_files.historyBackup);
}

void User::ReadOldVersionHistoFile()
{
    Procedure proc(m_users.errors(), "User", "ReadOldVersionHistoFile");
    m_historiqueAncien->ReadOldVersionFromFile(m_files.historyBackup);
}

void User::setSavePathHtml(const QString& htmlFolder)
{
    m_files.html = htmlFolder;
    // His histories look up his own copies.
    m_historique->setCopiesFolder(htmlFolder);
    m_historiqueAncien->setCopiesFolder(htmlFolder);
}

void User::setSavePath(const QString& folder)
{
    // Every path comes from `Name` and the folder, so `Name` must be set before this call. The
    // html folder of the result is passed on so that both histories look up copies there.
    m_files = UserFolder::of(Name, folder);
    setSavePathHtml(m_files.html);
}

void User::Create(const QString& name)
{
    Procedure proc(m_users.errors(), "User", "Create", {name});
    // Set here for `makeFolder`; `CreateFilesTraceAndHisto` sets the same path again. The html
    // folder is made only after both files are written.
    m_files.path = m_users.path() + u'/' + name;
    proc.step(2, [&] { makeFolder(m_files.path); });
    CreateFilesTraceAndHisto(name);
    setSavePathHtml(m_files.path + QStringLiteral("/html"));
    proc.step(4, [&] { makeFolder(m_files.html); });
}

void User::CreateFilesTraceAndHisto(const QString& name)
{
    Procedure proc(m_users.errors(), "User", "CreateFilesTraceAndHisto", {name});
    m_files.path = m_users.path() + u'/' + name;
    // Trace and history get the same header. `writeWhole` replaces any existing content, which is
    // how an existing user's files are reset. The "_Histo.csv" suffix is also what
    // `FichierCompatible` uses to tell the two kinds apart.
    const QString header = textfile::joinLines({kCurrentVersion, name});
    proc.step(2, [&] {
        textfile::writeWhole(m_files.path + u'/' + name + QStringLiteral(".csv"), header);
    });
    proc.step(3, [&] {
        textfile::writeWhole(m_files.path + u'/' + name + QStringLiteral("_Histo.csv"), header);
    });
}

bool User::HistoCompatible()
{
    return FichierCompatible(m_files.history, true);
}

bool User::TraceCompatible()
{
    return FichierCompatible(m_files.trace, true);
}

bool User::FichierCompatible(const QString& path, bool showMessage)
{
    Procedure proc(m_users.errors(), "User", "FichierCompatible", {path});
    const FileHead head = readHead(path);
    if (head.opened && head.line2 == Name) {
        if (head.line1 == kCurrentVersion)
            return true;
        if (head.line1 == kPreviousVersion && ConversionAutorisee) {
            // The conversion is a side effect of the check, so callers go on with a file in the
            // current layout.
            Convertir_V42_Vers_V43(m_users, *this);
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
    // A file of the previous version seen while conversions are off gets the upgrade instruction,
    // not the incompatibility message.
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
    m_users.dialogs().warning(text);
    return false;
}

// The same header test as `FichierCompatible`, without converting or showing anything.
bool User::inPreviousVersion(const QString& path) const
{
    const FileHead head = readHead(path);
    return head.opened && head.line2 == Name && head.line1 == kPreviousVersion;
}

QString User::NomFichierCompletHTMLlocal(const QString& fileName) const
{
    return Histo::copyPath(m_files.html, fileName);
}

} // namespace keo
