#pragma once

#include "core/shell/PathUserFolder.h"

#include <QDialog>

class QLineEdit;

namespace keo {

class ErrorHandler;
class Dialogs;
struct AppSettings;

// "Modification du dossier de sauvegarde": the folder being chosen stays apart from the users
// folder until "Ok".
class PathUser : public QDialog
{
    Q_OBJECT

public:
    explicit PathUser(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                      QWidget* parent = nullptr);

    // The folder being chosen, for the tests as for the box.
    QString chosenFolder() const { return m_folder.folder(); }
    PathUserFolder& rules() { return m_folder; }

public Q_SLOTS:
    void Command_Changer_Click();
    void Command_Ajouter_Click();
    void Command_Supprimer_Click();
    void Command_Ok_Click();

private:
    void showFolder();

    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    AppSettings& m_settings;
    PathUserFolder m_folder;
    QLineEdit* m_text = nullptr;
};

} // namespace keo
