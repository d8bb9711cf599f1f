#pragma once
#include <QApplication>
#include <QPrintDialog>
#include <QTimer>

#include <functional>

// Runs `imprime`, which opens the real print dialog, and hands the dialog
// to `repond`, which closes it. False when no dialog was seen; any other
// window that stays modal for five seconds is closed, so that a test never
// waits for ever.
inline bool repondAuDialogueImpression(const std::function<void()> &imprime,
                                       const std::function<void(QPrintDialog *)> &repond)
{
    bool vu = false;
    int tours = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (auto *d = qobject_cast<QPrintDialog *>(m); d && !vu) {
            vu = true;
            t.stop();
            repond(d);
        } else if (m && ++tours > 250) {
            m->close();
        }
    });
    t.start(20);
    imprime();
    return vu;
}
