/*
 * Lists the banks and carries their inserts, edits and deletions from the grid to the database.
 * The constructor builds the select and the three update statements from shared column lists, so a
 * column's place in those lists decides whether it is written or only shown. FormCreate then gives
 * the base form its table and grid and creates the detail form, which the button handlers need
 * before they can pass it the current row. Whatever is edited there comes back through the
 * dataset's events: defaults are set after an insert, and the rules on the remittance number, the
 * code and homologated banks are checked before a post.
 */
#include "payment_methods/banco/U_Banco.h"

#include "framework/U_Rotinas_Banco.h"
#include "payment_methods/banco/RegrasBanco.h"
#include "payment_methods/banco/U_Banco_Detalhe.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

TF_Banco* F_Banco = nullptr;

namespace {

// Cheque positions the print reads start at 0; the year digits at 4.
const QStringList& colunasChequeZero()
{
    // The list serves both ColunasGravadas and the insert defaults, so a column added here is
    // written by the update statements and starts at 0 in a new row.
    static const QStringList c = {
        "QUANTIDADE_LINHAS", "LARGURA", "QUANTIDADE_CHEQUES", "IMPRESSAO_OITAVOS",
        "LINHA_VALOR", "COLUNA_VALOR", "LINHA_EXTENSO1", "COLUNA_EXTENSO1", "LINHA_EXTENSO2", "COLUNA_EXTENSO2",
        "LINHA_NOMINAL", "COLUNA_NOMINAL", "LINHA_DATA", "COLUNA_DATA", "LINHA_ANO", "COLUNA_ANO",
        "COLUNA_VALOR_CHEQUE2", "COLUNA_EXTENSO1_CHEQUE2", "COLUNA_EXTENSO2_CHEQUE2", "COLUNA_NOMINAL_CHEQUE2",
        "COLUNA_DATA_CHEQUE2", "COLUNA_ANO_CHEQUE2", "COLUNA_VALOR_CHEQUE3", "COLUNA_EXTENSO1_CHEQUE3",
        "COLUNA_EXTENSO2_CHEQUE3", "COLUNA_NOMINAL_CHEQUE3", "COLUNA_DATA_CHEQUE3", "COLUNA_ANO_CHEQUE3",
    };
    return c;
}

QString valorGravado(const QString& coluna)
{
    const QString p = u':' + coluna.toLower();
    // A null remittance number passes the check before posting, and the COALESCE here stores it as
    // '1'. The other columns are bound as they are, for example NOME as :nome.
    return coluna == u"NUMERO_INICIAL_REMESSA_PAGFOR" ? QStringLiteral("COALESCE(%1, '1')").arg(p) : p;
}

}  // namespace

const QStringList& TF_Banco::ColunasGravadas()
{
    // The update and insert statements are both generated from this list, and the select reads it
    // too. A name added here must therefore be a real column of the bank table.
    static const QStringList c = QStringList{
        "CODIGO_BANCO", "NOME", "HOME_PAGE", "BANCO_CORRESPONDENTE", "REMESSA_PAGAMENTO_ELETRONICO",
        "RETORNO_PAGAMENTO_ELETRONICO", "LEIAUTE_PAGFOR", "CODIGO_ISPB", "VERSAO_LEIAUTE_ARQUIVO_PAGFOR",
        "DENSIDADE_GRAVACAO_PAGFOR", "NUMERO_INICIAL_REMESSA_PAGFOR", "TIPO_NUMERACAO_BOLETO",
        "NUMERO_DOCUMENTO_BOLETO", "DIGITO_IMPRESSORA_CHEQUE", "LINHA_VENCIMENTO", "COLUNA_VENCIMENTO",
        "DESCRICAO_VENCIMENTO", "ANO_QUANTIDADE_CASAS", "TAXA", "ENDERECO", "CIDADE", "CEP",
        "SEQUENCIAL_CONTA_GARANTIDA", "INCIDE_FLUXO", "SEQUENCIAL_CONTA_COBRANCA"} + colunasChequeZero();
    return c;
}

const QStringList& TF_Banco::ColunasLidas()
{
    // These columns are selected for display but appear in neither the update nor the insert, so a
    // value set on them in the dataset is not written by those statements.
    static const QStringList c = {
        "SEQUENCIAL_CONTA_CORRENTE", "PROCEDURE_IMPRIME_BOLETO", "CODIGO_EMPRESA_BANCO", "DIGITO_EMPRESA_BANCO",
        "POS_ID_TITULO_CODIGO_BARRA", "TAM_ID_TITULO_CODIGO_BARRA", "OBSERVACAO_BOLETO", "NUMERO_BOLETO",
        "REMESSA_COBRANCA_ELETRONICA", "RETORNO_COBRANCA_ELETRONICA", "PREFIXO_REMESSA", "EXTENSAO_REMESSA",
        "PREFIXO_RETORNO", "EXTENSAO_RETORNO", "LOCAL_PAGAMENTO", "PREFIXO_BOLETO", "VERSAO_LEIAUTE_ARQUIVO",
        "VERSAO_LEIAUTE_LOTE", "DENSIDADE_GRAVACAO",
    };
    return c;
}

TF_Banco::TF_Banco(QObject* owner) : TF_EntryGrid2(owner, QStringLiteral("F_Banco"))
{
    F_Banco = this;
    SetCaption(QStringLiteral("Cadastro de Bancos"));
    SetClientSize(640, 420);

    // The b. prefix is needed because the joined account table shares column names with the bank,
    // such as nome and sequencial_conta_corrente, which would be ambiguous without it.
    QStringList colunas;
    for (const QString& c : ColunasGravadas() + ColunasLidas())
        colunas << QStringLiteral("b.") + c.toLower();
    Q_Banco = new TQuery(this);
    Q_Banco->SetName(QStringLiteral("Q_Banco"));
    Q_Banco->SetDatabaseName(QStringLiteral("Data_Base"));
    // As a sub-select, so a criterion typed in the filter names the list's
    // columns without clashing with the account's.
    Q_Banco->SQL().SetLines({
        QStringLiteral("SELECT * FROM (SELECT ") + colunas.join(QStringLiteral(", ")) +
            QStringLiteral(", cc.numero_conta, cc.nome AS nome_conta_corrente"),
        QStringLiteral("  FROM zorva_fin.banco b"),
        QStringLiteral("  LEFT JOIN zorva_fin.conta_corrente cc ON cc.sequencial_conta_corrente = b.sequencial_conta_corrente"),
        QStringLiteral(") banco /*PRG #3466*/"),
        QStringLiteral("/* Clausula WHERE */"),
        QStringLiteral("/* Clausula ORDER BY */"),
        QStringLiteral("ORDER BY codigo_banco"),
    });
    // One pass fills both lists in column order, so the insert's values line up with its column
    // names. For NOME it adds "nome = :nome" to the update and ":nome" to the insert.
    QStringList sets, valores;
    for (const QString& c : ColunasGravadas()) {
        sets << c.toLower() + QStringLiteral(" = ") + valorGravado(c);
        valores << valorGravado(c);
    }
    UpdateSQL1 = new TUpdateSQL(this);
    // The row is found by the code it had when read, not by the value now in the field.
    UpdateSQL1->ModifySQL.Add(QStringLiteral("UPDATE zorva_fin.banco SET ") + sets.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE codigo_banco = :OLD_codigo_banco /*PRG #3466*/"));
    UpdateSQL1->InsertSQL.Add(QStringLiteral("INSERT INTO zorva_fin.banco (") +
                              ColunasGravadas().join(QStringLiteral(", ")).toLower() + QStringLiteral(") VALUES (") +
                              valores.join(QStringLiteral(", ")) + QStringLiteral(") /*PRG #3466*/"));
    UpdateSQL1->DeleteSQL.Add(QStringLiteral("DELETE FROM zorva_fin.banco WHERE codigo_banco = :OLD_codigo_banco /*PRG #3466*/"));
    Q_Banco->SetUpdateObject(UpdateSQL1);
    Q_Banco->SetCachedUpdates(true);
    Q_Banco->AfterInsert = [this](TDataSet* d) { Q_BancoAfterInsert(d); };
    Q_Banco->BeforePost = [this](TDataSet* d) { Q_BancoBeforePost(d); };
    Q_Banco->FieldAttributes(QStringLiteral("codigo_banco")).DisplayLabel = QStringLiteral("Código");
    Q_Banco->FieldAttributes(QStringLiteral("codigo_banco")).Required = true;
    Q_Banco->FieldAttributes(QStringLiteral("nome")).DisplayLabel = QStringLiteral("Nome");
    Q_Banco->FieldAttributes(QStringLiteral("home_page")).DisplayLabel = QStringLiteral("Home Page");

    DS_Banco = new TDataSource(this, Q_Banco);
    DBGrid1 = new TDBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(DS_Banco);
    DBGrid1->SetAlign(TAlign::alClient);
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetRowSelect(true);
    DBGrid1->AddColumn(QStringLiteral("codigo_banco"), QStringLiteral("Código"), 60);
    DBGrid1->AddColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 300);
    DBGrid1->AddColumn(QStringLiteral("home_page"), QStringLiteral("Home Page"), 240);
    DBGrid1->OnTitleClick = [this](QObject*, TGridColumn* c) { OnCliqueTitulo(c); };
    // A double click goes through the button, so it takes the same path as B_AlteraClick,
    // including its test for an empty list.
    DBGrid1->OnDblClick = [this](QObject*) { B_Altera->Click(); };
    DBGrid1->SetPopupMenu(PopupMenu1);
    B_Print->SetEnabled(true);
}

TF_Banco::~TF_Banco()
{
    // A later instance may have taken over the global pointer, and it must not be cleared when an
    // earlier one is destroyed.
    if (F_Banco == this)
        F_Banco = nullptr;
}

void TF_Banco::FormCreate(QObject* Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_Banco;
    Grid = DBGrid1;
    // The detail form exists only from here on, so the new, change and delete handlers depend on
    // FormCreate having run.
    F_Banco_Detalhe_ = CreateForm<TF_Banco_Detalhe>(this);
}

void TF_Banco::FormDestroy(QObject* Sender)
{
    // The pointer is still null if FormCreate never ran, and it is reset after the release so that
    // a second call does not free the form twice.
    if (F_Banco_Detalhe_) {
        F_Banco_Detalhe_->Free();
        F_Banco_Detalhe_ = nullptr;
    }
    TF_EntryGrid2::FormDestroy(Sender);
}

void TF_Banco::B_NovoClick(QObject* Sender)
{
    TF_EntryGrid2::B_NovoClick(Sender);
    F_Banco_Detalhe_->NovoRegistro(MainTable);
}

void TF_Banco::B_AlteraClick(QObject* Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    // With no current row there is nothing to hand to the detail form.
    if (MainTable->IsEmpty())
        return;
    F_Banco_Detalhe_->AlteraRegistro(MainTable);
}

void TF_Banco::B_ExcluiClick(QObject* Sender)
{
    TF_EntryGrid2::B_ExcluiClick(Sender);
    if (MainTable->IsEmpty())
        return;
    // Asked before the question, so the key error of a bank in use never shows.
    const Variant codigo = MainTable->FieldByName(QStringLiteral("codigo_banco"))->Value();
    // The bank is checked before the detail form is involved, so a bank in use gets a warning that
    // names its code and the deletion goes no further.
    if (BancoPossuiReferencias(codigo)) {
        MessageDlg(QStringLiteral("Banco %1 possui agências, leiautes, históricos, produtos ou modalidades de "
                                  "pagamento e não pode ser excluído!")
                       .arg(VarToStr(codigo)),
                   TMsgDlgType::Warning, mbOK);
        return;
    }
    F_Banco_Detalhe_->ExcluiRegistro(MainTable);
}

void TF_Banco::Q_BancoAfterInsert(TDataSet* DataSet)
{
    DataSet->FieldByName(QStringLiteral("banco_correspondente"))->SetAsInteger(0);
    DataSet->FieldByName(QStringLiteral("tipo_numeracao_boleto"))->SetAsString(QStringLiteral("B"));
    DataSet->FieldByName(QStringLiteral("numero_documento_boleto"))->SetAsString(QStringLiteral("T"));
    DataSet->FieldByName(QStringLiteral("leiaute_pagfor"))->SetAsString(QStringLiteral("CNAB 240"));
    DataSet->FieldByName(QStringLiteral("numero_inicial_remessa_pagfor"))->SetAsString(QStringLiteral("1"));
    // These zeros come from the same list that feeds the statements, so a new bank is saved with
    // numbers, not nulls, in its cheque positions.
    for (const QString& c : colunasChequeZero())
        DataSet->FieldByName(c)->SetAsInteger(0);
    DataSet->FieldByName(QStringLiteral("ano_quantidade_casas"))->SetAsInteger(4);
    DataSet->FieldByName(QStringLiteral("descricao_vencimento"))->SetAsString(QStringLiteral("BOM PARA "));
}

void TF_Banco::Q_BancoBeforePost(TDataSet* DataSet)
{
    TField* numero = DataSet->FieldByName(QStringLiteral("numero_inicial_remessa_pagfor"));
    // Null is let through because the SQL turns it into '1'. Text that is blank, holds letters or
    // exceeds 64 bits fails the conversion and stops the post. "0" and "-3" become "1", while
    // "007" is valid and stays as typed.
    if (!numero->IsNull()) {
        bool ok = false;
        const qint64 n = numero->AsString().trimmed().toLongLong(&ok);
        if (!ok) {
            MessageDlg(QStringLiteral("Número Inícial Remessa inválido: informe somente dígitos!"), TMsgDlgType::Error, mbOK);
            Abort();
        }
        if (n < 1)
            numero->SetAsString(QStringLiteral("1"));
    }
    // The remaining rules compare with stored values, which a new bank does not have, so an insert
    // may take any code and name here.
    if (DataSet->State() != TDataSetState::Edit)
        return;
    // The update is keyed by the stored code: agencies, layouts and payment
    // parts keep it, so a stored bank never takes another.
    TField* codigo = DataSet->FieldByName(QStringLiteral("codigo_banco"));
    const Variant antigo = codigo->OldValue();
    // Both sides are compared as text, so a difference in variant type alone does not count as a
    // change.
    if (VarToStr(codigo->Value()) != VarToStr(antigo)) {
        MessageDlg(QStringLiteral("O código de um banco já cadastrado não pode ser alterado!"), TMsgDlgType::Error, mbOK);
        Abort();
    }
    auto mudou = [DataSet](const char* campo) {
        TField* f = DataSet->FieldByName(QString::fromLatin1(campo));
        return VarToStr(f->Value()) != VarToStr(f->OldValue());
    };
    // The homologation query runs only when the name or the correspondent flag has changed, so
    // editing just the address or the rate costs no query. The code needs no test here, because a
    // changed one has already been refused above.
    if ((mudou("nome") || mudou("banco_correspondente")) && BancoPossuiHomologacaoBoleto(antigo)) {
        MessageDlg(QStringLiteral("Atenção! Banco com homologação de boleto: código, nome e banco correspondente não "
                                  "podem ser alterados!"),
                   TMsgDlgType::Warning, mbOK);
        Abort();
    }
}

void CadastrarBancos(QWidget* parent)
{
    // Without a parent widget the application object becomes the owner, so the form has one in
    // either case.
    QObject* owner = parent ? static_cast<QObject*>(parent) : static_cast<QObject*>(&TApplication::instance());
    auto* f = CreateForm<TF_Banco>(owner);
    // The guard frees the form when the function ends, even if ShowModal throws. Otherwise the
    // form would stay in memory for as long as its owner lives.
    struct Libera {
        TForm* f;
        ~Libera() { f->Free(); }
    } libera{f};
    f->ShowModal();
}
