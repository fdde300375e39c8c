#pragma once
// Small helpers of the files that add the rules' controls to the bank tabs
// after montaAbas: a coded choice's items, and the system's name for a
// control made under another one.
#include "payment_methods/codigos/EscolhasCodificadas.h"
#include "platform/ui/DBControls.h"

// The group stores the column with the page's coded set (captions and values).
inline void AplicaOpcoes(TDBRadioGroup* g, BancoModalidade banco, PaginaBanco pagina, const QString& coluna)
{
    QStringList itens, valores;
    if (const ConjuntoOpcoes* o = OpcoesDaPagina(banco, pagina, coluna))
        for (const OpcaoCodificada& i : *o) {
            itens << i.Legenda;
            valores << i.Valor;
        }
    g->SetDataField(coluna);
    g->SetItems(itens);
    g->SetValues(valores);
}

// A choice of the page's coded set on the column, placed at r.
inline TDBRadioGroup* GrupoCodificado(QWidget* pai, TDataSource* ds, const char* nome, const char* titulo,
                                      BancoModalidade banco, PaginaBanco pagina, const char* coluna, const QRect& r,
                                      int colunas)
{
    auto* g = new TDBRadioGroup(pai, QString::fromUtf8(nome));
    g->SetCaption(QString::fromUtf8(titulo));
    g->SetDataSource(ds);
    AplicaOpcoes(g, banco, pagina, QString::fromUtf8(coluna));
    g->SetColumns(colunas);
    g->SetBounds(r.x(), r.y(), r.width(), r.height());
    return g;
}

// Gives the control named "de" the name "para", unless one already has it.
inline void Renomeia(QWidget* raiz, const char* de, const char* para)
{
    if (raiz->findChild<QWidget*>(QString::fromUtf8(para)))
        return;
    if (auto* w = raiz->findChild<QWidget*>(QString::fromUtf8(de)))
        w->setObjectName(QString::fromUtf8(para));
}
