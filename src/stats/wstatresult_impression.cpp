// The printed statistics report: the page header, then on the "Categorie"
// tab the chart and the category table, on the "Type" tab the nature table.
// Everything is laid out in points; pages outside the range chosen in the
// print dialog are laid out all the same but nothing of them is drawn.
#include "wstatresult.h"

#include <QApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTabWidget>

#include <climits>
#include <functional>
#include <cmath>

#include "fenetre1.h"
#include "horloge.h"
#include "interaction.h"
#include "mdialogs.h"
#include "mfenetre1.h"
#include "reglages.h"
#include "routines.h"
#include "routines_textes.h"
#include "tablestat.h"

namespace {

// One conversion of a real position or width to whole points for the whole
// report.
int entier(double x) { return int(std::floor(x + 0.5)); }

const QColor kGrille(179, 179, 179);

// A channel of a colour mixed with the stripe colour: darkened by as much as
// the stripe lies below white, never below 0.
int melange(int canal, int rayure) { return qBound(0, canal + rayure - 255, 255); }

QColor couleur(quint32 rgb) { return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)); }

struct Page {
    QPainter &g;
    double W = 0, H = 0, TH = 0;
    int premiere = 1, derniere = INT_MAX;
    QPrinter *printer = nullptr;
    int page = 1;
    int ligne = 1;
    bool dansPlage() const { return premiere <= page && page <= derniere; }
    void suivante()
    {
        ++page;
        ligne = 1;
        if (premiere < page && page <= derniere && printer)
            printer->newPage();
    }
};

QList<int> largeurs(const QString &texte, int nbColonnes, double W)
{
    const QStringList champs = texte.split(QLatin1Char(','));
    QList<int> l;
    int somme = 0;
    for (int c = 0; c < nbColonnes; ++c) {
        const QString f = champs.value(c).trimmed();
        int w = 0;
        if (f.endsWith(QLatin1Char('%')))
            w = entier(Val(f.chopped(1)) / 100.0 * W);
        else if (!f.endsWith(QLatin1Char('*')))
            w = entier(Val(f));
        l.append(w);
        somme += w;
    }
    for (int &w : l)
        if (w == 0)
            w = entier(W - somme - 25);
    return l;
}

void enTetePage(Page &p)
{
    const QDate jour = Horloge::aujourdhui();
    QFont f = p.g.font();
    const QString titre = mDialogs::TitreStatistiques();
    const double w = p.g.fontMetrics().horizontalAdvance(titre);
    const int base = entier(p.TH);
    f.setBold(true);
    p.g.setFont(f);
    if (p.dansPlage())
        p.g.drawText(entier((p.W - w) / 2.0), base, titre);
    f.setBold(false);
    p.g.setFont(f);
    if (p.dansPlage())
        p.g.drawText(15, base, QLocale().toString(jour, QLocale::ShortFormat));
    const QString texte = routines::PageN() + QString::number(p.page);
    const double pw = p.g.fontMetrics().horizontalAdvance(texte);
    if (p.dansPlage())
        p.g.drawText(entier(p.W - pw - 10), base, texte);
    p.ligne = 3;
}

void enTeteTableau(Page &p, const QString &largeursTexte, const QString &entetes, int nbColonnes)
{
    const QList<int> L = largeurs(largeursTexte, nbColonnes, p.W);
    const QStringList titres = entetes.split(QLatin1Char('\t'));
    const int n = p.ligne;
    const int haut = entier((n - 1) * p.TH + 2);
    const int bas = entier(n * p.TH + 2);
    const QPen avant = p.g.pen();
    QPen epais = avant;
    epais.setWidthF(2);
    p.g.setPen(epais);
    if (p.dansPlage())
        p.g.drawLine(15, haut, 15, bas);
    int x = 15;
    for (int c = 0; c < nbColonnes; ++c) {
        const int w = L.at(c);
        const QString h = titres.value(c);
        if (p.dansPlage()) {
            p.g.drawLine(x, haut, x + w, haut);
            p.g.drawLine(x, bas, x + w, bas);
        }
        const double hw = p.g.fontMetrics().horizontalAdvance(h);
        if (p.dansPlage())
            p.g.drawText(entier(x + (w - hw) / 2.0), entier(n * p.TH), h);
        x += w;
        if (p.dansPlage())
            p.g.drawLine(x, haut, x, bas);
    }
    p.g.setPen(avant);
    ++p.ligne;
}

// The rows of a table, with their page breaks; `enTetes` draws the page
// header and the table heading of a new page.
void lignes(Page &p, const TableStat &t, const QString &largeursTexte, int nbColonnes,
            const std::function<void()> &enTetes)
{
    const int nb = t.nbLignes();
    if (nb == 0)
        return;
    const QList<int> L = largeurs(largeursTexte, nbColonnes, p.W);
    const QPen noir(Qt::black);
    for (int r = 1; r <= nb; ++r) {
        if (p.H < p.ligne * p.TH) {
            p.suivante();
            enTetes();
        }
        const double d = CDblMontant(t.cellule(r - 1, 1));
        const double c = CDblMontant(t.cellule(r - 1, 2));
        QColor fond(255, 255, 255);
        if (!gNePasImprimerCouleurs) {
            if (d != 0 && c == 0)
                fond = couleur(gCouleurDebit);
            else if (d == 0 && c != 0)
                fond = couleur(gCouleurCredit);
            if (r % 2 == 0) {
                const QColor s = couleur(gCouleurPaires);
                fond = QColor(melange(fond.red(), s.red()), melange(fond.green(), s.green()),
                              melange(fond.blue(), s.blue()));
            }
        }
        const int haut = entier((p.ligne - 1) * p.TH + 2);
        const int bas = entier(p.ligne * p.TH + 2);
        const int base = entier(p.ligne * p.TH);
        if (gLignesVerticales && p.dansPlage()) {
            p.g.setPen(kGrille);
            p.g.drawLine(15, haut, 15, bas);
            p.g.setPen(noir);
        }
        int x = 15;
        for (int col = 0; col < nbColonnes; ++col) {
            const int w = L.at(col);
            const QString texte = t.cellule(r - 1, col);
            if (p.dansPlage())
                p.g.fillRect(QRectF(x + 1, (p.ligne - 1) * p.TH + 4, w, p.TH), fond);
            p.g.setPen(noir);
            if (p.dansPlage()) {
                if (col == 0)
                    p.g.drawText(x + 3, base, texte);
                else
                    p.g.drawText(entier(x + w - p.g.fontMetrics().horizontalAdvance(texte) - 3), base, texte);
            }
            if (gLignesHorizontales && p.dansPlage()) {
                p.g.setPen(kGrille);
                p.g.drawLine(x, bas, x + w, bas);
                p.g.setPen(noir);
            }
            x += w;
            if (gLignesVerticales && p.dansPlage()) {
                p.g.setPen(kGrille);
                p.g.drawLine(x, haut, x, bas);
                p.g.setPen(noir);
            }
        }
        ++p.ligne;
    }
}

const QString kLargeursCategories = QStringLiteral("1*,15%,15%,15%");
const QString kLargeursNatures = QStringLiteral("1*,15%,15%");

// What the print dialog answered: cancelled, or a printer set up. Scripted
// answers (tests) are a PDF file's path, optionally followed by "|first|last"
// pages; "" cancels.
bool demandeImpression(QPrinter &printer)
{
    if (Interaction::reponseEnAttente()) {
        const QStringList r = Interaction::prendReponse().split(QLatin1Char('|'));
        if (r.value(0).isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(r.value(0));
        if (r.size() >= 3) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(r.value(1).toInt(), r.value(2).toInt());
        }
        return true;
    }
    QPrintDialog dialogue(&printer, nullptr);
    dialogue.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialogue.exec() == QDialog::Accepted;
}

} // namespace

void WStatResult::Print()
{
    // The account these statistics were computed on has closed: its figures
    // may be stale, and nothing is printed.
    if (!pCompte)
        return;
    // The window keeps no page set-up: every print starts from the default.
    QPrinter printer(QPrinter::HighResolution);
    if (!demandeImpression(printer))
        return;
    imprimeSur(printer);
}

void WStatResult::imprimeSur(QPrinter &printer)
{
    QPainter g;
    if (!g.begin(&printer))
        return;
    // Points throughout: 72 to the inch whatever the printer's resolution.
    const double echelle = printer.resolution() / 72.0;
    g.scale(echelle, echelle);
    const QRectF pagePts = printer.pageLayout().paintRect(QPageLayout::Point);
    Page p{g};
    p.W = pagePts.width();
    p.H = pagePts.height();
    p.printer = &printer;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        p.premiere = printer.fromPage();
        p.derniere = printer.toPage() > 0 ? printer.toPage() : INT_MAX;
    }
    QFont police;
    police.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Courier"),
                        QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                        QStringLiteral("Monospace")});
    police.setStyleHint(QFont::TypeWriter);
    police.setPixelSize(9);
    g.setFont(police);
    g.setPen(Qt::black);
    p.TH = g.fontMetrics().height();

    enTetePage(p);
    if (m_onglets->currentIndex() == 0) {
        // The chart, titled with the chosen kind, at its fixed place on page 1.
        const bool debit = m_radioDebit->isChecked();
        const QString titre = debit ? m_radioDebit->text() : m_radioCredit->text();
        const double w = g.fontMetrics().horizontalAdvance(titre);
        if (p.dansPlage())
            g.drawText(entier((p.W - w) / 2.0), entier(p.ligne * p.TH), titre);
        ++p.ligne;
        if (p.dansPlage()) {
            if (debit)
                DrawGraphDebit(g, 120, 140);
            else
                DrawGraphCredit(g, 120, 140);
        }
        p.ligne = entier(p.ligne + 240.0 / p.TH);
        const QString entetes = mFenetre1::efEnteteStat();
        enTeteTableau(p, kLargeursCategories, entetes, 4);
        lignes(p, *m_categories, kLargeursCategories, 4, [&] {
            enTetePage(p);
            enTeteTableau(p, kLargeursCategories, entetes, 4);
        });
    } else {
        const QString entetes = mFenetre1::efEnteteStatType();
        enTeteTableau(p, kLargeursNatures, entetes, 3);
        lignes(p, *m_natures, kLargeursNatures, 3, [&] {
            enTetePage(p);
            enTeteTableau(p, kLargeursNatures, entetes, 3);
        });
    }
    g.end();
}
