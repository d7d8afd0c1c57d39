#pragma once

#include <QLabel>

namespace keo {

// A one-line label that shortens its text in the middle when it does not fit, keeping
// text() whole; the whole text is in the tooltip. Made for folder paths.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace keo
