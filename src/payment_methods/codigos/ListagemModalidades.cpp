/*
 * Turns a bank's modality table into lines of text for a person to read. ListagemModalidades
 * follows the order in which the rules run: heading, prelude, one line per item, the no-item
 * writes, postlude and the closing screen step. The helpers above it word a single write and join
 * writes with steps. Nothing is applied to a part here.
 */
#include "payment_methods/codigos/ListagemModalidades.h"

namespace {

// Takes its text by value because replace changes it in place; the quotes make blanks at either
// end visible.
QString Visivel(QString texto) { return u'"' + texto.replace(u'\t', QStringLiteral("\\t")) + u'"'; }

QString Escrita(const EscritaColuna& e)
{
    QString s = e.SoNaInclusao ? QStringLiteral("na inclusão: ") : QString();
    if (e.Limpa())
        return s + QStringLiteral("limpa ") + e.Coluna;
    // Only values held as text get quotes, so the text "98" can be told from the number 98.
    const bool texto = e.Valor.userType() == QMetaType::QString;
    return s + e.Coluna + QStringLiteral(" := ") + (texto ? Visivel(VarToStr(e.Valor)) : VarToStr(e.Valor));
}

// Writes come before steps, as Executa runs them; two empty lists give an empty text, which
// callers use to leave the line out.
QString Efeitos(const std::vector<EscritaColuna>& escritas, const std::vector<PassoModalidade>& passos)
{
    QStringList partes;
    for (const EscritaColuna& e : escritas)
        partes << Escrita(e);
    for (PassoModalidade p : passos)
        partes << NomePassoModalidade(p);
    return partes.join(QStringLiteral("; "));
}

}  // namespace

QStringList ListagemModalidades(const TabelaModalidades& t)
{
    QStringList l;
    QString lista = QStringLiteral("Lista ") + t.Controle + QStringLiteral(" (") + NomeBancoModalidade(t.Banco) +
                    QStringLiteral("): ") + QString::number(t.Itens.size()) + QStringLiteral(" itens");
    if (t.Ordenada)
        lista += QStringLiteral(", em ordem alfabética");
    if (t.SoMouse)
        lista += QStringLiteral(", escolha só com o mouse");
    l << lista;
    if (const QString antes = Efeitos(t.Preludio, t.PassosPreludio); !antes.isEmpty())
        l << QStringLiteral("Antes de cada escolha: ") + antes;
    for (size_t i = 0; i < t.Itens.size(); ++i) {
        const ItemModalidade& item = t.Itens[i];
        QStringList efeitos;
        if (const QString e = Efeitos(item.Escritas, item.Passos); !e.isEmpty())
            efeitos << e;
        if (item.PermiteEnvio)
            efeitos << QStringLiteral("permite o envio");
        if (!item.Pagina.isEmpty())
            efeitos << QStringLiteral("página ") + item.Pagina +
                           (item.LegendaPagina.isEmpty() ? QString() : u' ' + Visivel(item.LegendaPagina));
        // Joined, not formatted: an item's text is no format.
        const QString codigo = item.Codigo.isEmpty() ? QStringLiteral("(nenhum)") : item.Codigo;
        // The number is the item's index from zero, padded to three places so the texts line up.
        QString linha = QString::number(i).rightJustified(3) + QStringLiteral("  ") + Visivel(item.Texto) +
                        QStringLiteral(" -> ") + codigo;
        if (!efeitos.isEmpty())
            linha += QStringLiteral("  ") + efeitos.join(QStringLiteral("; "));
        l << linha;
    }
    if (!t.SemItem.empty())
        l << QStringLiteral("Sem item escolhido: ") + Efeitos(t.SemItem, {});
    if (const QString depois = Efeitos({}, t.PassosPosludio); !depois.isEmpty())
        l << QStringLiteral("Depois de cada escolha: ") + depois;
    l << (t.AjustaTela ? QStringLiteral("Por fim: AjustaTelaModalidade")
                       : QStringLiteral("Por fim: as páginas da própria aba"));
    return l;
}

const TabelaModalidades* TabelaModalidadesPorNome(const QString& Nome)
{
    // Blanks around the name and letter case are ignored; a name that matches no table gives null.
    for (const TabelaModalidades* t : TabelasModalidades())
        if (NomeBancoModalidade(t->Banco).compare(Nome.trimmed(), Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}
