/*
 * Checks the items of a payment batch, writes them as a CNAB 240 file and verifies the result.
 * TExecucaoRemessa drives the run through the hooks of TEscritorBrasil, whose Escreve walks the
 * lote query and reopens the items for each row. TArquivoCnab240Brasil turns those rows into
 * records, all rendered from one shared context, so a value or counter must be set there before
 * the record that prints it is written. The run's state gathers counts and amounts for the whole
 * file, while the context's lote counters start again after each lote trailer.
 */
#include "remittance/U_GeraPagamentoEletronicoBrasil.h"

#include "platform/db/Query.h"
#include "remittance/VerificaTrailerCnab240.h"

#include <zorva/U_Enviar_Pagamento_Banco.h>

namespace {

QString texto(const TDataSet& ds, const char* coluna) { return ds.FieldByName(QLatin1String(coluna))->AsString(); }
Currency dinheiro(const TDataSet& ds, const char* coluna) { return ds.FieldByName(QLatin1String(coluna))->AsCurrency(); }

}  // namespace

// Copies the item's columns into the structure the shared calculation expects. Today's date is a
// parameter, so the result does not depend on when the call happens.
TAcrescimosDeducoes ValoresItemBrasil(const TDataSet& Item, const QDateTime& DataPagamento, const QDate& Hoje)
{
    TValoresItemRemessa v;
    v.TIPO = texto(Item, "TIPO");
    v.VALOR_BRUTO = dinheiro(Item, "VALOR_BRUTO");
    v.DESPESAS = dinheiro(Item, "DESPESAS");
    v.TAXA_BOLETO = dinheiro(Item, "TAXA_BOLETO");
    v.MULTA = dinheiro(Item, "MULTA");
    v.MORA_DIARIA = dinheiro(Item, "MORA_DIARIA");
    v.VALOR_MORA = dinheiro(Item, "VALOR_MORA");
    v.ABATIMENTO = dinheiro(Item, "ABATIMENTO");
    v.TIPO_DESCONTO = texto(Item, "TIPO_DESCONTO");
    v.DESCONTO = dinheiro(Item, "DESCONTO");
    v.DESCONTO_DIARIO = dinheiro(Item, "DESCONTO_DIARIO");
    v.DIAS_ATRASO = int(Item.FieldByName(QStringLiteral("DIAS_ATRASO"))->AsInteger());
    v.DATA_DESCONTO1 = Item.FieldByName(QStringLiteral("DATA_DESCONTO1"))->AsDateTime();
    v.DATA_VENCIMENTO_ORIGINAL = Item.FieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL"))->AsDateTime();
    return AcrescimosDeducoesB(v, DataPagamento, Hoje);
}

// Only pointers and references are kept, so the datasets, the destination and the state must
// outlive this object. The state is not reset here: counting goes on from what it holds.
TArquivoCnab240Brasil::TArquivoCnab240Brasil(TSaidaRemessa& Saida, TRemessaEstado& Estado, const TDataSet& Parametro,
                                             const TDataSet& Pagamento, const QDateTime& Agora)
    : saida_(Saida), estado_(Estado)
{
    c_.Parametro = &Parametro;
    c_.Pagamento = &Pagamento;
    c_.Agora = Agora;
    c_.QtdeRegistrosLote = 1;  // the lote trailer
}

void TArquivoCnab240Brasil::grava(const RegistroBrasil& registro) { saida_.Grava(layout::Renderiza(registro, c_)); }

// The second record of an item (B, J-52, W) is numbered and counted on its own.
void TArquivoCnab240Brasil::segundoRegistro(const RegistroBrasil& registro)
{
    // The counters go up before the write because the record carries its own number: the first
    // item of a lote with segments A and B takes numbers 1 and 2, the next one 3 and 4.
    ++c_.NumeroRegistro;
    ++estado_.QtdeDetalhesRemessa;
    ++c_.QtdeRegistrosLote;
    ++estado_.QtdeRegistrosRemessa;
    grava(registro);
}

void TArquivoCnab240Brasil::EscreveLote(const TDataSet& Lote, TDataSet& Itens)
{
    using namespace cnab240_brasil;
    c_.Lote = &Lote;
    c_.Item = nullptr;
    // The flag lasts as long as the object, so later lotes skip the file header.
    if (!headerGravado_) {
        ++estado_.QtdeRegistrosRemessa;
        ++estado_.QtdeRegistrosControleRemessa;
        grava(HeaderArquivo());
        headerGravado_ = true;
    }
    ++estado_.QtdeRegistrosRemessa;
    ++estado_.QtdeRegistrosControleRemessa;
    ++c_.QtdeRegistrosLote;
    grava(HeaderLote());

    const QString modalidade = texto(Lote, "MODALIDADE_PAGAMENTO");
    const QString familia = FamiliaDaModalidade(modalidade);
    // Looked up once, as the method is the same for the whole lote; it stays null for the other
    // families, which the last branch of the loop relies on.
    const RegistroBrasil* segmentoN = familia == u"N" ? SegmentoN(modalidade) : nullptr;
    const QDateTime dataPagamento = c_.Pagamento->FieldByName(QStringLiteral("DATA_PAGAMENTO"))->AsDateTime();
    // Taken from the run's fixed clock, so a run that passes midnight still calculates every item
    // with the same date.
    const QDate hoje = c_.Agora.date();

    Itens.First();
    if (!Itens.IsEmpty())
        c_.NumeroRegistro = 0;
    // The context points at the dataset, not at a row, so each Next also moves what the segments
    // read.
    c_.Item = &Itens;
    while (!Itens.Eof()) {
        ++c_.NumeroRegistro;
        c_.ValorPagamento = dinheiro(Itens, "VALOR_BRUTO");
        c_.Valores = ValoresItemBrasil(Itens, dataPagamento, hoje);
        bool escrito = true;
        if (familia == u"A") {
            grava(SegmentoA(modalidade));
            segundoRegistro(SegmentoB());
        } else if (familia == u"J") {
            grava(SegmentoJ());
            segundoRegistro(SegmentoJ52());
        } else if (familia == u"O") {
            grava(SegmentoO());
            if (Itens.FieldByName(QStringLiteral("PAGAMENTO_FGTS"))->AsInteger() == 1)
                segundoRegistro(SegmentoW());
        } else if (segmentoN) {
            grava(*segmentoN);
        } else {
            escrito = false;
        }
        // What the file carries as paid, from what was written.
        if (escrito)
            estado_.ValorGeradoRemessa += c_.ValorPagamento.roundedToCents();
        ++estado_.QtdeDetalhesRemessa;
        ++c_.QtdeRegistrosLote;
        ++estado_.QtdeRegistrosRemessa;
        c_.TotalLote += c_.ValorPagamento;
        Itens.Next();
    }
    c_.Item = nullptr;

    // By now QtdeRegistrosLote is complete: with two items of segments A and B it is 1 for this
    // trailer, 1 for the header and 4 details, so 6.
    ++estado_.QtdeRegistrosRemessa;
    ++estado_.QtdeRegistrosControleRemessa;
    grava(TrailerLote());
    // The context is reused for the next lote, so its count goes back to 1 and its total to zero;
    // without this the next trailer would include this lote.
    c_.QtdeRegistrosLote = 1;
    c_.TotalLote = Currency();
}

void TArquivoCnab240Brasil::EscreveTrailer(const TDataSet* Lote)
{
    c_.Lote = Lote;
    c_.QtdeLotes = Lote && Lote->Active() && !Lote->IsEmpty() ? texto(*Lote, "QTDE_LOTES") : QString();
    // Counted before the copy below so that the trailer includes itself. A file with one lote of
    // two A and B items, counted from zero, reaches 8 records: 4 headers and trailers plus 4
    // details.
    ++estado_.QtdeRegistrosRemessa;
    ++estado_.QtdeRegistrosControleRemessa;
    c_.QtdeRegistrosArquivo = estado_.QtdeRegistrosRemessa;
    grava(cnab240_brasil::TrailerArquivo());
}

const TPoliticaRemessa& TEscritorBrasil::Politica() const { return PoliticaRemessa(TLeiauteRemessa::BancoDoBrasil); }

// Reports every broken rule instead of stopping at the first, so one item may give several
// messages. The pairings of method and purpose are checked for TIPO "D" only; the rules after that
// block apply to any type.
void TEscritorBrasil::ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra)
{
    const QString metodo = texto(item, "MODALIDADE_PAGAMENTO");
    const QString servico = texto(item, "FINALIDADE_DOC");
    const bool boleto = metodo == u"30" || metodo == u"31";
    if (texto(item, "TIPO") == u"D") {
        if (metodo == u"04" && servico != u"30")
            Registra(QStringLiteral("Modalidade (cartão salário) deve ser utilizada apenas com o seviço (pagamento de salários)!"));
        if (metodo == u"05" && servico == u"20")
            Registra(QStringLiteral("Modalidade (credito em conta poupança) não deve ser utilizada com o seviço (pagamento de fornecedor)!"));
        if (boleto && servico != u"98")
            Registra(QStringLiteral("Modalidade (pagamento título BB/Outros) deve ser utilizada com o seviço (pagamento diversos)!"));
        if (boleto && servico == u"98" && texto(item, "CAMPO_LIVRE").isEmpty())
            Registra(QStringLiteral("Na Modalidade (pagamento título BB/Outros) deve ser informado os dados do Boleto (Campo Livre)!"));
    }
    // An item outside every lote, or of a method this file has no record for,
    // would be left unpaid in a batch recorded as sent.
    if (servico.trimmed().isEmpty())
        Registra(QStringLiteral("Serviço (finalidade) do pagamento não preenchido!"));
    // A blank method gets no message from this rule.
    if (!metodo.trimmed().isEmpty() && cnab240_brasil::FamiliaDaModalidade(metodo).isEmpty())
        Registra(QStringLiteral("Modalidade de pagamento %1 não é aceita no arquivo do Banco do Brasil!").arg(metodo));
    if (metodo == u"18" && dinheiro(item, "VALOR_RECEITA_BRUTA_ACUMULADA") <= Currency())
        Registra(QStringLiteral("Na Modalidade (DARF Simples) deve ser informada a receita bruta acumulada!"));
}

// Takes the expected total while Q_Arquivo still holds the whole batch, since Escreve later
// reopens that query for one lote at a time. An empty batch expects zero.
void TEscritorBrasil::AposRecarga(TExecucaoRemessa& execucao)
{
    TRemessaEstado& estado = execucao.Estado();
    const TDataSet& itens = *execucao.Envio().Q_Arquivo;
    estado.ErroArquivoRemessa = 0;
    // The amount the file must carry: every item of the batch.
    estado.ValorTotalRemessa = itens.IsEmpty() ? Currency() : dinheiro(itens, "VALOR_TOTAL");
}

void TEscritorBrasil::Escreve(TExecucaoRemessa& execucao)
{
    TF_Enviar_Pagamento_Banco& envio = execucao.Envio();
    TQuery& lotes = *envio.Q_Lote;
    lotes.Close();
    lotes.ParamByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))
        .SetValue(envio.Q_Pagamento->FieldByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))->Value());
    lotes.Open();

    // Created once, outside the loop, because the file header flag and the record counts must
    // carry over from lote to lote.
    TArquivoCnab240Brasil arquivo(execucao.Saida(), execucao.Estado(), *envio.Q_Parametro, *envio.Q_Pagamento,
                                  execucao.Agora());
    lotes.First();
    while (!lotes.Eof()) {
        const QString servico = texto(lotes, "FINALIDADE_DOC");
        std::vector<std::pair<QString, QString>> valores{{QStringLiteral("MODALIDADE_PAGAMENTO"), texto(lotes, "MODALIDADE_PAGAMENTO")}};
        QStringList linhas{QStringLiteral("WHERE V.MODALIDADE_PAGAMENTO = :MODALIDADE_PAGAMENTO ")};
        // In SQL a comparison with null is never true, so a lote without a purpose needs "is
        // null"; an equality test would find none of its items.
        if (servico.isEmpty()) {
            linhas << QStringLiteral("  AND V.FINALIDADE_DOC is null ");
        } else {
            linhas << QStringLiteral("  AND V.FINALIDADE_DOC = :FINALIDADE_DOC ");
            valores.emplace_back(QStringLiteral("FINALIDADE_DOC"), servico);
        }
        execucao.ReabreItens(linhas, valores);
        arquivo.EscreveLote(lotes, *envio.Q_Arquivo);
        lotes.Next();
    }
    arquivo.EscreveTrailer(&lotes);
}

// Gives the shared trailer check the place of the amount in each line, and returns its message, or
// an empty list when it finds no difference.
QStringList TEscritorBrasil::VerificaArquivo(const QString& caminho)
{
    // Payment amounts of the first record of each item; J-52 (blank in
    // position 15) and the other second records carry none.
    const auto valor = [](QStringView r) -> std::optional<TPosicoes> {
        // Positions count from 1 but indexes from 0: r[13] is position 14, the segment letter, and
        // r[14] is position 15. A line shorter than 15 characters has to be left out before either
        // is read.
        if (r.size() < 15)
            return std::nullopt;
        switch (r[13].unicode()) {
        case u'A': return TPosicoes{120, 134};
        case u'J': return r[14] == u' ' ? std::nullopt : std::optional<TPosicoes>(TPosicoes{153, 167});
        case u'N': return TPosicoes{96, 110};
        case u'O': return TPosicoes{108, 122};
        default: return std::nullopt;
        }
    };
    if (const auto m = VerificaTrailersCnab240(caminho, valor))
        return {*m};
    return {};
}

void GeraPagamentoEletronicoBrasil(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha)
{
    TEscritorBrasil escritor;
    TExecucaoRemessa(Envio, Senha, escritor).Executa();
}
