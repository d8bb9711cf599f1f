#include "impression.h"

#include <QDate>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPolygon>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <cmath>

#include "horloge.h"
#include "interaction.h"
#include "miseenpage.h"
#include "reglages.h"
#include "routines_textes.h"

namespace Impression {

int EnPoints(double x)
{
    if (!(x > double(INT_MIN) && x < double(INT_MAX)))
        return x > 0 ? INT_MAX : INT_MIN;
    return int(std::floor(x));
}

namespace {
// The leading decimal number of a width field ("10%" -> 10, "1*" -> 1).
double valeurChamp(const QString &s)
{
    int i = 0;
    const int n = int(s.size());
    while (i < n && s.at(i) == QLatin1Char(' '))
        ++i;
    int fin = i;
    if (fin < n && (s.at(fin) == QLatin1Char('-') || s.at(fin) == QLatin1Char('+')))
        ++fin;
    while (fin < n && (s.at(fin).isDigit() || s.at(fin) == QLatin1Char('.')))
        ++fin;
    bool ok = false;
    const double v = s.mid(i, fin - i).toDouble(&ok);
    return ok ? v : 0.0;
}

int canal(quint32 rgb, int decalage) { return int((rgb >> decalage) & 0xFF); }

QColor enCouleur(quint32 rgb) { return QColor(canal(rgb, 16), canal(rgb, 8), canal(rgb, 0)); }
} // namespace

QList<int> LargeursColonnes(const QString &texteLargeurs, int nbColonnes, int largeurPage)
{
    const QStringList champs = texteLargeurs.split(QLatin1Char(','));
    QList<int> largeurs(qMax(0, nbColonnes), 0);
    qint64 somme = 0;
    for (int c = 0; c < largeurs.size(); ++c) {
        const QString champ = champs.value(c).trimmed();
        int w = 0;
        if (champ.endsWith(QLatin1Char('%')))
            w = EnPoints(valeurChamp(champ.chopped(1)) / 100.0 * largeurPage);
        else if (champ.endsWith(QLatin1Char('*')))
            w = 0;
        else
            w = EnPoints(valeurChamp(champ));
        largeurs[c] = w;
        somme += w;
    }
    const int reste = int(std::clamp<qint64>(largeurPage - somme - 25, INT_MIN / 4, INT_MAX / 4));
    for (int &w : largeurs)
        if (w == 0)
            w = reste;
    return largeurs;
}

quint32 Melange(quint32 fond, quint32 couleur)
{
    quint32 r = 0;
    for (int decalage : {16, 8, 0}) {
        const int v = std::clamp(canal(fond, decalage) + canal(couleur, decalage) - 255, 0, 255);
        r |= quint32(v) << decalage;
    }
    return r;
}

quint32 CouleurLigne(int rang, bool debit, bool credit, bool pointee)
{
    if (gNePasImprimerCouleurs)
        return kBlanc;
    quint32 fond = kBlanc;
    if (debit && !credit)
        fond = gCouleurDebit & 0xFFFFFF;
    else if (credit && !debit)
        fond = gCouleurCredit & 0xFFFFFF;
    if (rang % 2 == 0)
        fond = Melange(fond, gCouleurPaires);
    if (pointee)
        fond = Melange(fond, gCouleurPointees);
    return fond;
}

// ---- Surface -------------------------------------------------------------------------

Surface::Surface(QPagedPaintDevice *appareil)
    : appareil_(appareil), peintre_(new QPainter)
{
    pages_ = appareil_->pageRanges();
    const QRect zone = appareil_->pageLayout().paintRectPoints();
    largeur_ = zone.width();
    hauteur_ = zone.height();
    echelleX_ = appareil_->logicalDpiX() / 72.0;
    echelleY_ = appareil_->logicalDpiY() / 72.0;
    if (!peintre_->begin(appareil_))
        return;
    peintre_->setRenderHint(QPainter::Antialiasing, true);
    // "Courrier" is what the reports ask for; Linux knows it as Courier (or
    // its metric twin), and any typewriter face will do after that.
    police_.setFamilies({QStringLiteral("Courrier"), QStringLiteral("Courier"),
                         QStringLiteral("Nimbus Mono PS"), QStringLiteral("Liberation Mono"),
                         QStringLiteral("DejaVu Sans Mono")});
    police_.setStyleHint(QFont::TypeWriter);
    police_.setPointSize(9);
    police_.setBold(false);
    police_.setItalic(false);
    police_.setUnderline(false);
    appliquePolice();
    hauteurTexte_ = qMax(1, int(std::ceil(QFontMetricsF(police_, appareil_).lineSpacing() / echelleY_ - 0.01)));
    setCouleur(kNoir);
    setPlume(1);
    feuilleCommencee_ = enPlage();
}

Surface::~Surface()
{
    if (peintre_->isActive())
        peintre_->end();
    delete peintre_;
}

bool Surface::estActive() const { return peintre_->isActive(); }

int Surface::FirstPage() const { return pages_.isEmpty() ? 1 : pages_.firstPage(); }
int Surface::LastPage() const { return pages_.isEmpty() ? INT_MAX : pages_.lastPage(); }

bool Surface::enPlage() const
{
    if (pages_.isEmpty())
        return page >= 1;
    return pages_.contains(page);
}

void Surface::appliquePolice()
{
    if (peintre_->isActive())
        peintre_->setFont(police_);
}

void Surface::setGras(bool gras)
{
    if (police_.bold() == gras)
        return;
    police_.setBold(gras);
    appliquePolice();
}

double Surface::largeurTexte(const QString &texte) const
{
    return QFontMetricsF(police_, appareil_).horizontalAdvance(texte) / echelleX_;
}

QString Surface::texteAjuste(const QString &texte, double largeur) const
{
    return TexteAjuste(QFontMetricsF(police_, appareil_), texte, qMax(0.0, largeur) * echelleX_);
}

void Surface::setCouleur(quint32 rgb)
{
    couleur_ = rgb & 0xFFFFFF;
    if (!peintre_->isActive())
        return;
    QPen stylo(enCouleur(couleur_));
    stylo.setWidthF(versAppareilX(plume_));
    stylo.setCapStyle(Qt::SquareCap);
    peintre_->setPen(stylo);
    peintre_->setBrush(Qt::NoBrush);
}

void Surface::setPlume(int points)
{
    plume_ = qMax(0, points);
    setCouleur(couleur_);
}

void Surface::texte(int x, int baseline, const QString &t)
{
    if (!enPlage() || !peintre_->isActive() || t.isEmpty())
        return;
    peintre_->drawText(QPointF(versAppareilX(x), versAppareilY(baseline)), t);
}

void Surface::trait(int x1, int y1, int x2, int y2)
{
    if (!enPlage() || !peintre_->isActive())
        return;
    peintre_->drawLine(QPointF(versAppareilX(x1), versAppareilY(y1)),
                       QPointF(versAppareilX(x2), versAppareilY(y2)));
}

void Surface::rectanglePlein(int x, int y, int largeur, int hauteur)
{
    if (!enPlage() || !peintre_->isActive())
        return;
    peintre_->fillRect(QRectF(versAppareilX(x), versAppareilY(y), versAppareilX(largeur),
                              versAppareilY(hauteur)),
                       enCouleur(couleur_));
}

void Surface::polygone(const QPolygon &sommets, bool plein)
{
    if (!enPlage() || !peintre_->isActive())
        return;
    QPolygonF p;
    p.reserve(sommets.size());
    for (const QPoint &s : sommets)
        p << QPointF(versAppareilX(s.x()), versAppareilY(s.y()));
    peintre_->save();
    if (plein) {
        peintre_->setPen(Qt::NoPen);
        peintre_->setBrush(enCouleur(couleur_));
    }
    peintre_->drawPolygon(p);
    peintre_->restore();
}

QPainter *Surface::peintre()
{
    return peintre_;
}

void Surface::pageSuivante()
{
    ++page;
    ligne = 1;
    if (!enPlage())
        return;
    if (feuilleCommencee_ && peintre_->isActive())
        appareil_->newPage();
    feuilleCommencee_ = true;
}

// ---- Shared pieces ------------------------------------------------------------------

void EntetePage(Surface &g, const QString &titre)
{
    const int y = g.TH();
    const QDate jour = Horloge::aujourdhui();
    const double w = g.largeurTexte(titre);
    g.setGras(true);
    g.texte(EnPoints((g.W() - w) / 2.0), y, titre);
    g.setGras(false);
    g.texte(15, y, QLocale().toString(jour, QLocale::ShortFormat));
    const QString texte = routines::PageN() + QString::number(g.page);
    const double p = g.largeurTexte(texte);
    g.texte(EnPoints(g.W() - p - 10), y, texte);
    g.ligne = 3;
}

void EnteteTableau(Surface &g, const QString &entetesTab, const QList<int> &largeurs)
{
    const QStringList entetes = entetesTab.split(QLatin1Char('\t'));
    const int n = g.ligne;
    const int TH = g.TH();
    const int haut = (n - 1) * TH + 2;
    const int bas = n * TH + 2;
    g.setPlume(2);
    g.trait(15, haut, 15, bas);
    int x = 15;
    for (int c = 0; c < largeurs.size(); ++c) {
        const int w = largeurs.at(c);
        const QString h = entetes.value(c);
        g.trait(x, haut, x + w, haut);
        g.trait(x, bas, x + w, bas);
        const double hw = g.largeurTexte(h);
        g.texte(EnPoints(x + (w - hw) / 2.0), n * TH, h);
        x += w;
        g.trait(x, haut, x, bas);
    }
    g.setPlume(1);
    g.ligne += 1;
}

bool SautDePageSiBesoin(Surface &g, const std::function<void()> &entetes)
{
    if (!(qint64(g.H()) < qint64(g.ligne) * g.TH()))
        return false;
    g.pageSuivante();
    if (entetes)
        entetes();
    return true;
}

void LigneCellules(Surface &g, const QList<int> &largeurs, int nbColonnes, quint32 fond,
                   int premiereADroite, const std::function<QString(int)> &cellule)
{
    const int TH = g.TH();
    const int l = g.ligne;
    const int haut = (l - 1) * TH + 2;
    const int bas = l * TH + 2;
    const bool enPage = g.enPlage();
    auto grille = [&](int x1, int y1, int x2, int y2) {
        const quint32 avant = g.couleur();
        g.setCouleur(kGrisGrille);
        g.trait(x1, y1, x2, y2);
        g.setCouleur(avant);
    };
    int x = 15;
    if (gLignesVerticales && enPage)
        grille(15, haut, 15, bas);
    const int n = qMin(nbColonnes, int(largeurs.size()));
    for (int c = 0; c < n; ++c) {
        const int w = largeurs.at(c);
        if (enPage) {
            g.setCouleur(fond);
            g.rectanglePlein(x + 1, (l - 1) * TH + 4, w, TH);
            g.setCouleur(kNoir);
            // A long text would otherwise run under the next cell's fill and
            // be cut mid-letter; an ellipsis tells the reader there is more.
            const QString t = g.texteAjuste(cellule(c), w - 5);
            if (c < premiereADroite)
                g.texte(x + 3, l * TH, t);
            else if (!t.isEmpty())
                g.texte(EnPoints(x + w - g.largeurTexte(t) - 3), l * TH, t);
            if (gLignesHorizontales)
                grille(x, bas, x + w, bas);
        }
        x += w;
        if (gLignesVerticales && enPage)
            grille(x, haut, x, bas);
    }
    g.ligne += 1;
}

QString TexteAjuste(const QFontMetricsF &mesure, const QString &texte, double limite)
{
    if (mesure.horizontalAdvance(texte) <= limite)
        return texte;
    const QString coupe = mesure.elidedText(texte, Qt::ElideRight, limite);
    // Leaders (dots, dashes) are meant to fill the column and stop at its
    // edge: no ellipsis when nothing but leaders is cut.
    qsizetype garde = coupe.endsWith(QChar(0x2026)) ? coupe.size() - 1 : coupe.size();
    static const QString kMeneurs = QStringLiteral(" .-_");
    for (qsizetype i = garde; i < texte.size(); ++i)
        if (!kMeneurs.contains(texte.at(i)))
            return coupe;
    while (garde < texte.size() && mesure.horizontalAdvance(texte.left(garde + 1)) <= limite)
        ++garde;
    return texte.left(garde);
}

// ---- Dialogs ---------------------------------------------------------------------------

bool DemandeImpression(QPrinter *imprimante, QWidget *parent, const QString &pdfPropose)
{
    if (!pdfPropose.isEmpty() && imprimante->outputFormat() == QPrinter::PdfFormat
        && imprimante->outputFileName().isEmpty())
        imprimante->setOutputFileName(pdfPropose);
    QPrintDialog dialogue(imprimante, parent);
    dialogue.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialogue.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialogue.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialogue.setMinMax(1, 9999);
    const bool scripte = Interaction::reponseEnAttente();
    const QString reponse = Interaction::montreFeuille(&dialogue, QStringLiteral("Imprimer"), [&] {
        return dialogue.result() == QDialog::Accepted ? QStringLiteral("Imprimer") : QStringLiteral("Annuler");
    });
    if (!reponse.startsWith(QLatin1String("Imprimer")))
        return false;
    // A scripted answer may name pages ("Imprimer 2-3"); otherwise the dialog
    // has set the printer's range itself.
    const QString plage = reponse.mid(8).trimmed();
    if (!plage.isEmpty()) {
        const QStringList bornes = plage.split(QLatin1Char('-'));
        const int de = bornes.value(0).toInt();
        const int a = bornes.value(1, bornes.value(0)).toInt();
        imprimante->setPrintRange(QPrinter::PageRange);
        imprimante->setFromTo(de, a);
    } else if (scripte) {
        imprimante->setPrintRange(QPrinter::AllPages);
        imprimante->setFromTo(0, 0);
    }
    return true;
}

void DemandeFormat(QPrinter *imprimante, QWidget *parent)
{
    // The platform's page set-up refuses printers it does not drive, the PDF
    // writer among them: the program's own dialog serves every printer.
    MiseEnPage::demande(imprimante, parent);
}

} // namespace Impression
