#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QWebEnginePage;

namespace keo {

// "Rechercher dans cette page": a small find box under the history page browser's rebar.
class HistBrowserFindBar : public QWidget
{
    Q_OBJECT

public:
    explicit HistBrowserFindBar(QWidget* parent = nullptr);

    void setPage(QWebEnginePage* page) { m_page = page; }
    // Shows the box with its field ready for typing.
    void open();
    // Hides it and takes the marks of the last search off the page.
    void close();

    QLineEdit* field() const { return m_field; }
    QLabel* result() const { return m_result; }

    void findNext();
    void findPrevious();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void find(bool backward);

    QWebEnginePage* m_page = nullptr;
    QLineEdit* m_field;
    QLabel* m_result;
};

} // namespace keo
