#pragma once
// The cheque-printing form: the account's cheque movements not yet numbered
// (kind 'CHE', number "-"), gathered in memory when the form is created; the
// user picks bank, agency and account, adds, removes or corrects cheques,
// gives the range of numbers and prints faces, backs, text copies, the list
// of issued cheques and receipts. A movement is numbered only once the
// printer took its face, all the job's cheques at once.
#include "framework/C_Form.h"
#include "framework/Extenso.h"
#include "framework/U_Rotinas_Banco.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Grids.h"
#include "printing/ReservaImpressao.h"
#include "printing/cheque/RenderizacaoCheque.h"

#include <zorva/RDprint.h>

#include <QDate>
#include <map>
#include <optional>
#include <vector>

class TF_Impressao_Cheque_Modifica_Drumeta;

// One cheque of the work list (the rows the form keeps in memory).
struct LinhaWorkCheque {
    QString documento;  // "-" while not numbered
    QString nominal;
    Currency valor;
    int imprime = 1;  // 1 pending, 0 numbered by a print of this form
    int recibo = 0;
    qint64 movimento = 0;
    qint64 conta = 0;
    QDate data;
    QString documentoLido;  // the movement's number when it was gathered
};

class TF_Impressao_Cheque_Drumeta : public TF_Single_Form {
public:
    explicit TF_Impressao_Cheque_Drumeta(QObject* owner = nullptr);

    TSpinEdit* E_Banco;
    TLabel* L_NomeBanco;
    TEdit* E_Agencia;
    TLabel* L_NomeAgencia;
    TSpinEdit* E_Conta;
    TLabel* L_NomeConta;
    TSpeedButton* B_PesquisaBanco;
    TSpeedButton* B_PesquisaAgencia;
    TSpeedButton* B_PesquisaConta;
    TSpeedButton* b_executa;
    TGroupBox* GB_Numeracao;
    TSpinEdit* E_Inicial;
    TSpinEdit* E_Final;
    TDBGrid* DBGrid1;
    TSpeedButton* b_adiciona;
    TSpeedButton* b_modifica;
    TSpeedButton* b_exclui;
    TLabel* L_ValorTotal;
    TSpeedButton* B_Print;
    TSpeedButton* b_verso;
    TSpeedButton* SpeedButton1;
    TSpeedButton* b_relacao;
    TSpeedButton* SpeedButton2;
    TSpeedButton* B_selecionar;

    // The pending rows of the chosen account, as the grid shows them.
    TMemDataSet* TB_Work_Cheque;
    TDataSource* DS_Work_Cheque;
    TRDprint* RDprint1;
    TExtenso* Extenso1;
    TF_Impressao_Cheque_Modifica_Drumeta* F_Modifica = nullptr;

    int seq_conta = 0;
    int contador = 0;
    double inicial_cheque = 0;
    double inicial_copia = 0;
    // The movements of the cheques of the last print, bound as an array.
    std::vector<qint64> clausula_in_movimento;

    // Every cheque gathered (all accounts, pending and printed).
    const std::vector<LinhaWorkCheque>& WorkCheque() const { return work_; }
    // The pending rows of the chosen account, ordered by number, payee and movement.
    std::vector<LinhaWorkCheque> Pendentes() const;
    // The movements pending in the work list (the add dialog leaves them out).
    std::vector<qint64> MovimentosPendentes() const;
    // Adds a movement to the work list as pending; false with the message
    // when it is pending already.
    bool AdicionaMovimento(qint64 movimento);
    // Sum of the values of the rows shown.
    Currency ValorTotal() const;

    void FormCreate(QObject* Sender) override;
    void E_BancoExit(QObject* Sender);
    void E_AgenciaExit(QObject* Sender);
    void E_ContaExit(QObject* Sender);
    void B_PesquisaBancoClick(QObject* Sender);
    void B_PesquisaAgenciaClick(QObject* Sender);
    void B_PesquisaContaClick(QObject* Sender);
    void b_executaClick(QObject* Sender);
    void b_adicionaClick(QObject* Sender);
    void b_modificaClick(QObject* Sender);
    void b_excluiClick(QObject* Sender);
    void B_selecionarClick(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void b_versoClick(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void b_relacaoClick(QObject* Sender);
    // Prints the faces and what follows them; the form's property
    // "ChequesNumerados" tells how many cheques this print numbered.
    void B_PrintClick(QObject* Sender);

    // The parts of a print, over a list of cheques.
    // Faces: true once the printer took them and the movements are numbered.
    bool Imprime_Cheque(std::vector<LinhaWorkCheque>& cheques);
    void Impressao_Verso(const std::vector<LinhaWorkCheque>& cheques);
    void ImprimeCopias(const std::vector<LinhaWorkCheque>& cheques);
    void RelacaoCheques(const std::vector<qint64>& movimentos);
    // The movements of the work rows selected in the grid, in table order.
    std::vector<qint64> MovimentosSelecionados() const;
    int agencia() const { return seq_agencia_; }

private:
    // The documents of the window, each keeping its own last destination:
    // a file chosen for the copies is never proposed for the faces.
    enum class Documento { Faces, Versos, Copias };
    // The set-up dialog on the destination this kind of document was last
    // sent to (the queue the first time); true when confirmed.
    bool configuraDestino(Documento documento);
    std::map<Documento, textprint::Destination> destinos_;
    std::optional<textprint::Destination> destinoInicial_;  // the printer's, before the first set-up
    void carregaMovimentos(const QString& condicao, const NamedValues& valores);
    void mostraPendentes();
    void regraBotoes();
    void sincronizaNominal();
    cheque::Leiaute leiaute() const;
    QString cidadeEmpresa() const;
    void proximoNumero();
    // Composes the pages on the open job, then asks the set-up; false, with
    // the job dropped, when it was cancelled.
    bool ComporEConfirmar(const cheque::Leiaute& l, const std::vector<std::vector<cheque::Trecho>>& paginas, bool faces);
    bool contaDigitada() const;

    std::vector<LinhaWorkCheque> work_;
    int seq_agencia_ = 0;
    bool carregando_ = false;
};

extern TF_Impressao_Cheque_Drumeta* F_Impressao_Cheque_Drumeta;
