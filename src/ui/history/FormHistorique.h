#pragma once

#include "core/help/HelpTopics.h"

#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>

namespace keo {

class ErrorHandler;
class Dialogs;
struct AppSettings;
class UserSession;
class HistoryCtl2;

// The history window of the navigation bar: the viewer control over the open user's
// history, on top of every window. The pupil reopens pages from the Internet only (no local
// copies on a left click); the bar opens them.
class FormHistorique : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHelpTopic = helptopic::kHistory;
    // 7260 x 6750 twips, as the window opens when the screen holds it.
    static constexpr QSize kTaille{484, 450};

    // Loads the window, hidden: the control is filled at once.
    explicit FormHistorique(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                            UserSession& session, QWidget* parent = nullptr);
    // Unloads the window when it was not closed before.
    ~FormHistorique() override;

    HistoryCtl2* HistoryCtl() const { return m_ctl; }

Q_SIGNALS:
    void helpRequested(int topic);
    // The page to show in the current browser window, or in a new one.
    void OuvrirURLExplorer(const QString& adresse);
    // Closed by the person (its title-bar button): the host lets it go.
    void closedByPerson();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void Form_KeyDown(int keyCode, int shift, bool& handled);
    void HistoryCtl2_ReplayURL(const QString& adresse);
    void HistoryCtl2_NavURLdistant(const QString& adresse);
    void HistoryCtl2_ErrorURL(int code);

    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    AppSettings& m_settings;
    UserSession& m_session;
    HistoryCtl2* m_ctl;
    bool m_decharge = false;
    // The address the control just asked to show, until its NavURLdistant for the same page.
    std::optional<QString> m_adresseOuverte;
};

} // namespace keo
