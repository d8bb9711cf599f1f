/*
 * Turns the settings globals into an Edition for the preferences window and writes an Edition back
 * into them, with the conversions each value needs on the way. Templates use two forms: stored
 * text with tab-separated fields and amounts in the storage form, and five list cells with amounts
 * in the display form. cellulesModele and entreeModele convert between them. The list position and
 * the sounds are stored as plain values, but the window works with a Position and with popup row
 * indexes, so each gets a pair of mapping functions.
 */
#include "editionreglages.h"

#include "reglages.h"
#include "routines.h"
#include "routines_textes.h"
#include "saisie.h"

#include <limits>

namespace EditionReglages {

const QStringList &rangsSons()
{
    // Built once on first use. A sound's row index here is what the window edits, and ecrit turns
    // that index back into the name.
    static const QStringList rangs = {
        QStringLiteral("---"),   QStringLiteral("Basso"), QStringLiteral("Blow"),
        QStringLiteral("Bottle"), QStringLiteral("Frog"),  QStringLiteral("Funk"),
        QStringLiteral("Glass"), QStringLiteral("Hero"),  QStringLiteral("Morse"),
        QStringLiteral("Ping"),  QStringLiteral("Pop"),   QStringLiteral("Purr"),
        QStringLiteral("Sosumi"), QStringLiteral("Submarine"), QStringLiteral("Tink")};
    return rangs;
}

int rangSon(const QString &nom)
{
    const QStringList &rangs = rangsSons();
    // A linear search that ignores case, so "funk" gives row 5. An unknown or empty name falls
    // back to row 0, silence.
    for (int i = 0; i < rangs.size(); ++i)
        if (nom.compare(rangs.at(i), Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

Position positionAffichee(qint32 valeur)
{
    // Any value other than 100 or 1000 that is at least 10 counts as the end. For example, 5 gives
    // Debut and 500 gives Fin.
    if (valeur < 10)
        return Position::Debut;
    if (valeur == 100)
        return Position::NonPointee;
    if (valeur == 1000)
        return Position::DateJour;
    return Position::Fin;
}

qint32 valeurPosition(Position p)
{
    switch (p) {
    case Position::Debut:
        return 0;
    case Position::NonPointee:
        return 100;
    case Position::DateJour:
        return 1000;
    case Position::Fin:
        break;
    }
    // Fin is stored as the largest qint32. positionAffichee reads that value back as Fin, so a
    // value passes through unchanged from one opening to the next.
    return std::numeric_limits<qint32>::max();
}

bool natureNonModifiable(const QString &nature)
{
    return nature.compare(routines::nature00(), Qt::CaseInsensitive) == 0;
}

bool natureNonSupprimable(const QString &nature)
{
    return natureNonModifiable(nature)
           || nature.compare(routines::nature04(), Qt::CaseInsensitive) == 0;
}

QString texteDeListe(const QString &s) { return NettoieTexte(s); }

QStringList cellulesModele(const QString &entree)
{
    const QStringList champs = entree.split(QLatin1Char('\t'));
    QStringList c;
    c.reserve(kNbColonnesModele);
    for (int i = 0; i < kNbColonnesModele; ++i) {
        const QString champ = champs.value(i);
        // The fields from ColDebit on are the two amounts. A field that reads as zero, missing
        // ones included, is shown as a single space rather than "0.00".
        if (i >= ColDebit)
            c << (ValMontant(champ) == 0.0 ? QStringLiteral(" ") : AfficheMontantStocke(champ));
        else
            c << champ;
    }
    return c;
}

QString entreeModele(const QStringList &cellules)
{
    QStringList champs;
    champs.reserve(kNbColonnesModele);
    for (int i = 0; i < kNbColonnesModele; ++i) {
        // Every cell is cleaned of tabs and line breaks first. A cell that is exactly " " is kept
        // as it is, so a blank amount stays blank through lit and ecrit.
        const QString c = texteDeListe(cellules.value(i));
        if (i >= ColDebit)
            champs << (c == QLatin1String(" ") ? c : MontantStockage(c));
        else
            champs << c;
    }
    return champs.join(QLatin1Char('\t'));
}

QString montantModele(const QString &saisi, bool *refuse)
{
    QString t = texteDeListe(saisi);
    const bool accepte = VerifieMontant(t);
    if (refuse)
        *refuse = !accepte;
    // The zero check runs on the cleaned text even when the check refused it, so a refused text
    // that reads as zero still becomes " ".
    if (CDblMontantCentimes(t) == 0)
        t = QStringLiteral(" ");
    return t;
}

bool montantModeleDansLePlafond(const QString &saisi)
{
    // The amount is measured after montantModele, so a blank " " cell counts as zero cents.
    return Saisie::centimesDansLePlafond(CDblMontantCentimes(montantModele(saisi)));
}

Suppression supprimeNatures(const QStringList &natures, const QList<int> &selection)
{
    Suppression s;
    s.gardees.reserve(natures.size());
    for (int i = 0; i < natures.size(); ++i) {
        // An unselected row is kept. A selected protected row is also kept, and its index is
        // recorded as refused. Any other selected row is dropped. For example, [A, cheque, B] with
        // selection {1, 2} gives gardees [A, cheque] and refusees [1].
        if (!selection.contains(i)) {
            s.gardees << natures.at(i);
        } else if (natureNonSupprimable(natures.at(i))) {
            s.gardees << natures.at(i);
            s.refusees << i;
        }
    }
    return s;
}

namespace {
// Entries 0 to count - 1 of a settings list, those that exist.
QStringList premieres(const QStringList &liste, qint32 nb)
{
    // The count is clamped between 0 and the list's size. A negative count gives an empty list,
    // and a count past the end gives the whole list.
    return liste.mid(0, qBound(qsizetype(0), qsizetype(nb), liste.size()));
}
}

Edition lit()
{
    Edition e;
    e.natures = premieres(gNatures, gNbNatures);
    e.categories = premieres(gCategories, gNbCategories);
    const QStringList libelles = premieres(gLibelles, gNbLibelles);
    e.libelles.reserve(libelles.size());
    for (const QString &l : libelles)
        e.libelles << cellulesModele(l);
    e.position = positionAffichee(gPositionListe);
    e.nePasImprimerCouleurs = gNePasImprimerCouleurs;
    e.lignesHorizontales = gLignesHorizontales;
    e.lignesVerticales = gLignesVerticales;
    e.proposeDateJour = gProposeDateJour;
    e.sauvegardeAuto = gSauvegardeAuto;
    for (int i = SonValidation; i <= SonAlerte; ++i)
        e.sons << rangSon(gSons.value(i));
    e.musiqueIntro = gSons.value(SonDemarrage);
    return e;
}

void ecrit(const Edition &e)
{
    gNatures.clear();
    for (const QString &n : e.natures)
        gNatures << texteDeListe(n);
    // Each count follows the new size of its list, so the counts and the lists cannot disagree
    // after OK.
    gNbNatures = qint32(gNatures.size());

    gCategories.clear();
    for (const QString &c : e.categories)
        gCategories << texteDeListe(c);
    gNbCategories = qint32(gCategories.size());

    gLibelles.clear();
    for (const QStringList &l : e.libelles)
        gLibelles << entreeModele(l);
    gNbLibelles = qint32(gLibelles.size());

    gPositionListe = valeurPosition(e.position);
    gProposeDateJour = e.proposeDateJour;
    gSauvegardeAuto = e.sauvegardeAuto;
    gLignesHorizontales = e.lignesHorizontales;
    gLignesVerticales = e.lignesVerticales;
    gNePasImprimerCouleurs = e.nePasImprimerCouleurs;

    // The list is padded with empty names so that every slot up to SonDemarrage can be indexed.
    while (gSons.size() <= SonDemarrage)
        gSons << QString();
    const QStringList &rangs = rangsSons();
    for (int i = SonValidation; i <= SonAlerte; ++i) {
        const int r = e.sons.value(i, 0);
        // A missing or out-of-range row is written as "---".
        gSons[i] = rangs.at(r >= 0 && r < rangs.size() ? r : 0);
    }
    gSons[SonDemarrage] = texteDeListe(e.musiqueIntro);
}

QRect cadreOuverture(qint32 top, qint32 left, qint32 width, qint32 height, int hauteurMin,
                     const QRect &zone)
{
    // Only the height is raised, to hauteurMin. The width stays as stored.
    QRect r(left, top, width, qMax(height, hauteurMin));
    if (zone.isNull() || zone.contains(r))
        return r;
    // Keep the whole window on the screen where it fits, else its top-left
    // corner, which holds the title bar and the tabs.
    const int x = r.width() > zone.width()
                      ? zone.left()
                      : qBound(zone.left(), r.left(), zone.right() - r.width() + 1);
    const int y = r.height() > zone.height()
                      ? zone.top()
                      : qBound(zone.top(), r.top(), zone.bottom() - r.height() + 1);
    r.moveTo(x, y);
    return r;
}

} // namespace EditionReglages
