#include "wSaisie.h"

#include "compte.h"
#include "erreurs.h"
#include "erreurwindow.h"
#include "fenetre1.h"
#include "fleches.h"
#include "horloge.h"
#include "interaction.h"
#include "msaisie.h"
#include "oligne.h"
#include "opsauto.h"
#include "reglages.h"
#include "routines.h"
#include "routines_textes.h"
#include "saisie.h"
#include "sons.h"
#include "lecturesaisie.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCollator>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringListModel>
#include <QValidator>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace {

// The designed "system font at 12 points" was 12 pixels high on the system it
// was laid out for; a pixel size keeps the fields' text inside their frames
// whatever the screen's resolution.
QFont police12(const QWidget *w)
{
    QFont f = w->font();
    f.setPixelSize(12);
    return f;
}

bool egauxSansCasse(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool estChiffreAscii(QChar c) { return c >= u'0' && c <= u'9'; }

// The n-th field (from 1) of a tab-separated text; "" past the last one.
int indexSansCasse(const QComboBox *menu, const QString &texte)
{
    for (int i = 0; i < menu->count(); ++i)
        if (egauxSansCasse(menu->itemText(i), texte))
            return i;
    return -1;
}

// At most n characters can be typed; what the program writes is not cut
// (the year arrow from 9999 gives 10000). A validator, unlike a maximum
// length, is not applied to the program's own setText.
class LongueurSaisie : public QValidator {
public:
    LongueurSaisie(int n, QObject *parent) : QValidator(parent), m_n(n) {}
    State validate(QString &texte, int &) const override
    {
        return texte.size() <= m_n ? Acceptable : Invalid;
    }

private:
    int m_n;
};

// A date part that passed its check, with its leading zeros. A fraction
// typed with the locale's decimal mark is dropped, whatever that mark.
QString enChiffres(const QString &texte, int n)
{
    return CompleteZeros(QString::number(LectureSaisie::entier(texte)), n);
}

int plusUn(int v) { return v == std::numeric_limits<int>::max() ? v : v + 1; }
int moinsUn(int v) { return v == std::numeric_limits<int>::min() ? v : v - 1; }

} // namespace

// ============================================================================
// Building
// ============================================================================

wSaisie::wSaisie(QWidget *parent) : QWidget(parent)
{
    Layout();
    CreateControls();
    Event_Open();
}

wSaisie::~wSaisie() = default;

void wSaisie::Layout()
{
    setObjectName(QStringLiteral("wSaisie"));
    setWindowTitle(mSaisie::TitreSaisieOp());
    // A floating window: above its account window, with a close and a
    // minimise box, fixed size.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(422, 289);
    setAttribute(Qt::WA_DeleteOnClose);
}

void wSaisie::CreateControls() { _CreateControls0(); }

void wSaisie::_CreateControls0()
{
    auto champTexte = [this](const char *nom, int x, int y, int w, int h, int longueurMax,
                             const QString &texte, const QString &aide) {
        auto *f = new QLineEdit(this);
        f->setObjectName(QLatin1String(nom));
        f->setGeometry(x, y, w, h);
        f->setFont(police12(f));
        if (longueurMax > 0)
            f->setValidator(new LongueurSaisie(longueurMax, f));
        f->setText(texte);
        f->setToolTip(aide);
        return f;
    };
    auto etiquette = [this](const char *nom, int x, int y, int w, int h, Qt::Alignment a,
                            const QString &texte) {
        auto *l = new QLabel(texte, this);
        l->setObjectName(QLatin1String(nom));
        l->setGeometry(x, y, w, h);
        l->setFont(police12(l));
        l->setAlignment(a | Qt::AlignVCenter);
        return l;
    };
    auto ligne = [this](const char *nom, int y) {
        auto *l = new QFrame(this);
        l->setObjectName(QLatin1String(nom));
        l->setFrameShape(QFrame::NoFrame);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, Qt::black);
        l->setPalette(p);
        l->setGeometry(0, y, 5, 1); // from (0, y) to (4, y)
        return l;
    };
    auto fleches = [this](const char *nom, int x, int y) {
        auto *a = new UpDownArrows(this);
        a->setObjectName(QLatin1String(nom));
        a->setGeometry(x, y, 13, 23);
        return a;
    };
    auto menu = [this](const char *nom, int x, int y, int w, int h, const QString &aide) {
        auto *m = new QComboBox(this);
        m->setObjectName(QLatin1String(nom));
        m->setGeometry(x, y, w, h);
        m->setFont(police12(m));
        m->setToolTip(aide);
        // Like the other system's popups: a click opens the menu without
        // taking the focus from the field being edited.
        m->setFocusPolicy(Qt::TabFocus);
        return m;
    };
    auto bouton = [this](const char *nom, int x, int y, int w, int h, const QString &texte) {
        auto *b = new QPushButton(texte, this);
        b->setObjectName(QLatin1String(nom));
        b->setGeometry(x, y, w, h);
        // A click must not move the focus: a field's lost-focus correction
        // happens when the user leaves it, not because a button was clicked.
        b->setFocusPolicy(Qt::TabFocus);
        b->setAutoDefault(false);
        return b;
    };

    m_FieldJour = champTexte("FieldJour", 13, 31, 27, 22, 2, QStringLiteral("15"), mSaisie::helpJour());
    m_StaticText1 = etiquette("StaticText1", 6, 10, 53, 16, Qt::AlignHCenter, mSaisie::efJour());
    m_FieldMois = champTexte("FieldMois", 70, 31, 27, 22, 2, QStringLiteral("12"), mSaisie::HelpMois());
    m_StaticText2 = etiquette("StaticText2", 59, 10, 57, 16, Qt::AlignHCenter, mSaisie::efMois());
    m_FieldAnnee = champTexte("FieldAnnee", 127, 31, 48, 22, 4, QStringLiteral("2000"), mSaisie::HelpAnnee());
    m_StaticText3 = etiquette("StaticText3", 127, 10, 68, 16, Qt::AlignHCenter, mSaisie::efAnnee());
    m_StaticText4 = etiquette("StaticText4", 221, 66, 67, 14, Qt::AlignLeft, mSaisie::efNcheque());
    m_Line1 = ligne("Line1", 83);
    m_Line2 = ligne("Line2", 158);
    m_FieldDebit = champTexte("FieldDebit", 308, 139, 80, 25, 0, QString(), mSaisie::helpFieldDebit());
    m_StaticText5 = etiquette("StaticText5", 245, 142, 60, 16, Qt::AlignLeft, mSaisie::efDebit());
    m_StaticText6 = etiquette("StaticText6", 245, 179, 60, 16, Qt::AlignLeft, mSaisie::efCredit());
    m_FieldCredit = champTexte("FieldCredit", 308, 176, 80, 25, 0, QString(), mSaisie::helpFieldCredit());
    m_FieldPointage = champTexte("FieldPointage", 6, 238, 80, 22, 0, QString(), QString());
    m_FieldPointage->setVisible(false);
    m_FieldPointage->setEnabled(false);
    m_ArrowsJour = fleches("ArrowsJour", 41, 29);
    m_ArrowsMois = fleches("ArrowsMois", 98, 30);
    m_ArrowsAnnee = fleches("ArrowsAnnee", 176, 30);
    m_MenuType = menu("MenuType", 216, 29, 186, 25, mSaisie::HelpMenuType());
    m_FieldCheque = champTexte("FieldCheque", 300, 62, 93, 25, 0, QString(), mSaisie::helpFieldCheque());
    m_MenuCategorie = menu("MenuCategorie", 221, 95, 189, 25, mSaisie::helpMenuCategorie());
    m_MenuLibelle = menu("MenuLibelle", 12, 127, 195, 25, mSaisie::helpMenuLibelle());
    m_BouttonOK = bouton("BouttonOK", 336, 238, 71, 20, routines::bOK());
    m_BouttonOK->setFont(police12(m_BouttonOK));
    m_BouttonOK->setDefault(true); // drawn as the default button; Return presses it (keyPressEvent)
    m_PushButtonToday = bouton("PushButtonToday", 41, 61, 117, 20, mSaisie::Aujourdhui());
    m_CBpointage = new QCheckBox(mSaisie::efPointage(), this);
    m_CBpointage->setObjectName(QStringLiteral("CBpointage"));
    m_CBpointage->setGeometry(40, 173, 100, 20);
    m_CBpointage->setFocusPolicy(Qt::TabFocus);
    m_FieldLibelle = new QComboBox(this);
    m_FieldLibelle->setObjectName(QStringLiteral("FieldLibelle"));
    m_FieldLibelle->setGeometry(10, 93, 197, 22);
    m_FieldLibelle->setEditable(true);
    m_FieldLibelle->setInsertPolicy(QComboBox::NoInsert);
    m_FieldLibelle->setModel(new QStringListModel(m_FieldLibelle));
    m_FieldLibelle->completer()->setCompletionMode(QCompleter::InlineCompletion);
    m_FieldLibelle->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    m_FieldLibelle->setCurrentIndex(-1);
    m_EcritOpMens = bouton("EcritOpMens", 16, 239, 304, 20, mSaisie::bEcritureOpeAuto());
    m_EcritOpMens->setFont(police12(m_EcritOpMens));
    m_EcritOpMens->setToolTip(mSaisie::HelpOpMens());
    m_EcritOpMens->setMouseTracking(true); // moves with the Alt key held enable it

    // Keyboard order.
    QWidget *ordre[] = {m_FieldJour, m_FieldMois, m_FieldAnnee, m_FieldLibelle, m_FieldDebit,
                        m_FieldCredit, m_CBpointage, m_FieldCheque, m_MenuType, m_PushButtonToday,
                        m_MenuLibelle, m_MenuCategorie, m_BouttonOK, m_EcritOpMens};
    for (size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);

    // Events. Corrections bound to typing follow the user's edits only: the
    // program's own writes (loading an operation, the arrows) never run them.
    m_FieldJour->installEventFilter(this);
    m_FieldMois->installEventFilter(this);
    m_EcritOpMens->installEventFilter(this);
    connect(m_FieldMois, &QLineEdit::textEdited, this, [this] { FieldMois_TextChange(); });
    connect(m_FieldAnnee, &QLineEdit::textEdited, this, [this] { FieldAnnee_TextChange(); });
    connect(m_ArrowsJour, &UpDownArrows::Up, this, [this] { ArrowsJour_Up(); });
    connect(m_ArrowsJour, &UpDownArrows::Down, this, [this] { ArrowsJour_Down(); });
    connect(m_ArrowsMois, &UpDownArrows::Up, this, [this] { ArrowsMois_Up(); });
    connect(m_ArrowsMois, &UpDownArrows::Down, this, [this] { ArrowsMois_Down(); });
    connect(m_ArrowsAnnee, &UpDownArrows::Up, this, [this] { ArrowsAnnee_Up(); });
    connect(m_ArrowsAnnee, &UpDownArrows::Down, this, [this] { ArrowsAnnee_Down(); });
    connect(m_MenuLibelle, &QComboBox::activated, this, [this] { MenuLibelle_Change(); });
    connect(m_BouttonOK, &QPushButton::clicked, this, [this] { BouttonOK_Action(); });
    connect(m_PushButtonToday, &QPushButton::clicked, this, [this] { PushButtonToday_Action(); });
    connect(m_CBpointage, &QCheckBox::clicked, this, [this] { CBpointage_Action(); });
    connect(m_EcritOpMens, &QPushButton::clicked, this, [this] { EcritOpMens_Action(); });
}

Compte *wSaisie::compte() const { return pCompte ? pCompte->compte() : nullptr; }

bool wSaisie::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusOut) {
        // Leaving the field, not the window: switching windows or opening a
        // popup is no loss of focus for the corrections.
        const auto raison = static_cast<QFocusEvent *>(e)->reason();
        if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason) {
            if (o == m_FieldJour)
                FieldJour_LostFocus();
            else if (o == m_FieldMois)
                FieldMois_LostFocus();
        }
    } else if (o == m_EcritOpMens) {
        // Filtered before the button's own handling, which drops the mouse
        // events of a disabled button.
        if (e->type() == QEvent::MouseMove) {
            auto *me = static_cast<QMouseEvent *>(e);
            const QPoint p = me->position().toPoint();
            EcritOpMens_MouseMove(p.x(), p.y(), me->modifiers().testFlag(Qt::AltModifier));
        } else if (e->type() == QEvent::Wheel) {
            auto *we = static_cast<QWheelEvent *>(e);
            const QPoint p = we->position().toPoint();
            if (EcritOpMens_MouseWheel(p.x(), p.y(), we->angleDelta().x(), we->angleDelta().y()))
                return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void wSaisie::keyPressEvent(QKeyEvent *e)
{
    // Return presses the default button, from any field.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (m_BouttonOK->isEnabled() && m_BouttonOK->isVisible())
            m_BouttonOK->click();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

// ============================================================================
// Window events
// ============================================================================

void wSaisie::Event_Open()
{
    // Each row keeps the whole settings entry it was made from, so that a
    // later change of the settings can never make a row stand for another.
    m_MenuCategorie->clear();
    for (int i = 0; i < gNbCategories && i < gCategories.size(); ++i)
        m_MenuCategorie->addItem(gCategories.at(i));
    m_MenuLibelle->clear();
    for (int i = 0; i < gNbLibelles && i < gLibelles.size(); ++i) {
        const QString modele = gLibelles.at(i);
        m_MenuLibelle->addItem(modele.section(u'\t', 0, 0), modele);
    }
    m_MenuType->clear();
    for (int i = 0; i < gNbNatures && i < gNatures.size(); ++i)
        m_MenuType->addItem(gNatures.at(i));
    m_MenuCategorie->setCurrentIndex(-1);
    m_MenuLibelle->setCurrentIndex(-1);
    m_MenuType->setCurrentIndex(-1);
    NbreJoursSaisie();
}

void wSaisie::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    if (m_placement || !isVisible())
        return;
    Compte *c = compte();
    // The window system echoes the program's own placement: only a real
    // change of place is a move.
    if (c && (c->SaisieLeft != x() || c->SaisieTop != y()))
        Event_Moved();
}

void wSaisie::closeEvent(QCloseEvent *e)
{
    if (!m_fermee) {
        m_fermee = true;
        Event_Close();
    }
    QWidget::closeEvent(e);
}

void wSaisie::Event_Moved()
{
    Compte *c = compte();
    if (!c)
        return;
    c->bmodif = true;
    c->SaisieLeft = x();
    c->SaisieTop = y();
}

void wSaisie::Event_Close()
{
    Compte *c = compte();
    if (!c)
        return;
    c->SaisieLeft = x();
    c->SaisieTop = y();
    if (pCompte->myWsaisie == this)
        pCompte->myWsaisie = nullptr;
}

// ============================================================================
// Date fields, arrows and day correction
// ============================================================================

void wSaisie::ecritChamp(QLineEdit *champ, const QString &texte, int curseur)
{
    champ->setText(texte); // no textEdited: the program's own writes correct nothing
    champ->setCursorPosition(std::min<int>(curseur, int(champ->text().size())));
}

void wSaisie::FieldJour_LostFocus() { CorrectJour(); }

void wSaisie::FieldMois_TextChange() { CorrectJour(); }

void wSaisie::FieldAnnee_TextChange() { CorrectJour(); }

void wSaisie::FieldMois_LostFocus()
{
    const int m = LectureSaisie::entier(m_FieldMois->text());
    if (m < 1)
        ecritChamp(m_FieldMois, QStringLiteral("1"), 2);
    else if (m > 12)
        ecritChamp(m_FieldMois, QStringLiteral("12"), 2);
    CorrectJour();
}

void wSaisie::CorrectJour()
{
    SetBtOpeAutos();
    NbreJoursSaisie();
    const int d = LectureSaisie::entier(m_FieldJour->text());
    if (d < 1)
        ecritChamp(m_FieldJour, QStringLiteral("1"), 2);
    else if (d > NbreJoursDuMoisSaisie)
        ecritChamp(m_FieldJour, QString::number(NbreJoursDuMoisSaisie), 2);
}

void wSaisie::NbreJoursSaisie()
{
    NbreJoursDuMoisSaisie = NbJoursMois(LectureSaisie::entier(m_FieldMois->text()),
                                        LectureSaisie::entier(m_FieldAnnee->text()));
}

void wSaisie::SetBtOpeAutos()
{
    Compte *c = compte();
    if (!c)
        return;
    const qint64 m = LectureSaisie::entier(m_FieldMois->text());
    const qint64 y = LectureSaisie::entier(m_FieldAnnee->text());
    m_EcritOpMens->setEnabled(y * 100 + m - c->gDateAuto >= 1);
}

void wSaisie::JourUp()
{
    int d = LectureSaisie::entier(m_FieldJour->text());
    if (d < NbreJoursDuMoisSaisie) {
        d = d + 1;
    } else {
        MoisUp();
        d = 1;
    }
    ecritChamp(m_FieldJour, QString::number(d), 2);
}

void wSaisie::JourDown()
{
    int d = LectureSaisie::entier(m_FieldJour->text());
    if (d > 1) {
        d = d - 1;
    } else {
        MoisDown();
        d = NbreJoursDuMoisSaisie;
    }
    ecritChamp(m_FieldJour, QString::number(d), 2);
}

void wSaisie::MoisUp()
{
    int m = LectureSaisie::entier(m_FieldMois->text());
    if (m < 12) {
        m = m + 1;
    } else {
        AnneeUp();
        m = 1;
    }
    ecritChamp(m_FieldMois, QString::number(m), 2);
    SetBtOpeAutos();
    CorrectJour();
}

void wSaisie::MoisDown()
{
    int m = LectureSaisie::entier(m_FieldMois->text());
    if (m > 1) {
        m = m - 1;
    } else {
        AnneeDown();
        m = 12;
    }
    ecritChamp(m_FieldMois, QString::number(m), 2);
    SetBtOpeAutos();
    CorrectJour();
}

void wSaisie::AnneeUp()
{
    // No bound here: 9999 gives 10000, one character more than can be typed.
    ecritChamp(m_FieldAnnee, QString::number(plusUn(LectureSaisie::entier(m_FieldAnnee->text()))), 4);
    SetBtOpeAutos();
    CorrectJour();
}

void wSaisie::AnneeDown()
{
    ecritChamp(m_FieldAnnee, QString::number(moinsUn(LectureSaisie::entier(m_FieldAnnee->text()))), 4);
    SetBtOpeAutos();
    CorrectJour();
}

void wSaisie::PushButtonToday_Action()
{
    const QDate jour = Horloge::aujourdhui();
    ecritChamp(m_FieldJour, QString::number(jour.day()), 2);
    ecritChamp(m_FieldMois, QString::number(jour.month()), 2);
    ecritChamp(m_FieldAnnee, QString::number(jour.year()), 4);
    apresDateChargee();
}

// A date written by the program (loading, today's date, the leading zeros of
// OK) corrects no day, but the day arrows and the automatic-operations button
// must follow the month now shown.
void wSaisie::apresDateChargee()
{
    NbreJoursSaisie();
    SetBtOpeAutos();
}

// ============================================================================
// Binding, loading an operation, predefined libellés
// ============================================================================

void wSaisie::Set(Fenetre1 *fenetre)
{
    pCompte = fenetre;
    Compte *c = compte();
    if (!c)
        return;
    m_placement = true;
    move(c->SaisieLeft, c->SaisieTop);
    m_placement = false;

    rafraichitListeLibelles();

    m_FieldPointage->setText(QStringLiteral(" "));
    ecritChamp(m_FieldJour, c->joursaisie, 2);
    ecritChamp(m_FieldMois, c->moissaisie, 2);
    ecritChamp(m_FieldAnnee, c->anneesaisie, 4);
    SelNature(QString());
    m_FieldLibelle->setCurrentIndex(-1);
    m_FieldLibelle->setEditText(QString());
    SelCategorie(QString());
    m_FieldDebit->clear();
    m_FieldCredit->clear();
    m_CBpointage->setChecked(false);
    apresDateChargee();
    m_FieldJour->setFocus(Qt::OtherFocusReason);
    m_FieldJour->selectAll();
}

void wSaisie::rafraichitListeLibelles()
{
    Compte *c = compte();
    auto *modele = qobject_cast<QStringListModel *>(m_FieldLibelle->model());
    const QString texte = m_FieldLibelle->currentText();
    // Every libellé of the index is offered, the smallest one included.
    modele->setStringList(c ? c->LbIndex : QStringList());
    m_FieldLibelle->setCurrentIndex(-1);
    m_FieldLibelle->setEditText(texte);
}

void wSaisie::Get(int index)
{
    Compte *c = compte();
    if (!c)
        return;
    const ModeleOperations &liste = c->ListOperation;
    if (index >= liste.nbLignes())
        index = -1;
    pNumOp = index < 0 ? -1 : index;
    // The account may have rebuilt its libellé index since (an import...).
    if (qobject_cast<QStringListModel *>(m_FieldLibelle->model())->stringList() != c->LbIndex)
        rafraichitListeLibelles();
    if (pNumOp < 0) {
        pIdOp = 0;
        PointageSave.clear();
        m_FieldPointage->setText(QStringLiteral(" "));
        ecritChamp(m_FieldJour, c->joursaisie, 2);
        ecritChamp(m_FieldMois, c->moissaisie, 2);
        ecritChamp(m_FieldAnnee, c->anneesaisie, 4);
        SelNature(QString());
        m_FieldLibelle->setCurrentIndex(-1);
        m_FieldLibelle->setEditText(QString());
        SelCategorie(QString());
        m_FieldDebit->clear();
        m_FieldCredit->clear();
    } else {
        pIdOp = liste.idLigne(index);
        m_FieldPointage->setText(liste.cellule(index, ModeleOperations::ColPointage));
        PointageSave = m_FieldPointage->text();
        const QString date = liste.cellule(index, ModeleOperations::ColDate);
        ecritChamp(m_FieldJour, date.left(2), 2);
        ecritChamp(m_FieldMois, date.mid(3, 2), 2);
        ecritChamp(m_FieldAnnee, date.right(4), 4);
        SelNature(liste.cellule(index, ModeleOperations::ColNature));
        m_FieldLibelle->setCurrentIndex(-1);
        m_FieldLibelle->setEditText(liste.cellule(index, ModeleOperations::ColDescription));
        m_FieldLibelle->lineEdit()->setCursorPosition(0);
        SelCategorie(liste.cellule(index, ModeleOperations::ColCategorie));
        m_FieldDebit->setText(liste.cellule(index, ModeleOperations::ColDebit));
        m_FieldCredit->setText(liste.cellule(index, ModeleOperations::ColCredit));
    }
    const QString marque = m_FieldPointage->text();
    m_CBpointage->setChecked(marque == QLatin1String("X") || marque == QLatin1String("x"));
    apresDateChargee();
    m_FieldJour->setFocus(Qt::OtherFocusReason);
    m_FieldJour->selectAll();
}

void wSaisie::SelCategorie(const QString &texte)
{
    m_MenuCategorie->setCurrentIndex(indexSansCasse(m_MenuCategorie, texte));
}

void wSaisie::SelType(const QString &texte)
{
    m_MenuType->setCurrentIndex(indexSansCasse(m_MenuType, texte));
}

void wSaisie::SelNature(const QString &texte)
{
    const int i = indexSansCasse(m_MenuType, texte);
    if (i >= 0) {
        m_MenuType->setCurrentIndex(i);
    } else if (!texte.isEmpty() && estChiffreAscii(texte.at(0))) {
        m_FieldCheque->setText(texte);
        SelNatureCheque();
    } else {
        m_MenuType->setCurrentIndex(-1);
        Compte *c = compte();
        m_FieldCheque->setText(c ? c->numerocheque : QString());
    }
}

void wSaisie::SelNatureCheque()
{
    m_MenuType->setCurrentIndex(indexSansCasse(m_MenuType, routines::nature00()));
}

QString wSaisie::natureChoisie() const
{
    return m_MenuType->currentIndex() >= 0 ? m_MenuType->currentText() : QString();
}

QString wSaisie::categorieChoisie() const
{
    return m_MenuCategorie->currentIndex() >= 0 ? m_MenuCategorie->currentText() : QString();
}

void wSaisie::CBpointage_Action()
{
    if (m_CBpointage->isChecked())
        m_FieldPointage->setText(QStringLiteral("x"));
    else
        m_FieldPointage->clear();
}

void wSaisie::MenuLibelle_Change()
{
    const int i = m_MenuLibelle->currentIndex();
    if (i < 0)
        return;
    // The template this row was made from, whatever the settings hold now.
    const Saisie::Modele modele = Saisie::lisModele(m_MenuLibelle->itemData(i).toString());
    m_FieldLibelle->setCurrentIndex(-1);
    m_FieldLibelle->setEditText(modele.libelle);
    SelCategorie(modele.categorie);
    SelType(modele.nature);
    m_FieldDebit->setText(Saisie::montantApresModele(m_FieldDebit->text(), modele.debit));
    m_FieldCredit->setText(Saisie::montantApresModele(m_FieldCredit->text(), modele.credit));
}

// ============================================================================
// OK: checking and writing one operation
// ============================================================================

void wSaisie::BouttonOK_Action()
{
    Compte *c = compte();
    if (!c)
        return;
    auto refuse = [this](const QString &message) { AfficheErreur(message, this); };

    oLigne ligne;
    const QString marque = m_FieldPointage->text();
    ligne.pointage = (marque == QLatin1String("x") && PointageSave == QLatin1String("X"))
                         ? QStringLiteral("X") : marque;

    // Month, year, day: each part that passes becomes the account's proposed
    // date at once, even when a later check fails.
    const double mois = LectureSaisie::nombre(m_FieldMois->text());
    if (mois < 1 || mois > 12)
        return refuse(Erreurs::erreur03());
    ecritChamp(m_FieldMois, enChiffres(m_FieldMois->text(), 2), 2);
    ligne.mois = m_FieldMois->text();
    c->moissaisie = ligne.mois;

    const double annee = LectureSaisie::nombre(m_FieldAnnee->text());
    if (annee < 1900 || annee > 2100)
        return refuse(Erreurs::erreur04());
    ecritChamp(m_FieldAnnee, enChiffres(m_FieldAnnee->text(), 4), 4);
    ligne.annee = m_FieldAnnee->text();
    c->anneesaisie = ligne.annee;

    NbreJoursSaisie();
    SetBtOpeAutos();
    const double jour = LectureSaisie::nombre(m_FieldJour->text());
    if (jour < 1 || jour > NbreJoursDuMoisSaisie)
        return refuse(Erreurs::erreur02());
    ecritChamp(m_FieldJour, enChiffres(m_FieldJour->text(), 2), 2);
    ligne.jour = m_FieldJour->text();
    c->joursaisie = ligne.jour;

    // Nature; a cheque carries its number in its place.
    if (m_MenuType->currentIndex() < 0)
        return refuse(Erreurs::erreur05());
    const bool cheque = egauxSansCasse(m_MenuType->currentText(), routines::nature00());
    const QString numero = LectureSaisie::sansSeparateurs(m_FieldCheque->text());
    if (cheque) {
        // The list tells a cheque from a nature by its first digit: a number
        // that is empty or starts otherwise would no longer be a cheque.
        if (numero.isEmpty() || !estChiffreAscii(numero.at(0)))
            return refuse(Erreurs::erreur10());
        ligne.nature = numero;
    } else {
        ligne.nature = m_MenuType->currentText();
    }

    if (m_FieldDebit->text() == QLatin1String(" "))
        m_FieldDebit->clear();
    if (m_FieldCredit->text() == QLatin1String(" "))
        m_FieldCredit->clear();
    const Saisie::Resultat verifie = Saisie::verifie(
        {m_FieldLibelle->currentText(), m_MenuCategorie->currentIndex() >= 0, m_FieldDebit->text(),
         m_FieldCredit->text()});
    if (!verifie.ok())
        return refuse(Saisie::message(verifie.erreur));
    // A known libellé (a completion accepted, or typed in another case) is
    // written as the index spells it: one libellé, one spelling in the rows.
    ligne.description = compte()->orthographeConnue(verifie.libelle);
    ligne.code = m_MenuCategorie->currentText();
    ligne.debit = verifie.debit;
    ligne.credit = verifie.credit;

    // Writing: a modification replaces the operation that was loaded, found
    // by its identity whatever happened to the list since.
    const bool nouvelle = pNumOp < 0 || pIdOp == 0;
    if (nouvelle) {
        c->EcritOperation(ligne);
    } else if (!c->RemplaceOperation(pIdOp, ligne)) {
        // Deleted meanwhile: nothing is written, and the form now holds a
        // new operation (what was typed stays, to be entered again at will).
        Interaction::bip();
        pNumOp = -1;
        pIdOp = 0;
        PointageSave.clear();
        return;
    }
    c->CalcSolde();
    c->CalcSoldeBanque();

    ajouteAuLbIndex(ligne.description);

    // The account's next cheque number.
    if (nouvelle) {
        if (cheque) {
            c->numerocheque = LectureSaisie::septChiffres(Val(numero) + 1);
            m_FieldCheque->setText(LectureSaisie::septChiffres(Val(c->numerocheque)));
        } else {
            c->numerocheque = LectureSaisie::septChiffres(Val(numero));
        }
    } else {
        m_FieldCheque->setText(LectureSaisie::septChiffres(Val(c->numerocheque)));
    }
    pNumOp = -1;
    pIdOp = 0;

    // Ready for the next entry: date, nature and cheque number stay.
    m_FieldPointage->clear();
    PointageSave.clear();
    m_FieldLibelle->setCurrentIndex(-1);
    m_FieldLibelle->setEditText(QString());
    m_MenuLibelle->setCurrentIndex(-1);
    m_MenuCategorie->setCurrentIndex(-1);
    m_FieldDebit->clear();
    m_FieldDebit->setCursorPosition(0);
    m_FieldCredit->clear();
    m_FieldCredit->setCursorPosition(0);
    m_CBpointage->setChecked(false);

    JoueSon(gSons.value(SonValidation));
    emit operationEcrite();
}

void wSaisie::ajouteAuLbIndex(const QString &libelle)
{
    Compte *c = compte();
    auto *modele = qobject_cast<QStringListModel *>(m_FieldLibelle->model());
    const bool enPhase = modele->rowCount() == c->LbIndex.size();
    const int rang = c->ajouteAuLbIndex(libelle);
    if (rang < 0)
        return;
    if (enPhase) {
        modele->insertRows(rang, 1);
        modele->setData(modele->index(rang), libelle);
    } else {
        rafraichitListeLibelles();
    }
}

// ============================================================================
// One month's automatic operations
// ============================================================================

void wSaisie::EcritOpMens_MouseMove(int, int, bool touchesAlt)
{
    if (touchesAlt)
        m_EcritOpMens->setEnabled(true);
    else
        SetBtOpeAutos();
}

bool wSaisie::EcritOpMens_MouseWheel(int, int, int, int)
{
    m_EcritOpMens->setEnabled(true);
    return false;
}

void wSaisie::EcritOpMens_Action()
{
    Compte *c = compte();
    if (!c)
        return;
    const double mois = LectureSaisie::nombre(m_FieldMois->text());
    if (mois < 1 || mois > 12)
        return AfficheErreur(Erreurs::erreur03(), this);
    const double annee = LectureSaisie::nombre(m_FieldAnnee->text());
    if (annee < 1900 || annee > 2100)
        return AfficheErreur(Erreurs::erreur04(), this);
    const QString m = m_FieldMois->text();
    const QString a = m_FieldAnnee->text();
    EcritOpAutoMois(*c, m, a);
    EcritOpAutoAnnee(*c, m, a);
    c->moissaisie = m;
    c->anneesaisie = a;
    c->gDateAuto = qint32(Val(a) * 100 + Val(m));
    m_EcritOpMens->setEnabled(false);
}
