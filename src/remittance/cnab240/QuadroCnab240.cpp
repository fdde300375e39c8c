/*
 * Writes a CNAB 240 payment file record by record and checks beforehand that its values fit.
 * TEscritorCnab240 opens the lote query, lets ItensPorLote narrow the items to one lote at a time,
 * and hands both to TArquivoCnab240, which numbers, counts and renders the records a bank's table
 * chooses. One ContextoCnab240 carries the current rows and running totals, and records read it at
 * the moment they are rendered, so the order of counting and writing matters. The validated writer
 * builds the same context for a single item to find refusals before writing. The closing functions
 * are the field pieces that banks' layouts share.
 */
#include "remittance/cnab240/QuadroCnab240.h"

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "remittance/layout/PlanoRegistro.h"

#include <zorva/U_Enviar_Pagamento_Banco.h>
#include <zorva/errors.h>

#include <optional>
#include <stdexcept>
#include <string>

TabelasCnab240::TabelasCnab240(std::vector<Tabela> tabelas, std::vector<SegmentoDaModalidade> segmentosN)
    : tabelas_(std::move(tabelas)), segmentosN_(std::move(segmentosN))
{
    // A slot of -1 means the bank has no such record. It must be filled before the loop, which
    // reads a non-negative slot as a duplicate.
    indice_.fill(-1);
    for (size_t i = 0; i < tabelas_.size(); ++i) {
        signed char& onde = indice_[size_t(tabelas_[i].Nome)];
        if (onde >= 0)
            throw std::logic_error("a CNAB 240 record declared twice");
        onde = static_cast<signed char>(i);
    }
    // Looks up each tax modality's record and drops the result: a modality that names an
    // undeclared record throws here, at construction, and not when an item first needs it. It
    // relies on the index being complete.
    for (const SegmentoDaModalidade& s : segmentosN_)
        (void)(*this)[s.Nome];
}

void TabelasCnab240::semTabela(TabelaCnab240 nome)
{
    throw std::logic_error("no CNAB 240 record " + std::to_string(int(nome)) + " for this bank");
}

// The first entry with an equal modality wins, and the text must match exactly. The caller has to
// handle the null returned for a modality that is not in the list.
const RegistroCnab240* TabelasCnab240::SegmentoN(const QString& modalidade) const
{
    for (const SegmentoDaModalidade& s : segmentosN_)
        if (modalidade == QStringView(s.Modalidade))
            return &(*this)[s.Nome];
    return nullptr;
}

// The pointers lead into tabelas_, so they are good only as long as this object lives.
std::vector<const RegistroCnab240*> TabelasCnab240::Registros() const
{
    std::vector<const RegistroCnab240*> r;
    r.reserve(tabelas_.size());
    for (const Tabela& t : tabelas_)
        r.push_back(&t.Registro);
    return r;
}

// The output, the run's state and the two queries are held by reference or pointer, not copied, so
// they must outlive this object.
TArquivoCnab240::TArquivoCnab240(const TBancoCnab240& Banco, TSaidaRemessa& Saida, TRemessaEstado& Estado,
                                 const TDataSet& Parametro, const TDataSet& Pagamento, const QDateTime& Agora)
    : banco_(Banco), saida_(Saida), estado_(Estado)
{
    c_.Parametro = &Parametro;
    c_.Pagamento = &Pagamento;
    c_.Agora = Agora;
    c_.QtdeRegistrosLote = 1;  // the lote trailer
}

// Renders the context as it stands now and counts nothing itself. Whatever number or total the
// record shows must be set before the call, which is why callers pair it with conta in a chosen
// order.
void TArquivoCnab240::grava(const RegistroCnab240& registro)
{
    layout::RenderizaEm(registro, c_, linha_);
    saida_.Grava(linha_);
}

// Every record raises the file's count; control records their own count too,
// and the lote's count holds its header and details (the trailer is in its
// start value). A further record of an item has a number of its own.
void TArquivoCnab240::conta(Tipo tipo)
{
    ++estado_.QtdeRegistrosRemessa;
    switch (tipo) {
    case Tipo::HeaderLote:
        ++c_.QtdeRegistrosLote;
        [[fallthrough]];
    case Tipo::Controle:
        ++estado_.QtdeRegistrosControleRemessa;
        break;
    case Tipo::OutroDoItem:
        // With one number per item, the further records repeat the number EscreveLote gave the
        // first one.
        if (!banco_.NumeroPorItem)
            ++c_.NumeroRegistro;
        [[fallthrough]];
    case Tipo::PrimeiroDoItem:
        ++estado_.QtdeDetalhesRemessa;
        ++c_.QtdeRegistrosLote;
        break;
    }
}

namespace {

// The lote's method as its records would read it; nothing where reading it
// could fail, so that the record that needs it raises what it always did.
std::optional<QString> metodoLido(const TDataSet& Lote)
{
    if (!Lote.Active() || Lote.IsEmpty())
        return std::nullopt;
    const TField* f = Lote.FindField(QStringLiteral("MODALIDADE_PAGAMENTO"));
    if (!f)
        return std::nullopt;
    // A failed read is swallowed here and leaves the method unread; metodoDoLote then reads the
    // column again and lets the error out.
    try {
        return f->AsString();
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

// Expects Lote on the row of the lote to write, and moves only Itens. The same object must serve
// all lotes of a file, since it remembers whether the file header is out and reuses the totals.
void TArquivoCnab240::EscreveLote(const TDataSet& Lote, TDataSet& Itens)
{
    c_.Lote = &Lote;
    c_.MetodoLote = metodoLido(Lote);
    c_.Item = nullptr;
    // The file header waits for the first lote, so Lote is already set when it is rendered, while
    // Item is still null.
    if (!headerGravado_) {
        conta(Tipo::Controle);
        grava(banco_.Tabelas()[TabelaCnab240::HeaderArquivo]);
        headerGravado_ = true;
    }
    bool headerLote = false;
    // Counts before it writes, and sets the flag that keeps a second header out of the same lote.
    auto gravaHeaderLote = [&] {
        conta(Tipo::HeaderLote);
        grava(banco_.HeaderLote(c_));
        headerLote = true;
    };
    // In this mode the header is rendered with a null Item, so the bank's header fields cannot
    // take anything from an item. The other mode writes it inside the loop, with the first item
    // that has records at hand.
    if (!banco_.HeaderLoteNoPrimeiroDetalhe)
        gravaHeaderLote();

    Itens.First();
    if (!Itens.IsEmpty())
        c_.NumeroRegistro = 0;
    c_.Item = &Itens;
    while (!Itens.Eof()) {
        ++c_.NumeroRegistro;
        // The amounts come first because both the choice of records and their rendering may read
        // them from the context. They stay from the previous item until this call replaces them.
        banco_.ValoresDoItem(c_);
        const TRegistrosDoItem registros = banco_.RegistrosDoItem(c_);
        if (!headerLote && !registros.vazio())
            gravaHeaderLote();
        // The first record uses the number raised at the top of the loop, and each further one is
        // counted just before it is written. Two items of two records each get 1, 2 and 3, 4; with
        // NumeroPorItem they get 1, 1 and 2, 2.
        for (int i = 0; i < registros.Quantidade; ++i) {
            if (i > 0)
                conta(Tipo::OutroDoItem);
            grava(*registros.Registros[i]);
        }
        // What the file carries as paid and counts, from what was written: an
        // item without records adds nothing.
        if (!registros.vazio()) {
            estado_.ValorGeradoRemessa += c_.ValorPagamento.roundedToCents();
            conta(Tipo::PrimeiroDoItem);
            c_.TotalLote += c_.ValorPagamento;
            c_.AcrescimosLote += c_.Valores.Acrescimos;
            c_.DeducoesLote += c_.Valores.Deducoes;
        }
        Itens.Next();
    }
    // Keeps the trailers from reading the last item, as Itens is now past its end.
    c_.Item = nullptr;

    // The trailer adds to the file's count but not to the lote's, which began at 1 for it. A lote
    // of two items with two records each shows 1 + 1 for the header + 4 = 6.
    conta(Tipo::Controle);
    grava(banco_.TrailerLote(c_));
    // Reset only after the trailer has been rendered from these values; without it the next lote
    // would carry this one's count and amounts.
    c_.QtdeRegistrosLote = 1;
    c_.TotalLote = Currency();
    c_.AcrescimosLote = Currency();
    c_.DeducoesLote = Currency();
}

void TArquivoCnab240::EscreveTrailer(const TDataSet* Lote)
{
    c_.Lote = Lote;
    // Drops the last lote's method, so nothing in the file trailer can pick it up.
    c_.MetodoLote.reset();
    c_.QtdeLotes = Lote && Lote->Active() && !Lote->IsEmpty() ? cnab240::texto(Lote, "QTDE_LOTES") : QString();
    conta(Tipo::Controle);
    // Taken after conta, so that the trailer's count includes the trailer itself.
    c_.QtdeRegistrosArquivo = estado_.QtdeRegistrosRemessa;
    grava(banco_.Tabelas()[TabelaCnab240::TrailerArquivo]);
}

// Starts the run's figures afresh once the items are loaded. VALOR_TOTAL is read from the row
// Q_Arquivo stands on and is not summed here.
void TEscritorCnab240::AposRecarga(TExecucaoRemessa& execucao)
{
    TRemessaEstado& estado = execucao.Estado();
    const TDataSet& itens = *execucao.Envio().Q_Arquivo;
    estado.ErroArquivoRemessa = 0;
    // The amount the file must carry: every item of the batch.
    estado.ValorTotalRemessa = itens.IsEmpty() ? Currency() : cnab240::dinheiro(&itens, "VALOR_TOTAL");
}

namespace {

// The items of each lote are taken from the whole batch already loaded, by the
// equality the lote's query uses: MODALIDADE_PAGAMENTO and FINALIDADE_DOC
// equal as texts (an empty modality binds as null and matches nothing), in the
// base query's order. A lote of empty purpose asks "is null": the items whose
// purpose the server sent as null, not as an empty text.
class ItensPorLote {
public:
    ItensPorLote(TExecucaoRemessa& execucao) : execucao_(execucao), itens_(*execucao.Envio().Q_Arquivo)
    {
        const TField* m = itens_.FindField(QStringLiteral("MODALIDADE_PAGAMENTO"));
        const TField* f = itens_.FindField(QStringLiteral("FINALIDADE_DOC"));
        // Filtering the loaded rows replaces a query only when they are the base query's rows and
        // both columns are texts, because the comparison below is one of texts. In every other
        // case filtra_ stays false and DoLote goes back to the database.
        if (execucao.ItensDaBase() && m && f && IsTextType(m->DataType()) && IsTextType(f->DataType())) {
            modalidade_ = m->Index();
            finalidade_ = f->Index();
            filtra_ = true;
        }
    }
    // Q_Arquivo belongs to the host and lives on, so the filter must not stay on it. Being in the
    // destructor, this also happens when the writing throws.
    ~ItensPorLote()
    {
        if (filtra_)
            itens_.ClearRowFilter();
    }

    // Both ways return the same Q_Arquivo, narrowed again at each call, so the items of one lote
    // must be written before the next is asked for.
    TDataSet& DoLote(const QString& servico, const QString& modalidade)
    {
        if (filtra_) {
            // Read by windows, the filter is applied again to each block the
            // writing reads, long after this call: it keeps its own texts.
            itens_.FilterRowsAt([this, servico, modalidade](int linha) {
                if (modalidade.isEmpty() || VarToStr(itens_.StoredCell(linha, modalidade_)) != modalidade)
                    return false;
                const Variant& finalidade = itens_.StoredCell(linha, finalidade_);
                // StoredCell may hold null for what the server sent as an empty text;
                // ReadAsEmptyText tells the two apart, as "is null" would in the database.
                if (servico.isEmpty())
                    return VarIsNull(finalidade) && !itens_.ReadAsEmptyText(linha, finalidade_);
                return VarToStr(finalidade) == servico;
            });
            return itens_;
        }
        std::vector<std::pair<QString, QString>> valores{{QStringLiteral("MODALIDADE_PAGAMENTO"), modalidade}};
        QStringList linhas{QStringLiteral("WHERE V.MODALIDADE_PAGAMENTO = :MODALIDADE_PAGAMENTO ")};
        // In SQL an equality with null matches no row, so an empty purpose needs its own clause,
        // and its parameter is left out of the values along with it.
        if (servico.isEmpty()) {
            linhas << QStringLiteral("  AND V.FINALIDADE_DOC is null ");
        } else {
            linhas << QStringLiteral("  AND V.FINALIDADE_DOC = :FINALIDADE_DOC ");
            valores.emplace_back(QStringLiteral("FINALIDADE_DOC"), servico);
        }
        execucao_.ReabreItens(linhas, valores);
        return *execucao_.Envio().Q_Arquivo;
    }

private:
    TExecucaoRemessa& execucao_;
    TQuery& itens_;
    int modalidade_ = -1;
    int finalidade_ = -1;
    bool filtra_ = false;
};

}  // namespace

void TEscritorCnab240::Escreve(TExecucaoRemessa& execucao)
{
    TF_Enviar_Pagamento_Banco& envio = execucao.Envio();
    TQuery& lotes = *envio.Q_Lote;
    // Closed before the parameter changes, so that Open runs the query for this batch and not on
    // rows of an earlier one.
    lotes.Close();
    lotes.ParamByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))
        .SetValue(envio.Q_Pagamento->FieldByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))->Value());
    lotes.Open();

    TArquivoCnab240 arquivo(Banco(), execucao.Saida(), execucao.Estado(), *envio.Q_Parametro, *envio.Q_Pagamento,
                            execucao.Agora());
    // Lives until the end of the function, so the filter stays in place while EscreveLote reads
    // the items.
    ItensPorLote porLote(execucao);
    lotes.First();
    while (!lotes.Eof()) {
        TDataSet& itens = porLote.DoLote(cnab240::texto(&lotes, "FINALIDADE_DOC"), cnab240::texto(&lotes, "MODALIDADE_PAGAMENTO"));
        arquivo.EscreveLote(lotes, itens);
        lotes.Next();
    }
    // The loop has left the query at its end, not closed, so QTDE_LOTES can still be read from it.
    arquivo.EscreveTrailer(&lotes);
}

QStringList TEscritorCnab240::VerificaArquivo(const QString& caminho)
{
    // The check gets the bank's own detail positions and lote total positions, so it reads the
    // amounts where this bank writes them. An empty list means it found nothing to refuse.
    if (const auto m = VerificaTrailersCnab240(caminho, Banco().ValorDoDetalhe, Banco().TotalDoLote))
        return {*m};
    return {};
}

// Builds a lote of one row in memory, numbered 1, so that records reading lote columns can be
// rendered before Q_Lote is opened. DoItem later edits this one row.
TValidacaoCnab240::TValidacaoCnab240() : lote_(std::make_unique<TMemDataSet>())
{
    lote_->AddFieldDef(QStringLiteral("NUMERO_LOTE"), TFieldType::LargeInt, 0);
    lote_->AddFieldDef(QStringLiteral("FINALIDADE_DOC"), TFieldType::String, 0);
    lote_->AddFieldDef(QStringLiteral("MODALIDADE_PAGAMENTO"), TFieldType::String, 0);
    lote_->Open();
    lote_->Append();
    lote_->FieldByName(QStringLiteral("NUMERO_LOTE"))->SetValue(Variant::fromValue<qlonglong>(1));
    lote_->Post();
}

TValidacaoCnab240::~TValidacaoCnab240() = default;

void TValidacaoCnab240::Contexto(const TDataSet* Parametro, const TDataSet* Pagamento, const QDateTime& Agora)
{
    c_.Parametro = Parametro;
    c_.Pagamento = Pagamento;
    c_.Agora = Agora;
}

void TValidacaoCnab240::Contexto(TExecucaoRemessa& Execucao)
{
    Contexto(Execucao.Envio().Q_Parametro, Execucao.Envio().Q_Pagamento, Execucao.Agora());
}

// The context is a copy, but its Lote points to the single row kept here. The next call rewrites
// that row, so an earlier context would then read the later item's purpose: use each one before
// asking for another. Item is held by pointer too.
ContextoCnab240 TValidacaoCnab240::DoItem(const TDataSet& Item, const QString& Metodo)
{
    ContextoCnab240 c = c_;
    c.Item = &Item;
    c.NumeroRegistro = 1;
    lote_->Edit();
    // Copies the value as it is, so a null purpose stays null and does not become an empty text.
    lote_->FieldByName(QStringLiteral("FINALIDADE_DOC"))->SetValue(Item.FieldByName(QStringLiteral("FINALIDADE_DOC"))->Value());
    lote_->FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO"))->SetValue(Metodo);
    lote_->Post();
    c.Lote = lote_.get();
    c.MetodoLote = metodoLido(*lote_);
    // Read after Post, so it is the method just stored and not the previous item's.
    return c;
}

void TEscritorCnab240Validado::AposRecarga(TExecucaoRemessa& execucao)
{
    TEscritorCnab240::AposRecarga(execucao);
    validacao_.Contexto(execucao);
    // These three are the memory of one run. Left in place, they would silence refusals already
    // given in the run before, answer with its headers' results and add its record numbers to the
    // new lotes.
    cabecalhosRecusados_.clear();
    cabecalhosDoLote_.clear();
    numerosDoLote_.clear();
}

// Changes only the context. Unlike AposRecarga it leaves the refusals and counts gathered so far
// as they are.
void TEscritorCnab240Validado::Contexto(const TDataSet* Parametro, const TDataSet* Pagamento, const QDateTime& Agora)
{
    validacao_.Contexto(Parametro, Pagamento, Agora);
}

QString TEscritorCnab240Validado::DocumentoDoFavorecido(const TDataSet& item)
{
    const QString metodo = cnab240::texto(&item, "MODALIDADE_PAGAMENTO");
    if (metodo.trimmed().isEmpty())
        return {};
    // RegistrosDoItem is asked here without ValoresDoItem, so the amounts in the context are still
    // at their defaults. The same holds in loteQueNaoCabe.
    const ContextoCnab240 c = validacao_.DoItem(item, metodo);
    const TRegistrosDoItem registros = Banco().RegistrosDoItem(c);
    for (int i = 0; i < registros.Quantidade; ++i)
        for (const auto& campo : registros.Registros[i]->Campos)
            if (campo.Descricao == u"CNPJ_FAVORECIDO")
                return campo.Descricao;
    return {};
}

// The header check runs first and its messages are returned in every case, even when the item's
// own records are not rendered. Each call also counts the item into its lote, so a second call for
// the same item in a run would count it twice.
QStringList TEscritorCnab240Validado::NaoCabem(const TDataSet& item, const QString& metodo)
{
    QStringList problemas = CabecalhosQueNaoCabem(item, metodo);
    ContextoCnab240 c = validacao_.DoItem(item, metodo);
    if (!c.Pagamento || !c.Parametro || cnab240::dinheiro(&item, "VALOR_BRUTO") <= Currency())
        return problemas;
    // A value that cannot be converted becomes a message that refuses this item. Only
    // EConvertError is turned into one; other exceptions go on to the caller.
    try {
        Banco().ValoresDoItem(c);
        problemas << cnab240::CamposQueNaoCabem(Banco().RegistrosDoItem(c), c);
    } catch (const EConvertError& e) {
        problemas << QString::fromUtf8(e.what());
    }
    return problemas;
}

QStringList TEscritorCnab240Validado::CabecalhosQueNaoCabem(const TDataSet& item, const QString& metodo)
{
    // The file is written with no item at hand for the headers, unless the
    // bank's lote header comes with its first detail (and reads more of it
    // than the lote's own values).
    const Variant finalidade = item.FieldByStaticName("FINALIDADE_DOC")->Value();
    // The sign keeps a null purpose apart from an empty text, just as ItensPorLote puts them in
    // different lotes: with method 30 the keys start with "-" and "+". The separator keeps purpose
    // and method from running together.
    const QString doLote = (VarIsNull(finalidade) ? QStringLiteral("-") : QStringLiteral("+") + VarToStr(finalidade)) +
                           u'\x1f' + metodo;
    QStringList novos;
    // Done before the cached headers are looked up, because every item must be counted even when
    // its lote's headers are already known.
    if (const auto m = loteQueNaoCabe(item, metodo, doLote))
        novos << *m;
    QString lote;
    // The result can be shared only if the lote header does not depend on the item. Otherwise the
    // key stays empty and the headers are rendered for each item.
    if (!Banco().HeaderLoteNoPrimeiroDetalhe || Banco().HeaderLoteLeSoOLote)
        lote = doLote;
    const auto visto = lote.isEmpty() ? cabecalhosDoLote_.constEnd() : cabecalhosDoLote_.constFind(lote);
    QStringList problemas;
    if (visto != cabecalhosDoLote_.constEnd()) {
        problemas = *visto;
    } else {
        problemas = cabecalhosDoItem(item, metodo);
        if (!lote.isEmpty())
            cabecalhosDoLote_.insert(lote, problemas);
    }
    // Past this point there is at least one refusal, and cabecalhosDoItem gives none without a
    // batch and an account, so Pagamento can be read below.
    if (problemas.isEmpty())
        return novos;
    const TDataSet* pagamento = validacao_.DoItem(item, metodo).Pagamento;
    const TField* conta = pagamento->FindField(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"));
    const QString numero = cnab240::texto(pagamento, "SEQUENCIAL_PAGAMENTO");
    const QString daConta = conta ? QStringLiteral("Conta pagadora %1 do lote %2: ").arg(conta->AsString(), numero)
                                  : QStringLiteral("Conta pagadora do lote %1: ").arg(numero);
    for (const QString& p : problemas) {
        const QString m = daConta + p;
        // Compared with the account's prefix included. The items share the same headers, so
        // without this each of them would repeat the same message.
        if (!cabecalhosRecusados_.contains(m)) {
            cabecalhosRecusados_.insert(m);
            novos << m;
        }
    }
    return novos;
}

std::optional<QString> TEscritorCnab240Validado::loteQueNaoCabe(const TDataSet& item, const QString& metodo,
                                                               const QString& lote)
{
    // Positions 9-13 of a detail: five digits, restarted in every lote.
    constexpr qint64 NumerosPorLote = 99'999;
    qint64 numeros = 1;
    // Counts the numbers the item will use up, not its records: one if its records share a number,
    // else one for each record.
    if (!Banco().NumeroPorItem) {
        try {
            numeros = Banco().RegistrosDoItem(validacao_.DoItem(item, metodo)).Quantidade;
        } catch (const std::exception&) {
            // (a method without records: the item's own rules refuse it)
        }
    }
    qint64& contados = numerosDoLote_[lote];
    // Taken before adding, so that only the item that crosses the limit gets the message. With
    // 99,998 counted, an item of two records reaches 100,000 and is refused; the next finds the
    // limit already passed and stays silent. Reaching exactly 99,999 still fits.
    const bool cabia = contados <= NumerosPorLote;
    contados += numeros;
    if (!cabia || contados <= NumerosPorLote)
        return std::nullopt;
    const QString servico = VarToStr(item.FieldByStaticName("FINALIDADE_DOC")->Value()).trimmed();
    return QStringLiteral("Os itens do serviço %1 com a modalidade %2 passam de 99.999 registros num lote do arquivo, "
                          "que o CNAB 240 numera com 5 dígitos: divida o pagamento em mais de um!")
        .arg(servico, metodo.trimmed());
}

QStringList TEscritorCnab240Validado::cabecalhosDoItem(const TDataSet& item, const QString& metodo)
{
    const ContextoCnab240 c = validacao_.DoItem(item, metodo);
    if (!c.Pagamento || !c.Parametro)
        return {};
    try {
        // The two headers are passed as if they were an item's records, so the same field check
        // serves both.
        return cnab240::CamposQueNaoCabem(TRegistrosDoItem{&Banco().Tabelas()[TabelaCnab240::HeaderArquivo], &Banco().HeaderLote(c)}, c);
    } catch (const std::exception&) {
        // A lote header the item's method has none for (the item's own rules
        // refuse the method), or an account row without a header's column
        // (the writing says so).
        return {};
    }
}

namespace cnab240 {

QString metodoDoLote(const C& c) { return c.MetodoLote ? *c.MetodoLote : texto(c.Lote, "MODALIDADE_PAGAMENTO"); }

QString CamaraDoItem(const C& c, QStringView BancoDoArquivo)
{
    const QString camara = texto(c.Item, "CODIGO_COMPENSACAO");
    // All four conditions must hold before "018" is used: TIPO "T", method "03", a blank stored
    // code and a supplier at another bank. If one fails, the stored code is returned even when it
    // is blank.
    if (texto(c.Item, "TIPO") != u"T" || metodoDoLote(c) != u"03" || !camara.trimmed().isEmpty() ||
        NumeroIgual(texto(c.Item, "CODIGO_BANCO_FORNECEDOR"), BancoDoArquivo))
        return camara;
    return QStringLiteral("018");
}

std::optional<TPosicoes> ValorDoDetalhe(QStringView r)
{
    // Positions 14 and 15 are read below, at indexes 13 and 14, so a shorter text is answered
    // before it is indexed. The positions returned count from 1.
    if (r.size() < 15)
        return std::nullopt;
    switch (r[13].unicode()) {
    case u'A': return TPosicoes{120, 134};
    case u'J':
        // J-52 (blank in 15) carries none; nor does the J of a PIX item (its
        // bar code all zeros), which repeats the amount of its A.
        if (r[14] == u' ' || (r.size() >= 61 && r.mid(17, 44) == QString(44, u'0')))
            return std::nullopt;
        return TPosicoes{153, 167};
    case u'N': return TPosicoes{96, 110};
    case u'O': return TPosicoes{108, 122};
    default: return std::nullopt;
    }
}

Currency pagamento(const C& c) { return c.ValorPagamento; }
Currency acrescimos(const C& c) { return c.Valores.Acrescimos; }
Currency deducoes(const C& c) { return c.Valores.Deducoes; }
// Undoes what the payment added and took off: 105.00 paid with 7.00 of additions and 2.00 of
// deductions gives 105.00 - 7.00 + 2.00 = 100.00.
Currency valorDocumento(const C& c) { return c.ValorPagamento - c.Valores.Acrescimos + c.Valores.Deducoes; }

RegistroCnab240 Registro(const char* nome, Campos campos)
{
    RegistroCnab240 r;
    r.Nome = QString::fromUtf8(nome);
    r.Largura = 240;
    r.Campos = std::move(campos);
    return r;
}

// Keeps the order, the fields of a and then those of b. Positions are not compared here, so the
// pieces given must not overlap.
Campos Junta(Campos a, Campos b)
{
    for (auto& campo : b)
        a.push_back(std::move(campo));
    return a;
}

RegistroCnab240 ComInicio(const char* nome, Campos inicio, Campos resto)
{
    return Registro(nome, Junta(std::move(inicio), std::move(resto)));
}

// The record number takes positions 9-13, the five digits behind the limit in loteQueNaoCabe; a
// change to one needs a change to the other.
Campos InicioDetalhe(layout::Campo<C> banco, const char* segmento)
{
    return {
        std::move(banco),
        F::N(4, 7, QStringLiteral("NUMERO_LOTE"), lote("NUMERO_LOTE")),
        F::Literal(8, 8, QStringLiteral("3")),
        F::N(9, 13, QStringLiteral("número do registro"), numeroRegistro()),
        F::Literal(14, 14, QLatin1String(segmento)),
    };
}

Campos InicioControle(layout::Campo<C> banco, const char* tipo)
{
    const QLatin1String t(tipo);
    Campos campos{std::move(banco)};
    // The two file records carry fixed lote numbers, so they render without a lote row. Other
    // types read NUMERO_LOTE from the context's Lote.
    if (t == QLatin1String("0"))
        campos.push_back(F::Literal(4, 7, QStringLiteral("0000")));
    else if (t == QLatin1String("9"))
        campos.push_back(F::Literal(4, 7, QStringLiteral("9999")));
    else
        campos.push_back(F::N(4, 7, QStringLiteral("NUMERO_LOTE"), lote("NUMERO_LOTE")));
    campos.push_back(F::Literal(8, 8, t));
    return campos;
}

// The caller's field has to fill positions 173-177 exactly, since the address ends at 172 and the
// blanks start at 178.
Campos EnderecoDaEmpresa(layout::Campo<C> numero)
{
    return {
        F::A(143, 172, QStringLiteral("ENDERECO"), param("ENDERECO"), Nome),
        std::move(numero),
        F::Brancos(178, 192),
        F::A(193, 212, QStringLiteral("CIDADE"), param("CIDADE"), Nome),
        F::N(213, 217, QStringLiteral("CEP"), param("CEP")),
        F::N(218, 220, QStringLiteral("COMPLEMENTO_CEP"), param("COMPLEMENTO_CEP")),
        F::A(221, 222, QStringLiteral("UF"), param("UF"), Nome),
    };
}

// Both counts are read when the record is rendered. EscreveTrailer sets them just before that;
// until then they are an empty text and zero.
Campos InicioTrailerArquivo(layout::Campo<C> banco)
{
    return Junta(InicioControle(std::move(banco), "9"), {
        F::Brancos(9, 17),
        F::N(18, 23, QStringLiteral("QTDE_LOTES"), [](const C& c) { return c.QtdeLotes; }),
        F::N(24, 29, QStringLiteral("quantidade de registros"), [](const C& c) { return QString::number(c.QtdeRegistrosArquivo); }),
    });
}

}  // namespace cnab240
