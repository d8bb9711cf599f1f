/*
 * Reads, writes and applies the column-widths text described in largeurs.h. lit turns the text
 * into Largeur entries and rejects the whole text if any entry is malformed. ecrit writes a list
 * back as text, so "*" comes back as "1*". calcule turns the entries into pixel widths for one
 * total width. ajuste rewrites one entry after a column was dragged. Parsing goes through nombre
 * and writing through texteNombre, so read and write share one number format.
 */
#include "largeurs.h"

#include <QStringList>
#include <cmath>

namespace LargeursColonnes {

namespace {
std::optional<double> nombre(const QString &t)
{
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);   // C locale: the stored text never depends on the user's
    if (!ok || !std::isfinite(v) || v < 0)
        return std::nullopt;
    return v;
}

QString texteNombre(double v)
{
    // Whole values go through qint64, so 1234567 is written as "1234567" rather than the 'g' form
    // "1.23457e+06". The 1e15 bound keeps the cast in range. Other values keep six significant
    // digits, so 12.3456789 gives "12.3457".
    if (v == std::floor(v) && std::abs(v) < 1e15)
        return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 6);
}
} // namespace

std::optional<QList<Largeur>> lit(const QString &texte)
{
    QList<Largeur> resultat;
    const QString t = texte.trimmed();
    // A blank text is a valid, empty list rather than nullopt, so every column falls back to "1*"
    // in calcule.
    if (t.isEmpty())
        return resultat;
    // split keeps empty fields: "10%,,5" gives three entries with a Vide in the middle, and "10%,"
    // ends with a Vide.
    for (const QString &brut : t.split(QLatin1Char(','))) {
        const QString e = brut.trimmed();
        Largeur l;
        if (e.isEmpty()) {
            l.genre = Largeur::Vide;
            // Weight 1, so calcule and ecrit treat a Vide like "1*" where they read valeur.
            l.valeur = 1;
        } else if (e.endsWith(QLatin1Char('%'))) {
            l.genre = Largeur::Pourcentage;
            // The text before '%' is trimmed, so "10 %" reads like "10%".
            const auto v = nombre(e.chopped(1).trimmed());
            if (!v)
                return std::nullopt;
            l.valeur = *v;
        } else if (e.endsWith(QLatin1Char('*'))) {
            l.genre = Largeur::Part;
            const QString n = e.chopped(1).trimmed();
            if (n.isEmpty()) {
                l.valeur = 1;
            } else {
                const auto v = nombre(n);
                if (!v)
                    return std::nullopt;
                l.valeur = *v;
            }
        } else {
            // Anything without a '%' or '*' suffix must be a bare number; "abc" makes the whole
            // text nullopt.
            l.genre = Largeur::Pixels;
            const auto v = nombre(e);
            if (!v)
                return std::nullopt;
            l.valeur = *v;
        }
        resultat << l;
    }
    return resultat;
}

QString ecrit(const QList<Largeur> &largeurs)
{
    QStringList parts;
    for (const Largeur &l : largeurs) {
        switch (l.genre) {
        case Largeur::Pixels: parts << texteNombre(l.valeur); break;
        case Largeur::Pourcentage: parts << texteNombre(l.valeur) + QLatin1Char('%'); break;
        case Largeur::Part: parts << texteNombre(l.valeur) + QLatin1Char('*'); break;
        // An empty part keeps its place in the join: a Vide between two entries gives ",,", and a
        // Vide at the end gives a trailing comma.
        case Largeur::Vide: parts << QString(); break;
        }
    }
    return parts.join(QLatin1Char(','));
}

// Example: "100,10%,1*,2*" across 1000 pixels. The first two columns take 100 each, leaving 800
// for three shares. The third column gets lround(800*1/3)=267 and the fourth gets 800-267=533, for
// a total of exactly 1000.
QList<int> calcule(const QList<Largeur> &largeurs, int nbColonnes, int largeurTotale)
{
    QList<int> px(nbColonnes, 0);
    QList<double> parts(nbColonnes, 0);
    double fixe = 0, totalParts = 0;
    for (int c = 0; c < nbColonnes; ++c) {
        // Entries past nbColonnes are ignored, and columns past the list's end act as "1*".
        const Largeur l = c < largeurs.size() ? largeurs.at(c) : Largeur{Largeur::Part, 1};
        switch (l.genre) {
        case Largeur::Pixels: px[c] = static_cast<int>(std::lround(l.valeur)); fixe += px[c]; break;
        case Largeur::Pourcentage:
            // The percentage is of the whole width, not of what the pixel columns leave. Pixels
            // and percentages together may exceed largeurTotale.
            px[c] = static_cast<int>(std::lround(largeurTotale * l.valeur / 100.0));
            fixe += px[c];
            break;
        case Largeur::Part: parts[c] = l.valeur; totalParts += l.valeur; break;
        case Largeur::Vide: parts[c] = 1; totalParts += 1; break;
        }
    }
    // Without any share, nothing absorbs the difference, so the widths may not add up to
    // largeurTotale.
    if (totalParts > 0) {
        const double reste = std::max(0.0, largeurTotale - fixe);
        double cumul = 0;
        int donne = 0;
        for (int c = 0; c < nbColonnes; ++c) {
            // A "0*" column keeps 0 and leaves the cumulative sum unchanged.
            if (parts[c] <= 0)
                continue;
            cumul += parts[c];
            // Hand out by cumulative rounding so that the shares add up exactly.
            const int jusque = static_cast<int>(std::lround(reste * cumul / totalParts));
            px[c] = jusque - donne;
            donne = jusque;
        }
    }
    return px;
}

Largeur ajuste(const Largeur &ancienne, int pixels, int largeurTotale)
{
    // Example: a percentage column dragged to 150 pixels of 1000 becomes 15%, rounded to a whole
    // percent. A zero total width falls through to pixels.
    if (ancienne.genre == Largeur::Pourcentage && largeurTotale > 0)
        return {Largeur::Pourcentage, std::round(pixels * 100.0 / largeurTotale)};
    return {Largeur::Pixels, static_cast<double>(std::max(0, pixels))};
}

} // namespace LargeursColonnes
