#pragma once

#include <QString>
#include <QStringList>

namespace keo {

class ErrorHandler;
class Dialogs;
struct AppSettings;
class ProgramFolder;
class UserSession;

// KEO.ini: read once at start-up into AppSettings, normalised, each section dispatched to
// its reader. Folders use "/"; a "\" written in the file is read as "/".
class Config
{
public:
    explicit Config(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                    ProgramFolder& program, UserSession& session);

    // The whole start-up read. False when KEO must end at once (no [PASSWORD] section, or
    // the start-up code was refused).
    bool GetPrivateIniString();

    // A users folder chosen by the caller (keo-admin's --users-folder): it replaces the one of
    // the file, which is then neither used nor created.
    void setUsersFolderGiven(const QString& folder) { m_usersFolderGiven = folder; }

    void Init_Default();

    // The normalised text, lines joined by CR LF with a final CR LF; writes the default file
    // when KEO.ini cannot be opened.
    QString ReadPrivateIniString();

    // Writes the 29-line default file from the current settings.
    void Make_ConfigFile();

    // KEO.ini of a new configuration, as KEO writes it when it finds none, for a program
    // folder that has none; a file that exists is kept. False when it could not be written.
    bool WriteNewConfigFile();

    // Validates and resolves a folder against `baseFolder`; empty when it is invalid.
    static QString Nom_de_Dossier(const QString& folder, const QString& modeLine,
                                  const QString& baseFolder);

    // Makes sure the users folder exists, creating it level by level.
    void AssurePresenceDuDossier(const QString& folder);

    void MessageALert();

    QString iniPath() const;

private:
    // The section readers get the normalised lines and the position of the line after their
    // header; they move `pos` past the key lines they consume.
    bool Read_Password(const QStringList& lines, qsizetype& pos);
    void Read_AccesGestion(const QStringList& lines, qsizetype& pos);
    bool Read_Save_page(const QStringList& lines, qsizetype& pos);
    bool Read_Reload_page(const QStringList& lines, qsizetype& pos);
    QString Read_Path(const QStringList& lines, qsizetype& pos);
    void Read_Starting_URL(const QStringList& lines, qsizetype& pos);
    void Read_List_Mode(const QStringList& lines, qsizetype& pos);
    void Read_ArchivageAuto(const QStringList& lines, qsizetype& pos);
    void Read_Modele(const QStringList& lines, qsizetype& pos);

    // The settings before the file is read, templates aside.
    void setDefaultValues();
    QStringList defaultFileLines() const;
    bool writeDefaultFileQuietly();

    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    AppSettings& m_settings;
    ProgramFolder& m_program;
    UserSession& m_session;
    QString m_usersFolderGiven;
};

} // namespace keo
