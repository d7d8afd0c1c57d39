#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace keo {

// A thin strip above a page that tells the pupil what KEO did or saw of it (a window or a
// download refused, a page that no longer answers), with at most one button. Hidden when
// there is nothing to tell.
class PageNotice : public QFrame
{
    Q_OBJECT

public:
    explicit PageNotice(QWidget* parent = nullptr);

    // Shows the text, with a button of that caption when it is not empty.
    void tell(const QString& text, const QString& buttonCaption = QString());
    void clear();

    QString text() const;
    QPushButton* button() const { return m_button; }

Q_SIGNALS:
    void buttonClicked();

private:
    QLabel* m_text;
    QPushButton* m_button;
};

} // namespace keo
