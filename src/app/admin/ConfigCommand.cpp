/*
 * Runs the config and new-config commands. runConfig checks every --set assignment first: its
 * form, a known field, a value KEO.ini can carry back, and a readable template. Only then does it
 * read the configuration, apply the values, save through SaveConfig and print the settings as
 * NAME=VALUE lines. runNewConfig writes a new KEO.ini and reports a failed write through the
 * dialogs. Usage errors go to standard error with the config synopsis and return Usage, which is
 * 2.
 */
#include "AdminSession.h"
#include "Commands.h"
#include "core/notes/TemplateConfig.h"
#include "core/shell/AccessCode.h"
#include "core/shell/Config.h"
#include "core/shell/PathUserFolder.h"
#include "core/shell/SaveConfig.h"

#include <QDir>
#include <QTextStream>
#include <cstdio>
#include <map>

namespace keo::admin {
namespace {

QString yesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The synopsis comes from the commands() table, so the help line follows that entry. Returning
// Usage (2) keeps misuse apart from Refused (1).
int usageError(const QString& message)
{
    QTextStream err(stderr);
    err.setEncoding(QStringConverter::Utf8);
    err << "keo-admin : " << message << '\n';
    for (const Command& c : commands()) {
        if (c.name == QLatin1String("config"))
            err << "Utilisation : keo-admin config " << c.synopsis << '\n';
    }
    return Usage;
}

// Fields print in a fixed order, one line each.
void printConfiguration(AdminSession& session)
{
    const AppSettings& s = session.services().settings;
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
    // Booleans print as true and false, the same words --set AutoArchive accepts.
    for (const auto& [name, value] : fields)
        session.out() << name << '=' << value << '\n';
}

// The fields the administration panel edits, as "--set" names them.
const QStringList kFields{QStringLiteral("UsersFolder"), QStringLiteral("StartingURL"),
                          QStringLiteral("TraceMode"),   QStringLiteral("AdminCode"),
                          QStringLiteral("AutoArchive"), QStringLiteral("TemplateFile")};

// Why a value cannot be set; empty when it can. Values that KEO.ini could not carry back
// (a comma ends a value there, a line end starts another line) are refused.
QString refusal(const QString& field, const QString& value)
{
    // A value that holds no comma, quote or line end.
    const bool oneItem = !value.contains(u',') && !value.contains(u'"') && !value.contains(u'\r') &&
                         !value.contains(u'\n');
    if (field == QLatin1String("AutoArchive")) {
        if (value != QLatin1String("true") && value != QLatin1String("false"))
            return QStringLiteral("AutoArchive attend true ou false");
    } else if (field == QLatin1String("TraceMode")) {
        // An exact, case-sensitive match: "complet" is refused.
        if (value != QLatin1String("Complet") && value != QStringLiteral("Intermédiaire") &&
            value != QLatin1String("Minimum"))
            return QStringLiteral("TraceMode attend Complet, Intermédiaire ou Minimum");
    } else if (field == QLatin1String("StartingURL")) {
        if (!oneItem)
            return QStringLiteral("StartingURL ne peut contenir ni virgule, ni guillemet, ni saut "
                                  "de ligne");
    } else if (field == QLatin1String("AdminCode")) {
        // Only line ends are refused here; commas and quotes pass.
        if (value.contains(u'\r') || value.contains(u'\n'))
            return QStringLiteral("AdminCode ne peut contenir de saut de ligne");
    } else if (field == QLatin1String("UsersFolder")) {
        // The checks run in order (writable in KEO.ini, existing, writable folder), and the first
        // that fails gives the message.
        if (!IsConfigurableFolder(value))
            return QStringLiteral("UsersFolder : KEO.ini ne peut contenir le dossier « %1 » (ni "
                                  "virgule, ni guillemet, ni caractère ? * | < >)")
                .arg(value);
        if (!QDir(value).exists())
            return QStringLiteral("UsersFolder : le dossier « %1 » n'existe pas").arg(value);
        if (!IsWritableFolder(value))
            return QStringLiteral("UsersFolder : KEO ne peut pas écrire dans le dossier « %1 »")
                .arg(value);
    } else if (field == QLatin1String("TemplateFile")) {
        // The value must be a bare file name: "modeles/x.txt" is refused for its '/', and an empty
        // value is refused.
        if (value.isEmpty() || value.contains(u'/') || !oneItem)
            return QStringLiteral("TemplateFile attend le nom d'un fichier de description du "
                                  "dossier des modèles");
    }
    // Fields without a rule here are accepted; an empty string means accepted.
    return QString();
}

// "--set" and its CHAMP=VALEUR words: the values by field, or a usage error.
bool readAssignments(const QStringList& words, std::map<QString, QString>& values, QString* error)
{
    for (const QString& word : words) {
        const qsizetype eq = word.indexOf(u'=');
        const QString field = eq < 0 ? word : word.left(eq);
        if (eq < 0) {
            *error = QStringLiteral("« %1 » n'est pas de la forme CHAMP=VALEUR").arg(word);
            return false;
        }
        if (!kFields.contains(field)) {
            *error = QStringLiteral("champ inconnu « %1 » (champs : %2)")
                         .arg(field, kFields.join(QStringLiteral(", ")));
            return false;
        }
        QString value = word.mid(eq + 1);
        // A relative UsersFolder becomes absolute against the current directory before refusal
        // checks it; an empty value is left as it is.
        if (field == QLatin1String("UsersFolder") && !value.isEmpty())
            value = QDir::cleanPath(QDir::current().absoluteFilePath(value));
        const QString why = refusal(field, value);
        if (!why.isEmpty()) {
            *error = why;
            return false;
        }
        // A repeated field keeps its last value. Because this is a std::map, the values are later
        // applied in field-name order, not command-line order.
        values[field] = value;
    }
    return true;
}

// Whether a template description file of the templates folder reads well; its message, when it
// does not, has been shown.
bool templateReadsWell(ProgramServices& services, const QString& name)
{
    // Points TemplatesFolder at the program's modeles folder before reading, so this check also
    // changes that setting.
    services.settings.TemplatesFolder = services.program.file(QStringLiteral("modeles"));
    return TemplateConfig(services.errors, services.dialogs, services.templates())
        .Read_File_Modele(name);
}

} // namespace

int runConfig(AdminSession& session)
{
    const CommandLine& line = session.line();
    const bool setting = line.flag(QStringLiteral("--set"));
    const bool saveTemplate = line.flag(QStringLiteral("--save-template"));
    if (!setting && !line.arguments.isEmpty())
        return usageError(QStringLiteral("arguments incorrects pour « config »"));
    if (setting && line.arguments.isEmpty())
        return usageError(QStringLiteral("--set attend au moins un CHAMP=VALEUR"));
    // Saving together with --users-folder is refused; the message points to --set UsersFolder
    // instead.
    if ((setting || saveTemplate) && !line.usersFolder.isEmpty())
        return usageError(QStringLiteral("--users-folder ne se combine pas avec --set ou "
                                         "--save-template (utilisez --set UsersFolder=DOSSIER)"));

    // Every value is checked before KEO.ini is read, which may already write it.
    std::map<QString, QString> values;
    QString error;
    if (!readAssignments(line.arguments, values, &error))
        return usageError(error);
    // The template is read before KEO.ini, so a bad template stops the command before anything can
    // be written.
    const auto templateSet = values.find(QStringLiteral("TemplateFile"));
    if (templateSet != values.end() && !templateReadsWell(session.services(), templateSet->second))
        return usageError(QStringLiteral("TemplateFile : « %1 » n'est pas un modèle valable du "
                                         "dossier des modèles")
                              .arg(templateSet->second));

    if (!session.readConfiguration())
        return session.finish(false);

    // --save-template without --set still saves; values is then empty.
    if (setting || saveTemplate) {
        ProgramServices& services = session.services();
        AppSettings& s = services.settings;
        // Applied in key order: AdminCode, AutoArchive, StartingURL, TemplateFile, TraceMode,
        // UsersFolder.
        for (const auto& [field, value] : values) {
            if (field == QLatin1String("UsersFolder"))
                s.UsersFolder = value;
            else if (field == QLatin1String("StartingURL"))
                s.StartingURL = value;
            else if (field == QLatin1String("TraceMode"))
                s.TraceMode = value;
            else if (field == QLatin1String("AdminCode"))
                s.AdminCode = value.trimmed().isEmpty() ? QString() : accesscode::hash(value);
            else if (field == QLatin1String("AutoArchive"))
                s.AutoArchive = value == QLatin1String("true");
            else if (field == QLatin1String("TemplateFile"))
                TemplateConfig(services.errors, services.dialogs, services.templates())
                    .Read_File_Modele(value);
        }
        // As the panel: the template line is written only when asked for.
        if (!SaveConfig(services.errors, services.dialogs, services.settings, services.program,
                        services.session, saveTemplate))
            return session.finish(false);
    }
    // Printed from the settings in memory, after any save.
    printConfiguration(session);
    return session.finish(true);
}

// Always calls finish(true), so the exit status depends on whether the dialogs recorded the
// failure as a reported error.
int runNewConfig(AdminSession& session)
{
    ProgramServices& services = session.services();
    Config config(services.errors, services.dialogs, services.settings, services.program,
                  services.session);
    if (!config.WriteNewConfigFile())
        services.dialogs.failure(QStringLiteral("Le fichier de configuration ne peut pas être "
                                                "écrit : ") +
                                 config.iniPath());
    return session.finish(true);
}

} // namespace keo::admin
