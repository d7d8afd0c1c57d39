#include "SaveConfig.h"

#include "ConfigSections.h"
#include "core/base/AppSettings.h"
#include "core/base/ErrorHandler.h"
#include "core/base/KeoError.h"
#include "core/base/SharedFileLock.h"
#include "core/base/TextFile.h"
#include "core/shell/AccessCode.h"
#include "core/shell/Config.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <optional>

namespace keo {
namespace {

using namespace inisections;

// Every header start-up knows, searched ignoring case: a line found in it ends a section.
const QString kKnownHeaders = kStartingUrl + kSavePathUsers + kPubPath + kTraceMode +
                              kAccesGestion + kPassword + kModele + kArchivageSeance + kSavePage +
                              kReloadPage;

// A line that starts another section: one of the known headers (or a part of one), or any
// other bracketed header, whose section must not be commented out either.
bool isSectionLine(const QString& trimmed)
{
    if (trimmed.isEmpty())
        return false;
    if (trimmed.startsWith(u'[') && trimmed.endsWith(u']'))
        return true;
    return kKnownHeaders.contains(trimmed, Qt::CaseInsensitive);
}

QString folded(const QString& line)
{
    return line.toCaseFolded();
}

// A value line can hold no line end: a pasted one would start a line of its own.
QString oneLine(QString value)
{
    value.remove(u'\r');
    value.remove(u'\n');
    return value;
}

// "CODE=" followed by a code written in the clear.
bool isClearCode(const QString& text)
{
    if (!text.startsWith(QLatin1String("CODE="), Qt::CaseInsensitive))
        return false;
    const QString code = text.mid(5).trimmed();
    return !code.isEmpty() && !accesscode::isHashed(code);
}

class Rewrite
{
public:
    Rewrite(const QString& text, const ConfigValues& values)
        : m_lines(textfile::splitLines(text)), m_values(values)
    {
    }

    QString run()
    {
        std::optional<QString> handedBack;
        for (;;) {
            QString line;
            if (handedBack) {
                line = *handedBack;
                handedBack.reset();
            } else if (m_pos < m_lines.size()) {
                line = m_lines.at(m_pos++).trimmed();
            } else {
                break;
            }
            m_out << line;
            if (!isPanelSection(line))
                continue;
            m_met.insert(line);
            handedBack = rewriteSection(line);
        }
        appendMissingSections();
        return textfile::joinLines(m_out);
    }

private:
    static bool isPanelSection(const QString& line)
    {
        return line == kSavePathUsers || line == kStartingUrl || line == kTraceMode ||
               line == kAccesGestion || line == kArchivageSeance || line == kModele;
    }

    std::optional<QString> nextRaw()
    {
        if (m_pos >= m_lines.size())
            return std::nullopt;
        return m_lines.at(m_pos++);
    }

    // After the header, written: the section's lines. Returns the line that ends it, to be
    // taken next by the main loop; nothing at the end of the file.
    std::optional<QString> rewriteSection(const QString& header)
    {
        const QString folderLine = kFolderKey + oneLine(m_values.usersFolder);
        if (header == kSavePathUsers) {
            const std::optional<QString> raw = nextRaw();
            const QString first = raw ? raw->trimmed() : QString();
            if (!raw || isSectionLine(first)) {
                m_out << kModeAbsolute << folderLine;
                return raw ? std::optional<QString>(first) : std::nullopt;
            }
            if (first == kModeAbsolute) {
                m_out << first << folderLine;
            } else {
                // A blank first line leaves a bare apostrophe, as a second save copies it.
                m_out << kModeAbsolute << folderLine
                      << (first.isEmpty() ? QStringLiteral("'") : QStringLiteral("' ") + first);
            }
            return CoterJusquauFlagSuivant(folderLine, false);
        }
        if (header == kModele && m_values.templateName.isEmpty())
            return keepTemplateLine();

        QString newValue;
        if (header == kStartingUrl)
            newValue = QStringLiteral("URL=") + oneLine(m_values.startingUrl);
        else if (header == kTraceMode)
            newValue = QStringLiteral("MODE=") + oneLine(m_values.traceMode);
        else if (header == kAccesGestion)
            newValue = QStringLiteral("CODE=") + oneLine(m_values.adminCodeHash);
        else if (header == kArchivageSeance)
            newValue = QStringLiteral("MODE=") +
                       (m_values.autoArchive ? QStringLiteral("OUI") : QStringLiteral("NON"));
        else
            newValue = QStringLiteral("NOM=") + oneLine(m_values.templateName);
        m_out << newValue;
        return CoterJusquauFlagSuivant(newValue, header == kAccesGestion);
    }

    // [MODELE] when the template is not saved: the line start-up takes from it stays its
    // first value line; the blank and comment lines before it are copied.
    std::optional<QString> keepTemplateLine()
    {
        for (;;) {
            const std::optional<QString> raw = nextRaw();
            if (!raw)
                return std::nullopt;
            const QString trimmed = raw->trimmed();
            if (isSectionLine(trimmed))
                return trimmed;
            if (trimmed.isEmpty() || trimmed.startsWith(u'\'')) {
                m_out << trimmed;
                continue;
            }
            m_out << *raw;
            return CoterJusquauFlagSuivant(trimmed, false);
        }
    }

    // The rest of a rewritten section: blank lines are copied; a comment is kept unless it
    // repeats a line already written for the section; any other line becomes a comment unless
    // it is the new value itself. Ends at the next section's line, which it hands back.
    std::optional<QString> CoterJusquauFlagSuivant(const QString& newValue, bool secret)
    {
        QSet<QString> written;
        if (!newValue.isEmpty())
            written.insert(folded(newValue));
        while (m_pos < m_lines.size()) {
            const QString line = m_lines.at(m_pos++).trimmed();
            if (line.isEmpty()) {
                m_out << line;
                continue;
            }
            if (line.startsWith(u'\'')) {
                const QString text = line.mid(1).trimmed();
                if (written.contains(folded(text)) || (secret && isClearCode(text)))
                    continue;
                m_out << line;
                written.insert(folded(line));
                continue;
            }
            if (isSectionLine(line))
                return line;
            if (written.contains(folded(line)) || (secret && isClearCode(line)))
                continue;
            const QString comment = QStringLiteral("' ") + line;
            m_out << comment;
            written.insert(folded(comment));
        }
        return std::nullopt;
    }

    void appendMissingSections()
    {
        const QStringList order{kSavePathUsers,   kStartingUrl,  kModele,
                                kArchivageSeance, kAccesGestion, kTraceMode};
        for (const QString& header : order) {
            if (m_met.contains(header))
                continue;
            if (header == kModele && m_values.templateName.isEmpty())
                continue;
            m_out << QString() << header;
            rewriteSection(header);
        }
    }

    QStringList m_lines;
    qsizetype m_pos = 0;
    const ConfigValues& m_values;
    QStringList m_out;
    QSet<QString> m_met;
};

// The template's path without the templates folder; empty when it lies elsewhere.
QString templateNameOf(const AppSettings& s)
{
    const QString prefix = s.TemplatesFolder + u'/';
    if (s.TemplateFile.size() <= prefix.size() || !s.TemplateFile.startsWith(prefix))
        return QString();
    return s.TemplateFile.mid(prefix.size());
}

} // namespace

QString RewriteConfiguration(const QString& text, const ConfigValues& values)
{
    return Rewrite(text, values).run();
}

ConfigValues ValuesToSave(AppSettings& settings, bool saveTemplate)
{
    AppSettings& s = settings;
    if (!s.AdminCode.isEmpty() && !accesscode::isHashed(s.AdminCode))
        s.AdminCode = accesscode::hash(s.AdminCode);
    ConfigValues values;
    values.usersFolder = s.UsersFolder;
    values.startingUrl = s.StartingURL;
    // Before the panel was ever opened, the trace mode in force is the configured one.
    values.traceMode = s.TraceMode.isEmpty() ? s.TraceModeDefault : s.TraceMode;
    values.adminCodeHash = s.AdminCode;
    values.autoArchive = s.AutoArchive;
    if (saveTemplate)
        values.templateName = templateNameOf(s);
    return values;
}

bool SaveConfig(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                ProgramFolder& program, UserSession& session, bool saveTemplate)
{
    Procedure proc(errors, "FormTeacher", "SaveConfig");
    const ConfigValues values = ValuesToSave(settings, saveTemplate);
    Config config(errors, dialogs, settings, program, session);
    const QString path = config.iniPath();
    return proc.step(10, [&] {
        const SharedFileLock lock(path);
        if (!QFileInfo::exists(path))
            config.Make_ConfigFile();
        const QString text = textfile::read(path);
        textfile::writeWhole(path, RewriteConfiguration(text, values));
    });
}

} // namespace keo
