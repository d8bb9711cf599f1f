// Any bytes given as an account file: the reader must neither crash nor
// hang, and what it read must write and read back unchanged.
#include <QDate>
#include <QLocale>
#include <cstdlib>

#include "compte.h"
#include "fichiercompte.h"
#include "horloge.h"
#include "reglages.h"
#include "stockage.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Horloge::fixe(QDate(2024, 6, 15));
    InitialiseReglages();
    InstalleReglagesParDefaut();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray octets(reinterpret_cast<const char *>(data), qsizetype(size));

    // The file on its own: once written in the current generation, a second
    // reading changes nothing.
    const EtatCompte e = FichierCompte::lis(octets);
    const QByteArray une = FichierCompte::ecris(e);
    // Whatever the program writes opens again as an account.
    if (!FichierCompte::estUnCompte(une))
        std::abort();
    const QByteArray deux = FichierCompte::ecris(FichierCompte::lis(une));
    if (FichierCompte::ecris(FichierCompte::lis(deux)) != deux)
        std::abort();

    // The whole opening path: sort, balances, due months, category codes.
    Compte compte;
    bool question = false;
    Stockage::OptionsLecture options;
    options.zoneDisponible = QRect(0, 25, 1280, 775);
    options.demandeOpAutos = [&question] { question = true; };
    const Stockage::ResultatLecture r = Stockage::chargeCompte(octets, compte, options);
    if (!r.ok()) {
        // Only bytes that are no account are refused, the account untouched.
        if (r.erreur != Stockage::Erreur::PasUnCompte || FichierCompte::estUnCompte(octets)
            || compte.ListOperation.nbLignes() != 0)
            std::abort();
        return 0;
    }
    const QByteArray enregistre = Stockage::SaveOperation(compte, 1, compte.ListOperation.nbLignes());

    // Opened from its bytes (rows read straight from them) or from its
    // parsed texts, the account is the same.
    Compte parTextes;
    Stockage::chargeEtat(e, parTextes, options);
    if (Stockage::SaveOperation(parTextes, 1, parTextes.ListOperation.nbLignes()) != enregistre)
        std::abort();
    for (int r = 0; r < compte.ListOperation.nbLignes(); ++r)
        if (compte.ListOperation.ligne(r) != parTextes.ListOperation.ligne(r))
            std::abort();
    return 0;
}
