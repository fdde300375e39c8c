#pragma once
// The host's side of sending a payment batch to its bank: the send-to-bank
// screen's forms built as the screen builds them, the batch chosen among those
// not yet sent, the paying account's parameters opened, an empty inconsistency
// log handed over, and the bank's export called (resolved by the caller in the
// loaded library). The library's errors and its silent abort reach the caller
// unchanged.
#include <zorva/U_Enviar_Pagamento_Banco.h>
#include <zorva/errors.h>
#include <zorva/exports.h>

#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include "platform/app/FormatFloat.h"
#include "platform/ui/Dialogs.h"

#include <QGridLayout>
#include <QString>
#include <vector>

typedef struct pg_conn PGconn;

// A batch the screen offers.
struct TLoteEnvio {
    qint64 SequencialPagamento = 0;
    qint64 NumeroPagamento = 0;
    qint64 SequencialContaCorrente = 0;  // the paying account
    QString DataPagamento;  // as the screen shows it
    QString Empresa;
    qint64 CodigoBanco = 0;
    QString Banco;
    QString Remessa;  // the bank's remittance routine ("brasil"), empty when it has none
    qint64 QtdePagamentos = 0;
    Currency ValorPagamentos;
};

// What the batch is after the export.
struct TResultadoEnvio {
    QString Situacao;     // "E" once recorded as sent
    QString NomeArquivo;  // as recorded (no directory, no extension)
    QString Caminho;      // the file written: the name chosen in the dialog, or directory + name + extension
};

namespace envio_banco_host {

// The host's database component over its own session (released, never closed).
class BancoHost {
public:
    explicit BancoHost(PGconn* conexao)
    {
        db.SetAllowOwnConnection(false);
        db.SetHandle(conexao);
    }
    ~BancoHost() { db.SetHandle(nullptr); }
    TDatabase db;
};

}  // namespace envio_banco_host

// The batches not yet sent, in the screen's order.
inline std::vector<TLoteEnvio> LotesParaEnvio(PGconn* Conexao)
{
    envio_banco_host::BancoHost banco(Conexao);
    TF_Enviar_Pagamento_Banco envio(&banco.db);
    TQuery& q = *envio.Q_Pagamento;
    q.Open();
    std::vector<TLoteEnvio> lotes;
    for (q.First(); !q.Eof(); q.Next()) {
        TLoteEnvio l;
        l.SequencialPagamento = q.FieldByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))->AsInteger();
        l.NumeroPagamento = q.FieldByName(QStringLiteral("NUMERO_PAGAMENTO"))->AsInteger();
        l.SequencialContaCorrente = q.FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))->AsInteger();
        l.DataPagamento = q.FieldByName(QStringLiteral("DATA_PAGAMENTO"))->AsString();
        l.Empresa = q.FieldByName(QStringLiteral("RAZAO_SOCIAL_EMPRESA"))->AsString();
        l.CodigoBanco = q.FieldByName(QStringLiteral("CODIGO_BANCO"))->AsInteger();
        l.Banco = q.FieldByName(QStringLiteral("NOME_BANCO"))->AsString();
        l.Remessa = q.FieldByName(QStringLiteral("REMESSA_PAGAMENTO_ELETRONICO"))->AsString();
        l.QtdePagamentos = q.FieldByName(QStringLiteral("QTDE_PAGAMENTOS"))->AsInteger();
        l.ValorPagamentos = q.FieldByName(QStringLiteral("VALOR_PAGAMENTOS"))->AsCurrency();
        lotes.push_back(l);
    }
    return lotes;
}

// The extension of the file a bank's routine (its REMESSA_PAGAMENTO_ELETRONICO,
// as "brasil") names when no name is chosen: Santander's files are ".TXT",
// every other bank's ".REM".
inline QString ExtensaoDaRemessa(const QString& Rotina)
{
    return Rotina == u"santander" ? QStringLiteral(".TXT") : QStringLiteral(".REM");
}

// Sends the batch whose key is SequencialPagamento through Exporta, exactly as
// the host's screen does, and reads back what the batch became. A batch
// already sent, or unknown, is refused before the library is called.
inline TResultadoEnvio EnviaPagamentoBanco(PGconn* Conexao, qint64 SequencialPagamento, GeraPagamentoEletronicoProc Exporta,
                                           const QString& Extensao = QStringLiteral(".REM"))
{
    envio_banco_host::BancoHost banco(Conexao);
    TF_Enviar_Pagamento_Banco envio(&banco.db);
    TF_Enviar_Pagamento_Banco_Senha senha;

    TQuery& pagamento = *envio.Q_Pagamento;
    pagamento.Open();
    if (!pagamento.Locate(QStringLiteral("SEQUENCIAL_PAGAMENTO"), Variant::fromValue<qlonglong>(SequencialPagamento)))
        throw Exception(QStringLiteral("O pagamento %1 não existe ou já foi enviado ao banco.").arg(SequencialPagamento));

    TQuery& parametro = *envio.Q_Parametro;
    parametro.ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))
        .SetValue(pagamento.FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))->Value());
    parametro.Open();

    // The screen hands over an empty log of this session.
    banco.db.Execute(QStringLiteral("DELETE FROM ZORVA_FIN.LOG_REMESSA_PAGFOR"));

    TF_Enviar_Pagamento_Banco* formulario = &envio;
    Exporta(&formulario, &senha);

    TQuery lido;
    lido.SetDatabase(&banco.db);
    lido.SQL().SetText(QStringLiteral("SELECT SITUACAO, NOME_ARQUIVO FROM ZORVA_FIN.PAGAMENTO_ELETRONICO\n"
                                      " WHERE SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO"));
    lido.ParamByName(QStringLiteral("SEQUENCIAL_PAGAMENTO")).SetAsInteger(SequencialPagamento);
    try {
        lido.Open();
    } catch (const EDatabaseError& e) {
        const QString estado = e.SqlState();
        if (!estado.startsWith(QStringLiteral("08")) && !estado.startsWith(QStringLiteral("57P")))
            throw;
        // The run has said what it did; what the batch is now cannot be read.
        throw EDatabaseError(QStringLiteral("A conexão com o banco de dados caiu depois do envio do lote %1, e a situação "
                                            "do lote não pôde ser lida. Entre no sistema de novo e confira a situação do "
                                            "lote antes de enviá-lo outra vez.\n\n")
                                     .arg(SequencialPagamento) +
                                 e.Message(),
                             estado);
    }
    TResultadoEnvio r;
    r.Situacao = lido.FieldByName(QStringLiteral("SITUACAO"))->AsString();
    r.NomeArquivo = lido.FieldByName(QStringLiteral("NOME_ARQUIVO"))->AsString();
    if (r.Situacao == u"E") {
        // The run puts the file inside the folder, with or without its closing "/".
        QString pasta = parametro.FieldByName(QStringLiteral("DIRETORIO_ARQUIVO_REMESSA"))->AsString();
        if (!pasta.endsWith(u'/'))
            pasta += u'/';
        r.Caminho = senha.OpenDialog1->FileName.isEmpty() ? pasta + r.NomeArquivo + Extensao : senha.OpenDialog1->FileName;
    }
    return r;
}

// The remittance directory of a paying account, empty when none is set.
inline QString DiretorioRemessa(PGconn* Conexao, qint64 SequencialContaCorrente)
{
    envio_banco_host::BancoHost banco(Conexao);
    TQuery q;
    q.SetDatabase(&banco.db);
    q.SQL().SetText(QStringLiteral("SELECT DIRETORIO_ARQUIVO_REMESSA FROM ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO\n"
                                   " WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE"));
    q.ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).SetAsInteger(SequencialContaCorrente);
    q.Open();
    return q.Eof() ? QString() : q.FieldByName(QStringLiteral("DIRETORIO_ARQUIVO_REMESSA"))->AsString();
}

// Stores the remittance directory of a paying account as typed, trimmed and
// ending in "/"; an empty one, or an account without electronic-payment
// parameters, is refused.
inline void AlteraDiretorioRemessa(PGconn* Conexao, qint64 SequencialContaCorrente, const QString& Diretorio)
{
    QString d = Diretorio.trimmed();
    if (d.isEmpty())
        throw Exception(QStringLiteral("Informe o diretório do arquivo de remessa."));
    if (!d.endsWith(u'/'))
        d += u'/';
    envio_banco_host::BancoHost banco(Conexao);
    TQuery q;
    q.SetDatabase(&banco.db);
    q.SQL().SetText(QStringLiteral("UPDATE ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO\n"
                                   "   SET DIRETORIO_ARQUIVO_REMESSA = :DIRETORIO_ARQUIVO_REMESSA\n"
                                   " WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE"));
    q.ParamByName(QStringLiteral("DIRETORIO_ARQUIVO_REMESSA")).SetAsString(d);
    q.ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).SetAsInteger(SequencialContaCorrente);
    q.ExecSQL();
    if (q.RowsAffected() != 1)
        throw Exception(QStringLiteral("A conta corrente %1 não tem parâmetros de pagamento eletrônico.").arg(SequencialContaCorrente));
}

// The send screen: the batches not yet sent with their number of payments and
// amount, the paying account's remittance directory with a button to change
// it, "Enviar" and the exit of every form (Esc). Shown modally through the
// dialog seam, so tests script it; "Enviar" ends the showing with mrOk.
class TF_Escolher_Lote_Envio : public TF_Single_Form {
public:
    TF_Escolher_Lote_Envio(PGconn* conexao, std::vector<TLoteEnvio> lotes, QObject* owner = nullptr)
        : TF_Single_Form(owner, QStringLiteral("F_Escolher_Lote_Envio")), Lotes(std::move(lotes)), conexao_(conexao)
    {
        SetCaption(QStringLiteral("Enviar Pagamento ao Banco"));
        SetClientSize(720, 124);
        B_Enviar = BotaoBarra(ToolBar1, QStringLiteral("B_Enviar"), QStringLiteral("&Enviar"),
                              QStringLiteral("Envia o lote escolhido ao banco"), 80, 26);
        B_Enviar->OnClick = [this](QObject*) { SetModalResult(mrOk); };
        B_Enviar->SetTabOrder(0);
        ToolBar1->Arrange();

        auto* painel = new TPanel(this, QStringLiteral("Panel1"));
        painel->SetAlign(TAlign::alClient);
        auto* campos = new QGridLayout(painel);
        campos->setContentsMargins(10, 10, 10, 10);
        CB_Lote = new TComboBox(painel, QStringLiteral("CB_Lote"));
        CB_Lote->SetDropDownList(true);
        for (const TLoteEnvio& l : Lotes)
            CB_Lote->addItem(QStringLiteral("%1 - nº %2 - %3 - %4 - %5 pagamento(s) - R$ %6")
                                 .arg(l.SequencialPagamento)
                                 .arg(l.NumeroPagamento)
                                 .arg(l.DataPagamento, l.Banco)
                                 .arg(l.QtdePagamentos)
                                 .arg(FormatFloat(QStringLiteral("#,##0.00"), l.ValorPagamentos)));
        CB_Lote->OnChange = [this](QObject*) { mostraDiretorio(); };
        E_Diretorio = new TEdit(painel, QStringLiteral("E_Diretorio"));
        E_Diretorio->SetReadOnly(true);
        B_Diretorio = new TButton(painel, QStringLiteral("B_Diretorio"));
        B_Diretorio->SetCaption(QStringLiteral("Alterar diretório..."));
        B_Diretorio->OnClick = [this](QObject*) { AlterarDiretorio(); };
        auto* rotuloLote = new TLabel(painel, QStringLiteral("Label1"));
        rotuloLote->SetCaption(QStringLiteral("Lote"));
        auto* rotuloDiretorio = new TLabel(painel, QStringLiteral("Label2"));
        rotuloDiretorio->SetCaption(QStringLiteral("Diretório de remessa"));
        campos->addWidget(rotuloLote, 0, 0);
        campos->addWidget(CB_Lote, 0, 1, 1, 2);
        campos->addWidget(rotuloDiretorio, 1, 0);
        campos->addWidget(E_Diretorio, 1, 1);
        campos->addWidget(B_Diretorio, 1, 2);
        campos->setColumnStretch(1, 1);
        campos->setRowStretch(2, 1);
        mostraDiretorio();
    }

    // The batch chosen, or nullptr when there is none.
    const TLoteEnvio* Lote() const
    {
        const int i = CB_Lote->currentIndex();
        return i >= 0 && size_t(i) < Lotes.size() ? &Lotes[size_t(i)] : nullptr;
    }

    // Asks for the paying account's new directory and stores it; a refusal is
    // said in a message and leaves the stored directory as it was.
    void AlterarDiretorio()
    {
        const TLoteEnvio* l = Lote();
        if (!l)
            return;
        QString d = E_Diretorio->text();
        if (!InputQuery(QStringLiteral("Diretório de remessa"), QStringLiteral("Diretório do arquivo de remessa:"), d))
            return;
        try {
            AlteraDiretorioRemessa(conexao_, l->SequencialContaCorrente, d);
        } catch (const Exception& e) {
            MessageDlg(e.Message(), TMsgDlgType::Error, mbOK);
        }
        mostraDiretorio();
    }

    std::vector<TLoteEnvio> Lotes;
    TComboBox* CB_Lote;
    TEdit* E_Diretorio;
    TButton* B_Diretorio;
    TSpeedButton* B_Enviar;

private:
    void mostraDiretorio()
    {
        const TLoteEnvio* l = Lote();
        E_Diretorio->setText(l ? DiretorioRemessa(conexao_, l->SequencialContaCorrente) : QString());
        E_Diretorio->setCursorPosition(0);
    }

    PGconn* conexao_;
};
