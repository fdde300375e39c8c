/*
 * Sets the list form's own filter controls, runs its search and moves to the row found. Setting
 * the column's index is followed by an explicit call to its change handler, before the operator
 * and the key.
 */
#include "payables/ListaNoTitulo.h"

bool MostraTituloNaLista(TF_Titulo_Pagar& Lista, qint64 Chave)
{
    Lista.CheckBox4->SetChecked(false);
    for (TCheckBox* estado : {Lista.CheckBox1, Lista.CheckBox2, Lista.CheckBox3})
        estado->SetChecked(true);
    Lista.ComboBox1->SetItemIndex(int(Lista.ComboBox1->Items().indexOf(QStringLiteral("Sequencial_Titulo_Pagar"))));
    Lista.ComboBox1Change(Lista.ComboBox1);
    Lista.ComboBox2->SetItemIndex(int(Lista.ComboBox2->Items().indexOf(QStringLiteral("="))));
    Lista.Word_Search->SetText(QString::number(Chave));
    Lista.B_PesquisaClick(Lista.B_Pesquisa);
    return Lista.Q_TituloPagar->Locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), Variant(Chave));
}
