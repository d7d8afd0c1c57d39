#pragma once

#include "core/base/UserFolder.h"

#include <QString>
#include <memory>

namespace keo {

class UsersFolder;
class Histo;
class LockFile;
} // namespace keo

namespace keo {

// What the commands that only read say of a file of the previous version.
inline const QString kVersionAMettreAJour =
    QStringLiteral("version 4.2 : lancer keo-admin upgrade");

// One registered user (pupil or group) and every file name of his folder.
class User
{
public:
    explicit User(UsersFolder& users);
    ~User();

    User(const User&) = delete;
    User& operator=(const User&) = delete;

    QString Name;
    bool SessionOpen = false;
    // Opened while his session is open elsewhere: nothing is appended to his trace or his
    // history, and his marks and deletions lists are not rewritten.
    bool ConsultationSeule = false;
    // Held in his folder while his session is open, so that another KEO knows it.
    std::unique_ptr<LockFile> HeldSessionLock;

    // Writing the folder derives every other path from it and from `Name`: set `Name` first.
    void setSavePath(const QString& folder);
    const QString& SavePath() const { return m_files.path; }
    const QString& GetRootPath() const { return m_files.path; }
    const QString& SavePathHtml() const { return m_files.html; }
    const QString& FileTraceName() const { return m_files.trace; }
    const QString& FileHistoName() const { return m_files.history; }
    const QString& FileTraceNameAncien() const { return m_files.traceBackup; }
    const QString& FileHistoNameAncien() const { return m_files.historyBackup; }
    const QString& FileListMarksName() const { return m_files.marks; }
    const QString& FileListDelName() const { return m_files.deletions; }
    const QString& FileExtraitHtmlName() const { return m_files.extractPattern; }
    const QString& FileFragmentHtmlName() const { return m_files.notePattern; }
    const QString& FileDigestHtmlName() const { return m_files.digest; }
    // The same names, for the pieces that work on his files without the user.
    const UserFolder& files() const { return m_files; }
    // The users folder he belongs to, with the services his files are worked on with.
    UsersFolder& usersFolder() const { return m_users; }

    bool estunGroupe = false;
    bool estdansunGroupe = false;
    QString strGroupeName;
    int idxGroupeInGroupes = 0;

    // Creates the folder and the first files of a new user.
    void Create(const QString& name);
    // Creates or resets the trace and history files with their two header lines.
    void CreateFilesTraceAndHisto(const QString& name);

    bool HistoCompatible();
    bool TraceCompatible();
    // Whether a trace or history file belongs to this user and to the current version;
    // shows why not when `showMessage` is set. A file of the previous version is converted on
    // sight, unless conversions are not allowed: it then fails the check, with its message.
    bool FichierCompatible(const QString& path, bool showMessage);
    // Off for the commands that only read: they never change the user's files.
    bool ConversionAutorisee = true;
    // Whether the file is this user's, in the previous version ("version 4.2").
    bool inPreviousVersion(const QString& path) const;

    // The user's history, saved as it grows: each added line is appended to the history file,
    // and the marks and deletions files are rewritten at each change.
    Histo& Historique() { return *m_historique; }
    // The history as it was before an upgrade or a rebuild.
    Histo& HistoriqueAncien() { return *m_historiqueAncien; }

    // The history file, then its marks and deletions lists.
    void ReadHistoFile();
    // The backup of the history file, into the former history, in the current layout or in
    // the layout written before version 4.2.
    void ReadHistoFileAncien();
    void ReadOldVersionHistoFile();

    // The full path of one of his local page copies, or empty when it cannot be read.
    QString NomFichierCompletHTMLlocal(const QString& fileName) const;

private:
    void setSavePathHtml(const QString& htmlFolder);

    UsersFolder& m_users;
    std::unique_ptr<Histo> m_historique;
    std::unique_ptr<Histo> m_historiqueAncien;
    UserFolder m_files;
};

} // namespace keo
