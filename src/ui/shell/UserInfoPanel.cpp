/*
 * Shows the open user's name in large bold, a count and a list of his sessions, and a frame
 * listing his groups. Each setter replaces one part, and clear empties them all and hides the
 * group frame.
 */
#include "UserInfoPanel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace keo {

UserInfoPanel::UserInfoPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelInfos"));

    m_user = new QLabel(this);
    m_user->setObjectName(QStringLiteral("LabelUserSelect"));
    m_user->setTextFormat(Qt::PlainText);
    QFont big = m_user->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.25);
    m_user->setFont(big);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("LabelNbSessions"));
    m_count->setTextFormat(Qt::PlainText);

    m_sessions = new QListWidget(this);
    m_sessions->setObjectName(QStringLiteral("ListSessions"));
    // The list only displays rows: nothing in it can be selected or take the focus.
    m_sessions->setSelectionMode(QAbstractItemView::NoSelection);
    m_sessions->setFocusPolicy(Qt::NoFocus);

    m_groupFrame = new QGroupBox(QStringLiteral("membre de :"), this);
    m_groupFrame->setObjectName(QStringLiteral("FrameGroupes"));
    m_groups = new QLabel(m_groupFrame);
    m_groups->setObjectName(QStringLiteral("LabelListGrp"));
    m_groups->setTextFormat(Qt::PlainText);
    m_groups->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_groups->setWordWrap(true);
    (new QVBoxLayout(m_groupFrame))->addWidget(m_groups);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setHorizontalSpacing(12);
    // The name spans both columns. Below it, the count and the list take column 0 and the group
    // frame fills column 1 over both rows. Stretch 3:2 gives the sessions three fifths of the
    // width, and row 2 takes the spare height.
    layout->addWidget(m_user, 0, 0, 1, 2);
    layout->addWidget(m_count, 1, 0);
    layout->addWidget(m_sessions, 2, 0);
    layout->addWidget(m_groupFrame, 1, 1, 2, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    layout->setRowStretch(2, 1);
}

void UserInfoPanel::clear()
{
    m_user->clear();
    m_count->clear();
    m_sessions->clear();
    setGroups(QString());
}

void UserInfoPanel::setUserLabel(const QString& text)
{
    m_user->setText(text);
}

void UserInfoPanel::setSessions(const QStringList& rows)
{
    m_sessions->clear();
    m_sessions->addItems(rows);
    // The count comes from the rows given: three rows show 3 after the caption.
    m_count->setText(QStringLiteral("sessions de navigation enregistrées : ") +
                     QString::number(rows.size()));
}

void UserInfoPanel::setGroups(const QString& lines)
{
    QString shown = lines;
    // CR LF pairs become line feeds for the label; an empty string hides the frame, which is how
    // clear hides it.
    m_groups->setText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_groupFrame->setVisible(!lines.isEmpty());
}

} // namespace keo
