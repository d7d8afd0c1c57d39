#include "UserArchive.h"

#include "cUnzip.h"
#include "core/shell/AppState.h"

namespace keo {

QString UserZipFile(const AppState& app, const QString& name)
{
    return app.settings.UsersFolder + u'/' + name + QStringLiteral(".zip");
}

ZipResult ArchiverUtilisateur(AppState& app, const QString& name, const ZipFileEvent& onFile,
                              bool remplacer, const ZipWorkRunner& executer)
{
    Procedure proc(app.errors(), "FormZip", "Init", {name});
    cZip zip(app);
    zip.Replace = remplacer;
    zip.ZipFile = UserZipFile(app, name);
    zip.BasePath = app.settings.UsersFolder + u'/' + name + u'/';
    zip.Cancel = onFile;
    zip.Executer = executer;
    return zip.Zip();
}

bool RegenererUtilisateur(AppState& app, const QString& zipPath, const QString& name,
                          const ZipFileEvent& onFile, const ZipWorkRunner& executer)
{
    Procedure proc(app.errors(), "FormUnzip", "Init", {zipPath, name});
    cUnzip unzip(app);
    unzip.ZipFile = zipPath;
    unzip.UnzipFolder = app.settings.UsersFolder + u'/' + name;
    unzip.Cancel = onFile;
    unzip.Executer = executer;
    return unzip.Unzip();
}

void VerifierArchive(AppState& app, const QString& zipPath)
{
    cUnzip unzip(app);
    unzip.ZipFile = zipPath;
    unzip.Test();
}

namespace archivetexts {

QString enCours(const QString& name)
{
    return QStringLiteral("Archivage en cours de : ") + name;
}

QString archivageDe(const QString& fileName)
{
    return QStringLiteral("Archivage de : ") + QString(fileName).replace(u'/', u'\\');
}

QString extractionDe(const QString& entryName)
{
    return QStringLiteral("Extraction de : ") + QString(entryName).replace(u'/', u'\\');
}

} // namespace archivetexts
} // namespace keo
