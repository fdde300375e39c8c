#pragma once
// The payment-method editor: one payment part of a payable title (a row of
// ZORVA_FIN.TITULO_PAGAR_MODALIDADE), edited on the detail form's own
// cached-updates query. The paying bank chooses one of the 13 bank tabs; the
// screen rules (TelaModalidade.h) decide what each tab shows for the
// modality and are put on the form by one binder (BinderTela.h).
//
// Decisions kept here:
// - Each showing starts from the screen as it was created: every tab, page
//   control, sub-tab, panel and the payee locks are given back their first
//   state before the rules run, so a reused editor never shows the last
//   part's screen; within a showing, a modality no rule names leaves the
//   sub-tabs as they are.
// - A new row's layout follows its paying bank (the bank register), never
//   the layout of the part shown before.
// - The rules write columns only while the row is edited or inserted, and
//   only values that differ, so a consultation stays unchanged.
// - The steps of the form's own sections (bar-code grid, payee-bank names,
//   branch name, the reader, the PIX key check) are hooks that each section
//   sets as it is built; a hook left empty does nothing.
// - The supplier's register is never written from a part only shown: the
//   update button is off in a consultation, a read-only showing and for a
//   part sent or settled, and its click checks the same again.
#include "framework/C_DetailGrid2.h"
#include "payment_methods/codigos/RegrasModalidade.h"
#include "payment_methods/editor/BinderTela.h"
#include "payment_methods/editor/ConsultasBancos.h"
#include "platform/ui/DBControls.h"

#include <QHash>
#include <functional>
#include <memory>
#include <vector>

class TLeitorCodBar;
struct SecaoBoleto;
struct SecaoConta;
struct SecaoPix;
struct SaidaCodBarConta;

class TF_Titulo_Pagar_Detalhe_Modalidade : public TF_DetailGrid2 {
public:
    explicit TF_Titulo_Pagar_Detalhe_Modalidade(QObject* owner = nullptr);
    ~TF_Titulo_Pagar_Detalhe_Modalidade() override;

    TSpeedButton *B_AtualizaCadForn, *B_Leitor;
    TPanel* Panel1;
    TLabel *Label1, *Label2;
    TDBEdit* DBEdit2;  // paying bank
    TSpeedButton *SpeedButton6, *SpeedButton7;
    TDBText* DBText2;
    TDBEdit* DBEdit1;  // amount
    TDBComboBox* DBComboBox1;  // modality description (Bradesco PAG-FOR)
    TPageControl* PageControl1;
    TTabSheet *TabBradesco, *TabHSBC, *TabBrasil, *TabReal, *TabUnibanco, *TabCitibank, *TabItau, *TabSantander,
        *TabBradescoCNAB240, *TbSSicoob, *tabSofisa, *tabBanrisul, *tabSafra;

    TDataSource* DS_Modalidade;
    TQuery *Q_ModalidadePagFor, *Q_FinalidadeDocPagto, *Q_CompTipoServicoPagto, *Q_FinalidadeTedPagto;
    TDataSource *DS_ModalidadePagFor, *DS_FinalidadeDocPagto, *DS_CompTipoServicoPagto, *DS_FinalidadeTedPagto;
    TQuery* Q_Grid;
    TUpdateSQL* Upd_Grid;
    TDataSource* DS_Grid;
    TQuery* Q_EmpresaLocal;
    TQuery* Q_ParametroPerifericos;

    QString SQL_TipoDocUnb, SQL_FilialCitiBank, SQL_Boleto;
    QString leiaute_pagfor;
    // The modality a view-driven bank's defaults last ran for.
    QString V_ModalidadePagamento;
    double NovoCodBanco = 0;

    // The title being edited (the list's current row); the detail form sets it
    // before each showing.
    TDataSet* Titulo = nullptr;
    // The row this showing edits (the detail form's Q_Titulo_Modalidade).
    TQuery* Q_Titulo_Modalidade = nullptr;

    // Steps of the form's sections, set as each is built (an empty one does nothing).
    std::function<void()> ConfiguraLeitorCodBar, DBM_chave_pixExit, MontaGridCamposBoleto, edBancoExit, DBEdit13Exit,
        AplicaFormaLancamentoBB, DBEdit19Exit, dbeFilialCitiBankExit, rgTipoDocTedClick;
    std::function<void(bool Todos)> SetaValorCampoBoleto;
    // The bank register, opened by SpeedButton7.
    std::function<void()> CadastraBancos;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void Grava() override;
    void DBEdit2Exit(QObject* Sender);
    void DBEdit2KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void SpeedButton6Click(QObject* Sender);
    void SpeedButton7Click(QObject* Sender);
    void B_AtualizaCadFornClick(QObject* Sender);
    void PageControl1Change(QObject* Sender);
    void AbreConsultasModalidadeBanco();
    void MostraTabBanco();
    void AjustaTelaModalidade();

    // A control by name and kind (nullptr when there is none of that kind):
    // the controls have no meta objects of their own, so Qt's lookups by
    // type cannot tell them apart.
    template <class T>
    T* Controle(const QString& Nome) const
    {
        return dynamic_cast<T*>(findChild<QWidget*>(Nome));
    }
    template <class T>
    static std::vector<T*> ControlesDe(const QWidget* Raiz)
    {
        std::vector<T*> todos;
        for (QWidget* w : Raiz->findChildren<QWidget*>())
            if (auto* c = dynamic_cast<T*>(w))
                todos.push_back(c);
        return todos;
    }

    // What the rules read, as the row and the screen hold it now.
    EntradaTela Entrada(GatilhoTela Gatilho) const;
    // The state put on the form, its writes made and its steps run.
    void Aplica(const EstadoTela& Estado);
    // Every tab, page control, sub-tab, panel and lock back as created.
    void RestauraEstadoCriacao();

    // The lookups the rules make (the title's company).
    std::unique_ptr<ConsultasTela> Consultas;

    // Modality lists, coded choices and tab-show fonts (ListasModalidade.cpp).
    TDBComboBox *dbFormaLancamento = nullptr, *dbFormaLancamentoReal = nullptr, *dbFormaLancamentoItau = nullptr,
                *DBCBFormaLancamentoBradesco = nullptr, *DBComboBox2 = nullptr, *dbFormaLancamentoUnb = nullptr,
                *dbFormaLancamentoCtb = nullptr;
    // The lookups of the modality rules (supplier's bank, PIX key, bank names).
    std::unique_ptr<ConsultasModalidade> ConsultasListas;
    // The HSBC credit page's bank exit, as a modality choice runs it.
    std::function<void()> DBEdit6Exit;
    // A choice in a bank's modality list: the bank's rule on the row, its
    // messages, its page and the steps after it.
    void FormaLancamentoChange(BancoModalidade Banco, TCustomComboBox* Lista);
    void AplicaResultadoModalidade(BancoModalidade Banco, const ResultadoModalidade& Resultado);
    LinhaModalidade LinhaDasRegras() const;
    ContextoModalidade ContextoDasRegras();
    void TabBrasilShow();
    void TabRealShow();
    void TabCreditoCCShow();
    // Bar-code capture, bills, PIX keys and the serial reader
    // (CapturaModalidade.cpp, PixModalidade.cpp).
    TLeitorCodBar* Leitor = nullptr;
    void FormHide(QObject* Sender) override;
    // The current bank's boleto section: split of its capture (Enter), its
    // leaving, the field grid and the grid's values written back.
    const SecaoBoleto* SecaoBoletoAtual() const;
    void SetarCodBarraBoleto();
    void SaidaCapturaBoleto(const SecaoBoleto& Secao);
    void MontaGridBoleto();
    void SetaValorGridBoleto(bool Todos);
    // A supplier-bank edit of a boleto page was left (the title-bank rule).
    void SaidaBancoTitulo(int Pagina);
    void SaidaTipoCodBar(const SecaoBoleto& Secao);
    void PesquisaTipoCodBar(const SecaoBoleto& Secao);
    // Bill sections.
    void AlternaLayoutContas(const QString& Layout);
    void SaidaCodBarConta(const SecaoConta& Secao);
    void SaidaBlocoConta(const SecaoConta& Secao, int Indice);
    // The person type a rule writes for the payee follows the payee's document.
    // Each PIX key box's room for the kind its row holds.
    void LimitaChavesPix();
    void tipoPessoaPeloDocumento(std::vector<std::pair<QString, Variant>>& Gravacoes) const;
    void avisaValorConta(const SecaoConta& Secao, const ::SaidaCodBarConta& Saida);
    // PIX sections.
    void TipoChavePixMudou(const SecaoPix& Secao);
    void TeclaChavePix(const SecaoPix& Secao, QChar& Key);
    void SaidaChavePix(const SecaoPix& Secao);
    void TipoChaveBanrisulClick();

protected:
    // The save of Grava, Novo and the close's "Sim": a PIX part's key is
    // checked and put in its stored form first, wherever the focus is.
    void gravaRegistro() override;

private:
    void montaCaptura();
    void montaSecaoBoleto(const SecaoBoleto& Secao);
    void montaSecaoConta(const SecaoConta& Secao);
    void montaPix();
    void montaLampadas();
    bool linhaEmEdicao() const;
    // Writes what a rule decided, all of it, only while the row is edited.
    void gravaNaLinha(const std::vector<std::pair<QString, Variant>>& Gravacao);
    // The value an edit's column had when the edit was entered: a refused
    // code leaves the row as it was.
    void lembraAoEntrar(TDBEdit* Edit);
    void desfazEdit(TDBEdit* Edit);
    QHash<QString, QPair<QString, Variant>> valoresAoEntrar_;
    bool gravandoGrade_ = false;

public:
    // ---- Banrisul, Safra, Sofisa and Sicoob (modalities from the views), and
    // the field rules of the Bradesco PAG-FOR and HSBC pages.
    void cmbBanrisulModalidadeChange(QObject* Sender);
    void cmbSafraModalidadeChange(QObject* Sender);
    void cmbSofisaModalidadeChange(QObject* Sender);
    void DBLkC_ModalidadeSicoobChange(QObject* Sender);
    void rgpBanrisulCamaraCompensacaoClick(QObject* Sender);
    void KelvorRadioGroup2Click(QObject* Sender);
    void KelvorRadioGroup2Exit(QObject* Sender);
    void KelvorRadioGroup3Exit(QObject* Sender);
    void KelvorDBDateTimeEdit4Exit(QObject* Sender);
    void cxDBRadioGroup10Exit(QObject* Sender);
    void DBEdit115Exit(QObject* Sender);
    void DBEdit32Exit(QObject* Sender);
    void KelvorDBRadioGroup6Exit(QObject* Sender);
    void DBEdit5Exit(QObject* Sender);
    void DBEdit4Exit(QObject* Sender);
    // Steps the banks' rules run by name, set by the sections that own their controls.
    std::function<void()> edtBanrisulBancoFornecedorExit, edtSafraBancoFornecedorExit, edtSofisaBancoFornecedorExit,
        DBEdit156Exit, edtBanrisulBancoFornecedorTTExit, edtSafraBancoFornecedorTTExit, edtSofisaBancoFornecedorTTExit,
        DBEdtCodBancoFornSicoobExit, ckb_Banrisul_tipo_chave_pixClick;

private:
    void montaPaginasDasRegras();
    void montaBancosVisao();
    void montaPaginasPagForHsbc();
    void modalidadeDaVisaoMudou(QObject* Combo);
    void leEntradaBancosVisao(EntradaTela& e) const;
    void passosBancosVisao(PassosTela& p) const;
    void aplicaRegraCampo(const EstadoTela& Estado, const QString& Foco);
    // ---- end of the view-driven banks and the PAG-FOR/HSBC page rules.

public:
    // ---- Per-bank lookups and field rules (ConsultasBancos.h, LigaConsultasBancos.cpp)
    // The name rules of the view-driven credit pages (edtBanrisulBancoFornecedorExit,
    // edtSafraBancoFornecedorExit, edtSofisaBancoFornecedorExit, DBEdit156Exit) as the
    // screen rules run them: the message, then the focus in the bank edit; nothing stopped.
    // What the field rules ask the database (tests give their own).
    std::shared_ptr<ConsultasCampos> ConsultasDosCampos;
    // A bank edit's name rule; Saindo: the user leaves the edit, and an
    // unknown bank keeps the focus there.
    void RegraNomeDoEdit(const QString& Edit, bool Saindo);
    void RegraInssDoEdit();
    void dbeFilialCitiBankAtualiza();
    void PesquisaBancoClick(const PesquisaBanco& Pesquisa);
    void PesquisaInssClick(const PesquisaInss& Pesquisa);
    void psqTipoDocUnbClick(QObject* Sender);
    void psqCodPagGPSUnbClick(QObject* Sender);
    void psqFilialCitiBankClick(QObject* Sender);

private:
    struct EstadoCriado {
        QPointer<QWidget> w;
        bool visivel, habilitado, somenteLeitura, abaVisivel;
        QString titulo;
        QColor cor;
        QPointer<QWidget> paginaAtiva;
    };
    void montaAbas();
    // Modality lists, coded choices and tab-show fonts (ListasModalidade.cpp).
    void montaListasModalidade();
    // Per-bank lookups: binds the families to the tabs' controls (the last step of montaAbas).
    void ligaConsultasBancos();
    void gravaCampos(const GravacoesCampos& Gravacoes);
    void guardaEstadoCriacao();
    void travaFavorecido();
    void padroesFornecedor();
    // The row is only shown: a consultation, a read-only showing, or not
    // being edited; a stored part is asked whether it was sent or settled
    // when Armazenada is set.
    bool somenteConsulta(bool Armazenada) const;
    PassosTela passos() const;
    std::vector<EstadoCriado> criacao_;
    bool aplicando_ = false;
};

extern TF_Titulo_Pagar_Detalhe_Modalidade* F_Titulo_Pagar_Detalhe_Modalidade;
