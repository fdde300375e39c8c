#pragma once
// The remittance run every bank's export follows: claim the batch, reload its
// items, validate all of them into the inconsistency log (and stop with its
// report when any was logged), name the file, write it beside its final name,
// check it, and only when it passes record it and move it into place, in one
// unit of work of the host's session. A writer adds its layout and its own
// rules; what differs between writers is a row of the policy below, which
// each layout's descriptor holds (remittance/leiautes/).
#include "platform/db/Variant.h"
#include "remittance/execucao/EstadoRemessa.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QObject;
class TDataSet;
class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

// The layouts, one export and one descriptor each (remittance/leiautes/).
// A new one goes before Fim, which counts them.
enum class TLeiauteRemessa {
    BradescoPagFor,
    Safra,
    BancoDoBrasil,
    Real,
    Cnab240,
    BradescoCnab240,
    Itau,
    Santander,
    Hsbc,
    Citibank,
    Unibanco,
    Fim,
};

enum class TRegraCpfCnpj {
    Nenhuma,              // not checked
    Configuracao,         // when validar_cnpj_cpf is 1
    ConfiguracaoInteiro,  // the same, read once as a whole number (a null value is not set)
};

enum class TRegraModalidade {
    AntesDasProprias,   // every item, before the writer's own rules
    DepoisDasProprias,  // every item, after the writer's own rules
    SomenteTitulos,     // title items only, before the writer's own rules
};

enum class TTesteDiretorio {
    AntesDoNome,   // no parameter row or a blank directory is missing; tested before the name
    DepoisDoNome,  // only an empty text is missing; tested after the name
};

// What a batch without items gives.
enum class TLoteSemItens {
    PorLote,          // the writer decides, lote by lote
    NadaAntesDoNome,  // nothing named, written or recorded; no message
    NadaDepoisDoNome, // named (an existing file is asked about), nothing written or recorded
    AvisoAntesDoNome, // nothing named, written or recorded; a message says so and the run is abandoned
};

// How a writer's run differs from the common one: a row of its layout's
// descriptor, written whole; what a row leaves out is the common rule.
struct TPoliticaRemessa {
    QString Nome;
    QString Tag;  // program number of the writer's SQL texts
    bool EsvaziaLog = false;
    TRegraCpfCnpj CpfCnpj = TRegraCpfCnpj::Configuracao;
    TRegraModalidade Modalidade = TRegraModalidade::AntesDasProprias;
    QString MensagemModalidade = QStringLiteral("Modalidade de pagamento inválida ou não preenchida!");
    TTesteDiretorio Diretorio = TTesteDiretorio::AntesDoNome;
    QString Extensao = QStringLiteral(".REM");
    bool Lotes = true;
    QString SufixoGerado = QStringLiteral(" gerado !");
    TLoteSemItens SemItens = TLoteSemItens::PorLote;
};

// The layout's row, from its descriptor (remittance/leiautes/Leiautes.h).
const TPoliticaRemessa& PoliticaRemessa(TLeiauteRemessa leiaute);

// Points of a run at which a test makes it fail as a crash would (the hook
// ends the process there, or throws).
enum class TEtapaRemessa {
    Reivindicado, // the batch claimed, its items not yet read
    Nomeado,      // the file's name reserved, nothing written
    Gravando,     // the temporary file written, not yet closed
    Verificado,   // the file checked, nothing marked
    Marcado,      // the marker's digest committed, the batch not yet updated
    Registrado,   // the batch updated, the file not yet in place
    NoLugar,      // the file in place, the transaction not yet committed
    Confirmando,  // about to commit
    Confirmado,   // committed, before the message
};

// What a run needs of the rest of the library. The production set is
// ServicosRemessaPadrao(); tests replace pieces (the clock above all).
struct TServicosRemessa {
    std::function<void(const QString& mensagem, double titulo, double fornecedor)> GravaLog;
    std::function<bool()> ExisteLog;
    std::function<void()> LimpaLog;
    // The inconsistency report, shown modally under the batch's company, key
    // and payment date (the report writes the headings' captions).
    std::function<void(const QString& empresa, const QString& numero, const QString& data, QObject* dono)>
        ExibeRelatorioLog;
    std::function<Variant(const QString& campo)> ValorConfiguracao;
    std::function<QDateTime()> Agora;
    // Tests only: called at each point above.
    std::function<void(TEtapaRemessa)> Falha;
};
TServicosRemessa ServicosRemessaPadrao();

// Where the records of a file go: the file being written, or memory.
class TSaidaRemessa {
public:
    virtual ~TSaidaRemessa() = default;
    virtual void Grava(const QString& registro) = 0;
};

// Records kept in memory (tests, benchmarks).
class TSaidaMemoria : public TSaidaRemessa {
public:
    void Grava(const QString& registro) override { Registros.append(registro); }
    QStringList Registros;
};

// A remittance file: the system's ANSI code page, one record per line ended by
// CR LF. Write failures raise EInOutError.
class TArquivoRemessa : public TSaidaRemessa {
public:
    // Messages name the file as Nome (the final name of a file written
    // beside it), or as its path.
    explicit TArquivoRemessa(const QString& caminho, const QString& nome = QString());
    ~TArquivoRemessa() override;
    void Grava(const QString& registro) override;
    void Fecha();

private:
    [[noreturn]] void falhou(int erro);
    QFile arquivo_;
    QString nome_;
    QByteArray linha_;  // every line encoded into one buffer
};

class TExecucaoRemessa;
class TLocalTransaction;
class TRemessasPendentes;
struct TMarcadorRemessa;

// A bank's writer: its policy row, its own validation rules, its records.
class TEscritorRemessa {
public:
    virtual ~TEscritorRemessa() = default;
    virtual const TPoliticaRemessa& Politica() const = 0;
    // The writer's own rules for the items query's current row; each problem
    // goes to Registra (with the item's title and supplier).
    virtual void ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra) = 0;
    // The column whose number the item's records carry as the payee's CPF or
    // CNPJ; empty when they carry none (tax forms, bills). The run refuses an
    // item whose column holds no number or holds a letter, and one whose
    // payee's name, beside the document in the items query, is blank once
    // treated as the files treat a text the bank reads.
    virtual QString DocumentoDoFavorecido(const TDataSet& item) { return {}; }
    // Right after the items are reloaded: the starting numbers of the writer.
    virtual void AposRecarga(TExecucaoRemessa& execucao) {}
    // Before an item is read: the lotes the batch's items would fill, from
    // Grupos, a row per service purpose, method and FGTS mark of the items
    // (FINALIDADE_DOC, MODALIDADE_PAGAMENTO, PAGAMENTO_FGTS, QUANTOS: how many
    // items). Each message refuses the batch at once, before the items are
    // validated.
    virtual QStringList LotesQueNaoCabem(TExecucaoRemessa& execucao, TDataSet& Grupos) { return {}; }
    // Writes every record through execucao.Saida(), counting into its state.
    virtual void Escreve(TExecucaoRemessa& execucao) = 0;
    // Checks of the writer's own layout on the written file, after the common
    // checker passed it; each message refuses the file.
    virtual QStringList VerificaArquivo(const QString& caminho) { return {}; }
};

class TExecucaoRemessa {
public:
    TExecucaoRemessa(TF_Enviar_Pagamento_Banco& envio, TF_Enviar_Pagamento_Banco_Senha& senha,
                     TEscritorRemessa& escritor, TServicosRemessa servicos = ServicosRemessaPadrao());
    ~TExecucaoRemessa();

    // The whole run. Ends with the file recorded, with the file refused by the
    // checks (nothing recorded, the refused file kept under a name of its own
    // that the bank's software does not take), or with the silent abort; other
    // errors pass on.
    //
    // The run is one unit of work: a transaction of its own, or a savepoint
    // when the host has a transaction open, in which case the host's COMMIT
    // or ROLLBACK decides. It starts by claiming the batch (its row locked in
    // that unit): a run that finds the batch claimed by another session, or
    // recorded there and waiting for its commit, says so and stops before it
    // reads an item; one that finds it sent stops as well. An abandoned run
    // ends its unit, which frees the batch; a recorded one leaves it locked
    // until the commit. Until then the file stands under its final name with
    // its marker (RemessaPendente.h) pending: a host that rolls back, or dies
    // before it commits, leaves the batch unsent and held, and the next run on
    // the workstation takes the file out of the bank's folder and says so; the
    // batch goes again only once a clerk answered that the bank did not
    // receive the file.
    void Executa();

    TF_Enviar_Pagamento_Banco& Envio() { return envio_; }
    TF_Enviar_Pagamento_Banco_Senha& Senha() { return senha_; }
    TRemessaEstado& Estado() { return estado_; }
    // The clock of the run, read once at its start.
    const QDateTime& Agora() const { return agora_; }
    TSaidaRemessa& Saida();

    // Reopens the items query from its base text, with lines appended and
    // their parameters bound besides the batch and its payment date.
    void ReabreItens(const QStringList& linhas = {}, const std::vector<std::pair<QString, QString>>& textos = {});
    // Whether the items query holds the whole batch from its base text.
    bool ItensDaBase() const { return itensDaBase_; }

    // The file as named (and chosen) and the name that is recorded.
    const QString& Caminho() const { return caminho_; }
    const QString& NomeArquivo() const { return nome_; }

    // The name beside the final one while the file is written.
    static QString CaminhoTemporario(const QString& caminho);

    // The grouped query a run counts the batch's items by before it reads
    // one (parameter SEQUENCIAL_PAGAMENTO): a row per service purpose,
    // method and FGTS mark (FINALIDADE_DOC, MODALIDADE_PAGAMENTO,
    // PAGAMENTO_FGTS, QUANTOS, VALOR as text, TOTAL 0), then the batch's
    // (TOTAL not 0).
    static const QString& ContagemDosItens();
    // The host's items query with the batch's count and total (as the
    // server wrote them; empty for a Null total) in place of the window that
    // adds them up; empty when Base is not the host's standard text.
    static QString ItensComTotais(const QString& Base, const QString& Quantos, const QString& Soma);

private:
    void executaEnvio();
    void resolvePendentes();
    bool reivindica(TLocalTransaction& unidade);
    QString emEdicao(const Variant& lote, const QString& numero);
    bool resolveAnterior(TLocalTransaction& unidade, const Variant& lote, const TMarcadorRemessa& marcador);
    void registraAnterior(TLocalTransaction& unidade, const Variant& lote, const TMarcadorRemessa& marcador,
                          const QString& destino);
    void gravaRegistro(const Variant& lote);
    void executaReivindicado(TLocalTransaction& unidade);
    void liberaReserva();
    bool contaItens();
    void validaItens();
    // An item that would pay what the bank has, or may have: why, and where.
    struct TNoBanco {
        QString Motivo;   // "R" twice in this batch, "O" paid, "E" sent and unanswered, "I" in an interrupted run's file,
                          // "C" paid by an item cancelled since
        QString Lote;
        QString Arquivo;
        QString Data = {};  // "C": the date the bank paid, DD/MM/YYYY (empty when the history has none)
        QString Mensagem(bool transferencia, const QString& titulo) const;
    };
    QHash<QString, QList<TNoBanco>> jaNoBanco();
    void pagosCancelados(QHash<QString, QList<TNoBanco>>& achados);
    void verificaLog();
    qint64 primeiroNumero(const QString& prefixo, const QString& numeroHost);
    void nomeiaArquivo();
    void grava();
    bool verifica();
    void registra(TLocalTransaction& unidade);
    void mensagem(const QString& texto);
    void falha(TEtapaRemessa etapa);
    QString poeDeLado(const QString& caminho, const QString& motivo);

    TF_Enviar_Pagamento_Banco& envio_;
    TF_Enviar_Pagamento_Banco_Senha& senha_;
    TEscritorRemessa& escritor_;
    TServicosRemessa servicos_;
    const TPoliticaRemessa& politica_;
    TRemessaEstado estado_;
    QDateTime agora_;
    QString caminho_;
    QString nome_;
    bool itensDaBase_ = false;
    // The items query's base text for this run: the host's, with the batch's
    // count and total in place of the window that adds them up over every
    // row (empty: the host's text as it stands).
    QString textoDosItens_;
    std::unique_ptr<TArquivoRemessa> arquivo_;
    std::unique_ptr<TRemessasPendentes> pendentes_;
    // The batch's marker: none, a reserved name, or a file about to go into place.
    enum class TMarcador { Nenhum, Reservado, Marcado } marcador_ = TMarcador::Nenhum;
};
