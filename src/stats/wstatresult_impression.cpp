// The printed statistics report, on the program's printing layer: the page
// header, then on the "Categorie" tab the chart and the category table, on
// the "Type" tab the nature table. Pages outside the range chosen in the
// print dialog are laid out all the same but nothing of them is drawn.
#include "wstatresult.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QRadioButton>
#include <QTabWidget>

#include "dessinstat.h"
#include "fenetre1.h"
#include "impression.h"
#include "mdialogs.h"
#include "mfenetre1.h"
#include "routines.h"
#include "tablestat.h"

namespace {

const QString kLargeursCategories = QStringLiteral("1*,15%,15%,15%");
const QString kLargeursNatures = QStringLiteral("1*,15%,15%");

// The widths of the table being printed: an amount column too narrow for
// its widest sum takes the room from the name column.
QList<int> largeursDuTableau;

QList<int> largeurs(Impression::Surface &g, const TableStat *t, bool categories)
{
    const int nb = categories ? 4 : 3;
    QList<int> l = Impression::LargeursColonnes(categories ? kLargeursCategories : kLargeursNatures, nb, g.W());
    if (!t)
        return l;
    QList<int> colonnes;
    QList<double> besoins;
    for (int c = 1; c < nb; ++c) {
        colonnes << c;
        double w = 0;
        for (int r = 0; r < t->nbLignes(); ++r)
            w = qMax(w, g.largeurTexte(t->cellule(r, c)));
        besoins << w;
    }
    Impression::ElargitColonnes(l, colonnes, besoins, 0, g.W() / 8);
    return l;
}

quint32 rgb(const QColor &c) { return quint32(c.rgb()) & 0xFFFFFF; }

// The pie on paper: the printing surface's colour, polygons and text, in
// points; it draws nothing on pages outside the range by itself.
class DessinPapier : public DessinStat
{
public:
    explicit DessinPapier(Impression::Surface &g) : m_g(g) {}
    QColor couleur() const override
    {
        const quint32 c = m_g.couleur();
        return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
    }
    void setCouleur(const QColor &c) override { m_g.setCouleur(rgb(c)); }
    void polygone(const QPolygon &sommets, bool plein) override { m_g.polygone(sommets, plein); }
    // Legends stop at the right edge of the printable area: their figure
    // comes first, only a name too long for the paper is cut.
    void texte(int x, int baseline, const QString &t, bool meneurs = false) override
    {
        m_g.texte(x, baseline, m_g.texteAjuste(t, m_g.W() - x, meneurs));
    }

private:
    Impression::Surface &m_g;
};

} // namespace

QPrinter *WStatResult::PageSetup()
{
    // Made at the first print rather than at opening: asking the system for
    // its printers is slow. Kept, so that the next print proposes the file
    // the user named, as the account window and the detail do.
    if (!m_imprimante)
        m_imprimante = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_imprimante.get();
}

void WStatResult::Print(QPrinter *imprimante)
{
    // The account these statistics were computed on has closed: nothing is
    // printed for it.
    if (!pCompte)
        return;
    QPrinter *p = imprimante ? imprimante : PageSetup();
    if (!Impression::DemandeImpression(p, this, Impression::pdfPropose(pCompte->myFile, windowTitle()),
                                       &m_pdfPropose))
        return;
    Impression::ImprimeRapport(p, windowTitle(), this, [&](Impression::Surface &g) {
        g.page = 1;
        g.ligne = 1;
        const bool categories = m_onglets->currentIndex() == 0;
        largeursDuTableau = largeurs(g, categories ? m_categories : m_natures, categories);
        PrintEntetePage(g);
        if (categories) {
            PrintGraph(g);
            g.setPagesAFaire(Impression::PagesDuTableau(g, g.ligne + 1, m_categories->nbLignes()));
            PrintEnteteTableau(g);
            PrintCategories(g);
        } else {
            g.setPagesAFaire(Impression::PagesDuTableau(g, g.ligne + 1, m_natures->nbLignes()));
            PrintEnteteTabType(g);
            PrintType(g);
        }
        largeursDuTableau.clear();
    });
}

void WStatResult::PrintEntetePage(Impression::Surface &g)
{
    Impression::EntetePage(g, mDialogs::TitreStatistiques());
}

void WStatResult::PrintGraph(Impression::Surface &g)
{
    // The chart the window shows, titled with its kind, at its fixed place on
    // the page; the table heading follows 240 points further down.
    const bool debit = m_radioDebit->isChecked();
    const QString titre = debit ? m_radioDebit->text() : m_radioCredit->text();
    g.texte(Impression::EnPoints((g.W() - g.largeurTexte(titre)) / 2.0), g.ligne * g.TH(), titre);
    ++g.ligne;
    if (g.enPlage()) {
        DessinPapier papier(g);
        if (debit)
            DrawGraphDebit(papier, 120, 140);
        else
            DrawGraphCredit(papier, 120, 140);
    }
    g.ligne = Impression::EnPoints(g.ligne + 240.0 / g.TH());
}

void WStatResult::PrintEnteteTableau(Impression::Surface &g)
{
    Impression::EnteteTableau(g, mFenetre1::efEnteteStat(),
                              largeursDuTableau.size() == 4 ? largeursDuTableau : largeurs(g, nullptr, true));
}

void WStatResult::PrintEnteteTabType(Impression::Surface &g)
{
    Impression::EnteteTableau(g, mFenetre1::efEnteteStatType(),
                              largeursDuTableau.size() == 3 ? largeursDuTableau : largeurs(g, nullptr, false));
}

void WStatResult::PrintCategories(Impression::Surface &g) { PrintTable(g, *m_categories, true); }
void WStatResult::PrintType(Impression::Surface &g) { PrintTable(g, *m_natures, false); }

// The rows of a table in its current order: the colour of a debit alone or a
// credit alone, the stripe on even lines, the name left, the amounts right.
void WStatResult::PrintTable(Impression::Surface &g, const TableStat &t, bool categories)
{
    const int nb = t.nbLignes();
    if (nb == 0)
        return;
    const int nbColonnes = categories ? 4 : 3;
    const QList<int> l = largeursDuTableau.size() == nbColonnes ? largeursDuTableau : largeurs(g, &t, categories);
    for (int r = 1; r <= nb; ++r) {
        Impression::SautDePageSiBesoin(g, [&] {
            PrintEntetePage(g);
            if (categories)
                PrintEnteteTableau(g);
            else
                PrintEnteteTabType(g);
        });
        if (g.arrete())
            break;
        const quint32 fond = Impression::CouleurLigne(r, t.centimes(r - 1, 1) != 0, t.centimes(r - 1, 2) != 0, false);
        // The "Autres Codes" and total rows are the program's leader rows.
        Impression::LigneCellules(g, l, nbColonnes, fond, 1,
                                  [&](int col) { return t.cellule(r - 1, col); },
                                  t.genre(r - 1) != TableStat::Categorie);
    }
}
