#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace keo {

class BrowserWindow;

// The one KEO browser window that shows the pre-edit copies of fragments: created at the first
// request, brought to the front at the next ones, forgotten when the pupil closes it. It works
// offline and shows local files only, without running their scripts.
class OrgExtractWindow : public QObject
{
    Q_OBJECT

public:
    explicit OrgExtractWindow(QObject* parent = nullptr);
    // Closes the window, which belongs to the notes it shows.
    ~OrgExtractWindow() override;

    // Shows a local file ("file://" + path, or the path); false for any other address.
    bool show(const QString& fileAddress);
    BrowserWindow* window() const;

private:
    QPointer<BrowserWindow> m_window;
};

} // namespace keo
