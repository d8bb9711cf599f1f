#include "dialchercher.h"
#include "placement.h"

#include "compte.h"
#include "fenetre1.h"
#include "mdialogs.h"
#include "menu.h"
#include "msaisie.h"
#include "routines_textes.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QPointer<DialChercher> &unique()
{
    static QPointer<DialChercher> d;
    return d;
}
QFont policeSysteme(int px)
{
    QFont f;
    f.setPixelSize(px);
    return f;
}
}

DialChercher *DialChercher::instance()
{
    if (!unique())
        unique() = new DialChercher;
    return unique();
}

DialChercher *DialChercher::existant() { return unique(); }

DialChercher::DialChercher(QWidget *parent) : QDialog(parent)
{
    Layout();
    CreateControls();
    Placement::garde(this);
}

void DialChercher::Layout()
{
    // A floating window: above the documents, close and minimise boxes only.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle(mSaisie::TitreChercher());
    setFixedSize(300, 154);
    // The close box ends the dialog; the next search makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("DialChercher"));
}

void DialChercher::CreateControls() { _CreateControls0(); }

QString DialChercher::texteAide()
{
    QString t = mDialogs::efCommentRecherche();
    // The text names the command key by the Apple logo character; here the
    // shortcut is Ctrl+G.
    if (t.startsWith(QChar(0xF8FF)))
        t.replace(0, 1, QStringLiteral("Ctrl"));
    return t;
}

void DialChercher::_CreateControls0()
{
    m_FieldChercher = new QLineEdit(this);
    m_FieldChercher->setObjectName(QStringLiteral("FieldChercher"));
    m_FieldChercher->setGeometry(19, 39, 262, 25);
    m_FieldChercher->setFont(policeSysteme(12));

    m_PushButton1 = new QPushButton(routines::bOK(), this);
    m_PushButton1->setObjectName(QStringLiteral("PushButton1"));
    m_PushButton1->setGeometry(210, 112, 71, 20);
    m_PushButton1->setDefault(true);
    m_PushButton1->setAutoDefault(true);
    connect(m_PushButton1, &QPushButton::clicked, this, &DialChercher::PushButton1_Action);

    m_StaticText1 = new QLabel(mDialogs::efRechercher(), this);
    m_StaticText1->setObjectName(QStringLiteral("StaticText1"));
    m_StaticText1->setGeometry(19, 12, 100, 20);

    m_StaticText2 = new QLabel(texteAide(), this);
    m_StaticText2->setObjectName(QStringLiteral("StaticText2"));
    m_StaticText2->setGeometry(19, 73, 253, 20);

    setTabOrder(m_FieldChercher, m_PushButton1);
}

void DialChercher::Get(Fenetre1 *compte)
{
    pCompte = compte;
    // While the dialog is in front, the menu's keys act on that account.
    Menu::sert(this, compte);
    m_FieldChercher->setText(compte ? compte->gLastSearch : QString());
    // The prefilled text is selected, so that typing replaces it.
    m_FieldChercher->setSelection(0, qMin(255, m_FieldChercher->text().size()));
}

void DialChercher::PushButton1_Action()
{
    if (Fenetre1 *f = pCompte.data()) {
        f->gLastSearch = m_FieldChercher->text();
        f->SearchOn();
    }
    hide();
}

void DialChercher::Event_Activate() { m_FieldChercher->setFocus(); }

bool DialChercher::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        Event_Activate();
    return QDialog::event(e);
}
