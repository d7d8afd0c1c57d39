/*
 * Builds the fragment pane: three buttons stacked over a labelled plain-text comment box. Each
 * button's clicked signal is forwarded unchanged to one of the pane's own signals, so the host
 * reacts without reaching into the buttons. The comment property converts line ends at its
 * boundary: the editor holds LF, while callers give and get CR LF.
 */
#include "FragProp.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace keo {

FragProp::FragProp(QWidget* parent)
    : QWidget(parent),
      m_seeOrg(new QPushButton(QStringLiteral("Revoir l'extrait d'origine"), this)),
      m_return2Org(new QPushButton(QStringLiteral("Revenir à l'extrait d'origine"), this)),
      m_viewPage(new QPushButton(QStringLiteral("Revoir la page d'origine"), this)),
      m_label(new QLabel(QStringLiteral("Commentaire :"), this)),
      m_comment(new QPlainTextEdit(this))
{
    m_seeOrg->setObjectName(QStringLiteral("CommandSeeOrg"));
    m_return2Org->setObjectName(QStringLiteral("CommandReturn2Org"));
    m_viewPage->setObjectName(QStringLiteral("CommandViewPage"));
    m_comment->setObjectName(QStringLiteral("TextComment"));
    m_comment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The comment is written to its file as typed: plain text, no rich text.
    m_comment->setTabChangesFocus(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_seeOrg);
    layout->addWidget(m_return2Org);
    layout->addWidget(m_viewPage);
    layout->addWidget(m_label);
    // Stretch factor 1 gives the comment box all spare height; the buttons and the label keep
    // their natural size.
    layout->addWidget(m_comment, 1);

    connect(m_seeOrg, &QPushButton::clicked, this, &FragProp::OrgFragmentBrowse);
    connect(m_return2Org, &QPushButton::clicked, this, &FragProp::OrgFragmentReload);
    connect(m_viewPage, &QPushButton::clicked, this, &FragProp::ViewFragmentPage);
}

QString FragProp::comment() const
{
    // The file holds CR LF between lines, as typed on the system the notes come from.
    return m_comment->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void FragProp::setComment(const QString& text)
{
    QString plain = text;
    // Only CR LF pairs are folded and a lone CR stays in the text; for example "a\r\nb" shows as
    // two lines, and comment() gives back "a\r\nb".
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_comment->setPlainText(plain);
}

} // namespace keo
