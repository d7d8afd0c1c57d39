#include "AdminSession.h"
#include "Commands.h"

namespace keo::admin {
namespace {

QString yesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

int runConfig(AdminSession& session)
{
    if (!session.readConfiguration())
        return session.finish(false);

    const AppSettings& s = session.app().settings;
    const std::pair<const char*, QString> fields[] = {
        {"UsersFolder", s.UsersFolder},
        {"PubFolder", s.PubFolder},
        {"BaseFolder", s.BaseFolder},
        {"TemplatesFolder", s.TemplatesFolder},
        {"StartingURL", s.StartingURL},
        {"SavePage", yesNo(s.SavePage)},
        {"ReloadPage", yesNo(s.ReloadPage)},
        {"AutoArchive", yesNo(s.AutoArchive)},
        // A secret: only whether it is set.
        {"AdminCode",
         s.AdminCode.isEmpty() ? QStringLiteral("(vide)") : QStringLiteral("(défini)")},
        {"TraceModeDefault", s.TraceModeDefault},
        {"TraceMode", s.TraceMode},
        {"TemplateFile", s.TemplateFile},
        {"TemplateDescription", s.TemplateDescription},
        {"TemplateExtraitFile", s.TemplateExtraitFile},
        {"TemplateFragmentFile", s.TemplateFragmentFile},
        {"TemplatePicture", s.TemplatePicture},
    };
    for (const auto& [name, value] : fields)
        session.out() << name << '=' << value << '\n';
    return session.finish(true);
}

} // namespace keo::admin
