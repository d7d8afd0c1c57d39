#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QListWidget;

namespace keo {

// The last band of the main window: who is open, his recorded sessions and his groups.
class UserInfoPanel : public QWidget
{
    Q_OBJECT

public:
    explicit UserInfoPanel(QWidget* parent = nullptr);

    void clear();
    void setUserLabel(const QString& text);
    // One row per counted session; the count label follows the rows.
    void setSessions(const QStringList& rows);
    // The groups, one per line; none hides the frame.
    void setGroups(const QString& lines);

private:
    QLabel* m_user = nullptr;
    QLabel* m_count = nullptr;
    QListWidget* m_sessions = nullptr;
    QGroupBox* m_groupFrame = nullptr;
    QLabel* m_groups = nullptr;
};

} // namespace keo
