/*
 * Runs a modal dialog that edits an InsertTableParam. The fields start from the defaults, and OK
 * checks both sizes before accepting. sizeOf turns typed text into a whole number from 1 to a
 * maximum. OkCmd_Click keeps the dialog open, with a message and focus on the refused field, until
 * both sizes pass. ask wraps one whole round and returns the parameters only when the dialog is
 * accepted.
 */
#include "InsertTableDlg.h"

#include "core/base/Dialogs.h"
#include "core/help/HelpTopics.h"
#include "platform/help/WindowHelp.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace keo {
namespace {

// Shown through Dialogs with an empty title and a critical icon.
const QString kRowsMessage =
    QStringLiteral("Please specify a positive integer for the number of table rows.");
const QString kColsMessage =
    QStringLiteral("Please specify a positive integer for the number of table columns.");

} // namespace

InsertTableDlg::InsertTableDlg(Dialogs& dialogs, const InsertTableParam& defaults, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Rows(new QLineEdit(QString::number(defaults.rows), this)),
      Cols(new QLineEdit(QString::number(defaults.cols), this)),
      TableAttrs(new QLineEdit(defaults.tableAttrs, this)),
      CellAttrs(new QLineEdit(defaults.cellAttrs, this)),
      TableCaption(new QLineEdit(defaults.caption, this)),
      OkCmd(new QPushButton(QStringLiteral("OK"), this)),
      CancelCmd(new QPushButton(QStringLiteral("Cancel"), this)), m_dialogs(dialogs),
      m_param(defaults)
{
    setWindowTitle(QStringLiteral("Insert Table"));
    WindowHelp::declare(this, helptopic::kEditor);
    setModal(true);
    auto* fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight);
    fields->addRow(QStringLiteral("Nombre de lignes :"), Rows);
    fields->addRow(QStringLiteral("Nombre de colonnes :"), Cols);
    fields->addRow(QStringLiteral("Attributs du tableau :"), TableAttrs);
    fields->addRow(QStringLiteral("Attributs des cellules :"), CellAttrs);
    fields->addRow(QStringLiteral("Titre :"), TableCaption);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkCmd);
    buttons->addWidget(CancelCmd);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and keeps that size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    OkCmd->setDefault(true);
    // The attributes are read whole, from their beginning, not as a cut tail.
    const QFontMetrics metrics(TableAttrs->font());
    // All three fields get one minimum width: the default table attributes plus "MM", measured in
    // the table attributes' font.
    for (QLineEdit* field : {TableAttrs, CellAttrs, TableCaption}) {
        field->setMinimumWidth(
            metrics.horizontalAdvance(defaults.tableAttrs + QStringLiteral("MM")));
        field->setCursorPosition(0);
    }
    connect(OkCmd, &QPushButton::clicked, this, &InsertTableDlg::OkCmd_Click);
    connect(CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<int> InsertTableDlg::sizeOf(const QString& text, int max)
{
    QString number = text.trimmed();
    // Typed the French way or the English way.
    number.replace(u',', u'.');
    bool ok = false;
    const double value = number.toDouble(&ok);
    // Non-numbers, infinities and NaN are refused before rounding.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Rounds half away from zero before the range check. "2,6" gives 3. "0.4" gives 0 and is
    // refused. "100.4" with max 100 gives 100 and passes.
    const double rounded = std::round(value);
    if (rounded < 1 || rounded > max)
        return std::nullopt;
    return int(rounded);
}

void InsertTableDlg::OkCmd_Click()
{
    // Rows are checked first, so when both sizes are wrong only the rows message shows, with focus
    // on Rows.
    const std::optional<int> rows = sizeOf(Rows->text(), kMaxRows);
    if (!rows) {
        m_dialogs.message({QString(), kRowsMessage, DialogIcon::Critical});
        Rows->setFocus();
        return;
    }
    const std::optional<int> cols = sizeOf(Cols->text(), kMaxCols);
    if (!cols) {
        m_dialogs.message({QString(), kColsMessage, DialogIcon::Critical});
        Cols->setFocus();
        return;
    }
    m_param.rows = *rows;
    m_param.cols = *cols;
    // A field left empty keeps the value from the defaults instead of clearing it.
    if (!TableAttrs->text().isEmpty())
        m_param.tableAttrs = TableAttrs->text();
    if (!CellAttrs->text().isEmpty())
        m_param.cellAttrs = CellAttrs->text();
    if (!TableCaption->text().isEmpty())
        m_param.caption = TableCaption->text();
    accept();
}

std::optional<InsertTableParam>
InsertTableDlg::ask(Dialogs& dialogs, const InsertTableParam& defaults, QWidget* parent)
{
    InsertTableDlg dialog(dialogs, defaults, parent);
    // Cancel, closing the window and Escape all give no parameters.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The parameters are copied out before the dialog is destroyed at the end of this scope.
    return dialog.param();
}

} // namespace keo
