#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLineEdit;
class QPushButton;

namespace keo {

class Dialogs;

// What a table is inserted with.
struct InsertTableParam
{
    int rows = 2;
    int cols = 2;
    QString tableAttrs = QStringLiteral("border=1 cellPadding=1 cellSpacing=1 width=75%");
    QString cellAttrs;
    QString caption;
};

// "Insert Table": the sizes and attributes of a table to insert.
class InsertTableDlg : public QDialog
{
    Q_OBJECT

public:
    // Beyond these a table would only stall the editor.
    static constexpr int kMaxRows = 100;
    static constexpr int kMaxCols = 50;

    InsertTableDlg(Dialogs& dialogs, const InsertTableParam& defaults, QWidget* parent = nullptr);

    // The parameters of the table once "OK" was accepted.
    const InsertTableParam& param() const { return m_param; }

    // A size typed in a field, rounded to the nearest whole number, when it is a number from 1
    // to `max`.
    static std::optional<int> sizeOf(const QString& text, int max);

    // Shows the dialog; the table's parameters when "OK" was accepted.
    static std::optional<InsertTableParam> ask(Dialogs& dialogs, const InsertTableParam& defaults,
                                               QWidget* parent);

    QLineEdit* Rows;
    QLineEdit* Cols;
    QLineEdit* TableAttrs;
    QLineEdit* CellAttrs;
    QLineEdit* TableCaption;
    QPushButton* OkCmd;
    QPushButton* CancelCmd;

private:
    void OkCmd_Click();

    Dialogs& m_dialogs;
    InsertTableParam m_param;
};

} // namespace keo
