// The "Configuration" tab of the administration panel.
#include "PathUser.h"
#include "TeacherCtl.h"
#include "UsersListCtl.h"
#include "core/base/AppSettings.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/TextFile.h"
#include "core/shell/AccessCode.h"
#include "core/users/UsersFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace keo {
namespace {

// Makes a plain text box two lines of its own font high plus 12 pixels, with Tab moving the focus
// on instead of typing a tab character, so it sits in the tab order like a one-line field.
QPlainTextEdit* multiLine(const char* name, QWidget* parent)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setTabChangesFocus(true);
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 2 + 12);
    return box;
}

// Leaving a box for another control of KEO, not a box of KEO coming up over the window.
bool leftForAnotherControl(QEvent* event)
{
    // Only a focus loss counts, and not when the whole window loses activation or a popup opens
    // over the box; in those two cases the typing stays pending and nothing is taken yet.
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

QString withoutLineEnds(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    text.remove(QChar::ParagraphSeparator);
    text.remove(QChar::LineSeparator);
    return text;
}

} // namespace

QWidget* TeacherCtl::configurationPage()
{
    auto* page = new QWidget(m_tabs);
    m_dossier = multiLine("Dossier", page);
    // The users folder changes only through "...".
    m_dossier->setReadOnly(true);
    auto* dossierButton = new QPushButton(QStringLiteral("..."), page);
    dossierButton->setObjectName(QStringLiteral("CommandDossier"));
    dossierButton->setFixedWidth(32);
    m_url = multiLine("TextBoxURL", page);
    m_traceMode = new QComboBox(page);
    m_traceMode->setObjectName(QStringLiteral("TraceMode"));
    m_code = new QLineEdit(page);
    m_code->setObjectName(QStringLiteral("TextBoxCodeAdmin"));
    m_saveConfig = new QCheckBox(QStringLiteral("Sauvegarder la configuration"), page);
    m_saveConfig->setObjectName(QStringLiteral("CheckSaveConfig"));
    m_archivage = new QCheckBox(QStringLiteral("Archivage automatique en fin de séance"), page);
    m_archivage->setObjectName(QStringLiteral("CheckArchivageAuto"));

    auto* layout = new QGridLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Dossier de sauvegarde"), page), 0, 0, 1, 2);
    layout->addWidget(m_dossier, 1, 0);
    layout->addWidget(dossierButton, 1, 1, Qt::AlignTop);
    layout->addWidget(new QLabel(QStringLiteral("URL de départ de navigation"), page), 2, 0, 1, 2);
    layout->addWidget(m_url, 3, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Sauvegarde des traces"), page), 4, 0, 1, 2);
    layout->addWidget(m_traceMode, 5, 0, Qt::AlignLeft);
    layout->addWidget(new QLabel(QStringLiteral("Code d'accès administrateur"), page), 6, 0, 1, 2);
    layout->addWidget(m_code, 7, 0, Qt::AlignLeft);
    layout->addWidget(m_saveConfig, 8, 0, 1, 2);
    layout->addWidget(m_archivage, 9, 0, 1, 2);
    // The empty row 10 takes all the spare height, so the controls stay packed at the top of the
    // tab.
    layout->setRowStretch(10, 1);
    m_code->setMinimumWidth(200);

    connect(dossierButton, &QPushButton::clicked, this, &TeacherCtl::CommandDossier_Click);
    connect(m_traceMode, &QComboBox::activated, this, &TeacherCtl::TraceMode_Click);
    // The box only sets the flag; nothing is written here.
    connect(m_saveConfig, &QCheckBox::toggled, this, [this](bool on) { gMakeSaveConfig = on; });
    // The setting changes at once, with no separate validation step.
    connect(m_archivage, &QCheckBox::toggled, this,
            [this](bool on) { m_settings.AutoArchive = on; });
    // Both boxes report to eventFilter, which turns Escape, Enter and a real focus loss into a
    // cancel or a validation.
    m_url->installEventFilter(this);
    m_code->installEventFilter(this);
    return page;
}

bool TeacherCtl::eventFilter(QObject* watched, QEvent* event)
{
    // Events of any other watched object go straight to the base handler.
    if (watched != m_url && watched != m_code)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            // Escape puts back the value of the settings, dropping what was typed; the key is
            // consumed so the box never sees it.
            watched == m_url ? showUrl() : showCode();
            return true;
        }
        // One line each: Enter takes the value instead of starting a line.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            watched == m_url ? TextBoxURL_LostFocus() : TextBoxCodeAdmin_LostFocus();
            // Consuming Enter keeps it out of the box, so the URL box never gets a new line.
            return true;
        }
    } else if (leftForAnotherControl(event)) {
        // The value is taken, but the focus event still goes on to the box.
        watched == m_url ? TextBoxURL_LostFocus() : TextBoxCodeAdmin_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void TeacherCtl::showFolder()
{
    // The tooltip is always set, but the list is read again only when the shown folder actually
    // changes, so a return to an unchanged folder costs no reread.
    const QString& folder = m_settings.UsersFolder;
    m_dossier->setToolTip(folder);
    if (m_dossier->toPlainText() == folder)
        return;
    m_dossier->setPlainText(folder);
    m_users->ReadUsers();
}

void TeacherCtl::showUrl()
{
    m_url->setPlainText(m_settings.StartingURL);
    m_url->setToolTip(m_settings.StartingURL);
    // Clearing the modified flag makes the next focus loss a no-op until the teacher types again.
    m_url->document()->setModified(false);
}

void TeacherCtl::showCode()
{
    // No code set gives an empty box; a set code gives the kCodeDefini placeholder.
    const QString shown = m_settings.AdminCode.isEmpty() ? QString() : kCodeDefini;
    m_code->setText(shown);
    m_code->setToolTip(shown);
    // Unmodified is what refreshOnReturn and TextBoxCodeAdmin_LostFocus read as "nothing typed".
    m_code->setModified(false);
}

void TeacherCtl::refreshOnReturn()
{
    showFolder();
    // A code being typed is left to the teacher.
    if (!m_code->isModified())
        showCode();
}

void TeacherCtl::validateEntries()
{
    TextBoxURL_LostFocus();
    TextBoxCodeAdmin_LostFocus();
}

void TeacherCtl::TextBoxURL_LostFocus()
{
    // An untouched box writes nothing, so passing through the box leaves the setting alone.
    if (!m_url->document()->isModified())
        return;
    Procedure proc(m_errors, "TeacherCtl", "TextBoxURL_LostFocus");
    m_settings.StartingURL = withoutLineEnds(m_url->toPlainText());
    // The box then shows the stripped text, and its modified flag is cleared.
    showUrl();
}

void TeacherCtl::TextBoxCodeAdmin_LostFocus()
{
    // The question below takes the focus from the box: it must not be asked twice.
    if (m_codeBeingTyped || !m_code->isModified())
        return;
    m_codeBeingTyped = true;
    Procedure proc(m_errors, "TeacherCtl", "TextBoxCodeAdmin_LostFocus");
    AppSettings& s = m_settings;
    const QString typed = m_code->text();
    // Blank or whitespace-only typing means removal: it is asked only when a code is set, and only
    // Yes clears it; No keeps the code and the placeholder comes back.
    if (typed.trimmed().isEmpty()) {
        if (!s.AdminCode.isEmpty() &&
            m_dialogs.question(
                QStringLiteral("Supprimer le code d'accès administrateur ?") + kCrLf + kCrLf +
                    QStringLiteral("L'accès à la gestion des utilisateurs sera alors libre."),
                DialogButtons::YesNo, DialogAnswer::No,
                QStringLiteral("Code d'accès administrateur")) == DialogAnswer::Yes)
            s.AdminCode.clear();
    } else if (typed != kCodeDefini) {
        // Only its salted hash is kept, as KEO.ini will hold it.
        s.AdminCode = accesscode::hash(typed);
    }
    // Whatever the branch, the box ends showing the placeholder or nothing, never the typed text.
    showCode();
    m_codeBeingTyped = false;
}

void TeacherCtl::TraceMode_Click(int index)
{
    Procedure proc(m_errors, "TeacherCtl", "TraceMode_Click", {QString::number(index)});
    // An empty item or the current mode leaves the setting untouched.
    const QString chosen = m_traceMode->itemText(index);
    if (!chosen.isEmpty() && chosen != m_settings.TraceMode)
        m_settings.TraceMode = chosen;
}

void TeacherCtl::CommandDossier_Click()
{
    Procedure proc(m_errors, "TeacherCtl", "CommandDossier_Click");
    // exec blocks until the folder dialog closes; refreshOnReturn then shows the folder the dialog
    // may have changed and rereads the list.
    PathUser dialog(m_errors, m_dialogs, m_settings, window());
    dialog.exec();
    refreshOnReturn();
}

} // namespace keo
