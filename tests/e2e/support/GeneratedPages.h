#pragma once

#include <QByteArray>
#include <QString>

namespace keo::test::pages {

// Pages built by the test web server instead of being read from the fixture sites.

// The part of the never-ending page sent at once: a whole head with its title and the start
// of the body, long enough for the browser to show it.
QByteArray pageSansFinDebut();
// What ends that page when a test lets it finish.
QByteArray pageSansFinFin();

// A page of at least `size` bytes: one visible paragraph, then plain paragraphs in a hidden
// block, parsed into the document but not laid out.
QByteArray grandePage(qint64 size);

// A page showing `count` images, each under its own address (imagePath).
QByteArray pageImages(int count);
QString imagePath(int number);
// The small PNG served under every imagePath.
QByteArray petitPng();

// A page styled by `sheets` style sheets, all imported by the one the page links, which
// show `images` background images, each under its own address (imagePath from 1001 on).
QByteArray pageStyles(int sheets, int images);
QString stylesPath(int sheets, int images);
// The sheets of that page: number 0 imports the others.
QByteArray feuilleStyles(int sheets, int images, int number);

// A style sheet of one rule and `megaoctets` MiB of spaces, gzipped: about a kilobyte on the
// wire for each MiB once inflated.
QByteArray feuilleBombe(int megaoctets);

// Query text of an address, decoded the way a form sends it from an ISO-8859-1 page:
// "+" is a space, %XX a byte of ISO-8859-1.
QString valeurFormulaire(const QByteArray& query, const QByteArray& name);
QByteArray encodeFormulaire(const QString& value);

// Result pages of the two search engines of the fixtures.
QByteArray resultatsCherche(const QString& query, int page);
QByteArray resultatsGoogle(const QString& query, int start);

} // namespace keo::test::pages
