#pragma once

#include "core/shell/SplashModes.h"

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;

namespace keo {

// The small always-on-top window of the main window: loading notice (mode 0), progress
// (mode 1), farewell screen (mode 2) and about box (mode 3). Non-modal modes stack, so that
// quitting one shows the one below; the window unloads (deletes itself) when none remain.
class FrmSplash : public QDialog
{
    Q_OBJECT

public:
    explicit FrmSplash(QWidget* parent = nullptr);

    // A modal mode runs its own event loop and the window is gone when it returns: do not
    // use the window after SetMode(mode, true).
    void SetMode(int mode, bool modal);
    void QuitMode(int mode);

    // Caption and message of modes 0 and 1, progress of mode 1; painted at once.
    void SetTitle(const QString& text);
    void SetMsg(const QString& text);
    void SetValue(int value);

    int currentMode() const { return m_modes.current(); }
    const SplashModes& modes() const { return m_modes; }

    // Lines joined by CR LF, as the about box shows them.
    static QString aboutText();
    // "4.3.1": major, minor and revision of the program's version.
    static QString versionText();

protected:
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

private:
    void display(bool modal);
    void unload();
    QGroupBox* buildInformation();
    QGroupBox* buildProgress();
    QGroupBox* buildFarewell();
    QGroupBox* buildAbout();

    SplashModes m_modes;
    bool m_unloading = false;
    QLabel* m_product = nullptr;
    QLabel* m_version = nullptr;
    std::array<QGroupBox*, 4> m_frames{};
    QLabel* m_infoMsg = nullptr;
    QLabel* m_progressMsg = nullptr;
    QProgressBar* m_progress = nullptr;
    QPlainTextEdit* m_aboutText = nullptr;
};

} // namespace keo
