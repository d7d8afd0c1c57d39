#pragma once

#include "core/help/HelpDisplay.h"

#include <QPointer>

namespace keo {

class Dialogs;
class FormHelp;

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
    FormHelp* window() const;

private:
    Dialogs& m_dialogs;
    QPointer<FormHelp> m_window;
    // The last window closed, while it finishes printing.
    QPointer<FormHelp> m_closing;
};

} // namespace keo
