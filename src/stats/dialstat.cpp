#include "dialstat.h"
#include "placement.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>

#include "compte.h"
#include "fenetre1.h"
#include "mdialogs.h"
#include "menu.h"
#include "msaisie.h"
#include "reglages.h"
#include "routines.h"
#include "routines_textes.h"
#include "wstatresult.h"

namespace {
QPointer<DialStat> &feuille()
{
    static QPointer<DialStat> f;
    return f;
}

// Years of a damaged file (an empty or absurd stored year) must not fill the
// popups with thousands of rows: a stored start year widens the years offered
// by at most this many.
constexpr int kEcartAnneesMax = 200;

int anneeDeLigne(const Compte &c, int row)
{
    const QString &date = c.ListOperation.celluleRef(row, ModeleOperations::ColDate);
    const double a = ConvertitMontant(date.right(4));
    return (a > -1e6 && a < 1e6) ? int(a) : 0;
}

// The row nearest to a position the popup does not hold.
void choisit(QComboBox *pop, double position)
{
    if (pop->count() == 0)
        return;
    const double p = qBound(0.0, position, double(pop->count() - 1));
    pop->setCurrentIndex(int(p));
}

double nombre(const QString &texte)
{
    const double v = ConvertitMontant(texte);
    return (v > -1e9 && v < 1e9) ? v : 0.0;
}
} // namespace

DialStat *DialStat::instance()
{
    if (!feuille())
        feuille() = new DialStat;
    return feuille();
}

DialStat *DialStat::existant() { return feuille(); }

// A sheet hangs from its window's title bar: no title bar of its own, hence
// no close, minimise or maximise button, and no resizing, whatever the
// window manager draws on titled windows (openbox draws all three buttons on
// any window with a title, whatever the window asks for). Its edge is drawn
// by the sheet itself.
DialStat::DialStat()
    : QDialog(nullptr, Qt::Sheet | Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("DialStat"));
    Layout();
    CreateControls();
    AddMenuHandlers();
}

void DialStat::Layout()
{
    setWindowTitle(mDialogs::TitreStatistiques());
    setFixedSize(322, 239);
    setSizeGripEnabled(false);
}

void DialStat::CreateControls() { _CreateControls0(); }

void DialStat::paintEvent(QPaintEvent *e)
{
    QDialog::paintEvent(e);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DialStat::_CreateControls0()
{
    QFont police = font();
    police.setPixelSize(12);
    struct Texte {
        const char *nom;
        QString texte;
        QRect r;
    };
    const Texte textes[8] = {
        {"StaticText1", mSaisie::efJour(), {98, 18, 35, 16}},
        {"StaticText2", mSaisie::efMois(), {155, 18, 35, 16}},
        {"StaticText3", mSaisie::efAnnee(), {225, 18, 43, 16}},
        {"StaticText4", mSaisie::efJour(), {98, 95, 35, 16}},
        {"StaticText5", mSaisie::efMois(), {155, 95, 35, 16}},
        {"StaticText6", mSaisie::efAnnee(), {225, 95, 43, 16}},
        {"StaticText7", mDialogs::efDebut(), {13, 42, 74, 16}},
        {"StaticText8", mDialogs::efFin(), {13, 122, 74, 16}},
    };
    for (int i = 0; i < 8; ++i) {
        m_textes[i] = new QLabel(textes[i].texte, this);
        m_textes[i]->setObjectName(QLatin1String(textes[i].nom));
        m_textes[i]->setGeometry(textes[i].r);
        m_textes[i]->setFont(police);
        m_textes[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_ok = new QPushButton(routines::bOK(), this);
    m_ok->setObjectName(QStringLiteral("PushButton1"));
    m_ok->setGeometry(190, 189, 71, 20);
    m_ok->setFont(police);
    m_ok->setDefault(true);
    m_annuler = new QPushButton(mDialogs::bAnnuler(), this);
    m_annuler->setObjectName(QStringLiteral("PushButton2"));
    m_annuler->setGeometry(49, 189, 114, 20);
    m_annuler->setFont(police);
    // Return presses the button that has the focus, OK while none other has.
    m_annuler->setAutoDefault(true);

    auto pop = [this](const char *nom, const QRect &r, int nb) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(nom));
        c->setGeometry(r);
        for (int i = 1; i <= nb; ++i)
            c->addItem(QString::number(i));
        if (nb > 0)
            c->setCurrentIndex(0);
        return c;
    };
    m_jourDeb = pop("PopJourDeb", {71, 38, 55, 20}, 31);
    m_jourFin = pop("PopJourFin", {71, 121, 55, 20}, 31);
    m_moisDeb = pop("PopMoisDeb", {146, 39, 55, 20}, 12);
    m_moisFin = pop("PopMoisFin", {146, 122, 55, 20}, 12);
    m_anneeDeb = pop("PopAnneeDeb", {219, 38, 83, 20}, 0);
    m_anneeFin = pop("PopAnneeFin", {219, 122, 83, 20}, 0);

    // Keyboard order: the order of creation.
    QWidget *ordre[] = {m_ok, m_annuler, m_jourDeb, m_jourFin, m_moisDeb, m_moisFin, m_anneeDeb, m_anneeFin};
    for (size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);

    connect(m_ok, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(m_annuler, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    connect(m_moisDeb, &QComboBox::currentIndexChanged, this, [this] { PopMoisDeb_Change(); });
    connect(m_moisFin, &QComboBox::currentIndexChanged, this, [this] { PopMoisFin_Change(); });
    connect(m_anneeDeb, &QComboBox::currentIndexChanged, this, [this] { PopAnneeDeb_Change(); });
    connect(m_anneeFin, &QComboBox::currentIndexChanged, this, [this] { PopAnneeFin_Change(); });
}

void DialStat::ShowWithin(QWidget *fenetre)
{
    QWidget *w = fenetre ? fenetre->window() : nullptr;
    if (parentWidget() != w) {
        if (isVisible())
            hide();
        setParent(w, windowFlags());
    }
    setWindowModality(w ? Qt::WindowModal : Qt::ApplicationModal);
    if (w) {
        const QRect r = w->frameGeometry();
        Placement::deplace(this, QPoint(r.x() + (r.width() - width()) / 2, r.y() + 30));
    }
    // Each showing starts on OK: Return alone accepts the period, whichever
    // button had the focus when the sheet was last hidden.
    m_ok->setFocus(Qt::OtherFocusReason);
    show();
    raise();
    activateWindow();
}

void DialStat::Get(Fenetre1 *compte)
{
    pcompte = compte;
    int premiere = 0;
    int derniere = 0;
    const Compte *c = compte ? compte->compte() : nullptr;
    if (c && c->ListOperation.nbLignes() > 0) {
        const int a = anneeDeLigne(*c, 0);
        const int b = anneeDeLigne(*c, c->ListOperation.nbLignes() - 1);
        premiere = qMin(a, b);
        derniere = qMax(a, b);
    } else {
        premiere = derniere = int(nombre(gStatAnneeFin));
    }
    const int debutStocke = int(nombre(gStatAnneeDebut));
    if (debutStocke < premiere && derniere - debutStocke <= kEcartAnneesMax)
        premiere = debutStocke;

    {
        // The day lists are rebuilt once, below, for the months and years chosen.
        const QSignalBlocker b1(m_moisDeb), b2(m_moisFin), b3(m_anneeDeb), b4(m_anneeFin);
        m_anneeDeb->clear();
        m_anneeFin->clear();
        QStringList annees;
        for (int a = premiere; a <= derniere; ++a)
            annees.append(QString::number(a));
        m_anneeDeb->addItems(annees);
        m_anneeFin->addItems(annees);

        choisit(m_moisDeb, std::floor(nombre(gStatMoisDebut)) - 1);
        choisit(m_moisFin, std::floor(nombre(gStatMoisFin)) - 1);
        choisit(m_anneeDeb, std::floor(nombre(gStatAnneeDebut)) - premiere);
        choisit(m_anneeFin, std::floor(nombre(gStatAnneeFin)) - premiere);
    }
    // The day lists are those of the stored months before the stored days are
    // chosen in them: the list a shorter month left from the last use would
    // turn a stored 31 into that month's last day.
    NbreJoursDebut();
    NbreJoursFin();
    choisit(m_jourDeb, std::floor(nombre(gStatJourDebut)) - 1);
    choisit(m_jourFin, std::floor(nombre(gStatJourFin)) - 1);
}

void DialStat::nbreJours(QComboBox *jour, QComboBox *mois, QComboBox *annee)
{
    const int p = jour->currentIndex();
    const int m = mois->currentIndex() + 1;
    const int a = annee->currentText().toInt();
    const int n = NbJoursMois(m, a);
    const QSignalBlocker bloque(jour);
    jour->clear();
    QStringList jours;
    for (int j = 1; j <= n; ++j)
        jours.append(QString::number(j));
    jour->addItems(jours);
    // The chosen day keeps its number when the month has it, else the
    // month's last day.
    choisit(jour, qMax(p, 0));
}

void DialStat::NbreJoursDebut() { nbreJours(m_jourDeb, m_moisDeb, m_anneeDeb); }
void DialStat::NbreJoursFin() { nbreJours(m_jourFin, m_moisFin, m_anneeFin); }

void DialStat::PushButton1_Action()
{
    gStatJourDebut = m_jourDeb->currentText();
    gStatMoisDebut = m_moisDeb->currentText();
    gStatAnneeDebut = m_anneeDeb->currentText();
    gStatJourFin = m_jourFin->currentText();
    gStatMoisFin = m_moisFin->currentText();
    gStatAnneeFin = m_anneeFin->currentText();
    if (pcompte)
        DrawStatistiques(pcompte);
    hide();
}

void DialStat::PushButton2_Action() { hide(); }

void DialStat::reject() { PushButton2_Action(); }

void DialStat::AddMenuHandlers()
{
    m_menu.enregistre(QStringLiteral("FileSave"), [this] { _FileSave_Action(); });
    m_menu.enregistreActivation([this] { Event_EnableMenuItems(); });
    // The sheet has no menu bar of its own and holds the account window's
    // modal: the Save key reaches it here.
    if (const Menu::Element *e = Menu::element(QStringLiteral("FileSave"))) {
        auto *touche = new QShortcut(Menu::raccourci(e->raccourci), this);
        connect(touche, &QShortcut::activated, this,
                [this] { Menu::choisit(QStringLiteral("FileSave"), this); });
    }
}

void DialStat::Event_EnableMenuItems()
{
    if (QAction *a = Menu::FileSave())
        a->setEnabled(true);
}

bool DialStat::_FileSave_Action()
{
    if (pcompte)
        pcompte->Enregistre(false);
    return false;
}

void DrawStatistiques(Fenetre1 *fenetre)
{
    WStatResult *w = WStatResult::instance();
    w->Get(fenetre);
    w->show();
    w->raise();
    w->activateWindow();
}

void OuvreStatistiques(Fenetre1 *fenetre)
{
    DialStat *d = DialStat::instance();
    d->ShowWithin(fenetre);
    d->Get(fenetre);
}

void installeStatistiques()
{
    Fenetre1::services().statistiques = &OuvreStatistiques;
}
