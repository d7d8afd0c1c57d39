/*
 * Loads a user, opens and closes his session, all through the shared UserSession. LoadUser
 * installs session.CurrentUser. OpenSession then takes his session lock, tells him about a
 * previous session that ended unexpectedly, writes the open mark and traces the opening.
 * FermerUtilisateur traces the closing, removes the mark, archives if configured, and drops the
 * user. A user who is open elsewhere can continue in consultation only, which writes neither trace
 * nor lock.
 */
#include "UserOpening.h"

#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/LockFile.h"
#include "core/base/SessionLock.h"
#include "core/base/SharedFileLock.h"
#include "core/base/TextFile.h"
#include "core/capture/TraceEvent.h"
#include "core/capture/TraceEvents.h"
#include "core/capture/TraceRecorder.h"
#include "core/shell/UserSession.h"
#include "core/users/Groupes.h"
#include "core/users/User.h"
#include "core/users/UserArchiving.h"
#include "core/users/UserRegeneration.h"
#include "core/users/UsersFolder.h"
#include "core/users/VersionUpgrade.h"

#include <QFile>
#include <QFileInfo>
#include <memory>

namespace keo {

bool LoadUser(UserSession& session, UsersFolder& users, const QString& name, bool lectureSeule)
{
    Procedure proc(session.errors(), "FormUsers", "UsersCtl1_NouvelUtilisateur", {name});
    // A read-only load leaves an interrupted restore as it is.
    if (!lectureSeule)
        UndoInterruptedRestore(users, name);
    auto user = std::make_unique<User>(users);
    user->Name = name;
    session.CurrentUserName = name;
    applyGroupMembership(*user, users.Groups);
    // A fresh trace is started before this user's trace is loaded into it.
    session.Recorder().newTrace();
    user->setSavePath(users.path() + u'/' + name);
    // In read-only mode the compatibility checks may not convert his files.
    user->ConversionAutorisee = !lectureSeule;

    // Both are checked so that each shows its own message.
    const bool histoOk = user->HistoCompatible();
    const bool traceOk = user->TraceCompatible();
    // On either failure the session holds no user, and the caller gets false.
    if (!histoOk || !traceOk) {
        session.CurrentUser.reset();
        return false;
    }
    // The user is installed before his trace and history are read.
    session.CurrentUser = std::move(user);
    session.Recorder().LoadTrace();
    session.CurrentUser->ReadHistoFile();
    return true;
}

namespace {

// His previous session was never closed: KEO ended during it. His history is checked against
// his trace before this session begins, and he is told.
void checkAfterUnexpectedEnd(UserSession& session, Dialogs& dialogs)
{
    User& user = *session.CurrentUser;
    // The mark exists only when an earlier session wrote it and never reached the closing that
    // removes it.
    if (!QFileInfo::exists(SessionOpenMark(user.SavePath())))
        return;
    const SessionHistory history =
        CheckLastSessionHistory(user.usersFolder(), user, *session.Recorder().trace());
    QString text = QStringLiteral("KEO s'est arrêté de façon inattendue pendant votre dernière "
                                  "session.") +
                   kCrLf + kCrLf;
    switch (history) {
    case SessionHistory::Intact:
        text +=
            QStringLiteral("Votre historique a été vérifié d'après vos traces : il est intact.");
        break;
    case SessionHistory::Completed:
        text += QStringLiteral("Votre historique a été vérifié d'après vos traces et complété des "
                               "dernières pages visitées : il est intact.");
        break;
    case SessionHistory::Different:
        text += QStringLiteral("Votre historique ne correspond pas à vos traces : demandez à votre "
                               "professeur de le recréer à partir des traces.");
        break;
    }
    // Only a history that does not match the trace gets a warning icon.
    dialogs.message(
        {QStringLiteral("Arrêt inattendu de KEO"), text,
         history == SessionHistory::Different ? DialogIcon::Warning : DialogIcon::Information,
         DialogButtons::Ok, DialogAnswer::Ok});
}

void markSessionOpen(const User& user)
{
    // Without the mark, a later end of KEO goes untold: nothing worse.
    QFile mark(SessionOpenMark(user.SavePath()));
    // Opening for writing creates an empty file; it closes when `mark` goes out of scope.
    mark.open(QIODevice::WriteOnly);
}

} // namespace

bool OpenSession(UserSession& session, Dialogs& dialogs)
{
    // With no user, or in administrator mode, there is no session to open.
    if (session.AdminMode || !session.CurrentUser)
        return true;
    User& user = *session.CurrentUser;
    // Consultation takes no lock and writes no trace.
    if (user.ConsultationSeule)
        return true;
    const QString path = SessionLockFile(user.SavePath());
    auto lock = std::make_unique<LockFile>(path);
    // Starts as Taken so that a lock already held goes on to trace the opening.
    LockFile::Attempt attempt = LockFile::Attempt::Taken;
    if (user.HeldSessionLock) {
        // Already his, from an earlier session of this opening.
    } else if ((attempt = lock->tryLock()) == LockFile::Attempt::Taken) {
        // Kept in the user, so the lock lasts as long as he stays loaded.
        user.HeldSessionLock = std::move(lock);
        // Runs before markSessionOpen, which would otherwise make every check find a mark.
        checkAfterUnexpectedEnd(session, dialogs);
        markSessionOpen(user);
    } else if (attempt == LockFile::Attempt::HeldElsewhere) {
        // With no holder known, the message names another workstation or another KEO.
        const QString holder = lockHolder(path);
        const QString text =
            QStringLiteral("L'utilisateur ") + user.Name + QStringLiteral(" est déjà ouvert") +
            (holder.isEmpty() ? QStringLiteral(" sur un autre poste ou dans un autre KEO")
                              : QStringLiteral(" par ") + holder) +
            u'.' + kCrLf + kCrLf +
            QStringLiteral("Voulez-vous l'ouvrir en consultation seulement ?") + kCrLf +
            QStringLiteral("Rien ne sera alors ajouté à ses traces ni à son historique.");
        // No is the default; any answer but Yes cancels the opening.
        if (dialogs.message({QStringLiteral("Utilisateur déjà ouvert"), text, DialogIcon::Question,
                             DialogButtons::YesNo, DialogAnswer::No}) != DialogAnswer::Yes)
            return false;
        // Continues in consultation, without tracing an opening.
        user.ConsultationSeule = true;
        return true;
    }
    // A folder where no lock can be made (read-only) cannot take a trace either: the failing
    // appends are reported as they come.
    user.SessionOpen = true;
    // Reached when the lock is held or taken, or when the attempt gave any other result.
    TraceEvent opening =
        CreateEventTrace(session.errors(), session.clock(), TraceCode::OSess, 0, QString());
    session.Recorder().ProcessTrace(opening);
    return true;
}

void FermerUtilisateur(UserSession& session, UsersFolder& users, const ArchiveProgress* progress)
{
    Procedure proc(session.errors(), "FormUsers", "FermerUtilisateur");
    // Only a session that was opened gets a closing line and the archiving.
    if (session.CurrentUser && session.CurrentUser->SessionOpen) {
        TraceEvent closing =
            CreateEventTrace(session.errors(), session.clock(), TraceCode::FSess, 0, QString());
        session.Recorder().ProcessTrace(closing);
        session.CurrentUser->SessionOpen = false;
        // The mark is removed only when this KEO holds the lock, and so wrote the mark.
        if (session.CurrentUser->HeldSessionLock)
            QFile::remove(SessionOpenMark(session.CurrentUser->SavePath()));
        // After the closing line, so that the archive holds the whole session.
        if (users.autoArchive())
            ArchiveWithProgress(users, session.CurrentUser->Name, progress);
    }
    // The user is dropped even when no session was open.
    session.CurrentUser.reset();
}

} // namespace keo
