#include "fenetre1.h"

#include "largeurs.h"
#include "textes.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace {
QString T(const char *cle, const char *defaut) { return Textes::texte(cle, defaut); }
}

const char *const Fenetre1::kLargeursDefaut = "2%,10%,8%,1*,10%,10%,10%,10%,0";

Fenetre1::Fenetre1(QWidget *parent) : QMainWindow(parent)
{
    Layout();
    CreateControls();
    Event_Open();
}

Fenetre1::~Fenetre1() { delete m_pageSetup; }

void Fenetre1::Layout()
{
    setWindowTitle(T("routines.SansTitre", "Sans titre"));
    resize(747, 308);
    setMinimumSize(625, 300);
    setMaximumSize(32000, 32000);
}

void Fenetre1::CreateControls() { _CreateControls0(); }
void Fenetre1::_CreateControls0() {}

QPrinter *Fenetre1::PageSetup()
{
    if (!m_pageSetup)
        m_pageSetup = new QPrinter;
    return m_pageSetup;
}

#define ACCES(Type, Nom) \
    Type *Fenetre1::Nom() const { return findChild<Type *>(QStringLiteral(#Nom)); }
ACCES(QTableView, ListOperation)
ACCES(QTableView, FieldOpAutoMois)
ACCES(QLabel, StaticText1)
ACCES(QPushButton, Boutonsaisie)
ACCES(QPushButton, ButtonModif)
ACCES(QLabel, StaticText2)
ACCES(QPushButton, ButtonSup)
ACCES(QLineEdit, FieldSoldeBanque)
ACCES(QLabel, StaticText3)
ACCES(QPushButton, ButtonPointage)
ACCES(QTableView, FieldOpAutoAnnee)
ACCES(QPushButton, ButtonChercher)
ACCES(QTimer, Timer1)
ACCES(QPushButton, BoutonPrint)
ACCES(QLabel, Canvas1)
ACCES(QLineEdit, FieldSoldeInit)
#undef ACCES

int Fenetre1::ListIndex() const { return -1; }
int Fenetre1::SelCount() const { return 0; }
bool Fenetre1::Selected(int) const { return false; }
QList<int> Fenetre1::lignesSelectionnees() const { return {}; }
void Fenetre1::setListIndex(int) {}
void Fenetre1::selectionneLignes(const QList<int> &) {}

QString Fenetre1::ColumnWidths() const { return QString::fromLatin1(kLargeursDefaut); }
void Fenetre1::setColumnWidths(const QString &) {}

bool Fenetre1::Lecture(const QString &) { return false; }
void Fenetre1::NewDoc() {}
bool Fenetre1::Enregistre(bool) { return false; }
bool Fenetre1::EnregistreSous() { return false; }
bool Fenetre1::SaveOperation(const QString &, int, int, bool) { return false; }
void Fenetre1::AjouteOpAuto() {}

void Fenetre1::PointageOperations() {}
void Fenetre1::ModifOperation() {}
void Fenetre1::SupOperations() {}
void Fenetre1::doSearch() {}
void Fenetre1::SearchOn() {}
void Fenetre1::ouvreSaisie() {}

Fenetre1::Services &Fenetre1::services()
{
    static Services s;
    return s;
}
void Fenetre1::Print(int premiere, int derniere)
{
    if (services().imprimer)
        services().imprimer(this, premiere, derniere);
}
void Fenetre1::PrintSetup()
{
    if (services().formatImpression)
        services().formatImpression(this);
}

void Fenetre1::setIntervalleSauvegarde(int) {}

void Fenetre1::Event_Open() {}
void Fenetre1::Event_Activate() {}
bool Fenetre1::Event_CancelClose(bool) { return false; }
void Fenetre1::Event_Close() {}
void Fenetre1::Event_Minimize() {}
bool Fenetre1::Event_KeyDown(const QString &) { return false; }
void Fenetre1::Event_Maximize() {}
void Fenetre1::Event_EnableMenuItems() {}
bool Fenetre1::Event_ConstructContextualMenu(QMenu *, int, int) { return true; }
bool Fenetre1::Event_ContextualMenuAction(QAction *) { return false; }
void Fenetre1::AddMenuHandlers() {}

bool Fenetre1::ListOperation_CompareRows(int, int, int, int &) const { return false; }
bool Fenetre1::ListOperation_HeaderPressed(int) { return true; }
void Fenetre1::ListOperation_DoubleClick() {}
void Fenetre1::ListOperation_Change() {}
int Fenetre1::ListOperation_CellBackgroundPaint(int) const { return -1; }
int Fenetre1::ListOperation_CellTextPaint(int) const { return -1; }

void Fenetre1::Boutonsaisie_Action() {}
void Fenetre1::ButtonModif_Action() {}
void Fenetre1::ButtonSup_Action() {}
void Fenetre1::ButtonPointage_Action() {}
void Fenetre1::ButtonChercher_Action() {}
void Fenetre1::BoutonPrint_Action() {}
void Fenetre1::Timer1_Action() {}
bool Fenetre1::FieldSoldeInit_MouseDown(int, int) { return false; }
bool Fenetre1::FieldSoldeInit_KeyDown(const QString &) { return false; }
void Fenetre1::FieldSoldeInit_LostFocus() {}

bool Fenetre1::_FileSave_Action() { return false; }
bool Fenetre1::_FileImport_Action() { return false; }
bool Fenetre1::_CalculSoldeBanque_Action() { return false; }
bool Fenetre1::_SaveAs_Action() { return false; }
bool Fenetre1::_CalculSoldes_Action() { return false; }
bool Fenetre1::_OpAutoMois_Action() { return false; }
bool Fenetre1::_OpAutoAnnee_Action() { return false; }
bool Fenetre1::_EditionChercherencore_Action() { return false; }
bool Fenetre1::_EditionChercher_Action() { return false; }
bool Fenetre1::_CalculStatistiques_Action() { return false; }
bool Fenetre1::_FileExporter_Action() { return false; }
bool Fenetre1::_FilePrint_Action() { return false; }
bool Fenetre1::_FilePrintSelect_Action() { return false; }
bool Fenetre1::_FileFermer_Action() { return false; }
bool Fenetre1::_FilePrintSetup_Action() { return false; }
bool Fenetre1::_CalculBudget_Action() { return false; }
bool Fenetre1::_EditClear_Action() { return false; }

QAction *Fenetre1::itemMenu(const QString &nom) const
{
    return menuBar() ? menuBar()->findChild<QAction *>(nom) : nullptr;
}

void Fenetre1::closeEvent(QCloseEvent *e) { QMainWindow::closeEvent(e); }
void Fenetre1::changeEvent(QEvent *e) { QMainWindow::changeEvent(e); }
void Fenetre1::keyPressEvent(QKeyEvent *e) { QMainWindow::keyPressEvent(e); }
void Fenetre1::contextMenuEvent(QContextMenuEvent *e) { QMainWindow::contextMenuEvent(e); }
bool Fenetre1::eventFilter(QObject *o, QEvent *e) { return QMainWindow::eventFilter(o, e); }
void Fenetre1::synchroniseSoldes() {}
