#include "dump.h"

#include "compte.h"
#include "horloge.h"
#include "lignesutf8.h"
#include "prefs.h"
#include "reglages.h"
#include "stockage.h"

#include <QDate>
#include <QFile>
#include <QTextStream>
#include <QLocale>

namespace {

void liste(QTextStream &t, const char *nom, const QList<QStringList> &lignes)
{
    t << nom << u'\t' << lignes.size() << u'\n';
    for (const QStringList &l : lignes)
        t << l.join(u'\t') << u'\n';
}

QList<QStringList> lignesDe(const ModeleOpAuto &m)
{
    QList<QStringList> l;
    for (int r = 0; r < m.nbLignes(); ++r)
        l.append(m.ligne(r));
    return l;
}

// The operations, made as UTF-8 a few thousand rows at a time: a large
// account is never held whole as text, and a stream on a device gets the
// bytes straight, not through a text of each cell.
void ecritOperations(const ModeleOperations &l, QTextStream &t)
{
    constexpr int kLignesParBloc = 4096;
    const LignesUtf8 lignes(l);
    t.flush();
    QIODevice *const appareil = t.encoding() == QStringConverter::Utf8 ? t.device() : nullptr;
    QByteArray bloc;
    for (int r = 0; r < l.nbLignes(); r += kLignesParBloc) {
        bloc.resize(0);
        lignes.ecris(r, r + kLignesParBloc, bloc);
        if (appareil)
            appareil->write(bloc);
        else
            t << QString::fromUtf8(bloc);
    }
}

const char *kUsage =
    "usage: account-dump [--today YYYY-MM-DD] [--locale fr_FR] [--prefs FILE] ACCOUNT.tra\n"
    "  Reads an account file as the program opens it (without a window) and\n"
    "  prints its state. --today fixes the date of the automatic-operation due\n"
    "  check; --prefs reads a settings file first (the first-run settings are\n"
    "  used otherwise); --locale sets the number marks (default: the system's).\n";

} // namespace

QString etatEnTexte(const Compte &c)
{
    QString t;
    QTextStream flux(&t);
    ecritEtat(c, flux);
    flux.flush();
    return t;
}

void ecritEtat(const Compte &c, QTextStream &t)
{
    auto prop = [&t](const char *nom, const QString &valeur) {
        t << QLatin1String(nom) << u'\t' << valeur << u'\n';
    };
    auto num = [&prop](const char *nom, qint64 valeur) { prop(nom, QString::number(valeur)); };
    num("TriListOperation", c.TriListOperation);
    prop("ColumnWidths", c.largeursColonnes);
    prop("FieldSoldeInit", c.FieldSoldeInit());
    prop("FieldSoldeBanque", c.FieldSoldeBanque());
    prop("joursaisie", c.joursaisie);
    prop("moissaisie", c.moissaisie);
    prop("anneesaisie", c.anneesaisie);
    prop("numerocheque", c.numerocheque);
    num("gDateAuto", c.gDateAuto);
    prop("Bounds", QStringLiteral("%1 %2 %3 %4").arg(c.fenetreLeft).arg(c.fenetreTop)
                       .arg(c.fenetreWidth).arg(c.fenetreHeight));
    prop("SaisiePos", QStringLiteral("%1 %2").arg(c.SaisieLeft).arg(c.SaisieTop));
    prop("SaisieAutoMensPos", QStringLiteral("%1 %2").arg(c.SaisieAutoMensLeft).arg(c.SaisieAutoMensTop));
    prop("gSaisieAutoAnneePos", QStringLiteral("%1 %2").arg(gSaisieAutoAnneeLeft).arg(gSaisieAutoAnneeTop));
    prop("PeriodeStat", QStringList{gStatJourDebut, gStatMoisDebut, gStatAnneeDebut, gStatJourFin,
                                    gStatMoisFin, gStatAnneeFin}.join(u' '));
    prop("bmodif", c.bmodif ? QStringLiteral("True") : QStringLiteral("False"));
    num("NbBudget", c.NbBudget);
    num("LbIndex", c.LbIndex.size());
    num("ScrollPosition", c.scrollPosition());

    const ModeleOperations &l = c.ListOperation;
    t << "ListOperation\t" << l.nbLignes() << u'\n';
    ecritOperations(l, t);
    liste(t, "FieldOpAutoMois", lignesDe(c.FieldOpAutoMois));
    liste(t, "FieldOpAutoAnnee", lignesDe(c.FieldOpAutoAnnee));
    const int nb = std::clamp<qsizetype>(c.NbBudget, 0, c.ListeBudget.size());
    t << "ListeBudget\t" << nb << u'\n';
    for (int i = 0; i < nb; ++i)
        t << c.ListeBudget.at(i) << u'\n';
}

int accountDump(const QStringList &arguments, QString &sortie, QString &erreurs)
{
    sortie.clear();
    QTextStream flux(&sortie);
    const int statut = accountDump(arguments, flux, erreurs);
    flux.flush();
    return statut;
}

int accountDump(const QStringList &arguments, QTextStream &sortie, QString &erreurs)
{
    QString fichier, prefs;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        const bool suivant = i + 1 < arguments.size();
        if (a == QLatin1String("--today") && suivant) {
            const QDate jour = QDate::fromString(arguments.at(++i), Qt::ISODate);
            if (!jour.isValid()) {
                erreurs = QStringLiteral("account-dump: --today wants YYYY-MM-DD\n");
                return 2;
            }
            Horloge::fixe(jour);
        } else if (a == QLatin1String("--locale") && suivant) {
            QLocale::setDefault(QLocale(arguments.at(++i)));
        } else if (a == QLatin1String("--prefs") && suivant) {
            prefs = arguments.at(++i);
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            sortie << kUsage;
            return 0;
        } else if (fichier.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            fichier = a;
        } else {
            erreurs = QString::fromLatin1(kUsage);
            return 2;
        }
    }
    if (fichier.isEmpty()) {
        erreurs = QString::fromLatin1(kUsage);
        return 2;
    }

    InitialiseReglages();
    if (prefs.isEmpty()) {
        InstalleReglagesParDefaut();
    } else {
        QFile f(prefs);
        if (!f.open(QIODevice::ReadOnly)) {
            erreurs = QStringLiteral("account-dump: %1: %2\n").arg(prefs, f.errorString());
            return 1;
        }
        Prefs::LecturePrefs(f.readAll());
    }

    Compte compte;
    bool question = false;
    Stockage::OptionsLecture options;
    options.demandeOpAutos = [&question] { question = true; };
    const Stockage::ResultatLecture r = Stockage::lisCompte(fichier, compte, options);
    if (!r.ok()) {
        erreurs = r.message + u'\n';
        return 1;
    }
    sortie << "Version\t" << r.version << u'\n';
    sortie << "QuestionOpAutos\t" << (question ? "True" : "False") << u'\n';
    ecritEtat(compte, sortie);
    return 0;
}
