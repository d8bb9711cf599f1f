// Fenetre1: the menu bar's handlers, the items it enables, and the
// contextual menu.
#include "fenetre1.h"

#include "compte.h"
#include "menu.h"
#include "mfenetre1.h"
#include "mmenu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

// Each call enables a fixed list of items. CalculStatistiques is only ever enabled here, once the
// list has two or more lines. FilePrintSelect is enabled or disabled to match the selection. For
// example, with 3 rows selected, FilePrintSelect is enabled and the export item reads as an export
// of the selection; with 0 or 1 row, it is disabled and the export item takes its plain text.
void Fenetre1::Event_EnableMenuItems()
{
    // A name that itemMenu does not find gives null, and that item is skipped.
    auto active = [this](const QString &nom, bool oui) {
        if (QAction *a = itemMenu(nom))
            a->setEnabled(oui);
    };
    for (const char *nom : {"FileImport", "FileExporter", "FileSave", "FilePrint", "FilePrintSetup",
                            "SaveAs", "CalculSoldeBanque", "CalculSoldes", "OpAutoMois", "OpAutoAnnee",
                            "EditClear", "EditionChercher", "EditionChercherencore"})
        active(QLatin1String(nom), true);
    // With a single line, nbLignes() is 1 and the statistics item is left as it was.
    if (m_compte->ListOperation.nbLignes() > 1)
        active(QStringLiteral("CalculStatistiques"), true);
    const bool plusieurs = SelCount() > 1;
    active(QStringLiteral("FilePrintSelect"), plusieurs);
    // The export action may be absent, so its text is only set when FileExporter() returns one.
    if (QAction *a = FileExporter())
        a->setText(plusieurs ? mMenu::mExporterSelect()
                             : mMenu::mExporter());
}

// The click position is not used. Returning true tells contextMenuEvent to show the menu.
bool Fenetre1::Event_ConstructContextualMenu(QMenu *base, int, int)
{
    base->addAction(mFenetre1::bPointage());
    base->addAction(mMenu::mModifier());
    base->addAction(mFenetre1::bSupprimer());
    return true;
}

// The chosen action is matched by its text, compared without case, against the same strings
// Event_ConstructContextualMenu used. A label changed in one place must also change in the other.
// Text that matches nothing does nothing, and every path returns false.
bool Fenetre1::Event_ContextualMenuAction(QAction *item)
{
    if (!item)
        return false;
    const QString t = item->text();
    auto egal = [&](const QString &s) { return t.compare(s, Qt::CaseInsensitive) == 0; };
    if (egal(mFenetre1::bPointage())) {
        PointageOperations();
    } else if (egal(mMenu::mModifier())) {
        // ouvreSaisie runs before ModifOperation, in this order.
        ouvreSaisie();
        ModifOperation();
    } else if (egal(mFenetre1::bSupprimer())) {
        SupOperations();
    }
    return false;
}

// Menu::installe runs first. Then each item name is bound to its handler, and the handler's bool
// result is dropped by the wrapping lambda.
void Fenetre1::AddMenuHandlers()
{
    Menu::installe(this);
    const QList<QPair<const char *, bool (Fenetre1::*)()>> gestionnaires = {
        {"FileSave", &Fenetre1::_FileSave_Action},
        {"FileImport", &Fenetre1::_FileImport_Action},
        {"CalculSoldeBanque", &Fenetre1::_CalculSoldeBanque_Action},
        {"SaveAs", &Fenetre1::_SaveAs_Action},
        {"CalculSoldes", &Fenetre1::_CalculSoldes_Action},
        {"OpAutoMois", &Fenetre1::_OpAutoMois_Action},
        {"OpAutoAnnee", &Fenetre1::_OpAutoAnnee_Action},
        {"EditionChercherencore", &Fenetre1::_EditionChercherencore_Action},
        {"EditionChercher", &Fenetre1::_EditionChercher_Action},
        {"CalculStatistiques", &Fenetre1::_CalculStatistiques_Action},
        {"FileExporter", &Fenetre1::_FileExporter_Action},
        {"FilePrint", &Fenetre1::_FilePrint_Action},
        {"FilePrintSelect", &Fenetre1::_FilePrintSelect_Action},
        {"FileFermer", &Fenetre1::_FileFermer_Action},
        {"FilePrintSetup", &Fenetre1::_FilePrintSetup_Action},
        {"CalculBudget", &Fenetre1::_CalculBudget_Action},
        {"EditClear", &Fenetre1::_EditClear_Action},
    };
    for (const auto &[nom, methode] : gestionnaires) {
        // The member pointer is copied into a plain local so the lambda can capture it by value.
        auto m = methode;
        m_menu.enregistre(QLatin1String(nom), [this, m] { (this->*m)(); });
    }
    // Item states are worked out again each time the menu bar asks for them.
    m_menu.enregistreActivation([this] { Event_EnableMenuItems(); });
}

// ---- Menu handlers ---------------------------------------------------------------------

bool Fenetre1::_FileSave_Action()
{
    EnregistreEnFond();
    return false;
}

bool Fenetre1::_FileImport_Action()
{
    // The import service is optional: with none set, the item does nothing.
    if (services().importer)
        services().importer(this);
    return false;
}

bool Fenetre1::_CalculSoldeBanque_Action()
{
    m_compte->CalcSoldeBanque();
    return false;
}

bool Fenetre1::_SaveAs_Action()
{
    EnregistreSousEnFond();
    return false;
}

bool Fenetre1::_CalculSoldes_Action()
{
    m_compte->CalcSolde();
    return false;
}

bool Fenetre1::_OpAutoMois_Action()
{
    if (services().opAutoMois)
        services().opAutoMois(this);
    // The account is marked changed after the monthly service call.
    m_compte->bmodif = true;
    return false;
}

bool Fenetre1::_OpAutoAnnee_Action()
{
    if (services().opAutoAnnee)
        services().opAutoAnnee(this);
    m_compte->bmodif = true;
    return false;
}

bool Fenetre1::_EditionChercherencore_Action()
{
    SearchOn();
    return false;
}

bool Fenetre1::_EditionChercher_Action()
{
    doSearch();
    return false;
}

bool Fenetre1::_CalculStatistiques_Action()
{
    // With an empty list, the sort and the statistics are both skipped.
    if (m_compte->ListOperation.nbLignes() == 0)
        return false;
    // The list is sorted by date, in its own direction, before the statistics service reads it.
    m_compte->TriParDateDansSonSens();
    if (services().statistiques)
        services().statistiques(this);
    return false;
}

bool Fenetre1::_FileExporter_Action()
{
    if (services().exporter)
        services().exporter(this);
    return false;
}

bool Fenetre1::_FilePrint_Action()
{
    // This prints the whole list, rows 1 through the row count; 40 rows give Print(1, 40).
    Print(1, m_compte->ListOperation.nbLignes());
    return false;
}

bool Fenetre1::_FilePrintSelect_Action()
{
    // Printing the selection goes through the same routine as the window's print button.
    BoutonPrint_Action();
    return false;
}

bool Fenetre1::_FileFermer_Action()
{
    close();
    return false;
}

bool Fenetre1::_FilePrintSetup_Action()
{
    PrintSetup();
    return false;
}

bool Fenetre1::_CalculBudget_Action()
{
    if (services().budget)
        services().budget(this);
    return false;
}

bool Fenetre1::_EditClear_Action()
{
    // Clearing deletes through SupOperations, the same routine as the contextual menu's delete.
    SupOperations();
    return false;
}

QAction *Fenetre1::itemMenu(const QString &nom) const { return Menu::item(nom); }

// The menu lives on the stack for this call only. exec blocks at the screen position and returns
// null when dismissed, so nothing runs then.
void Fenetre1::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu menu(this);
    if (!Event_ConstructContextualMenu(&menu, e->pos().x(), e->pos().y()))
        return;
    if (QAction *choix = menu.exec(e->globalPos()))
        Event_ContextualMenuAction(choix);
}
