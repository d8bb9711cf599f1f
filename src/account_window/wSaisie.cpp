// wSaisie: building the entry window and its controls, and the window's own
// events. The other parts of the class live in wSaisie_date.cpp (the date
// fields and their arrows), wSaisie_chargement.cpp (binding to an account and
// loading an operation) and wSaisie_ecriture.cpp (OK and the month's
// automatic operations).
#include "wSaisie.h"

#include "indexlibelles.h"
#include "placement.h"

#include "champsmontants.h"
#include "compte.h"
#include "fenetre1.h"
#include "fleches.h"
#include "msaisie.h"
#include "reglages.h"
#include "routines_textes.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QValidator>
#include <QWheelEvent>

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
    Placement::garde(this);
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
    gardeMontantEntier(m_FieldDebit);
    gardeMontantEntier(m_FieldCredit);
    // What the user types into an amount is theirs: no template replaces it.
    connect(m_FieldDebit, &QLineEdit::textEdited, this, [this] { m_debitModele.oublie(); });
    connect(m_FieldCredit, &QLineEdit::textEdited, this, [this] { m_creditModele.oublie(); });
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
    m_FieldLibelle->setModel(new ModeleIndexLibelles(m_FieldLibelle));
    // The field has its place and size: its width is not worked out from
    // every libellé (an account may have a million).
    m_FieldLibelle->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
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
    // change of place is a move, read from the frame once it is known.
    if (!Placement::cadreConnu(this) || !Placement::deplaceeParLUtilisateur(this, e))
        return;
    if (c && (c->SaisieLeft != x() || c->SaisieTop != y()))
        Event_Moved();
}

void wSaisie::closeEvent(QCloseEvent *e)
{
    if (!m_fermee) {
        m_fermee = true;
        disconnect(m_attenteLibelles);
        m_attenteLibelles = {};
        Event_Close();
    }
    QWidget::closeEvent(e);
}

void wSaisie::Event_Moved()
{
    Compte *c = compte();
    if (!c)
        return;
    c->deplaceSaisie(x(), y());
}

void wSaisie::Event_Close()
{
    Compte *c = compte();
    if (!c)
        return;
    // Only a place the user gave is kept: one the screen imposed (a place
    // from a larger screen) leaves the stored one as it was.
    if (Placement::deplaceeParLUtilisateur(this, nullptr)) {
        c->SaisieLeft = x();
        c->SaisieTop = y();
    }
    if (pCompte->myWsaisie == this)
        pCompte->myWsaisie = nullptr;
}
