#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QListWidget;

namespace keo {

class ErrorHandler;
class Dialogs;
struct AppSettings;
class ProgramFolder;
class ModelsView;

// The template chooser: "Modèles disponibles", the list of template descriptions and the
// preview picture. Every selection makes the selected template current at once.
class ModelsViewCtl : public QWidget
{
    Q_OBJECT

public:
    // A chooser with a template list of its own.
    explicit ModelsViewCtl(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                           ProgramFolder& program, QWidget* parent = nullptr);
    // A chooser over a template list kept by its dialog.
    explicit ModelsViewCtl(ModelsView& view, QWidget* parent = nullptr);
    ~ModelsViewCtl() override;

    // Reads the templates folder and selects the current template.
    void Init();
    // Shows the list as it stands, without reading the folder again.
    void Afficher();

    ModelsView& view() { return *m_view; }

Q_SIGNALS:
    // A template chosen in the list became current.
    void templateChosen();

private:
    void build();
    void ModelesList_Click(int row);
    void showPicture();

    std::unique_ptr<ModelsView> m_own;
    ModelsView* m_view = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_picture = nullptr;
};

} // namespace keo
