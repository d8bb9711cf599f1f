#pragma once
#include "interaction.h"

#include <QFileInfo>
#include <QStringList>

// Records the sounds played instead of playing them: the file names, in order.
class Enregistreur : public Interaction::LecteurSon
{
public:
    Enregistreur() { Interaction::installeLecteurSon(this); }
    ~Enregistreur() override { Interaction::installeLecteurSon(nullptr); }
    void joue(const QString &chemin) override { joues << QFileInfo(chemin).fileName(); }
    QStringList joues;
};
