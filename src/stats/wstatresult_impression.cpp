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

// Without a printer the job becomes a PDF file. Qt proposes a file name only
// under X11 (elsewhere a bare folder, and the job then fails unseen), and the
// same "print.pdf" for every report: each report proposes its own file,
// beside the account, named after the window.
QString pdfPropose(const Fenetre1 *compte, const QString &titre)
{
    const QString dossier = compte && !compte->myFile.isEmpty()
                                ? QFileInfo(compte->myFile).absolutePath()
                                : QDir::homePath();
    QString nom = titre;
    nom.replace(QLatin1Char('/'), QLatin1Char('-'));
    return QDir(dossier).filePath(nom + QStringLiteral(".pdf"));
}

const QString kLargeursCategories = QStringLiteral("1*,15%,15%,15%");
const QString kLargeursNatures = QStringLiteral("1*,15%,15%");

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
    // Legends stop at the right edge of the printable area.
    void texte(int x, int baseline, const QString &t) override
    {
        m_g.texte(x, baseline, m_g.texteAjuste(t, m_g.W() - x));
    }

private:
    Impression::Surface &m_g;
};

} // namespace

void WStatResult::Print(QPrinter *imprimante)
{
    // The account these statistics were computed on has closed: nothing is
    // printed for it.
    if (!pCompte)
        return;
    QPrinter parDefaut(QPrinter::HighResolution);
    QPrinter *p = imprimante ? imprimante : &parDefaut;
    if (!Impression::DemandeImpression(p, nullptr, pdfPropose(pCompte, windowTitle())))
        return;
    Impression::Surface g(p);
    if (!g.estActive())
        return;
    g.page = 1;
    g.ligne = 1;
    PrintEntetePage(g);
    if (m_onglets->currentIndex() == 0) {
        PrintGraph(g);
        PrintEnteteTableau(g);
        PrintCategories(g);
    } else {
        PrintEnteteTabType(g);
        PrintType(g);
    }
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
                              Impression::LargeursColonnes(kLargeursCategories, 4, g.W()));
}

void WStatResult::PrintEnteteTabType(Impression::Surface &g)
{
    Impression::EnteteTableau(g, mFenetre1::efEnteteStatType(),
                              Impression::LargeursColonnes(kLargeursNatures, 3, g.W()));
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
    const QList<int> largeurs =
        Impression::LargeursColonnes(categories ? kLargeursCategories : kLargeursNatures, nbColonnes, g.W());
    for (int r = 1; r <= nb; ++r) {
        Impression::SautDePageSiBesoin(g, [&] {
            PrintEntetePage(g);
            if (categories)
                PrintEnteteTableau(g);
            else
                PrintEnteteTabType(g);
        });
        const double debit = CDblMontant(t.cellule(r - 1, 1));
        const double credit = CDblMontant(t.cellule(r - 1, 2));
        const quint32 fond = Impression::CouleurLigne(r, debit != 0, credit != 0, false);
        Impression::LigneCellules(g, largeurs, nbColonnes, fond, 1,
                                  [&](int col) { return t.cellule(r - 1, col); });
    }
}
