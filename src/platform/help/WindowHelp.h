#pragma once

#include <QObject>
#include <optional>

class QWidget;

namespace keo {

class HTMLHelp;

// F1 in a window that declared its help topic shows that topic; the windows that answer F1
// themselves declare none. One for the program, listening to every window while it lives.
class WindowHelp : public QObject
{
public:
    explicit WindowHelp(HTMLHelp& help);
    ~WindowHelp() override;

    static void declare(QWidget* window, int topic);
    static std::optional<int> topicOf(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HTMLHelp& m_help;
};

} // namespace keo
