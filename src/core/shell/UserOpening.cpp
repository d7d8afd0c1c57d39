#include "UserOpening.h"

#include "core/capture/ProcessTrace.h"
#include "core/capture/TraceEvent.h"
#include "core/capture/TraceEvents.h"
#include "core/shell/AppState.h"
#include "core/users/Groupes.h"
#include "core/users/User.h"
#include "core/users/UserArchiving.h"
#include "core/users/UserRegeneration.h"

#include <memory>

namespace keo {

bool OuvrirUtilisateur(AppState& app, const QString& name, bool lectureSeule)
{
    Procedure proc(app.errors(), "FormUsers", "UsersCtl1_NouvelUtilisateur", {name});
    if (!lectureSeule)
        RetablirRegenerationInterrompue(app, name);
    auto user = std::make_unique<User>(app);
    user->Name = name;
    app.CurrentUserName = name;
    applyGroupMembership(*user, app.Groups);
    app.CurrentTrace = std::make_unique<TraceEvents>();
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
    app.CurrentTrace->LoadTrace(app);
    app.CurrentUser->ReadHistoFile();
    return true;
}

void OuvrirSession(AppState& app)
{
    if (app.AdminMode || !app.CurrentUser)
        return;
    app.CurrentUser->SessionOpen = true;
    TraceEvent opening = CreateEventTrace(app, TraceCode::OSess, 0, QString());
    ProcessTrace(app, opening);
}

void FermerUtilisateur(AppState& app, const ProgressionArchive* progression)
{
    Procedure proc(app.errors(), "FormUsers", "FermerUtilisateur");
    if (app.CurrentUser && app.CurrentUser->SessionOpen) {
        TraceEvent closing = CreateEventTrace(app, TraceCode::FSess, 0, QString());
        ProcessTrace(app, closing);
        app.CurrentUser->SessionOpen = false;
        // After the closing line, so that the archive holds the whole session.
        if (app.settings.AutoArchive)
            ArchiverAvecProgression(app, app.CurrentUser->Name, progression);
    }
    app.CurrentUser.reset();
}

} // namespace keo
