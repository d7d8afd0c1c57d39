#pragma once

#include "core/help/HelpDisplay.h"

#include <QPointer>

namespace keo {

class Dialogs;
class FormAide;

// The program's one help window, shown at the topic asked; F1 pressed again in any window
// brings the same window to the new topic.
class HelpWindows final : public HelpDisplay
{
public:
    explicit HelpWindows(Dialogs& dialogs);
    ~HelpWindows() override;

    HelpWindows(const HelpWindows&) = delete;
    HelpWindows& operator=(const HelpWindows&) = delete;

    Result showTopic(const QString& file, int topic) override;
    void closeAll() override;

    // The window while it exists.
    FormAide* window() const;

private:
    Dialogs& m_dialogs;
    QPointer<FormAide> m_window;
    // The last window closed, while it finishes printing.
    QPointer<FormAide> m_closing;
};

} // namespace keo
