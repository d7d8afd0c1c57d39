#include "UserOpening.h"

#include "core/base/Dialogs.h"
#include "core/base/SharedFileLock.h"
#include "core/base/TextFile.h"
#include "core/capture/TraceEvent.h"
#include "core/capture/TraceEvents.h"
#include "core/capture/TraceRecorder.h"
#include "core/shell/AppState.h"
#include "core/users/Groupes.h"
#include "core/users/User.h"
#include "core/users/UserArchiving.h"
#include "core/users/UserRegeneration.h"
#include "core/users/UsersFolder.h"

#include <QLockFile>
#include <memory>

namespace keo {

bool OuvrirUtilisateur(AppState& app, const QString& name, bool lectureSeule)
{
    Procedure proc(app.errors(), "FormUsers", "UsersCtl1_NouvelUtilisateur", {name});
    if (!lectureSeule)
        RetablirRegenerationInterrompue(app.usersFolder(), name);
    auto user = std::make_unique<User>(app.usersFolder());
    user->Name = name;
    app.CurrentUserName = name;
    applyGroupMembership(*user, app.usersFolder().Groups);
    app.Recorder().newTrace();
    user->setSavePath(app.settings.UsersFolder + u'/' + name);
    user->ConversionAutorisee = !lectureSeule;

    // Both are checked so that each shows its own message.
    const bool histoOk = user->HistoCompatible();
    const bool traceOk = user->TraceCompatible();
    if (!histoOk || !traceOk) {
        app.CurrentUser.reset();
        return false;
    }
    app.CurrentUser = std::move(user);
    app.Recorder().LoadTrace();
    app.CurrentUser->ReadHistoFile();
    return true;
}

QString FichierVerrouSession(const QString& userFolder)
{
    return userFolder + QStringLiteral("/.session.lck");
}

bool OuvrirSession(AppState& app)
{
    if (app.AdminMode || !app.CurrentUser)
        return true;
    User& user = *app.CurrentUser;
    if (user.ConsultationSeule)
        return true;
    const QString path = FichierVerrouSession(user.SavePath());
    auto lock = std::make_unique<QLockFile>(path);
    // A session lasts for hours: only a lock whose program is gone from this machine is stale.
    lock->setStaleLockTime(0);
    if (user.VerrouSession) {
        // Already his, from an earlier session of this opening.
    } else if (lock->tryLock(0)) {
        user.VerrouSession = std::move(lock);
    } else if (lock->error() == QLockFile::LockFailedError) {
        const QString holder = lockHolder(path);
        const QString text =
            QStringLiteral("L'utilisateur ") + user.Name + QStringLiteral(" est déjà ouvert") +
            (holder.isEmpty() ? QStringLiteral(" sur un autre poste ou dans un autre KEO")
                              : QStringLiteral(" par ") + holder) +
            u'.' + kCrLf + kCrLf +
            QStringLiteral("Voulez-vous l'ouvrir en consultation seulement ?") + kCrLf +
            QStringLiteral("Rien ne sera alors ajouté à ses traces ni à son historique.");
        if (app.dialogs().message({QStringLiteral("Utilisateur déjà ouvert"), text,
                                   DialogIcon::Question, DialogButtons::YesNo, DialogAnswer::No}) !=
            DialogAnswer::Yes)
            return false;
        user.ConsultationSeule = true;
        return true;
    }
    // A folder where no lock can be made (read-only) cannot take a trace either: the failing
    // appends are reported as they come.
    user.SessionOpen = true;
    TraceEvent opening =
        CreateEventTrace(app.errors(), app.clock(), TraceCode::OSess, 0, QString());
    app.Recorder().ProcessTrace(opening);
    return true;
}

void FermerUtilisateur(AppState& app, const ProgressionArchive* progression)
{
    Procedure proc(app.errors(), "FormUsers", "FermerUtilisateur");
    if (app.CurrentUser && app.CurrentUser->SessionOpen) {
        TraceEvent closing =
            CreateEventTrace(app.errors(), app.clock(), TraceCode::FSess, 0, QString());
        app.Recorder().ProcessTrace(closing);
        app.CurrentUser->SessionOpen = false;
        // After the closing line, so that the archive holds the whole session.
        if (app.settings.AutoArchive)
            ArchiverAvecProgression(app.usersFolder(), app.CurrentUser->Name, progression);
    }
    app.CurrentUser.reset();
}

} // namespace keo
