#pragma once
// Records what a list's cells hand to their style to paint: the longest text
// met. Install it on a view (setStyle), paint the view, read `plusLongTexte`;
// the view gets its own style back when the recorder goes.
#include <QAbstractItemView>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionViewItem>

class TextesPeints : public QProxyStyle
{
public:
    explicit TextesPeints(QAbstractItemView *vue) : QProxyStyle(vue->style()->name()), m_vue(vue)
    {
        vue->setStyle(this);
    }
    ~TextesPeints() override
    {
        if (m_vue)
            m_vue->setStyle(nullptr);
    }

    void drawControl(ControlElement e, const QStyleOption *o, QPainter *p, const QWidget *w) const override
    {
        if (e == CE_ItemViewItem)
            if (const auto *v = qstyleoption_cast<const QStyleOptionViewItem *>(o))
                plusLongTexte = qMax(plusLongTexte, v->text.size());
        QProxyStyle::drawControl(e, o, p, w);
    }

    // Paints every cell on screen once.
    qsizetype peint()
    {
        plusLongTexte = 0;
        m_vue->viewport()->grab();
        return plusLongTexte;
    }

    mutable qsizetype plusLongTexte = 0;

private:
    QPointer<QAbstractItemView> m_vue;
};
