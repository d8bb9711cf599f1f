#pragma once
// Steps a test takes on the screen while a question is up. A question waits
// in an event loop of its own, which a test waiting in the event loop enters
// and stays in until the question is answered: what the test does meanwhile
// is run from that loop, by a timer. Each step is tried every 20 ms until it
// says it is done, then the next; `Etapes::finies()` tells when all are.
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Etapes
{
public:
    explicit Etapes(std::vector<std::function<bool()>> etapes) : m_etapes(std::move(etapes))
    {
        m_minuterie.setInterval(20);
        QObject::connect(&m_minuterie, &QTimer::timeout, [this] {
            while (m_suivante < m_etapes.size() && m_etapes[m_suivante]())
                ++m_suivante;
            if (finies())
                m_minuterie.stop();
        });
        m_minuterie.start();
    }
    bool finies() const { return m_suivante >= m_etapes.size(); }
    // The step still waiting (its number from 0), for a failure's message.
    size_t enCours() const { return m_suivante; }

private:
    std::vector<std::function<bool()>> m_etapes;
    size_t m_suivante = 0;
    QTimer m_minuterie;
};
