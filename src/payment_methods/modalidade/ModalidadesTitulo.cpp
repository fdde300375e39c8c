/*
 * Runs the page of a title's payment parts: the grid, the buttons and menu that open the part
 * editor, and the checks and statements behind each stored change. Abre binds the title's key and
 * loads parts and totals. A post goes through BeforePost, which runs the bank checks, locks the
 * title, rereads the totals and runs the remaining checks. When a row is written, one hook locks
 * the title and may refuse a deletion, and another stores the portfolio value the parts leave. The
 * title's own commit stores that value too, through the same gravaCarteira.
 */
#include "payment_methods/modalidade/ModalidadesTitulo.h"
#include "framework/LinhaComoLida.h"

#include "framework/U_Rotinas_Banco.h"
#include "framework/ConsultaTitulo.h"
#include "payment_methods/modalidade/ColunasModalidade.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

#include <zorva/errors.h>

namespace {

const QString kChaveParte = QStringLiteral("ID_TITULO_PAGAR_MODALIDADE");
const QString kTitulo = QStringLiteral("SEQUENCIAL_TITULO_PAGAR");

// The part's values the payee defaults come from: the row's own, else the
// supplier's, else the supplier entity's first active account.
struct Padrao {
    const char* coluna;
    // SQL over the aliases M, F and CCE, which SqlModalidades declares; renaming one there breaks
    // the expressions here.
    const char* expressao;
};
// The first non-null value wins, from left to right. Agency and account are cast to text so that
// the part's numbers and the register's text can share one COALESCE. Person type and PIX key have
// no account to fall back on.
constexpr Padrao kPadroes[] = {
    {"CODIGO_BANCO_FORNECEDOR", "CAST(COALESCE(M.CODIGO_BANCO_FORNECEDOR, F.CODIGO_BANCO, CCE.CODIGO_BANCO) AS NUMERIC(5))"},
    {"CODIGO_AGENCIA_FORNECEDOR", "COALESCE(CAST(M.CODIGO_AGENCIA_FORNECEDOR AS VARCHAR), F.CODIGO_AGENCIA, CCE.AGENCIA)"},
    {"DIGITO_AGENCIA_FORNECEDOR", "COALESCE(M.DIGITO_AGENCIA_FORNECEDOR, F.DIGITO_AGENCIA, CCE.DIGITO_AGENCIA)"},
    {"CONTA_CORRENTE_FORNECEDOR", "COALESCE(CAST(M.CONTA_CORRENTE_FORNECEDOR AS VARCHAR), F.CONTA_CORRENTE_FORNECEDOR, CCE.CONTA)"},
    {"DIGITO_CONTA_FORNECEDOR", "COALESCE(M.DIGITO_CONTA_FORNECEDOR, F.DIGITO_CONTA_CORRENTE, CCE.DIGITO_CONTA)"},
    {"TIPO_PESSOA_FAVORECIDO", "COALESCE(M.TIPO_PESSOA_FAVORECIDO, F.TIPO_PESSOA)"},
    {"TIPO_CHAVE", "COALESCE(M.TIPO_CHAVE, F.TIPO_CHAVE)"},
    {"CHAVE_PIX", "COALESCE(M.CHAVE_PIX, F.CHAVE_PIX)"},
};

bool defaulted(const char* coluna)
{
    // Compares text, not pointers, since the two tables hold separate literals. SqlModalidades
    // uses the answer to avoid selecting a column twice under one name.
    for (const Padrao& p : kPadroes)
        if (qstrcmp(p.coluna, coluna) == 0)
            return true;
    return false;
}

// A part a batch item came back for with that return code.
QString retornou(const char* parte, const char* codigo)
{
    // The alias and the code are pasted into the statement as text, so they must be constants from
    // this code, as in the calls below.
    return QStringLiteral("EXISTS (SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I WHERE I.ID_TITULO_PAGAR_MODALIDADE = %1.ID_TITULO_PAGAR_MODALIDADE"
                          " AND I.RETORNO = '%2')")
        .arg(QLatin1String(parte), QLatin1String(codigo));
}

QString liquidada(const char* parte)
{
    // Settled means that a payment row names the part, whatever the bank returned for it.
    return QStringLiteral("EXISTS (SELECT 1 FROM ZORVA_FIN.PAGAMENTO_TITULO PT WHERE PT.ID_TITULO_PAGAR_MODALIDADE = %1.ID_TITULO_PAGAR_MODALIDADE)")
        .arg(QLatin1String(parte));
}

// A null data set counts as not being edited.
bool editando(const TDataSet* d) { return d && (d->State() == TDataSetState::Edit || d->State() == TDataSetState::Insert); }

Currency dinheiro(const TDataSet& d, const char* campo)
{
    // A missing field and a null one both read as zero, so the sums need no tests of their own.
    const TField* f = d.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

}  // namespace

// ---------------------------------------------------------------- data set

void TQueryModalidade::applyRow(const Row& row, TUpdateStatus kind)
{
    // An exception from this hook, such as Abort, leaves before the row is written; the hook after
    // the write then does not run either.
    if (AntesDeGravar)
        AntesDeGravar(row, kind);
    TQuery::applyRow(row, kind);
    if (DepoisDeGravar)
        DepoisDeGravar(kind);
}

// ---------------------------------------------------------------- statements

QString ModalidadesTitulo::SqlModalidades()
{
    QStringList colunas;
    for (const Padrao& p : kPadroes)
        colunas << QStringLiteral("%1 AS %2").arg(QLatin1String(p.expressao), QLatin1String(p.coluna));
    // The columns without a default come straight from the part; the defaulted ones were added
    // above under the same names.
    for (const ColunaModalidade& c : ColunasModalidade())
        if (!defaulted(c.nome))
            colunas << QStringLiteral("M.") + QLatin1String(c.nome);
    // These come from joined tables and are for reading: the insert and update lists are built
    // from ColunasModalidade, which does not hold them.
    colunas << QStringLiteral("B.NOME AS BANCO_CREDITO") << QStringLiteral("BM.NOME AS BANCO_MODALIDADE") << QStringLiteral("BM.LEIAUTE_PAGFOR")
            << QStringLiteral("P.CODIGO AS CODIGO_PARAMETRO_PAG_INSS")
            << QStringLiteral("CAST(SUBSTR(P.DESCRICAO, 1, 250) AS VARCHAR(250)) AS DESCRICAO_PARAMETRO_PAG_INSS");
    // Cuts the typed line into four blocks of 12 characters: block 1 starts at position 1, block 2
    // at 13, block 3 at 25 and block 4 at 37.
    for (int b = 0; b < 4; ++b)
        colunas << QStringLiteral("CAST(SUBSTR(M.LINHA_DIGITAVEL_BOLETO, %1, 12) AS VARCHAR(12)) AS LINHA_DIGITAVEL_BLOCO%2").arg(1 + 12 * b).arg(b + 1);
    // The same title-wide totals are repeated on each row, so any current row can supply them; a
    // title without parts returns no row and thus no totals.
    colunas << QStringLiteral("TOT.VALOR_TOTAL_LANCADO") << QStringLiteral("TOT.VALOR_TOTAL_LIQUIDADO") << QStringLiteral("TOT.VALOR_TOTAL_REJEITADO");
    // The lateral query keeps one active account, the lowest key, so a supplier with several does
    // not multiply the parts. Bank B is joined on the same fallback as the bank code, which keeps
    // name and code in step. VALOR_TOTAL_LIQUIDADO goes by return code 'O', while
    // Q_Total_Modalidade counts payment rows.
    return QStringLiteral("SELECT /*PRG #4044*/ ") + colunas.join(QStringLiteral(", ")) +
           QStringLiteral(
               " FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE M"
               " JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR"
               " LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"
               " LEFT JOIN LATERAL (SELECT C.CODIGO_BANCO, C.AGENCIA, C.DIGITO_AGENCIA, C.CONTA, C.DIGITO_CONTA"
               "   FROM ZORVA_FIN.CONTA_CORRENTE_ENTIDADE C WHERE C.ID_ENTIDADE = F.ID_ENTIDADE AND C.ATIVA = 1"
               "   ORDER BY C.ID_CONTA_CORRENTE_ENTIDADE LIMIT 1) CCE ON TRUE"
               " LEFT JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = COALESCE(M.CODIGO_BANCO_FORNECEDOR, F.CODIGO_BANCO, CCE.CODIGO_BANCO)"
               " LEFT JOIN ZORVA_FIN.BANCO BM ON BM.CODIGO_BANCO = M.CODIGO_BANCO_MODALIDADE"
               " LEFT JOIN ZORVA_RH.PARAMETRO_PAGAMENTO_INSS P ON P.ID_PARAMETRO_PAGAMENTO_INSS = M.ID_PARAMETRO_PAGAMENTO_INSS"
               " CROSS JOIN (SELECT CAST(COALESCE(SUM(X.VALOR), 0) AS NUMERIC(15,2)) AS VALOR_TOTAL_LANCADO,"
               "   CAST(COALESCE(SUM(CASE WHEN %1 THEN X.VALOR END), 0) AS NUMERIC(15,2)) AS VALOR_TOTAL_LIQUIDADO,"
               "   CAST(COALESCE(SUM(CASE WHEN %2 THEN X.VALOR END), 0) AS NUMERIC(15,2)) AS VALOR_TOTAL_REJEITADO"
               "   FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE X WHERE X.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR) TOT"
               " WHERE M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"
               " ORDER BY M.ID_TITULO_PAGAR_MODALIDADE")
               .arg(retornou("X", "O"), retornou("X", "R"));
}

QString ModalidadesTitulo::SqlInsereModalidade()
{
    QStringList nomes, valores;
    // One loop fills both lists, so each column stays lined up with its parameter, which bears the
    // column's name.
    for (const ColunaModalidade& c : ColunasModalidade()) {
        nomes << QLatin1String(c.nome);
        valores << u':' + QLatin1String(c.nome);
    }
    return QStringLiteral("INSERT /*PRG #4044*/ INTO ZORVA_FIN.TITULO_PAGAR_MODALIDADE (") + nomes.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) + u')';
}

QString ModalidadesTitulo::SqlAlteraModalidade()
{
    QStringList sets;
    // The key is left out of the SET list; the row is found by its old key in the WHERE clause.
    for (const ColunaModalidade& c : ColunasModalidade())
        if (kChaveParte != QLatin1String(c.nome))
            sets << QStringLiteral("%1 = :%1").arg(QLatin1String(c.nome));
    return QStringLiteral("UPDATE /*PRG #4044*/ ZORVA_FIN.TITULO_PAGAR_MODALIDADE SET ") + sets.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE ID_TITULO_PAGAR_MODALIDADE = :OLD_ID_TITULO_PAGAR_MODALIDADE");
}

QString ModalidadesTitulo::SqlTotalModalidades()
{
    // VALOR_TOTAL leaves rejected parts out but still includes settled ones, so callers subtract
    // the second column. With parts of 100 settled, 200 rejected and 300 open, the total is 400,
    // the settled sum 100, and 300 is committed.
    return QStringLiteral(
               "SELECT /*PRG #4044*/ CAST(COALESCE(SUM(M.VALOR), 0) - COALESCE(SUM(CASE WHEN %1 THEN M.VALOR END), 0) AS NUMERIC(15,2)) AS VALOR_TOTAL,"
               " CAST(COALESCE(SUM(CASE WHEN %2 THEN M.VALOR END), 0) AS NUMERIC(15,2)) AS VALOR_MODALIDADE_BAIXADA"
               " FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE M WHERE M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR")
        .arg(retornou("M", "R"), liquidada("M"));
}

// ---------------------------------------------------------------- page

ModalidadesTitulo::ModalidadesTitulo(TituloDasModalidades& titulo, TTabSheet* pagina)
    : QObject(&titulo.FormTitulo()), titulo_(titulo), f_(titulo.FormTitulo())
{
    // The data objects below are given the form as owner, and this object is its child as well, so
    // the callbacks that capture this belong to objects tied to the same form.
    TF_DetailGrid2& f = f_;
    Q_Titulo_Modalidade = new TQueryModalidade(&f);
    Q_Titulo_Modalidade->SetName(QStringLiteral("Q_Titulo_Modalidade"));
    Q_Titulo_Modalidade->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Titulo_Modalidade->SQL().SetText(SqlModalidades());
    // Posted changes are held back and written row by row through the update object, which is when
    // applyRow and its two hooks run.
    Q_Titulo_Modalidade->SetCachedUpdates(true);
    Upd_Titulo_Modalidade = new TUpdateSQL(&f);
    Upd_Titulo_Modalidade->setObjectName(QStringLiteral("Upd_Titulo_Modalidade"));
    Upd_Titulo_Modalidade->InsertSQL.SetText(SqlInsereModalidade());
    Upd_Titulo_Modalidade->ModifySQL.SetText(SqlAlteraModalidade());
    Upd_Titulo_Modalidade->DeleteSQL.SetText(QStringLiteral(
        "DELETE /*PRG #4044*/ FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE = :OLD_ID_TITULO_PAGAR_MODALIDADE"));
    Q_Titulo_Modalidade->SetUpdateObject(Upd_Titulo_Modalidade);
    DS_Titulo_Modalidade = new TDataSource(&f, Q_Titulo_Modalidade);

    Q_Total_Modalidade = new TQuery(&f);
    Q_Total_Modalidade->SetName(QStringLiteral("Q_Total_Modalidade"));
    Q_Total_Modalidade->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Total_Modalidade->SQL().SetText(SqlTotalModalidades());

    // Opening refreshes the state of the page, inserting fills the defaults, and posting runs the
    // checks, whichever button or menu item started it.
    Q_Titulo_Modalidade->AfterOpen = [this](TDataSet*) { Q_Titulo_ModalidadeAfterOpen(); };
    Q_Titulo_Modalidade->AfterInsert = [this](TDataSet*) { Q_Titulo_ModalidadeAfterInsert(); };
    Q_Titulo_Modalidade->BeforePost = [this](TDataSet*) { Q_Titulo_ModalidadeBeforePost(); };
    // Inside the unit of work that writes the change: the title locked (and a
    // delete refused) before it, the portfolio value after it.
    Q_Titulo_Modalidade->AntesDeGravar = [this](const TDataSet::Row& row, TUpdateStatus kind) {
        // Locked before the references are looked up, so sessions that take the same lock write
        // the title's parts one after the other and each sums the parts with the title held.
        travaTitulo();
        if (kind == TUpdateStatus::Deleted) {
            // The key comes from the stored values of the row being written, which need not be the
            // data set's current row.
            const Variant chave = row.original[size_t(Q_Titulo_Modalidade->FieldByName(kChaveParte)->Index())];
            if (Referenciada(chave)) {
                MessageDlg(QStringLiteral("Atenção! Esta modalidade já foi enviada ao banco ou liquidada e não pode ser excluída!"),
                           TMsgDlgType::Warning, mbOK);
                // Abort raises, so the DELETE that would follow in applyRow is not reached.
                Abort();
            }
        }
    };
    // Insertions, changes and deletions alike alter what is left, so the value is stored after
    // each of them.
    Q_Titulo_Modalidade->DepoisDeGravar = [this](TUpdateStatus) { gravaCarteira(); };

    auto* barra = new TPanel(pagina, QStringLiteral("Panel_Modalidade"));
    barra->SetAlign(TAlign::alTop);
    barra->SetHeight(30);
    barra->SetBevelOuter(TBevelCut::bvNone);
    // The buttons are 90 wide and placed 96 apart, at 8, 104 and 200, which leaves a gap of 6.
    auto botao = [barra](const char* nome, const char* texto, const char* dica, int x) {
        auto* b = new TSpeedButton(barra, QString::fromLatin1(nome));
        b->SetCaption(QString::fromUtf8(texto));
        b->SetHint(QString::fromUtf8(dica));
        b->SetBounds(x, 4, 90, 22);
        return b;
    };
    SpeedButton1 = botao("SpeedButton1", "Ad&iciona", "Adiciona uma modalidade de pagamento", 8);
    SpeedButton2 = botao("SpeedButton2", "&Modifica", "Modifica a modalidade de pagamento", 104);
    SpeedButton3 = botao("SpeedButton3", "Excl&ui", "Exclui a modalidade de pagamento", 200);
    SpeedButton1->OnClick = [this](QObject*) { SpeedButton1Click(); };
    SpeedButton2->OnClick = [this](QObject*) { SpeedButton2Click(); };
    SpeedButton3->OnClick = [this](QObject*) { SpeedButton3Click(); };

    DBGrid3 = new TDBGrid(pagina, QStringLiteral("DBGrid3"));
    DBGrid3->SetAlign(TAlign::alClient);
    // The grid only shows the parts; changes go through the editor form and so through its posts.
    DBGrid3->SetReadOnly(true);
    DBGrid3->SetRowSelect(true);
    struct Coluna {
        const char* campo;
        const char* titulo;
        int largura;
    };
    for (const Coluna& c : {Coluna{"CODIGO_BANCO_MODALIDADE", "Banco", 50}, Coluna{"MODALIDADE_PAGAMENTO", "Modalidade", 85},
                            Coluna{"DESCRICAO_MODALIDADE", "Descrição", 220}, Coluna{"VALOR", "Valor", 90},
                            Coluna{"CODIGO_BANCO_FORNECEDOR", "Banco Fornecedor", 105}, Coluna{"CODIGO_AGENCIA_FORNECEDOR", "Agencia Fornecedor", 115},
                            Coluna{"DIGITO_AGENCIA_FORNECEDOR", "Dígito", 45}, Coluna{"CONTA_CORRENTE_FORNECEDOR", "CC Fornecedor", 95},
                            Coluna{"DIGITO_CONTA_FORNECEDOR", "Dígito", 45}})
        DBGrid3->AddColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
    DBGrid3->SetDataSource(DS_Titulo_Modalidade);
    // A double click on a part is its Modify.
    DBGrid3->OnDblClick = [this](QObject*) { SpeedButton2Click(); };

    // The menu items call the same handlers as the buttons, so the conditions for acting must be
    // tested inside the handlers.
    PopupMenu3 = new TPopupMenu(&f, QStringLiteral("PopupMenu3"));
    MenuItem1 = PopupMenu3->Add(QStringLiteral("MenuItem1"), QStringLiteral("Ad&iciona"), QKeySequence(Qt::Key_Insert),
                                [this](QObject*) { SpeedButton1Click(); });
    MenuItem2 = PopupMenu3->Add(QStringLiteral("MenuItem2"), QStringLiteral("&Modifica"), QKeySequence(Qt::Key_Return),
                                [this](QObject*) { SpeedButton2Click(); });
    MenuItem3 = PopupMenu3->Add(QStringLiteral("MenuItem3"), QStringLiteral("Excl&ui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                                [this](QObject*) { SpeedButton3Click(); });
    DBGrid3->SetPopupMenu(PopupMenu3);
}

void ModalidadesTitulo::FormCreate()
{
    // The title's own save writes the portfolio value its parts leave.
    auto anterior = f_.OnCommit;
    // The handler already installed is kept and runs first. After a deletion there is no title
    // left to update. Calling FormCreate twice would chain the hook twice and store the value
    // twice.
    f_.OnCommit = [this, anterior](bool exclusao) {
        if (anterior)
            anterior(exclusao);
        if (!exclusao)
            gravaCarteira();
    };
}

// Read from the title's current row at each call, so a statement bound with it follows the title
// shown.
Variant ModalidadesTitulo::chaveTitulo() const { return f_.MainTable->FieldByName(kTitulo)->Value(); }

void ModalidadesTitulo::Abre()
{
    // Closed first so that Open runs the query again with the new key; Open then fires AfterOpen,
    // which resets the buttons and the value shown.
    Q_Titulo_Modalidade->Close();
    Q_Titulo_Modalidade->ParamByName(kTitulo).SetValue(chaveTitulo());
    Q_Titulo_Modalidade->Open();
    abreTotal();
}

void ModalidadesTitulo::abreTotal()
{
    // Reopened at each call, because the sums change with each part stored, here or by another
    // user.
    Q_Total_Modalidade->Close();
    Q_Total_Modalidade->ParamByName(kTitulo).SetValue(chaveTitulo());
    Q_Total_Modalidade->Open();
}

void ModalidadesTitulo::travaTitulo()
{
    // The row lock lasts until the surrounding transaction ends, and another session asking for it
    // waits. A title not yet stored matches no row, so nothing is locked.
    ConsultaTitulo("SELECT 1 FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE FOR UPDATE",
                   {{QStringLiteral("CHAVE"), chaveTitulo()}});
}

bool ModalidadesTitulo::SomenteConsulta(const Variant& chave)
{
    // A part is view-only when a payment names it, or when it lies in a batch of situation 'E'
    // without having been rejected. The COALESCE matters: an item with no return yet is null, and
    // null <> 'R' would not count as true, leaving a sent part open to changes.
    return !ConsultaTitulo("SELECT 1 FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE M WHERE M.ID_TITULO_PAGAR_MODALIDADE = :PARTE AND ("
                           " EXISTS (SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I"
                           "  JOIN ZORVA_FIN.PAGAMENTO_ELETRONICO PE ON PE.SEQUENCIAL_PAGAMENTO = I.SEQUENCIAL_PAGAMENTO"
                           "  WHERE I.ID_TITULO_PAGAR_MODALIDADE = M.ID_TITULO_PAGAR_MODALIDADE AND PE.SITUACAO = 'E'"
                           "  AND COALESCE(I.RETORNO, ' ') <> 'R')"
                           " OR EXISTS (SELECT 1 FROM ZORVA_FIN.PAGAMENTO_TITULO PT WHERE PT.ID_TITULO_PAGAR_MODALIDADE = M.ID_TITULO_PAGAR_MODALIDADE))",
                           {{QStringLiteral("PARTE"), chave}})
                .Vazia();
}

bool ModalidadesTitulo::Referenciada(const Variant& chave)
{
    // Wider than SomenteConsulta: an item in a batch counts whatever its situation or return. A
    // rejected part can therefore be altered but not deleted.
    return !ConsultaTitulo("SELECT 1 WHERE EXISTS (SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I WHERE I.ID_TITULO_PAGAR_MODALIDADE = :PARTE)"
                           " OR EXISTS (SELECT 1 FROM ZORVA_FIN.PAGAMENTO_TITULO PT WHERE PT.ID_TITULO_PAGAR_MODALIDADE = :PARTE)",
                           {{QStringLiteral("PARTE"), chave}})
                .Vazia();
}

std::optional<Currency> ModalidadesTitulo::carteira()
{
    TQuery* t = f_.MainTable;
    // An empty result means "leave the stored value as it is", which differs from zero. It is
    // given when there is no title row or when DATA_BAIXA is filled.
    if (!t || !t->Active() || t->IsEmpty() || !t->FieldByName(QStringLiteral("DATA_BAIXA"))->IsNull())
        return std::nullopt;
    // What can still be paid is the title's net value less its payments.
    const Currency disponivel = titulo_.ValorLiquidoTitulo() - titulo_.TotalBaixasTitulo();
    ConsultaTitulo partes("SELECT COUNT(*), CAST(COALESCE(SUM(M.VALOR), 0) AS NUMERIC(15,2)),"
                          " CAST(COALESCE(SUM(CASE WHEN EXISTS (SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I"
                          "   WHERE I.ID_TITULO_PAGAR_MODALIDADE = M.ID_TITULO_PAGAR_MODALIDADE AND I.RETORNO = 'R') THEN M.VALOR END), 0) AS NUMERIC(15,2))"
                          " FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE M WHERE M.SEQUENCIAL_TITULO_PAGAR = :CHAVE",
                          {{QStringLiteral("CHAVE"), chaveTitulo()}});
    // Without parts the whole available amount is left, with zero as the floor.
    if (VarToInt(partes.Valor(0)) == 0)
        return disponivel > Currency() ? disponivel : Currency();
    // With parts but nothing left to pay, the stored value is kept rather than set to zero.
    if (disponivel <= Currency())
        return std::nullopt;
    // Rejected parts give their amount back: with 1000 available and parts of 700, of which 200
    // were rejected, 1000 - (700 - 200) = 500 is left. Parts above the available amount give zero.
    const Currency resto = disponivel - (VarToCurrency(partes.Valor(1)) - VarToCurrency(partes.Valor(2)));
    return resto > Currency() ? resto : Currency();
}

void ModalidadesTitulo::gravaCarteira()
{
    // Must run after the part has been written, since the sums are read back from the table.
    const std::optional<Currency> valor = carteira();
    if (!valor)
        return;
    ConsultaTitulo::Executa("UPDATE ZORVA_FIN.TITULO_PAGAR SET VALOR_CARTEIRA = :VALOR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE",
                            {{QStringLiteral("VALOR"), Variant::fromValue(*valor)}, {QStringLiteral("CHAVE"), chaveTitulo()}});
    // The title row in memory takes the same value, so the form agrees with the table without
    // being reloaded.
    f_.MainTable->FieldByName(QStringLiteral("VALOR_CARTEIRA"))->SetStoredValue(Variant::fromValue(*valor));
}

void ModalidadesTitulo::mostraCarteira()
{
    // A title not yet stored gets its value with its first save.
    if (f_.MainTable->State() == TDataSetState::Insert)
        return;
    // The value shown is the one the parts leave, whatever the row holds: the
    // save compares it with no other session's.
    ColunaNaoConferida(f_.MainTable, QStringLiteral("VALOR_CARTEIRA"));
    // When carteira gives no value, the one already shown stays.
    if (const std::optional<Currency> valor = carteira())
        f_.MainTable->FieldByName(QStringLiteral("VALOR_CARTEIRA"))->SetStoredValue(Variant::fromValue(*valor));
}

// ---------------------------------------------------------------- events

void ModalidadesTitulo::Q_Titulo_ModalidadeAfterOpen()
{
    for (const char* campo : {"VALOR", "VALOR_DOCUMENTO", "VALOR_RECEITA_BRUTA_ACUMULADA", "VALOR_HONORARIO", "VALOR_OUTRAS_ENTIDADES"})
        Q_Titulo_Modalidade->FieldAttributes(QString::fromLatin1(campo)).DisplayFormat = QStringLiteral("##,###,##0.00");
    // Without a title row there is no amount to compare, so the button and the payee keep their
    // state.
    TQuery* t = f_.MainTable;
    if (!t || !t->Active() || t->IsEmpty())
        return;
    const Currency disponivel = titulo_.ValorLiquidoTitulo() - titulo_.TotalBaixasTitulo();
    // The payments page's list follows the parts' reload.
    if (TQuery* baixas = titulo_.BaixasTitulo(); baixas->Active()) {
        // Closed and reopened to read the payments again; a list that was not open is left closed.
        baixas->Close();
        baixas->Open();
    }
    // The current row's title-wide totals are enough. With 900 entered and 100 rejected, 800 is
    // allocated; if 1000 is available, 200 remains and Add is enabled.
    const Currency alocado = Q_Titulo_Modalidade->IsEmpty() ? Currency()
                                                            : dinheiro(*Q_Titulo_Modalidade, "VALOR_TOTAL_LANCADO") -
                                                                  dinheiro(*Q_Titulo_Modalidade, "VALOR_TOTAL_REJEITADO");
    SpeedButton1->SetEnabled(disponivel - alocado > Currency());
    // The title in memory shows what its parts leave; the value is written
    // only by a save.
    mostraCarteira();
    // The favoured party is fixed once a part carries its account.
    const bool semPartes = Q_Titulo_Modalidade->IsEmpty();
    titulo_.FavorecidoLivre(semPartes);
}

void ModalidadesTitulo::Q_Titulo_ModalidadeAfterInsert()
{
    TQuery* q = Q_Titulo_Modalidade;
    auto campo = [q](const char* nome) { return q->FieldByName(QString::fromLatin1(nome)); };
    // The key is drawn at insertion, so the row has one before it is stored; an insertion given up
    // leaves a gap in the sequence.
    campo("ID_TITULO_PAGAR_MODALIDADE")->SetAsInteger(qint64(ProximoSequencial(QStringLiteral("ZORVA_FIN.SQ_TITULO_PAGAR_MODALIDADE"))));
    campo("SEQUENCIAL_TITULO_PAGAR")->SetValue(chaveTitulo());
    // Code and description are set as a pair; changing one default means changing the other.
    campo("MODALIDADE_PAGAMENTO")->SetAsString(QStringLiteral("01"));
    campo("DESCRICAO_MODALIDADE")->SetAsString(QStringLiteral("Crédito Conta Corrente"));
    for (const char* nome : {"VALOR_RECEITA_BRUTA_ACUMULADA", "PAGAMENTO_FGTS", "VALOR_OUTRAS_ENTIDADES"})
        campo(nome)->SetAsInteger(0);
    campo("CODIGO_INDICE")->SetAsInteger(1);
    // Read again here, so the suggested amount counts parts stored since the page was loaded.
    abreTotal();
    const Currency comprometido = dinheiro(*Q_Total_Modalidade, "VALOR_TOTAL") - dinheiro(*Q_Total_Modalidade, "VALOR_MODALIDADE_BAIXADA");
    // Suggests what is still open: an updated value of 1000 with a total of 600, of which 100 is
    // settled, gives 1000 - (600 - 100) = 500. The user may change it, and the post checks it
    // against the net value.
    campo("VALOR")->SetAsCurrency(dinheiro(*f_.MainTable, "VALOR_ATUALIZADO") - comprometido);
    const Variant tipoConta = ConsultaTitulo("SELECT TIPO_CONTA FROM ZORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :FORNECEDOR",
                                             {{QStringLiteral("FORNECEDOR"), f_.MainTable->FieldByName(QStringLiteral("CODIGO_FORNECEDOR"))->Value()}})
                                  .Valor();
    // Anything but "2", a missing supplier included, becomes "1". The PIX checks later widen it to
    // two characters.
    campo("TIPO_CONTA")->SetAsString(VarToStr(tipoConta).trimmed() == u"2" ? QStringLiteral("2") : QStringLiteral("1"));
}

namespace {

ValoresModalidade valoresDe(const TDataSet& q)
{
    ValoresModalidade v;
    // Names go in as capitals because the checks look columns up by upper-case literals. Joined
    // columns are included, so the INSS parameter's code and description can be cleared too.
    for (int i = 0; i < q.FieldCount(); ++i)
        v.insert(q.Field(i)->FieldName().toUpper(), q.Field(i)->Value());
    return v;
}

void aplica(TDataSet& q, const std::vector<std::pair<QString, Variant>>& alteracoes)
{
    // A column the data set does not have is skipped without notice.
    for (const auto& [coluna, valor] : alteracoes)
        if (TField* f = q.FindField(coluna))
            f->SetValue(valor);
}

}  // namespace

void ModalidadesTitulo::Q_Titulo_ModalidadeBeforePost()
{
    TQuery* q = Q_Titulo_Modalidade;
    // Does not return: after the message and the focus change, Abort raises and the post is
    // cancelled. The calls below rely on this and have no return of their own.
    auto falha = [this](const FalhaModalidade& f) {
        MessageDlg(f.texto, f.tipo, mbOK);
        if (f.foco != FocoModalidade::Nenhum && Editor.Foca)
            Editor.Foca(f.foco);
        Abort();
    };
    ContextoChecagemModalidade c;
    c.nova = q->State() == TDataSetState::Insert;
    // Only the text "1" turns the document check on; an absent setting leaves it off.
    const Variant validar = ValorConfiguracao(QStringLiteral("validar_cnpj_cpf"));
    c.validarCnpjCpf = !VarIsNull(validar) && VarToStr(validar).trimmed() == u"1";
    // The editor's layout is preferred, since the row's own comes from a join on the stored bank
    // and a new part has none yet.
    c.leiautePagfor = Editor.LeiautePagfor ? Editor.LeiautePagfor() : q->FieldByName(QStringLiteral("LEIAUTE_PAGFOR"))->AsString();
    c.linha = valoresDe(*q);
    ResultadoChecagemModalidade banco = ChecaBancoModalidade(c);
    if (banco.falha)
        falha(*banco.falha);
    // Applied before the boleto write-back and the second snapshot, so both work on the changed
    // row.
    aplica(*q, banco.alteracoes);
    if (Editor.SetaValorCampoBoleto)
        Editor.SetaValorCampoBoleto();

    // The totals are read with the title locked: a part another user stores
    // meanwhile waits, or counts here.
    travaTitulo();
    // Must follow the lock: totals read before it could miss a part that another session was just
    // storing.
    abreTotal();
    c.valorTotal = dinheiro(*Q_Total_Modalidade, "VALOR_TOTAL");
    c.valorBaixado = dinheiro(*Q_Total_Modalidade, "VALOR_MODALIDADE_BAIXADA");
    if (!c.nova) {
        // What the total holds of this part as stored: nothing once it was
        // rejected or settled.
        const Variant antigo = ConsultaTitulo("SELECT M.VALOR FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE M WHERE M.ID_TITULO_PAGAR_MODALIDADE = :PARTE"
                                              " AND NOT EXISTS (SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I"
                                              "  WHERE I.ID_TITULO_PAGAR_MODALIDADE = M.ID_TITULO_PAGAR_MODALIDADE AND I.RETORNO = 'R')"
                                              " AND NOT EXISTS (SELECT 1 FROM ZORVA_FIN.PAGAMENTO_TITULO PT"
                                              "  WHERE PT.ID_TITULO_PAGAR_MODALIDADE = M.ID_TITULO_PAGAR_MODALIDADE)",
                                              {{QStringLiteral("PARTE"), q->FieldByName(kChaveParte)->OldValue()}})
                                   .Valor();
        // No row found means zero. A settled part is held in both the total and the settled sum,
        // which cancel out, so taking its old amount off again would count it twice; a rejected
        // part is in neither the total nor this amount.
        c.valorAntigoNoTotal = VarIsNull(antigo) ? Currency() : VarToCurrency(antigo);
    }
    const TDataSet& t = *f_.MainTable;
    c.valorTitulo = dinheiro(t, "VALOR");
    c.valorAberto = dinheiro(t, "VALOR_ABERTO");
    c.valorAtualizado = dinheiro(t, "VALOR_ATUALIZADO");
    c.valorLiquido = dinheiro(t, "VALOR_LIQUIDO");
    // Taken afresh, because the bank checks and the boleto write-back may have changed columns
    // since the first snapshot.
    c.linha = valoresDe(*q);
    ResultadoChecagemModalidade gravacao = ChecaGravacaoModalidade(c);
    if (gravacao.falha)
        falha(*gravacao.falha);
    // Still inside BeforePost, so these values are part of the same post.
    aplica(*q, gravacao.alteracoes);
}

// ---------------------------------------------------------------- buttons

TF_DetailGrid2* ModalidadesTitulo::editor()
{
    // The title is handed over on each request, before the editor is used. With no editor form
    // attached the result is null, which the callers test.
    if (Editor.Form && Editor.Titulo)
        Editor.Titulo(f_.MainTable);
    return Editor.Form;
}

void ModalidadesTitulo::SpeedButton1Click()
{
    // Needed although the button is disabled, since the menu item and its shortcut also end up
    // here.
    if (!SpeedButton1->Enabled())
        return;
    TQuery* t = f_.MainTable;
    // A new part needs its title stored first.
    if (editando(t))
        titulo_.Gravar(t);
    if (TF_DetailGrid2* e = editor()) {
        TQuery* q = Q_Titulo_Modalidade;
        e->NovoRegistro(q);
    }
    // The title goes into edit state before the reload, so AfterOpen runs with the title already
    // being edited.
    if (t->State() == TDataSetState::Browse && !t->IsEmpty())
        t->Edit();
    // Reloads whether or not the editor stored a part, which brings totals, Add button and
    // portfolio value up to date.
    Abre();
}

void ModalidadesTitulo::SpeedButton2Click()
{
    TQuery* q = Q_Titulo_Modalidade;
    TQuery* t = f_.MainTable;
    // Where changes are barred, by the button, the form's NO_Update or its saved-objects state,
    // the handler can still show the part.
    const bool alteravel = SpeedButton2->Enabled() && !f_.NO_Update && !f_.SaveObjectsNow && f_.SavedObjectsCount == 0;
    if (!alteravel) {
        if (q->Active() && !q->IsEmpty())
            if (TF_DetailGrid2* e = editor())
                e->ConsultaRegistro(q);
        return;
    }
    // Only a title not yet stored is saved first here; one under edit already has its row for the
    // part to refer to.
    if (t->State() == TDataSetState::Insert)
        titulo_.Gravar(t);
    if (TF_DetailGrid2* e = editor()) {
        // With no part to modify, this acts as Add. An existing part is asked for its state at
        // this moment, so one sent or settled since the page was loaded opens for consultation.
        if (!q->Active() || q->IsEmpty())
            e->NovoRegistro(q);
        else if (SomenteConsulta(q->FieldByName(kChaveParte)->Value()))
            e->ConsultaRegistro(q);
        else
            e->AlteraRegistro(q);
    }
    Abre();
}

void ModalidadesTitulo::SpeedButton3Click()
{
    TQuery* q = Q_Titulo_Modalidade;
    if (SpeedButton3->Enabled() && q->Active() && !q->IsEmpty()) {
        // Tells the user before a deletion is started. The hook before the write asks again with
        // the title locked, because the part may have entered a batch in the meantime.
        if (Referenciada(q->FieldByName(kChaveParte)->Value()))
            MessageDlg(QStringLiteral("Atenção! Esta modalidade já foi enviada ao banco ou liquidada e não pode ser excluída!"), TMsgDlgType::Warning,
                       mbOK);
        else if (TF_DetailGrid2* e = editor())
            e->ExcluiRegistro(q);
        // Reopens with the key bound by the last Abre, which discards the shown rows and runs
        // AfterOpen again.
        q->Close();
        q->Open();
    }
    // Done even when nothing was deleted, so the totals match the table on leaving.
    abreTotal();
}
