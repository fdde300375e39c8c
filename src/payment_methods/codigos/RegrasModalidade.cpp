/*
 * Works out what choosing a modality does to a payment part, without changing the caller's row.
 * Executa looks the chosen text up in the bank's table and runs prelude, item and postlude on a
 * copy held by Execucao. Fim then compares the copy with the original and returns the net writes,
 * with the messages to show, the handlers to run next and the page to activate. The handlers at
 * the end choose the table; Banco do Brasil's and AplicaModalidade go through DoBanco, which may
 * leave the part alone.
 */
#include "payment_methods/codigos/RegrasModalidade.h"

#include "payment_methods/codigos/EscolhasCodificadas.h"

namespace {

using P = PassoModalidade;

const QString Modalidade = QStringLiteral("MODALIDADE_PAGAMENTO");
const QString Descricao = QStringLiteral("DESCRICAO_MODALIDADE");
const QString BancoFornecedor = QStringLiteral("CODIGO_BANCO_FORNECEDOR");
const QString AjustaTela = QStringLiteral("AjustaTelaModalidade");

// Bank codes are numbers; a column that holds none counts as 0.
qint64 Numero(const Variant& v)
{
    if (VarIsNull(v))
        return 0;
    bool ok = false;
    // The whole text must be a number: " 33 " gives 33, "33A" gives 0.
    const qint64 n = VarToStr(v).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

bool Vazio(const Variant& v) { return VarIsNull(v) || VarToStr(v).isEmpty(); }

// Null and an empty text are the same value for the row (an empty text is
// stored as null).
bool Iguais(const Variant& a, const Variant& b)
{
    // Past this test values are compared as text, so the number 33 equals the text "33" and causes
    // no write, while "033" differs from it.
    if (Vazio(a) || Vazio(b))
        return Vazio(a) && Vazio(b);
    return VarToStr(a) == VarToStr(b);
}

// One run of a rule over a working copy of the part.
class Execucao {
public:
    // Row and context are kept by reference and must outlive the run; only the working copy in r_
    // is ever written.
    Execucao(const LinhaModalidade& Linha, const ContextoModalidade& Contexto)
        : original_(Linha), contexto_(Contexto)
    {
        r_.Linha = Linha;
    }

    const ContextoModalidade& Contexto() const { return contexto_; }
    bool Inserindo() const { return contexto_.Estado == EstadoLinha::Inclusao; }
    Variant Valor(const QString& Coluna) const { return r_.Linha.Valor(Coluna); }

    void Escreve(const QString& Coluna, const Variant& Valor)
    {
        r_.Linha.Define(Coluna, Valor);
        // Notes a column once, at its first write, in upper case like the keys of LinhaModalidade.
        // Later writes change the value but not its place in the result.
        if (!ordem_.contains(Coluna.toUpper()))
            ordem_ << Coluna.toUpper();
    }
    void Escreve(const std::vector<EscritaColuna>& Escritas)
    {
        for (const EscritaColuna& e : EscritasEmVigor(Escritas, Inserindo()))
            Escreve(e.Coluna, e.Valor);
    }
    void Mostra(TMsgDlgType Tipo, const QString& Texto, const QString& Titulo = {})
    {
        r_.Mensagens.push_back({Tipo, Texto, Titulo});
    }
    // Only records the handler's name; running it is left to whoever receives the result.
    void Segue(const QString& Handler) { r_.Seguimentos << Handler; }
    void AtivaPagina(const QString& Pagina) { r_.PaginaAtiva = Pagina; }
    ResultadoModalidade& Resultado() { return r_; }

    // Reports net changes only: a bank of 33 that is cleared and then set to 33 again gives no
    // write, and a column written twice gives one, with its last value. The result is moved out,
    // so this must be the last call on the object.
    ResultadoModalidade Fim()
    {
        for (const QString& c : ordem_)
            if (!Iguais(original_.Valor(c), r_.Linha.Valor(c)))
                r_.Escritas.push_back({c, r_.Linha.Valor(c), false});
        return std::move(r_);
    }

private:
    const LinhaModalidade& original_;
    const ContextoModalidade& contexto_;
    ResultadoModalidade r_;
    QStringList ordem_;
};

QString PaginaPix(BancoModalidade Banco)
{
    return Banco == BancoModalidade::Itau ? QStringLiteral("tbPIX") : QStringLiteral("TabPix");
}

Variant Consulta(const ContextoModalidade& c, Variant (ConsultasModalidade::*f)(const Variant&), const Variant& v)
{
    // With no query object the answer is Null, the same as for a value not found.
    return c.Consultas ? (c.Consultas->*f)(v) : Null();
}

// Runs one step on the working copy. Steps read through x.Valor and so see what earlier writes and
// steps left, which makes their order in the table matter. The item is null when the chosen text
// is not in the table.
void ExecutaPasso(Execucao& x, const TabelaModalidades& t, const ItemModalidade* item, PassoModalidade passo)
{
    const ContextoModalidade& c = x.Contexto();
    switch (passo) {
    case P::BancoPadraoSantander: {
        const bool editando = c.Estado != EstadoLinha::Consulta;
        // Besides needing a part of bank 33 and a query object, the step skips the first item of
        // the list. That test compares addresses, so item must point into t.Itens; a null item is
        // not the first and goes on.
        if (!editando || Numero(x.Valor(QStringLiteral("CODIGO_BANCO_MODALIDADE"))) != 33 || item == &t.Itens.front()
            || !c.Consultas)
            return;
        const Variant banco = c.Consultas->BancoPadraoFornecedor(x.Valor(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")),
                                                                 x.Valor(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE")));
        // No bank found anywhere: the part keeps the bank it has.
        if (Vazio(banco))
            return;
        x.Escreve(BancoFornecedor, banco);
        x.Escreve(QStringLiteral("BANCO_CREDITO"), c.Consultas->NomeBanco(banco));
        return;
    }
    case P::ContaNoSantander:
        // An empty supplier bank counts as 0, so it also brings up the message and is set to 33; a
        // part already at 33 passes silently.
        if (Numero(x.Valor(BancoFornecedor)) != 33) {
            x.Mostra(TMsgDlgType::Information, MensagemContaSantander, TituloContaSantander);
            x.Escreve(BancoFornecedor, Variant(qlonglong(33)));
        }
        return;
    case P::FinalidadeSemFgts:
        // Applies to new parts only, so an edited part keeps its purpose. A Null FGTS mark counts
        // as unchecked and gets "98".
        if (x.Inserindo() && !PagamentoFgtsMarcado(x.Valor(QStringLiteral("PAGAMENTO_FGTS"))))
            x.Escreve(QStringLiteral("FINALIDADE_DOC"), QStringLiteral("98"));
        return;
    case P::ChavePixDoFornecedor:
        // A key not found is stored empty.
        if (Vazio(x.Valor(QStringLiteral("CHAVE_PIX"))))
            x.Escreve(QStringLiteral("CHAVE_PIX"),
                      Consulta(c, &ConsultasModalidade::ChavePixFornecedor, c.CodigoFornecedor));
        if (Vazio(x.Valor(QStringLiteral("TIPO_CHAVE"))))
            x.Escreve(QStringLiteral("TIPO_CHAVE"),
                      Consulta(c, &ConsultasModalidade::TipoChaveFornecedor, c.CodigoFornecedor));
        return;
    case P::AtivaPaginaPix:
        x.AtivaPagina(PaginaPix(t.Banco));
        return;
    case P::LimpaInssForaDe16:
        // Judges the modality in the working copy, so it must run after Executa has written the
        // new code; in a prelude it would see the previous one.
        if (VarToStr(x.Valor(Modalidade)) != u"16") {
            x.Escreve(QStringLiteral("CODIGO_PARAMETRO_PAG_INSS"), Null());
            x.Escreve(QStringLiteral("ID_PARAMETRO_PAGAMENTO_INSS"), Null());
        }
        return;
    case P::BancoPadraoHsbc:
        // 399 only fills an empty bank and never replaces another. The exit handler follows in
        // both cases; BancoTituloHsbc does the same with a different handler.
        if (Vazio(x.Valor(BancoFornecedor)))
            x.Escreve(BancoFornecedor, Variant(qlonglong(399)));
        x.Segue(QStringLiteral("DBEdit6Exit"));
        return;
    case P::BancoTituloHsbc:
        if (Vazio(x.Valor(BancoFornecedor)))
            x.Escreve(BancoFornecedor, Variant(qlonglong(399)));
        x.Segue(QStringLiteral("DBEdit13Exit"));
        return;
    case P::RetiraBancoHsbc:
        // Clears the bank only when it is the 399 the two steps above fill in; another bank stays.
        if (Numero(x.Valor(BancoFornecedor)) == 399)
            x.Escreve(BancoFornecedor, Null());
        return;
    case P::BancoTituloPagFor:
        if (Numero(x.Valor(BancoFornecedor)) > 0)
            x.Segue(QStringLiteral("edBancoExit"));
        return;
    }
}

// Prelude, the chosen item's code and writes, the postlude; the screen
// dispatcher last. A part only shown is never written.
ResultadoModalidade Executa(const TabelaModalidades& t, const LinhaModalidade& Linha,
                            const ContextoModalidade& Contexto, const QString& Texto)
{
    Execucao x(Linha, Contexto);
    if (Contexto.Estado != EstadoLinha::Consulta) {
        // Three outcomes follow: an item with a code is applied, an item without one adds nothing
        // between prelude and postlude, and a text not found (null) gets the SemItem writes.
        const ItemModalidade* item = ItemPorTexto(t, Texto);
        x.Escreve(t.Preludio);
        for (P p : t.PassosPreludio)
            ExecutaPasso(x, t, item, p);
        // HSBC's blank item is no modality: choosing it changes nothing.
        if (item && !item->Codigo.isEmpty()) {
            // Description and code go first, so that the item's own writes can override them and
            // its steps can read the new code.
            x.Escreve(Descricao, item->Texto);
            x.Escreve(Modalidade, item->Codigo);
            x.Escreve(item->Escritas);
            for (P p : item->Passos)
                ExecutaPasso(x, t, item, p);
            if (!item->Pagina.isEmpty())
                x.AtivaPagina(item->Pagina);
        } else if (!item) {
            x.Escreve(t.SemItem);
        }
        for (P p : t.PassosPosludio)
            ExecutaPasso(x, t, item, p);
        // Having no item counts as not permitting sending, so the warning also appears when the
        // text matched nothing, provided the observation is filled in.
        if (t.Banco == BancoModalidade::Santander && !(item && item->PermiteEnvio) && !Contexto.ObservacaoPagfor.isEmpty())
            x.Mostra(TMsgDlgType::Warning, MensagemObservacaoSantander);
    }
    // Outside the block above on purpose of order: a part only shown gets no writes but still asks
    // for the screen adjustment.
    if (t.AjustaTela)
        x.Segue(AjustaTela);
    return x.Fim();
}

ResultadoModalidade ExecutaBanco(BancoModalidade Banco, const LinhaModalidade& Linha,
                                 const ContextoModalidade& Contexto, const QString& Texto)
{
    // The table is used without a null test, so Banco must be one that has a table;
    // AplicaModalidade handles the others.
    return Executa(*TabelaModalidadesDe(Banco), Linha, Contexto, Texto);
}

// A rule of one bank's parts only (Banco do Brasil's: the editor's show step
// runs it whatever the paying bank) leaves another bank's part as it is.
ResultadoModalidade DoBanco(const TabelaModalidades& t, const LinhaModalidade& Linha, const ContextoModalidade& Contexto,
                            const QString& Texto)
{
    // A SoNoBanco of 0 means no restriction. Otherwise a part with no paying bank counts as 0,
    // differs, and returns with no writes, messages or handlers.
    if (t.SoNoBanco && Numero(Linha.Valor(QStringLiteral("CODIGO_BANCO_MODALIDADE"))) != t.SoNoBanco)
        return {.Linha = Linha};
    return Executa(t, Linha, Contexto, Texto);
}

ResultadoModalidade Brasil(const LinhaModalidade& Linha, const ContextoModalidade& Contexto, const QString& Texto)
{
    return DoBanco(*TabelaModalidadesDe(BancoModalidade::Brasil), Linha, Contexto, Texto);
}

}  // namespace

LinhaModalidade::LinhaModalidade(std::initializer_list<std::pair<QString, Variant>> valores)
{
    for (const auto& [c, v] : valores)
        Define(c, v);
}

// A column never set gives a default Variant instead of an error.
Variant LinhaModalidade::Valor(const QString& Coluna) const { return valores_.value(Coluna.toUpper()); }

void LinhaModalidade::Define(const QString& Coluna, const Variant& Valor) { valores_[Coluna.toUpper()] = Valor; }

bool LinhaModalidade::operator==(const LinhaModalidade& Outra) const
{
    // Two passes, because either row may hold columns the other lacks. A column present on one
    // side only is harmless while it is empty and makes the rows differ once it has a value.
    for (auto i = valores_.cbegin(); i != valores_.cend(); ++i)
        if (!Iguais(i.value(), Outra.Valor(i.key())))
            return false;
    for (auto i = Outra.valores_.cbegin(); i != Outra.valores_.cend(); ++i)
        if (!Iguais(i.value(), Valor(i.key())))
            return false;
    return true;
}

ResultadoModalidade AplicaFormaLancamentoBB(const LinhaModalidade& Linha, const ContextoModalidade& Contexto)
{
    // Runs the rule again with the description already on the part as the chosen text, then drops
    // the screen adjustment, which this caller must not be asked for.
    ResultadoModalidade r = Brasil(Linha, Contexto, VarToStr(Linha.Valor(Descricao)));
    r.Seguimentos.removeAll(AjustaTela);
    return r;
}

ResultadoModalidade dbFormaLancamentoChange(const LinhaModalidade& Linha, const ContextoModalidade& Contexto,
                                            const QString& Texto)
{
    ResultadoModalidade r = Brasil(Linha, Contexto, Texto);
    // DoBanco returns no handlers for another bank's part, and the screen must be adjusted then
    // too; the test keeps the name from appearing twice.
    if (!r.Seguimentos.contains(AjustaTela))
        r.Seguimentos << AjustaTela;
    return r;
}

ResultadoModalidade dbFormaLancamentoRealChange(const LinhaModalidade& Linha, const ContextoModalidade& Contexto,
                                                const QString& Texto)
{
    // Goes straight to Executa, as do the handlers below it up to AplicaModalidade, so the table's
    // SoNoBanco is not consulted on this path.
    return ExecutaBanco(BancoModalidade::Real, Linha, Contexto, Texto);
}

ResultadoModalidade dbFormaLancamentoSantanderChange(const LinhaModalidade& Linha,
                                                     const ContextoModalidade& Contexto, const QString& Texto)
{
    return ExecutaBanco(BancoModalidade::Santander, Linha, Contexto, Texto);
}

ResultadoModalidade dbFormaLancamentoItauChange(const LinhaModalidade& Linha, const ContextoModalidade& Contexto,
                                                const QString& Texto)
{
    return ExecutaBanco(BancoModalidade::Itau, Linha, Contexto, Texto);
}

ResultadoModalidade DBCBFormaLancamentoBradescoChange(const LinhaModalidade& Linha,
                                                      const ContextoModalidade& Contexto, const QString& Texto)
{
    return ExecutaBanco(BancoModalidade::BradescoCnab240, Linha, Contexto, Texto);
}

ResultadoModalidade DBComboBox1Change(const LinhaModalidade& Linha, const ContextoModalidade& Contexto,
                                      const QString& Texto)
{
    // The handler's name does not show its bank: this one is PagFor, DBComboBox2Change is HSBC.
    return ExecutaBanco(BancoModalidade::BradescoPagFor, Linha, Contexto, Texto);
}

ResultadoModalidade DBComboBox2Change(const LinhaModalidade& Linha, const ContextoModalidade& Contexto,
                                      const QString& Texto)
{
    return ExecutaBanco(BancoModalidade::Hsbc, Linha, Contexto, Texto);
}

ResultadoModalidade dbFormaLancamentoUnbChange(const LinhaModalidade& Linha, const ContextoModalidade& Contexto,
                                               const QString& Texto)
{
    return ExecutaBanco(BancoModalidade::Unibanco, Linha, Contexto, Texto);
}

ResultadoModalidade dbFormaLancamentoCtbChange(const LinhaModalidade& Linha, const ContextoModalidade& Contexto,
                                               const QString& Texto)
{
    return ExecutaBanco(BancoModalidade::Citibank, Linha, Contexto, Texto);
}

ResultadoModalidade AplicaModalidade(BancoModalidade Banco, const LinhaModalidade& Linha,
                                     const ContextoModalidade& Contexto, const QString& Texto)
{
    // The view-driven banks' lookup writes the code itself.
    const TabelaModalidades* t = TabelaModalidadesDe(Banco);
    // A bank without a table gets its row back unchanged, with nothing to write or run.
    if (!t)
        return {.Linha = Linha};
    ResultadoModalidade r = DoBanco(*t, Linha, Contexto, Texto);
    // Covers the case where DoBanco left the part alone: the adjustment is still asked for, but
    // only if the bank's table uses it.
    if (t->AjustaTela && !r.Seguimentos.contains(AjustaTela))
        r.Seguimentos << AjustaTela;
    return r;
}
