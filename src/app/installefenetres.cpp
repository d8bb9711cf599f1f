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
#include "stockage.h"

#include <QIODevice>

#include <cerrno>
#include <optional>

namespace {
// The bytes of a PDF file to its copy's descriptor, in blocks, keeping why
// the system refused one: the message of a print that could not be written
// gives that reason.
class SortieDisque : public QIODevice
{
public:
    explicit SortieDisque(int fd) : m_fd(fd) {}
    bool isSequential() const override { return true; }
    // Every byte on its way to the file; false (errno in erreur()) when the
    // system refused one.
    bool vide()
    {
        if (m_erreur == 0 && !m_tampon.isEmpty() && !Disque::ecritTout(m_fd, m_tampon))
            m_erreur = errno ? errno : EIO;
        m_tampon.clear();
        return m_erreur == 0;
    }
    int erreur() const { return m_erreur; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *octets, qint64 n) override
    {
        if (m_erreur != 0)
            return -1;
        m_tampon.append(octets, n);
        if (m_tampon.size() >= kBloc && !vide())
            return -1;
        return n;
    }

private:
    static constexpr qsizetype kBloc = qsizetype(1) << 16;
    int m_fd;
    int m_erreur = 0;
    QByteArray m_tampon;
};

// A PDF file written as the account files are: a copy that a job killed
// midway leaves beside it carries the mark the next write of that name
// removes.
// The PDF file the user agreed to replace, from the print dialog's answer
// to the copy that replaces it.
Disque::Reponse &reponseImpression()
{
    static Disque::Reponse reponse;
    return reponse;
}

class CopieDisque : public Impression::CopieFichier
{
public:
    bool ouvre(const QString &chemin, QString *refus)
    {
        m_chemin = chemin;
        m_remplacement.choix = reponseImpression().pour(chemin);
        QString raison;
        if (!Disque::prepare(chemin, m_remplacement, &raison)) {
            if (refus)
                *refus = Stockage::messageEcriture(chemin, raison);
            return false;
        }
        m_sortie.emplace(m_remplacement.fd);
        return m_sortie->open(QIODevice::WriteOnly);
    }
    QIODevice *appareil() override { return &*m_sortie; }
    bool metEnPlace() override
    {
        QString raison;
        const bool ecrit = m_sortie->vide();
        if (!ecrit)
            raison = Disque::raisonSysteme(m_sortie->erreur());
        m_sortie->close();
        if (ecrit && Disque::termine(m_remplacement, QByteArray(), &raison))
            return true;
        m_refus = Stockage::messageEcriture(m_chemin, raison);
        return false;
    }
    QString refus() const override { return m_refus; }

private:
    Disque::Remplacement m_remplacement; // outlives the output on its descriptor
    std::optional<SortieDisque> m_sortie;
    QString m_chemin;
    QString m_refus;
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
    Impression::setReleveSortie(
        [](const QString &chemin, bool repondu) { return reponseImpression().prends(chemin, repondu); });
    Impression::setFabriqueCopie([](const QString &chemin, QString *refus) -> std::unique_ptr<Impression::CopieFichier> {
        auto copie = std::make_unique<CopieDisque>();
        if (!copie->ouvre(chemin, refus))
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
