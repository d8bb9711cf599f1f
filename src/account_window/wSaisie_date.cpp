// wSaisie: the date fields, their arrows and the correction of the day.
#include "wSaisie.h"

#include "compte.h"
#include "horloge.h"
#include "lecturesaisie.h"
#include "opsauto.h"
#include "routines.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace {

// Saturating steps keep the year arrows from overflowing an int: a year that reads as the largest
// int stays that value on the up arrow instead of wrapping.
int plusUn(int v) { return v == std::numeric_limits<int>::max() ? v : v + 1; }
int moinsUn(int v) { return v == std::numeric_limits<int>::min() ? v : v - 1; }

} // namespace

// ============================================================================
// Date fields, arrows and day correction
// ============================================================================

void wSaisie::ecritChamp(QLineEdit *champ, const QString &texte, int curseur)
{
    champ->setText(texte); // no textEdited: the program's own writes correct nothing
    // The cursor position is clamped to the text written: writing "5" with a requested position of
    // 2 leaves the cursor at 1.
    champ->setCursorPosition(std::min<int>(curseur, int(champ->text().size())));
}

void wSaisie::FieldJour_LostFocus() { CorrectJour(); }

// A change of month or year clamps the day at once to the new month's length as NbJoursMois gives
// it.
void wSaisie::FieldMois_TextChange() { CorrectJour(); }

void wSaisie::FieldAnnee_TextChange() { CorrectJour(); }

void wSaisie::FieldMois_LostFocus()
{
    // The month is clamped to 1..12 only when focus leaves it, so typing a partial month is not
    // overwritten: 13 becomes 12, 0 becomes 1.
    const int m = LectureSaisie::entier(m_FieldMois->text());
    if (m < 1)
        ecritChamp(m_FieldMois, QStringLiteral("1"), 2);
    else if (m > 12)
        ecritChamp(m_FieldMois, QStringLiteral("12"), 2);
    CorrectJour();
}

void wSaisie::CorrectJour()
{
    // The button and the month's day count are refreshed first, so the clamp below uses the month
    // and year now in the fields.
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
    // NbreJoursDuMoisSaisie is the upper bound that CorrectJour and both day arrows rely on; it is
    // read again from the fields on each call.
    NbreJoursDuMoisSaisie = NbJoursMois(LectureSaisie::entier(m_FieldMois->text()),
                                        LectureSaisie::entier(m_FieldAnnee->text()));
}

void wSaisie::SetBtOpeAutos()
{
    Compte *c = compte();
    if (!c)
        return;
    m_EcritOpMens->setEnabled(OpAutosAProposer(*c, LectureSaisie::entier(m_FieldMois->text()),
                                               LectureSaisie::entier(m_FieldAnnee->text())));
}

void wSaisie::JourUp()
{
    int d = LectureSaisie::entier(m_FieldJour->text());
    if (d < NbreJoursDuMoisSaisie) {
        d = d + 1;
    } else {
        // MoisUp runs before day 1 is written and may in turn call AnneeUp: day 31 of month 12
        // becomes day 1 of month 1 of the next year.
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
        // MoisDown runs first so NbreJoursDuMoisSaisie already holds the previous month's length
        // when it becomes the day.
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
    // Today's date is written without leading zeros and needs no day correction, only the refresh
    // below.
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
