#pragma once
// The error messages as a person sees them: the message windows shown on
// the screen and their texts, not the log of messages given.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

namespace MessagesAEcran {

// The message windows shown, whatever window they belong to.
inline QList<QDialog *> visibles()
{
    QList<QDialog *> l;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible() && d->objectName() == QLatin1String("ErreurWindow"))
            l << d;
    return l;
}

inline QString texte(const QDialog *message)
{
    const auto *l = message->findChild<QLabel *>(QStringLiteral("STerreur"));
    return l ? l->text() : QString();
}

inline QStringList textes()
{
    QStringList l;
    for (const QDialog *d : visibles())
        l << texte(d);
    return l;
}

// Reads the message shown, as a person does: a click on its OK.
inline void lis(QDialog *message)
{
    if (auto *ok = message->findChild<QPushButton *>(QStringLiteral("PushButton1")))
        ok->click();
}

} // namespace MessagesAEcran
