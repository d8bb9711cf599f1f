/*
 * Helpers for automatic operations. They split month codes into two-character pieces and turn them
 * into a twelve-letter mask. They judge how far an account's last automatic month lies behind
 * today and whether that value is plausible. They also hold one program-wide sound player, called
 * through joueSonBlow.
 */
#include "opsauto.h"

#include <QStringList>
#include <cmath>

// Provisional bodies: the row helpers and the due rule are complete; the
// writing into the account comes with the account state class.

namespace OpsAuto {

namespace {
// A function-local static, so the player installed once is kept for the whole program.
std::function<void()> &sonBlow()
{
    static std::function<void()> joueur;
    return joueur;
}
}

QString MarqueBip() { return QString(QChar(0x266A)); }

QStringList PiecesCodesMois(const QString &codesMois)
{
    QStringList pieces;
    for (int i = 0; i < codesMois.size(); i += 2)
        pieces << codesMois.mid(i, 2);
    return pieces;
}

QString MasqueMois(const QString &codesMois)
{
    const QString lettres = QStringLiteral("JFMAMJJASOND");
    bool choisi[13] = {};
    for (const QString &p : PiecesCodesMois(codesMois)) {
        bool ok = false;
        const int m = p.trimmed().toInt(&ok);
        if (ok && m >= 1 && m <= 12)
            choisi[m] = true;
    }
    QString masque;
    // Example: "0312" gives "..M........D". Pieces that are not numbers or fall outside 1..12 are
    // ignored.
    for (int m = 1; m <= 12; ++m)
        masque += choisi[m] ? lettres.at(m - 1) : QChar('.');
    return masque;
}

QString ColonneJourMasque(const QString &jour, const QString &codesMois)
{
    return jour.left(2) + QLatin1Char(' ') + MasqueMois(codesMois);
}

Echeance EcheancePour(int gDateAuto, const QDate &aujourdhui)
{
    // Reads v as year×100+month and returns the year plus month/12; for example, 202403 gives
    // 2024.25.
    auto anneeFraction = [](int v) {
        const double x = v / 100.0;
        const double entier = std::floor(x);
        return entier + (x - entier) / 0.12;
    };
    const double e = anneeFraction(AnneeMois(aujourdhui)) - anneeFraction(gDateAuto);
    // e is the lag in years. More than a month and a half asks the question, and more than half a
    // month gives one month. For example, today 202405 against 202403 lags 2/12 and asks.
    if (e > 0.125)
        return Echeance::Question;
    if (e > 1.0 / 24.0)
        return Echeance::UnMois;
    return Echeance::Rien;
}

bool DateAutoPlausible(int gDateAuto)
{
    if (gDateAuto < 0)
        return false;
    const int annee = gDateAuto / 100;
    const int mois = gDateAuto % 100;
    return annee >= 1900 && annee <= 2100 && mois <= 12;
}

int DateAutoCorrigee(int gDateAuto, const QDate &aujourdhui)
{
    if (DateAutoPlausible(gDateAuto))
        return gDateAuto;
    return AnneeMois(aujourdhui) - 1;
}

Echeance VerifieOpAutos(Compte &, const std::function<void()> &)
{
    return Echeance::Rien;
}

void installeSonBlow(std::function<void()> joueur) { sonBlow() = std::move(joueur); }

void joueSonBlow()
{
    if (sonBlow())
        sonBlow()();
}

} // namespace OpsAuto

void EcritOpAutoMois(Compte &, const QString &, const QString &) {}
void EcritOpAutoAnnee(Compte &, const QString &, const QString &) {}
void AjouteOpAuto(Compte &) {}
