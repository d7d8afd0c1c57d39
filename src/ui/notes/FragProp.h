#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace keo {

// The fragment pane under the notes tree: three buttons about the fragment's origin and its
// comment. It only tells its host, the tree, which button was pressed.
class FragProp : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString comment READ comment WRITE setComment)

public:
    explicit FragProp(QWidget* parent = nullptr);

    QString comment() const;
    void setComment(const QString& text);

    QPushButton* CommandSeeOrg() const { return m_seeOrg; }
    QPushButton* CommandReturn2Org() const { return m_return2Org; }
    QPushButton* CommandViewPage() const { return m_viewPage; }
    QPlainTextEdit* TextComment() const { return m_comment; }

Q_SIGNALS:
    void OrgFragmentBrowse();
    void OrgFragmentReload();
    void ViewFragmentPage();

private:
    QPushButton* m_seeOrg;
    QPushButton* m_return2Org;
    QPushButton* m_viewPage;
    QLabel* m_label;
    QPlainTextEdit* m_comment;
};

} // namespace keo
