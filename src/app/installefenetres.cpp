#include "installefenetres.h"

#include "capplication.h"
#include "commandesechange.h"
#include "compte.h"
#include "detailstat.h"
#include "dialstat.h"
#include "disque.h"
#include "wbudget.h"
#include "fenetre1.h"
#include "impression.h"
#include "mechange.h"
#include "opsauto.h"
#include "opsautofenetres.h"
#include "preferences.h"
#include "prefs.h"
#include "ressources.h"

#include <QFile>

namespace {
// A PDF file written as the account files are: a copy that a job killed
// midway leaves beside it carries the mark the next write of that name
// removes.
class CopieDisque : public Impression::CopieFichier
{
public:
    bool ouvre(const QString &chemin)
    {
        return Disque::prepare(chemin, m_remplacement, nullptr)
               && m_fichier.open(m_remplacement.fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    }
    QIODevice *appareil() override { return &m_fichier; }
    bool metEnPlace() override
    {
        const bool ecrit = m_fichier.flush() && m_fichier.error() == QFileDevice::NoError;
        m_fichier.close();
        return ecrit && Disque::termine(m_remplacement, QByteArray(), nullptr);
    }

private:
    Disque::Remplacement m_remplacement; // outlives the file on its descriptor
    QFile m_fichier;
};
} // namespace

void installeImpression()
{
    // The printing layer knows no account window nor the disk's ways: it
    // asks this guard before a printout replaces a file, and writes its
    // files through the storage.
    Impression::setSortieInterdite([](const QString &chemin) {
        const QString nom = Disque::nomDuFichier(chemin);
        if (Fenetre1::fenetreDuFichier(chemin))
            return mEchange::ImpressionSurCompteOuvert().arg(nom);
        if (Prefs::estFichierReglages(chemin))
            return mEchange::ExportSurReglages().arg(nom);
        return QString();
    });
    Impression::setFabriqueCopie([](const QString &chemin) -> std::unique_ptr<Impression::CopieFichier> {
        auto copie = std::make_unique<CopieDisque>();
        if (!copie->ouvre(chemin))
            return nullptr;
        return copie;
    });
}

void installeOpsAutoFenetres()
{
    OpsAuto::installeSonBlow([] {
        if (const Ressources::Son *s = Ressources::Blow())
            s->joue();
    });
    Fenetre1::Services &s = Fenetre1::services();
    s.opAutoMois = [](Fenetre1 *f) { OuvreWAutoMois(f->compte(), f); };
    s.opAutoAnnee = [](Fenetre1 *f) { OuvreWAutoAnnee(f->compte(), f); };
    s.questionOpAutos = [](Fenetre1 *f) { DemandeEcritureOpAutos(f->compte(), f); };
}

void installeFenetres()
{
    installeImpression();
    // The account windows' import, export and print commands.
    installeEchange();
    installeOpsAutoFenetres();
    // The account windows' statistics command opens the period sheet, the
    // Budget command the budget window; the statistics window's Detail opens
    // the category detail.
    installeStatistiques();
    installeFenetreBudget();
    installeFenetreDetail();
    Capplication::installeFenetrePreferences([] { return Preferences::instance(); });
}
