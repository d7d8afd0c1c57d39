/*
 * Shows one of four fixed-size frames (loading notice, progress, farewell, about) in a small
 * frameless window, under a caption row with the product name and version. The constructor builds
 * every frame hidden. SetMode pushes a mode onto SplashModes, and display hides all frames, shows
 * the current one, resizes the window around it and centres it. QuitMode drops a mode and
 * redisplays the one left, or closes the window, which deletes it. SetTitle, SetMsg and SetValue
 * write into the current frame only when it owns the matching widget.
 */
#include "FrmSplash.h"

#include "core/base/Dialogs.h"
#include "ui/base/CentreOnScreen.h"
#include "ui/resources/ImageStrip.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <QVersionNumber>

namespace keo {
namespace {

// Twips at 15 to the pixel: the frame sits 60 twips in, the window adds 180 around it and
// the caption row is the product label's text height plus 30.
constexpr int kMargin = 4;
constexpr int kOuter = 12;
constexpr int kCaptionExtra = 2;

// Each mode's frame has a fixed size and starts hidden; display shows one at a time and sizes the
// window from it.
QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& caption, QSize size)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFixedSize(size);
    frame->hide();
    return frame;
}

// Plain text, so a message containing markup characters shows as typed; the text is centred and
// wrapped within the frame's width.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

QString FrmSplash::versionText()
{
    const QVersionNumber version =
        QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return QStringLiteral("%1.%2.%3")
        .arg(version.majorVersion())
        .arg(version.minorVersion())
        .arg(version.microVersion());
}

QString FrmSplash::aboutText()
{
    return QStringList{QStringLiteral("KEO - Keoscope"),
                       QString(),
                       QStringLiteral("version ") + versionText(),
                       QString(),
                       QStringLiteral("Un assistant de recherche documentaire pour l'école."),
                       QString(),
                       QStringLiteral("Conception et réalisation : l'équipe KEO"),
                       QStringLiteral("Logiciel construit avec Qt 6"),
                       QStringLiteral("© 2026 l'équipe KEO")}
        .join(QStringLiteral("\r\n"));
}

// A frameless tool window that stays above the main window; with WA_DeleteOnClose, an accepted
// close deletes it, which is how unload ends it.
FrmSplash::FrmSplash(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kApplicationTitle);
    setWindowIcon(programIcon());

    m_product = new QLabel(kApplicationTitle, this);
    m_product->setObjectName(QStringLiteral("LabelProduct"));
    QFont bold = m_product->font();
    bold.setBold(true);
    m_product->setFont(bold);
    m_version = new QLabel(QStringLiteral("Version ") + versionText(), this);
    m_version->setObjectName(QStringLiteral("LabelVersion"));

    // The array's order is the mode number: display and SetTitle index it by the current mode, so
    // Information, Progress, Farewell and About must stay at 0 to 3.
    m_frames = {buildInformation(), buildProgress(), buildFarewell(), buildAbout()};
}

QGroupBox* FrmSplash::buildInformation()
{
    QGroupBox* frame = makeFrame(this, "FrameInformation", QString(), {320, 90});
    m_infoMsg = makeLabel(frame, "LabelInformation");
    (new QVBoxLayout(frame))->addWidget(m_infoMsg);
    return frame;
}

QGroupBox* FrmSplash::buildProgress()
{
    QGroupBox* frame = makeFrame(this, "FrameProgress", QString(), {320, 100});
    m_progressMsg = makeLabel(frame, "LabelProgress");
    m_progress = new QProgressBar(frame);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(m_progressMsg);
    layout->addWidget(m_progress);
    return frame;
}

QGroupBox* FrmSplash::buildFarewell()
{
    QGroupBox* frame = makeFrame(this, "FrameFarewell", QString(), {320, 80});
    QLabel* label =
        makeLabel(frame, "LabelFarewell", QStringLiteral("KEO - Keoscope - Au revoir !"));
    QFont italic = label->font();
    italic.setItalic(true);
    italic.setPointSizeF(italic.pointSizeF() * 1.3);
    label->setFont(italic);
    (new QVBoxLayout(frame))->addWidget(label);
    return frame;
}

QGroupBox* FrmSplash::buildAbout()
{
    QGroupBox* frame = makeFrame(this, "FrameAbout", QStringLiteral("A propos "), {380, 260});
    QLabel* title = makeLabel(frame, "LabelTitle", QStringLiteral("Keoscope"));
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 2.2);
    title->setFont(big);

    m_aboutText = new QPlainTextEdit(frame);
    m_aboutText->setObjectName(QStringLiteral("TextAbout"));
    m_aboutText->setReadOnly(true);
    m_aboutText->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* close = new QPushButton(QStringLiteral("Fermer"), frame);
    close->setObjectName(QStringLiteral("CommandFermer"));
    close->setDefault(true);
    // Besides Escape, this button is the only way out of the about box; unload marks the close as
    // wanted so that reject lets it through.
    connect(close, &QPushButton::clicked, this, &FrmSplash::unload);

    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(title);
    layout->addWidget(m_aboutText, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    return frame;
}

void FrmSplash::SetMode(int mode, bool modal)
{
    m_modes.SetMode(mode, modal);
    display(modal);
}

void FrmSplash::QuitMode(int mode)
{
    // QuitMode reports whether a mode is left on the stack; if one is, the window redraws for it
    // non-modally, otherwise the window deletes itself.
    if (m_modes.QuitMode(mode))
        display(false);
    else
        unload();
}

void FrmSplash::SetTitle(const QString& text)
{
    const int mode = m_modes.current();
    // Only the information and progress frames take a caller's caption; in the other modes the
    // call does nothing.
    if (mode != SplashModes::Information && mode != SplashModes::Progress)
        return;
    m_frames[mode]->setTitle(text);
    repaint();
}

void FrmSplash::SetMsg(const QString& text)
{
    const int mode = m_modes.current();
    if (mode == SplashModes::Information)
        m_infoMsg->setText(text);
    else if (mode == SplashModes::Progress)
        m_progressMsg->setText(text);
    else
        return;
    // repaint paints at once rather than at the next pass of the event loop, so the text shows
    // even while the caller keeps the thread busy.
    repaint();
}

void FrmSplash::SetValue(int value)
{
    if (m_modes.current() == SplashModes::Progress)
        m_progress->setValue(value);
}

void FrmSplash::display(bool modal)
{
    const int mode = m_modes.current();
    // With no mode on the stack, or an unknown one, the window is left as it is.
    if (mode < 0 || mode >= static_cast<int>(m_frames.size()))
        return;
    for (QGroupBox* frame : m_frames)
        frame->hide();
    QGroupBox* frame = m_frames[mode];
    if (mode == SplashModes::About) {
        QString shown = aboutText();
        m_aboutText->setPlainText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    frame->show();

    // The caption row is the bold product label's height plus 2. With a 16-pixel font, c is 18,
    // the information frame (320 by 90) sits at (4, 22) and the window becomes 332 by 120.
    const int c = m_product->fontMetrics().height() + kCaptionExtra;
    frame->move(kMargin, c + kMargin);
    setFixedSize(frame->width() + kOuter, frame->height() + kOuter + c);
    m_product->setGeometry(kMargin, kMargin / 2, width() - 2 * kMargin, c);
    const int versionWidth = m_version->sizeHint().width();
    // The version is right-aligned in the same row, over the right end of the product label.
    m_version->setGeometry(width() - kMargin - versionWidth, kMargin / 2, versionWidth, c);

    centreOnScreen(*this);

    if (modal) {
        // exec() deletes the window when it returns, once "Fermer" has unloaded it.
        if (isVisible())
            hide();
        exec();
        return;
    }
    show();
    raise();
    repaint();
}

void FrmSplash::unload()
{
    // QDialog turns close into reject, which this class refuses outside the about box; the flag
    // lets this close through.
    m_unloading = true;
    close();
}

void FrmSplash::reject()
{
    // Escape closes the about box only; the other modes belong to the main window.
    if (m_unloading || m_modes.current() == SplashModes::About)
        QDialog::reject();
}

void FrmSplash::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // The frameless window draws its own one-pixel border; the -1 keeps the right and bottom lines
    // inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace keo
