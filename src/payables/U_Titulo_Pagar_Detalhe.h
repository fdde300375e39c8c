#pragma once
// The payable-title editor: the header of the title and its twelve pages,
// bound to the current row of the list's query (the editor holds no copy of
// the title), with its showing, page change, save, new and instalment
// buttons, closing and the operations the title's sub-forms call. What each
// control allows comes from the lock table (TravasTituloPagar.h); the pages
// of the cost split, payment parts, occurrences, attachments and linked
// documents get their data and buttons from their own sources (custo/,
// detalhe/, ocorrencias/), each run in the order the editor keeps.
//
// Decisions kept here:
// - Gravar writes the post, the applied change and what the post left due
//   (the cost split) in one unit of work of its own, or a savepoint inside
//   the host's: on failure nothing is stored, the change stays pending and
//   the row returns to edit.
// - RecarregaTitulo reads the stored title by the data layer's row refresh:
//   nothing is written, nothing is left pending, the row ends in browse
//   state with the stored values.
// - The instalment button reopens the list only on a title that exists (the
//   last instalment created, else the title it came from), and puts into
//   edit only a row that is there.
// - "Today" is the server's date, for the net amount as for the payments.
#include "framework/C_DetailGrid2.h"
#include "framework/U_Rotinas_Banco.h"
#include "payables/RegrasTituloPagar.h"
#include "payables/TravasTituloPagar.h"
#include "payment_methods/modalidade/TituloDasModalidades.h"
#include "platform/app/Currency.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Grids.h"

#include <QDate>

class TF_Titulo_Pagar;
class ModalidadesTitulo;
class TF_Titulo_Pagar_Detalhe_Modalidade;
class TF_Titulo_Pagar_Detalhe_Ocorrencia;
class TF_Titulo_Pagar_Detalhe_Anexos;
class TUpdateSQL;
class TF_Titulo_Pagar_Detalhe_Custo;
class TF_GerarParcelasContasPagar;

// The net amount payable on that day, from the row's current values (edits
// included): 0 for a settled title; no rounding beyond the money unit.
Currency ValorLiquidoTitulo(const TDataSet& Titulo, const QDate& Hoje);

class TF_Titulo_Pagar_Detalhe : public TF_DetailGrid2, public EditorTituloPagar, public TituloDasModalidades {
public:
    explicit TF_Titulo_Pagar_Detalhe(QObject* owner = nullptr);

    // Header.
    TPanel* Panel1;
    TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label32, *Label33;
    TDBText *DBText1, *DBText16, *DBText2, *DBText3, *DBText4, *DBText25;
    TDBEdit* DBEdit13;  // paying location
    TDBEdit* DBEdit20;  // company
    TDBEdit* DBEdit15;  // species code
    TDBEdit* DBEdit1;   // number
    TDBEdit* DBEdit2;   // supplier
    TDBEdit* DBEdit18;  // contract of the origin
    TDBEdit* dbdtDocumento;  // the enrolment of an academic title
    TSpeedButton *B_Local, *b_Empresa, *B_Especie, *b_Fornecedor, *B_Contrato, *b_Matricula;
    TDBRadioGroup* RG_Origem;

    TPageControl* PageControl1;
    TTabSheet *TabSheet1, *TabSheet2, *tbFavorecido, *TabSheet4, *TabSheet3, *TabSheet5, *tabAnexos, *TabSheet6, *TabSheet7,
        *tbs_Conversao, *tabTitulosAdiantamento, *tbHistoricoCancelamentoBaixa;

    // "Documento".
    TLabel *Label10, *Label11, *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18, *Label19, *Label20,
        *Label21, *Label22, *Label23, *Label24, *Label25, *Label45;
    TDBDateEdit* DBDateEdit1;  // emission
    TDBDateEdit* DBDateEdit2;  // original due date
    TDBDateEdit* DBDateEdit3;  // due date
    TDBEdit* DBEdit7;          // value
    TDBEdit* DBEdit4;          // currency
    TDBText* DBText5;
    TSpeedButton* b_indice;
    TDBEdit *DBEdit8, *dbMultaPerc;  // fine, its percentage
    TDBEdit *DBEdit9, *dbMoraPerc;   // daily late interest, its percentage
    TDBEdit* DBEdit12;               // interest
    TDBEdit* KelvorDBCalcEdit4;      // discount
    TDBComboBox* DBComboBox1;        // discount kind
    TDBDateEdit* DBDateEdit4;        // discount limit
    TDBEdit* DBEdit16;               // daily discount
    TDBEdit* DBEdit14;               // expenses
    TDBText* DBText26;               // rebate (derived)
    TDBEdit* DBEdit11;               // the bank's number of the title
    TDBEdit* DBEdit10;               // bank
    TDBText* DBText6;
    TSpeedButton* b_Banco;
    TDBEdit* dbEdtTaxaBoleto;
    TDBText* DBText7;   // updated value
    TDBText* DBText28;  // the day's exchange
    TGroupBox* gbUsuarios;
    TPageControl* pgcObservacao;
    TTabSheet *tsObservacao, *tsObservacaoPagEletronico;
    TDBMemo* edmObservacao;
    TDBMemo* edmObservacaoPagEletronico;

    // Other pages: their data sets and buttons are set by their own sources.
    TPanel* Panel12;
    TDBGrid* DBGrid2;  // cost split
    TSpeedButton *b_adiciona, *b_modifica, *b_exclui;
    TLabel* lblCNPJ;
    TDBEdit* edtFavorecido;
    TSpeedButton* btnFavorecido;
    TDBText *txtFavorecido, *txtCNPJ, *txtBanco, *txtAgencia, *txtConta;
    TDBGrid* DBGrid3;  // payment parts
    TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3;
    TDBGrid* DBGrid1;  // payments
    TSpeedButton* b_imprimir;
    TDBGrid* DBGrid4;  // occurrences
    TSpeedButton *b_add_ocorrencia, *b_del_ocorrencia;
    TDBGrid* cxGridAnexos;
    TSpeedButton *B_AdicionaAnexos, *B_ModificaAnexos, *B_ExcluiAnexos;
    TDBGrid *DBGrid5, *DBGrid6, *DBGridConversao, *DBGridAdiantamento, *DBGridCancelamento;

    // Occurrences page (payables/ocorrencias/OcorrenciasTitulo.cpp).
    TQuery* Q_HistoricoOcorrencia = nullptr;
    TUpdateSQL* Upd_HistoricoOcorrencia = nullptr;
    TDataSource* DS_HistoricoOcorrencia = nullptr;
    TPopupMenu* PopupOcorrencia = nullptr;
    TMenuItem *Adiciona2 = nullptr, *Exclui2 = nullptr;
    TF_Titulo_Pagar_Detalhe_Ocorrencia* F_Titulo_Pagar_Detalhe_Ocorrencia = nullptr;
    void montaOcorrencias();
    void abreOcorrencias();
    void b_add_ocorrenciaClick(QObject* Sender);
    void b_del_ocorrenciaClick(QObject* Sender);
    void Q_HistoricoOcorrenciaAfterInsert(TDataSet* DataSet);
    void Q_HistoricoOcorrenciaBeforePost(TDataSet* DataSet);
    void Q_HistoricoOcorrenciaBeforeDelete(TDataSet* DataSet);
    void DBGrid4CellClick(QObject* Sender, TGridColumn* Column);

    // Attachments page and the invoice's views (payables/ocorrencias/AnexosTitulo.cpp).
    TQuery* Q_TituloPagarAnexos = nullptr;
    TUpdateSQL* UPD_TituloPagarAnexos = nullptr;
    TDataSource* DS_TituloPagarAnexos = nullptr;
    TPopupMenu* PopupAnexos = nullptr;
    TF_Titulo_Pagar_Detalhe_Anexos* F_Titulo_Pagar_Detalhe_Anexos = nullptr;
    void montaAnexos();
    void abreAnexos();
    void tabAnexosShow(QObject* Sender);
    void B_AdicionaAnexosClick(QObject* Sender);
    void B_ModificaAnexosClick(QObject* Sender);
    void B_ExcluiAnexosClick(QObject* Sender);
    void Q_TituloPagarAnexosAfterInsert(TDataSet* DataSet);
    void Q_TituloPagarAnexosBeforePost(TDataSet* DataSet);
    // The link of the "Arquivo" column: the current row's file, opened safely.
    void cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(QObject* Sender);

    TToolButton* ToolButton1;
    TSpeedButton* b_parcela;

    // Payment parts: the page's data sets, buttons and the row's events.
    ModalidadesTitulo* Modalidades = nullptr;

    // Payments of the title (its history page and the total below).
    TQuery* Q_Baixa;
    TDataSource* DSQ_Baixa;

    // Set by the list before each opening: true when the title may be changed.
    bool AtivaOuDesativa = true;
    int gerou_parcela = 0;
    bool altera_distribuicao = false;
    int plano_contas_unificado = 0;
    bool nao_gravou = false;
    TF_Titulo_Pagar* Lista = nullptr;

    // Binds the header and its pages to the list's data source.
    void Liga(TDataSource* Fonte);

    // Saves the row in a unit of work of its own and leaves it in edit.
    void Gravar(TQuery* Tabela) override;
    // The title's payments not made through a payment part (reversals subtract).
    Currency TotalBaixasTitulo() override;
    // Net amount payable today (the server's date).
    Currency ValorLiquidoTitulo() const override;
    // VALOR_ATUALIZADO and VALOR_LIQUIDO of a row being edited or inserted.
    void Calcula_Valor_Liquido();
    // The row takes the stored title's values; nothing is written.
    void RecarregaTitulo();
    // The title shown is a stored one that another session has deleted.
    bool TituloExcluido();
    // Says so once, drops the typing and the list's row of the deleted title.
    void DescartaTituloExcluido();
    // The base's save; a refused one is remembered until the closing.
    void Grava() override;

    // The locks.
    void AtivaDesativaControle();
    void desabilita_origem_avulso() override;
    void habilita_origem_previsao();
    // The inputs of the locks as the row, the configuration and the user give them now.
    EntradasTravas EntradasDasTravas();

    // The instalment form's result: the key of the last instalment created, 0
    // for none (set with the cost-split page).
    std::function<qint64()> GeraParcelas;
    // The list reopened on a title after the instalments (the generated one
    // when it exists, else the source), in edit.
    void ReabreNaParcela(qint64 NovaChave);

    // The statement of the payments as designed (its filter marker kept).
    static QStringList SqlBaixa();

    // TituloDasModalidades
    TF_DetailGrid2& FormTitulo() override { return *this; }
    TQuery* BaixasTitulo() override { return Q_Baixa; }
    void FavorecidoLivre(bool Livre) override;

    // EditorTituloPagar
    int LinhasCustoTituloPagar() override;
    void FocaDataDesconto() override;
    void FocaEspecie() override;
    void FocaVencimentoOriginal() override;
    void TravaDataEmissao() override;
    void TravaEmpresa() override;
    void DesabilitaOrigem(QChar Codigo) override;
    void DesabilitaOrigens() override;
    // After a post (the title's, a split row's): the split marked due when the
    // invoice rule asks for it; the running save writes it.
    void GeraCustoTituloPagar() override;
    // The split the post marked due, and what writes it inside Gravar's unit
    // of work (the cost-split screen's generation).
    bool CustoPendente() const { return custoPendente_; }
    std::function<void()> GravaCustoPendente;

    // Payment-method editor: created once with this form; the payment parts'
    // page reaches it as Modalidades->Editor.
    TF_Titulo_Pagar_Detalhe_Modalidade* F_Modalidade = nullptr;
    void CriaEditorModalidade();

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormActivate(QObject* Sender) override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;
    void FormDestroy(QObject* Sender) override;
    void PageControl1Change(QObject* Sender);
    void B_GravaClick(QObject* Sender) override;
    void B_NovoClick(QObject* Sender) override;
    // The save of Grava, Novo and the close's "Sim": the title's number and
    // kind are asked for first.
    void gravaRegistro() override;
    void b_parcelaClick(QObject* Sender);

    // ---- Header fields and lookups, origins and linked documents, payments history.
    // Exchange closing, the day's exchange and the favoured party's mask.
    TPanel* pnlFechamentoCambio;
    TDBDateEdit* cxDBDateEdit1;
    TDBEdit* DBEdit3;
    TQuery *Q_Cotacao, *Q_Aux;
    // Origins: the contract and document captions, the invoice page's lists.
    TLabel *Label40, *lblDocumento;
    TQuery *Q_NotaEntrada, *Q_Total, *Q_TipoBaixa, *Q_TitulosAdiantamento, *Q_ConversaoOrigem, *Q_ConversaoDestino, *Q_Conversao;
    TDataSource *DSQ_NotaEntrada, *DSQ_TipoBaixa, *DSQ_TitulosAdiantamento, *DSQ_ConversaoOrigem, *DSQ_ConversaoDestino;
    TGroupBox *gbNotaEntrada, *gbTipoBaixa;
    TPanel* p_Total;
    TLabel *lbTotalValor, *lbTotalCompensado, *lbTotalRessarcido, *lbTotalSaldo, *lbTotalPago, *lbConversao;
    TSpeedButton *SpeedButton6, *B_AnexosNotaEntrada;
    TMenuItem* Vencimentos1;
    TDBGrid *DBGrid7, *dbg_Origem, *dbg_Destino;
    // Payments history: its summary, the currencies paid in, the cancellations.
    TQuery *Q_ConfigZorva, *Q_Resumo, *Q_HistoricoCancelamentoPagFor, *Q_HistoricoCancelamento;
    TDataSource *DSQ_HistoricoCancelamentoPagFor, *DSQ_HistoricoCancelamento;
    TPanel *Panel3, *pLegenda, *pMoedaNacional, *pCotacao, *pMoedaEstrangeira;
    TLabel *lbMoedaNacional, *lbMoedaEstrangeira, *LbNacional, *LbEstrangeira1, *LbEstrangeira2, *DBText11;
    TMenuItem* MenuItem6;
    // The item index the origin group had when it took the focus.
    int oldOrigem = -1;
    // The summary's panels for a title in the national currency or in a
    // foreign one (the exchange and foreign panels only for the latter).
    void AjustaPaineisMoeda(bool Estrangeira);

    void b_EmpresaClick(QObject* Sender);
    void DBEdit20Exit(QObject* Sender);
    void B_LocalClick(QObject* Sender);
    void DBEdit13Exit(QObject* Sender);
    void B_EspecieClick(QObject* Sender);
    void DBEdit15Exit(QObject* Sender);
    void DBEdit1Exit(QObject* Sender);
    void b_FornecedorClick(QObject* Sender);
    void DBEdit2Exit(QObject* Sender);
    void b_BancoClick(QObject* Sender);
    void DBEdit10Exit(QObject* Sender);
    void b_indiceClick(QObject* Sender);
    void DBEdit4Exit(QObject* Sender);
    void DBDateEdit2Exit(QObject* Sender);
    void DBDateEdit3Exit(QObject* Sender);
    void DBEdit7Exit(QObject* Sender);
    void dbMultaPercExit(QObject* Sender);
    void DBEdit8Exit(QObject* Sender);
    void dbMoraPercExit(QObject* Sender);
    void DBEdit9Exit(QObject* Sender);
    void DBEdit12Exit(QObject* Sender);
    void KelvorDBCalcEdit4Exit(QObject* Sender);
    void DBComboBox1Exit(QObject* Sender);
    void DBEdit16Exit(QObject* Sender);
    void dbEdtTaxaBoletoExit(QObject* Sender);
    void btnFavorecidoClick(QObject* Sender);
    void edtFavorecidoExit(QObject* Sender);
    void Q_CotacaoBeforeOpen(TDataSet* DataSet);
    Currency ValorIndiceDia(const Variant& Indice);
    void VerificaEmpresaPermitida(const Variant& Empresa, TDBEdit* Campo);
    void AjustaEmpresaLocal();
    void AjustaFechamentoCambio();
    // Shows the exchange-closing panel for a foreign currency; true when shown.
    bool MostraFechamentoCambio();

    void RG_OrigemEnter(QObject* Sender);
    void RG_OrigemChange(QObject* Sender);
    void RG_OrigemClick(QObject* Sender);
    void RG_OrigemExit(QObject* Sender);
    void B_ContratoClick(QObject* Sender);
    void DBEdit18Exit(QObject* Sender);
    void b_MatriculaClick(QObject* Sender);
    void Q_NotaEntradaAfterOpen(TDataSet* DataSet);
    void Q_TotalAfterOpen(TDataSet* DataSet);
    void Q_TitulosAdiantamentoAfterOpen(TDataSet* DataSet);
    // The invoices' detach asked for and not yet saved.
    bool DesvinculoPendente() const { return desvinculoPendente_; }
    // Opens the linked lists of the showing (invoices, compensation, conversion, advances).
    void AbreDocumentosVinculados();

    void Q_BaixaAfterOpen(TDataSet* DataSet);
    void b_imprimirClick(QObject* Sender);
    // The summary's captions and rows for the title shown, and their designed texts back.
    void LegendasResumo();
    void RestauraLegendasResumo();
    void AbreHistoricos();
    // ---- end of header, origins and history.
    // Cost split ("Distribuição Financeira") and instalments.
    TQuery* Q_Custo_Titulo_Pagar;
    TUpdateSQL* Upd_Custo_Titulo_Pagar;
    TDataSource* DSQ_Custo_Titulo_Pagar;
    TQuery* Q_Total_Custo;
    TDataSource* DSQ_Total_Custo;
    TLabel *Label34, *Label35, *Label36;           // captions of the totals
    TLabel *L_Valor_Titulo, *L_Distribuido, *L_A_Distribuir;
    TPanel *PanelTotais, *PanelTabela;
    TEdit* Edit2;
    TSpeedButton *SpeedButton4, *SpeedButton5;
    TLabel* Label44;
    void b_adicionaClick(QObject* Sender);
    void b_modificaClick(QObject* Sender);
    void b_excluiClick(QObject* Sender);
    // Answers true, or shows why the user may not and abandons (0 add, 1 change, 2 delete).
    bool PermissaoDistribuicao(int Acao);
    // The split's total against the title's value, for species that require it.
    void Verifica_Rateio();
    // The invoice-origin split generated now, where no post is running: a
    // title in edit is stored with Gravar, which writes it; otherwise in a
    // unit of work of its own.
    void GeraCustoTituloPagarAgora();
    // The rows and totals of the title reopened.
    void AbreCusto();
    void AbreTotalCusto();
    // What the invoice-origin split generation needs: is it due now.
    bool CustoDaNotaDevido();
    void Q_Custo_Titulo_PagarAfterInsert(TDataSet* DataSet);
    void Q_Custo_Titulo_PagarAfterPost(TDataSet* DataSet);
    void Q_Custo_Titulo_PagarAfterScroll(TDataSet* DataSet);
    void Q_Custo_Titulo_PagarBeforePost(TDataSet* DataSet);
    void Q_Custo_Titulo_PagarBeforeDelete(TDataSet* DataSet);
    void Q_Total_CustoAfterOpen(TDataSet* DataSet);
    void SpeedButton4Click(QObject* Sender);
    void Edit2Exit(QObject* Sender);
    void SpeedButton5Click(QObject* Sender);
    // The invoice keeps this title's split (rows neither added, deleted nor redirected).
    bool TravaNotaDoTitulo();
    // What a post left due written now, inside the running save.
    void EscreveCustoPendente();

private:
    void montaDistribuicao();
    // The invoice's split written by the host's routine, in the running unit of work.
    void gravaCustoDaNota();
    bool geraCustoEmCurso_ = false;
    void montaCabecalho();
    void montaDocumento();
    void montaPaginas();
    // The pass's result put on the controls.
    EstadoTravas estadoAtual();
    void aplica(const EstadoTravas& Estado);
    void travas(const std::function<void(const EntradasTravas&, EstadoTravas&)>& Passo);
    void abreBaixas(bool SemParcelas);
    bool consultando() const { return SaveObjectsNow || SavedObjectsCount > 0; }
    QString codigosOrigem_;
    EstadoTravas desenho_;
    QString sql_baixa;
    bool custoPendente_ = false;
    bool fechandoBarra_ = false;
    // A save of this showing failed: the closing reads the list's row again.
    bool gravacaoRecusada_ = false;
    // Header, origins and history.
    void ligaCabecalho();
    void montaOrigens();
    void montaHistorico();
    void lookup(TDBEdit* Campo, const Variant& Escolhido, const std::function<void()>& Saida);
    bool editando() const;
    // The currency panels and the foreign caption by the title's currency.
    void ajustaMoedaDoTitulo();
    void desvincula();
    void ligaDesvinculo();
    bool desvinculoPendente_ = false;
    QString legendaNacional_;
    std::vector<std::pair<TLabel*, QString>> legendasDesenho_;
};

extern TF_Titulo_Pagar_Detalhe* F_Titulo_Pagar_Detalhe;
