/*
 * Runs the search window over payable titles: one large query, a filter panel, a grid and the
 * buttons that hand a row to the detail form or the list to the report. The query text carries
 * marked sections, one per condition, and sql_titulo_pagar keeps that text as first written. A
 * search restores the text and opens the query; the BeforeOpen handler then reads the filter
 * controls, switches sections on and binds the parameters, and the AfterOpen handler sets number
 * formats and column widths. FormCreate has to run before a search, since it saves the text;
 * FormShow starts the first one.
 */
#include "payables/U_Titulo_Pagar.h"

#include "framework/U_Preview.h"
#include "framework/U_Rotinas_Banco.h"
#include "framework/ConsultaTitulo.h"
#include "payables/U_Relatorio_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/recibos/U_Titulo_Pagar_DataPagamento.h"
#include "platform/app/Application.h"
#include "platform/app/StrToInt.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitPanel.h"

#include <zorva/errors.h>

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <iterator>
#include <vector>

TF_Titulo_Pagar* F_Titulo_Pagar = nullptr;

namespace {

// A date the save cuts to the day. One still on the day the row holds keeps
// the stored value: a save of other columns never drops a time of day the
// host wrote. The typed date is named once, so the save's claim still
// compares the column.
QString DataNoDia(const char* coluna)
{
    // arg puts the column name in at each %1, the parameter name included. With 2024-03-05 14:30
    // stored, a typed 2024-03-05 keeps 14:30, while a typed 2024-03-06 is stored as midnight of
    // the 6th. A null typed date makes the comparison null, so the ELSE branch stores null; a null
    // stored date takes the same branch and gets the new day.
    return QStringLiteral("  %1 = (SELECT CASE WHEN DATE_TRUNC('day', D.NOVA) = DATE_TRUNC('day', %1) THEN %1"
                          " ELSE DATE_TRUNC('day', D.NOVA) END FROM (SELECT CAST(:%1 AS TIMESTAMP) AS NOVA) D)")
        .arg(QString::fromLatin1(coluna));
}

// The section names of the list's statement. The BeforeOpen handler switches this whole list off
// first, so a section added to the statement and left out here would stay on, since sections are
// written in the switched-on form. The numbered names follow the order of kCampos: CRITERIO-06
// tests the issue date, and Data_Emissao is entry 6 counted from zero.
const QStringList kCriterios = {
    QStringLiteral("CRITERIO-00"), QStringLiteral("CRITERIO-01"), QStringLiteral("CRITERIO-02"), QStringLiteral("CRITERIO-03"),
    QStringLiteral("CRITERIO-04"), QStringLiteral("CRITERIO-05"), QStringLiteral("CRITERIO-06"), QStringLiteral("CRITERIO-07"),
    QStringLiteral("CRITERIO-08"), QStringLiteral("CRITERIO-09"), QStringLiteral("CRITERIO-10"), QStringLiteral("CRITERIO-11"),
    QStringLiteral("CRITERIO-12"), QStringLiteral("CRITERIO-13"), QStringLiteral("CRITERIO-A"),  QStringLiteral("CRITERIO-B"),
    QStringLiteral("CRITERIO-C"),  QStringLiteral("CRITERIO-D"),  QStringLiteral("CRITERIO-E"),  QStringLiteral("CRITERIO-U"),
    QStringLiteral("CRITERIO-U2"), QStringLiteral("CRITERIO-R"),  QStringLiteral("CRITERIO-F"),
};

// The word-search fields: entry, parameter and how the typed text converts.
enum class Conversao { Texto, Numero, Valor, Data };
struct CampoPesquisa {
    const char* entrada;
    const char* parametro;
    Conversao conversao;
};
// The position in this table is used three ways: as the item index of ComboBox1, as the number of
// the criterion (entry 9, Valor, is CRITERIO-09) and in ComboBox1Change, which tests positions 1
// and 6 to 9 for the comparison operators. Inserting or moving an entry means changing these
// together.
const CampoPesquisa kCampos[] = {
    {"Numero_Titulo", "NUMERO_TITULO", Conversao::Texto},
    {"Sequencial_Titulo_Pagar", "CHAVE", Conversao::Numero},
    {"Codigo_Especie", "CODIGO_ESPECIE", Conversao::Texto},
    {"Numero_Titulo_Banco", "NUMERO_TITULO_BANCO", Conversao::Texto},
    {"Favorecido", "FAVORECIDO", Conversao::Texto},
    {"Nome_Fantasia_Fornecedor", "NOME_FANTASIA", Conversao::Texto},
    {"Data_Emissao", "DATA_EMISSAO", Conversao::Data},
    {"Data_Vencimento", "DATA_VENCIMENTO", Conversao::Data},
    {"Data_Baixa", "DATA_BAIXA", Conversao::Data},
    {"Valor", "VALOR", Conversao::Valor},
    {"Código Fornecedor", "CODIGO_FORNECEDOR", Conversao::Texto},
    {"No. Ordem Venda", "NUMERO_ORDEM_VENDA", Conversao::Texto},
    {"No. Referência Frigorifico", "NUMERO_REFERENCIA_FRIGORIFICO", Conversao::Texto},
    {"No. Referência Cliente", "NUMERO_REFERENCIA_CLIENTE", Conversao::Texto},
};

struct Coluna {
    const char* campo;
    const char* titulo;
    int largura;
};
// The list's columns at their designed widths; those that hold numbers, amounts
// and situations widen to their widest text, so no digit is ever cut.
const Coluna kColunas[] = {{"CODIGO_EMPRESA", "Empresa", 62}, {"SEQUENCIAL_TITULO_PAGAR", "Chave", 59},
                            {"CODIGO_ESPECIE", "Espécie", 60}, {"NUMERO_TITULO", "Número", 93},
                            {"CODIGO_FORNECEDOR", "Fornecedor", 82}, {"RAZAO_SOCIAL_FORNECEDOR", "Favorecido", 280},
                            {"DATA_VENCIMENTO", "Vencimento", 86}, {"CIFRA", "Moeda", 54},
                            {"VALOR", "Valor", 80}, {"SITUACAO", "Situação", 80}, {"RETORNO", "PagFor", 54},
                            {"VALOR_ATUALIZADO", "Valor Atualizado", 116}, {"VALOR_PAGO", "Valor Pago", 86},
                            {"NUMERO_TITULO_BANCO", "Nº Título Banco", 112},
                            {"DATA_VENCIMENTO_ORIGINAL", "Vencto Original", 106}, {"DATA_BAIXA", "Liquidação", 86},
                            {"CODIGO_TIPO_BAIXA", "Tipo Baixa", 78},
                            {"DESCRICAO_MODALIDADE_PAGAMENTO", "Modalidade Pagamento", 199},
                            {"CODIGO_BANCO_PAGAMENTO", "Banco Pagamento", 120},
                            {"CODIGO_AGENCIA_PAGAMENTO", "Agência Pagamento", 128},
                            {"NUMERO_CONTA_PAGAMENTO", "Conta Corrente Pagamento", 168},
                            {"DOCUMENTO_PAGAMENTO", "Documento Pagamento", 150},
                            {"NUMERO_ORDEM_VENDA", "No. Ordem Venda", 120},
                            {"NUMERO_REFERENCIA_FRIGORIFICO", "No. Referência Frigorífico", 172},
                            {"NUMERO_REFERENCIA_CLIENTE", "No. Frigorífico Cliente", 160}};
const char* const kColunasAjustadas[] = {"SEQUENCIAL_TITULO_PAGAR", "NUMERO_TITULO", "CODIGO_FORNECEDOR", "VALOR", "SITUACAO",
                                         "VALOR_ATUALIZADO", "VALOR_PAGO", "NUMERO_TITULO_BANCO"};

// Operators offered for text. The first three turn into LIKE, with percent signs placed by
// valorPesquisa; the six others go into the statement as they are written here, so an item's text
// is also SQL.
const QStringList kTodosOperadores = {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                                      QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
                                      QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
const QStringList kComparacoes = {QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="),
                                  QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};

// Gives the parameter type for a field's conversion, needed even for a parameter that stays null,
// since a null alone does not show its type. Texto leaves the switch by break and shares the
// return at the end.
TFieldType tipoDe(Conversao c)
{
    switch (c) {
    case Conversao::Numero: return TFieldType::LargeInt;
    case Conversao::Valor: return TFieldType::BCD;
    case Conversao::Data: return TFieldType::Date;
    case Conversao::Texto: break;
    }
    return TFieldType::String;
}

// Where a criterion's section lies in a statement, switched on or off; false when it is not there.
bool achaSecao(const QString& texto, const QString& nome, qsizetype de, qsizetype& inicio, qsizetype& fim)
{
    // Switched on, a section is live SQL between two short comments that end in (I) and (F).
    // Switched off, it is one long comment, opened and closed with the name and (R), so the server
    // skips the condition. The bracket directly after the name keeps CRITERIO-U from matching the
    // start of CRITERIO-U2.
    const QString ligado = QStringLiteral("/*") + nome + QStringLiteral("(I)*/");
    const QString desligado = QStringLiteral("/*") + nome + QStringLiteral("(R)");
    const qsizetype a = texto.indexOf(ligado, de);
    const qsizetype b = texto.indexOf(desligado, de);
    if (a < 0 && b < 0)
        return false;
    // When both forms occur from de onwards, the one that starts first is taken: with the on form
    // at 500 and the off form at 300, ativo is false and inicio becomes 300. A caller that moves
    // de past each find so meets the sections in text order.
    const bool ativo = a >= 0 && (b < 0 || a < b);
    inicio = ativo ? a : b;
    const QString final = ativo ? QStringLiteral("/*") + nome + QStringLiteral("(F)*/") : nome + QStringLiteral("(R)*/");
    // The search starts two characters in, past the opening comment mark. A section without an end
    // counts as not found, but inicio has been changed by then, so the positions mean something
    // just after a true result.
    const qsizetype e = texto.indexOf(final, inicio + 2);
    if (e < 0)
        return false;
    fim = e + final.size();
    return true;
}

// Draws a status dot for the PagFor column: a circle 12 pixels across, centred in a transparent 16
// by 16 image, with a darker rim. DBGrid1DrawColumnCell relies on the width of 16 when it centres
// the image.
QImage figura(const QColor& cor)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(cor.darker(150), 1));
    p.setBrush(cor);
    p.drawEllipse(QRectF(2, 2, 12, 12));
    return img;
}

}  // namespace

// The order of the calls matters: montaFiltros binds the company combo to DS_Empresa and
// montaGrade binds the grid to DS_TituloPagar, both created by montaConsulta. Regras is first
// built without a query because it is initialised before the body runs, and is replaced once the
// query exists.
TF_Titulo_Pagar::TF_Titulo_Pagar(QObject* owner)
    : TF_EntryGrid2(owner, QStringLiteral("F_Titulo_Pagar")), Regras(nullptr, [this] { return EmpresaEscolhida(); })
{
    SetCaption(QStringLiteral("Título a Pagar"));
    SetClientSize(1000, 560);
    montaConsulta();
    montaFiltros();
    montaGrade();
    Image1 = figura(QColor(0xC8, 0xC8, 0xC8));
    Image2 = figura(QColor(0xF0, 0xA0, 0x20));
    B_Print->SetEnabled(true);
    B_Recibo = BotaoBarra(ToolBar1, QStringLiteral("B_Recibo"), QStringLiteral("&Recibo"),
                          QStringLiteral("Imprime o recibo de pagamento"), 67, 26);
    B_Recibo->SetVisible(false);
    B_Recibo->OnClick = [this](QObject* s) { B_ReciboClick(s); };
    ToolBar1->Arrange();
    // The callback reads the company at the moment the rules ask, so a later choice in the combo
    // is seen. Liga comes after the assignment, on the object that knows the query.
    Regras = RegrasTituloPagar(Q_TituloPagar, [this] { return EmpresaEscolhida(); });
    Regras.Liga();
}

TF_Titulo_Pagar::~TF_Titulo_Pagar()
{
    // Another window may have taken the global pointer since, in which case it is left alone.
    if (F_Titulo_Pagar == this)
        F_Titulo_Pagar = nullptr;
}

// Creates the queries, the write statements and the data sources, and opens nothing. Field names
// of the select list are used again as text by the grid, the report, the cell painter and the
// number formats, so renaming one means following it there.
void TF_Titulo_Pagar::montaConsulta()
{
    // In the statement below, amounts follow the title's currency. For a title in a foreign index,
    // VALOR_ATUALIZADO is the unsettled rest at the day's quotation: 1000 less 400 settled, at
    // 5.00, gives 3000, and VALOR_ATUALIZADO_DOLAR shows the 600. In the national currency the
    // updated amount comes from the database function, and the second column divides it by the
    // quotation. The lateral part V uses the quotation of M, so M has to stay before V.
    Q_TituloPagar = new TQuery(this);
    // MENOR_CAMBIO is the rate of the contract with the lowest ID_CONTRATO_CAMBIO, not the
    // smallest rate: contracts 7 at 5.20 and 9 at 4.90 give 5.20. CAMBIO uses it for titles of
    // origin T that name no contract of their own; a named contract with a rate goes first, and in
    // the remaining cases the day's quotation is taken.
    Q_TituloPagar->SetName(QStringLiteral("Q_TituloPagar"));
    // Payment columns collapse several payments into one text: banks 1 and 2 on the same title
    // give DIVERSOS, two payments from bank 1 give 1, and a payment without a bank movement counts
    // as bank 0. Sale orders are joined into one list, cut at 100 characters, so orders 12 and 15
    // read "12, 15"; a search for 12 with = misses that title, and Contendo finds it.
    Q_TituloPagar->SetDatabaseName(QStringLiteral("Data_Base"));
    // Side tables that can hold several rows for a title, such as payments and approvals, are
    // grouped by title before the join, so that a title stays one row. Parameters such as :VALOR
    // and :FAVORECIDO also stand in the select list as P_ columns. They are therefore part of the
    // statement even when their criterion is switched off, which is why the BeforeOpen handler
    // binds the whole set.
    Q_TituloPagar->SQL().SetLines({
        QStringLiteral("SELECT /*PRG #4043*/ T.SEQUENCIAL_TITULO_PAGAR, T.CODIGO_EMPRESA, T.CODIGO_EMPRESA_LOCAL,"),
        QStringLiteral("       T.CODIGO_FORNECEDOR, T.CODIGO_FAVORECIDO, T.ID_CONTA_CORRENTE_ENTIDADE,"),
        QStringLiteral("       T.RAZAO_SOCIAL_FAVORECIDO, T.TIPO_PESSOA_FAVORECIDO, T.CNPJ_CPF_FAVORECIDO,"),
        QStringLiteral("       T.CODIGO_BANCO_FORNECEDOR, T.CODIGO_AGENCIA_FORNECEDOR, T.DIGITO_AGENCIA_FORNECEDOR,"),
        QStringLiteral("       T.CONTA_CORRENTE_FORNECEDOR, T.DIGITO_CONTA_FORNECEDOR, T.TIPO_CONTA, T.NUMERO_TITULO,"),
        QStringLiteral("       T.NUMERO_TITULO_BANCO, T.SEQUENCIAL_ESPECIE_TITULO, T.ORIGEM, T.DOCUMENTO,"),
        QStringLiteral("       T.CODIGO_OBJETO_CUSTO, T.CODIGO_EMPENHO, T.CODIGO_BANCO, T.CODIGO_USUARIO,"),
        QStringLiteral("       T.USUARIO_CRIACAO, T.DATA_EMISSAO, T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO,"),
        QStringLiteral("       T.DATA_DESCONTO, T.VALOR, T.MULTA, T.JUROS_MULTA, T.MORA_DIARIA, T.JUROS_MORA,"),
        QStringLiteral("       T.VALOR_JUROS, T.DESCONTO, T.TIPO_DESCONTO, T.DESCONTO_DIARIO, T.ABATIMENTO, T.DESPESAS,"),
        QStringLiteral("       T.TAXA_BOLETO, T.VALOR_CARTEIRA, T.CODIGO_INDICE, T.DATA_FECHAMENTO_CAMBIO,"),
        QStringLiteral("       T.VALOR_FECHAMENTO_CAMBIO, T.ID_CONTRATO_CAMBIO, T.MODALIDADE_PAGAMENTO, T.CARTEIRA,"),
        QStringLiteral("       T.NOSSO_NUMERO, T.FATOR_VENCIMENTO, T.DIGITO_CODIGO_BARRA, T.CAMPO_LIVRE, T.VALOR_DOCUMENTO,"),
        QStringLiteral("       T.TIPO_DOCUMENTO, T.FINALIDADE_DOC, T.INSTRUCAO, T.OBSERVACAO_PAGFOR,"),
        QStringLiteral("       T.SEQUENCIAL_NOTA_ENTRADA, T.ID_ADIANTAMENTO_FORNECEDOR, T.SEQUENCIAL_ROMANEIO,"),
        QStringLiteral("       T.ID_CONTRATO, T.ID_CTE_VIAGEM, T.SEQUENCIAL_TRIBUTACAO_ENTRADA,"),
        QStringLiteral("       T.ID_BOLETIM_OCORRENCIA_DEV, T.ID_BOLETIM_OCORRENCIA_GNRE, T.COMPRA_GADO_APROVADA,"),
        QStringLiteral("       T.DATA_BAIXA, T.VALOR_PAGO, T.USUARIO_BAIXA, T.CODIGO_TIPO_BAIXA, T.JUSTIFICATIVA,"),
        QStringLiteral("       T.SITUACAO_APROVACAO, T.USUARIO_APROVACAO_PAGTO, T.DATA_APROVACAO_PAGTO, T.CODIGO_CLIENTE,"),
        QStringLiteral("       T.PEDIDO_CHEQUE, T.STATUS_PAGFOR, T.DATA_BAIXA_PAGFOR, T.USUARIO_REDIRECIONAMENTO,"),
        QStringLiteral("       T.DATA_REDIRECIONAMENTO, T.DATA_INTEGRACAO, T.DATA_ENVIO, T.DATA_CRIACAO,"),
        QStringLiteral("       T.EXCLUIR_FLUXO_CAIXA, T.ID_INTEGRACAO_CONTABIL, T.TITULO_ICMS_FRETE,"),
        QStringLiteral("       T.PAGAMENTO_ANTECIPADO_LIBERADO, T.NUMERO_RECNO_DATAFLEX, T.FINALIDADE_CHEQUE,"),
        QStringLiteral("       T.FINALIDADE_TITULO, T.CODIGO_REPRESENTANTE, T.ANO_NOSSO_NUMERO,"),
        QStringLiteral("       T.OBSERVACAO,"),
        QStringLiteral("       CASE WHEN T.CODIGO_INDICE <> M.MOEDA_NACIONAL THEN ROUND(T.VALOR * V.CAMBIO, 4) ELSE T.VALOR END AS VALOR_TITULO,"),
        QStringLiteral("       E.CODIGO_ESPECIE, E.DESCRICAO AS DESCRICAO_ESPECIE_TITULO, F.RAZAO_SOCIAL AS FAVORECIDO,"),
        QStringLiteral("       I.MASCARA, I.CIFRA, I.DESCRICAO AS DESCRICAO_INDICE,"),
        QStringLiteral("       TO_CHAR(CAST(:HOJE AS DATE), 'DD/MM/YYYY') || ' - ' || TRANSLATE(TO_CHAR(M.COTACAO, 'FM9990.000'), '.', ',') AS COTACAO_DIA,"),
        QStringLiteral("       V.ATUALIZADO AS VALOR_LIQUIDO,"),
        QStringLiteral("       CASE WHEN T.CODIGO_INDICE <> M.MOEDA_NACIONAL THEN ROUND((T.VALOR - V.LIQUIDADO) * M.COTACAO, 4)"),
        QStringLiteral("            ELSE V.ATUALIZADO END AS VALOR_ATUALIZADO,"),
        QStringLiteral("       CASE WHEN T.CODIGO_INDICE <> M.MOEDA_NACIONAL THEN T.VALOR - V.LIQUIDADO"),
        QStringLiteral("            ELSE ROUND(V.ATUALIZADO / M.COTACAO, 4) END AS VALOR_ATUALIZADO_DOLAR,"),
        QStringLiteral("       V.LIQUIDADO AS VALOR_LIQUIDO_DOLAR,"),
        QStringLiteral("       ZORVA_FIN.PKG_TITULO_PAGAR__VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE) AS VALOR_ABERTO,"),
        QStringLiteral("       CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN CLI.CGC ELSE F.CGC END AS CGC_FORNECEDOR,"),
        QStringLiteral("       CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN CLI.RAZAO_SOCIAL ELSE F.RAZAO_SOCIAL END AS RAZAO_SOCIAL_FORNECEDOR,"),
        QStringLiteral("       CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN CLI.TIPO_PESSOA ELSE F.TIPO_PESSOA END AS TIPO_PESSOA_FORNECEDOR,"),
        QStringLiteral("       CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN CLI.CODIGO_CLIENTE ELSE F.CODIGO_FORNECEDOR END AS CODIGO_CLIENTE_FORNECEDOR,"),
        QStringLiteral("       AP.USUARIO_VISTO, TO_CHAR(AP.DATA_VISTO, 'DD/MM/YYYY HH24:MI:SS') AS DATA_VISTO,"),
        QStringLiteral("       AP.USUARIO_APROVACAO, TO_CHAR(AP.DATA_APROVACAO, 'DD/MM/YYYY HH24:MI:SS') AS DATA_APROVACAO,"),
        QStringLiteral("       F.CODIGO_BANCO AS CODIGO_BANCO_F, F.CODIGO_AGENCIA AS CODIGO_AGENCIA_F, F.DIGITO_AGENCIA AS DIGITO_AGENCIA_F,"),
        QStringLiteral("       F.CONTA_CORRENTE_FORNECEDOR AS CONTA_CORRENTE_F, F.DIGITO_CONTA_CORRENTE AS DIGITO_CONTA_CORRENTE_F,"),
        QStringLiteral("       F.NOME_FANTASIA AS NOME_FANTASIA_FORNECEDOR, FAV.RAZAO_SOCIAL AS RAZAO_FAVORECIDO,"),
        QStringLiteral("       EMP.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA, LOC.RAZAO_SOCIAL AS RAZAO_SOCIAL_LOCAL, B.NOME AS NOME_BANCO,"),
        QStringLiteral("       CASE T.SITUACAO_APROVACAO WHEN 'N' THEN 'Pendente' WHEN 'V' THEN 'Vistado' WHEN 'A' THEN 'Aprovado'"),
        QStringLiteral("            WHEN 'R' THEN 'Não Aprovado' END AS SITUACAO,"),
        QStringLiteral("       CASE WHEN T.DATA_BAIXA IS NULL AND EXISTS (SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO IPE"),
        QStringLiteral("            WHERE IPE.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND IPE.RETORNO IS NULL) THEN 1 ELSE 0 END AS RETORNO,"),
        QStringLiteral("       COALESCE(AP.EXISTE_APROVACAO, 0) AS EXISTE_APROVACAO, COALESCE(AP.EXISTE_VISTO, 0) AS EXISTE_VISTO,"),
        QStringLiteral("       TO_CHAR(T.DATA_REDIRECIONAMENTO, 'DD/MM/YYYY HH24:MI:SS') AS DATA_HORA_REDIRECIONAMENTO,"),
        QStringLiteral("       CASE T.TIPO_DESCONTO WHEN 'P' THEN '%' WHEN 'V' THEN '$' END AS DESC_TIPO_DESCONTO,"),
        QStringLiteral("       MP.DESCRICAO_MODALIDADE_PAGAMENTO, PG.CODIGO_BANCO_PAGAMENTO, PG.CODIGO_AGENCIA_PAGAMENTO,"),
        QStringLiteral("       PG.NUMERO_CONTA_PAGAMENTO, PG.DOCUMENTO_PAGAMENTO,"),
        QStringLiteral("       COALESCE(CCS.CONTRATOS, 0) AS CONTRATO_CAMBIO,"),
        QStringLiteral("       V.CAMBIO AS VALOR_CAMBIO, M.COTACAO AS COTACAO_HOJE, T.VALOR AS VALOR_TOTAL,"),
        QStringLiteral("       CAST(:ABERTO AS VARCHAR(1)) AS P_ABERTO, CAST(:VENCIDO AS VARCHAR(1)) AS P_VENCIDO,"),
        QStringLiteral("       CAST(:LIQUIDADO AS VARCHAR(1)) AS P_LIQUIDADO, CAST(:CHAVE AS NUMERIC) AS P_CHAVE,"),
        QStringLiteral("       CAST(:HOJE AS DATE) AS P_HOJE, CAST(:USUARIO AS VARCHAR(60)) AS USUARIO, CAST(:EMPRESA AS NUMERIC) AS P_EMPRESA,"),
        QStringLiteral("       CAST(:NUMERO_TITULO AS VARCHAR(100)) AS P_NUMERO_TITULO, CAST(:CODIGO_ESPECIE AS VARCHAR(100)) AS P_CODIGO_ESPECIE,"),
        QStringLiteral("       CAST(:NUMERO_TITULO_BANCO AS VARCHAR(100)) AS P_NUMERO_TITULO_BANCO, CAST(:FAVORECIDO AS VARCHAR(200)) AS P_FAVORECIDO,"),
        QStringLiteral("       CAST(:NOME_FANTASIA AS VARCHAR(200)) AS P_NOME_FANTASIA, CAST(:DATA_EMISSAO AS DATE) AS P_DATA_EMISSAO,"),
        QStringLiteral("       CAST(:DATA_VENCIMENTO AS DATE) AS P_DATA_VENCIMENTO, CAST(:DATA_BAIXA AS DATE) AS P_DATA_BAIXA,"),
        QStringLiteral("       CAST(:VALOR AS NUMERIC) AS P_VALOR, CAST(:RETORNO_PAGFOR AS NUMERIC) AS P_RETORNO_PAGFOR,"),
        QStringLiteral("       CAST(:CODIGO_FORNECEDOR AS VARCHAR(100)) AS P_CODIGO_FORNECEDOR,"),
        QStringLiteral("       CAST(:NUMERO_ORDEM_VENDA AS VARCHAR(100)) AS P_NUMERO_ORDEM_VENDA,"),
        QStringLiteral("       CAST(:NUMERO_REFERENCIA_FRIGORIFICO AS VARCHAR(100)) AS P_NUMERO_REF_FRIGORIFICO,"),
        QStringLiteral("       CAST(:NUMERO_REFERENCIA_CLIENTE AS VARCHAR(100)) AS P_NUMERO_REFERENCIA_CLIENTE,"),
        QStringLiteral("       OV.NUMERO_ORDEM_VENDA, OV.NUMERO_REFERENCIA_FRIGORIFICO, OV.NUMERO_REFERENCIA_CLIENTE,"),
        QStringLiteral("       COALESCE(CCE.CNPJ_CPF, FAV.CGC) AS CGC_FAVORECIDO,"),
        QStringLiteral("       CONCAT(COALESCE(CCE.CODIGO_BANCO, FAV.CODIGO_BANCO), '-', BF.NOME) AS BANCO_FAV,"),
        QStringLiteral("       CONCAT(COALESCE(CCE.CODIGO_AGENCIA, FAV.CODIGO_AGENCIA), '-', COALESCE(CCE.DIGITO_AGENCIA, FAV.DIGITO_AGENCIA)) AS CODIGO_AGENCIA_FAV,"),
        QStringLiteral("       CONCAT(COALESCE(CCE.CONTA_CORRENTE, FAV.CONTA_CORRENTE_FORNECEDOR), '-',"),
        QStringLiteral("              COALESCE(CCE.DIGITO_CONTA, FAV.DIGITO_CONTA_CORRENTE)) AS CONTA_CORRENTE_FAV,"),
        QStringLiteral("       COALESCE(CCE.TIPO_PESSOA, FAV.TIPO_PESSOA) AS TIPO_PESSOA_FAVORECIDO_CCE,"),
        QStringLiteral("       COALESCE(CCE.CODIGO_BANCO, FAV.CODIGO_BANCO) AS CODIGO_BANCO_FAVORECIDO_CCE,"),
        QStringLiteral("       COALESCE(CCE.CONTA_CORRENTE, FAV.CONTA_CORRENTE_FORNECEDOR) AS CONTA_FAVORECIDO_CCE,"),
        QStringLiteral("       COALESCE(CCE.DIGITO_CONTA, FAV.DIGITO_CONTA_CORRENTE) AS DIGITO_CONTA_FAVORECIDO_CCE,"),
        QStringLiteral("       COALESCE(CCE.CODIGO_AGENCIA, FAV.CODIGO_AGENCIA) AS AGENCIA_FAVORECIDO_CCE,"),
        QStringLiteral("       COALESCE(CCE.DIGITO_AGENCIA, FAV.DIGITO_AGENCIA) AS DIGITO_AGENCIA_CCE"),
        QStringLiteral("  FROM ZORVA_FIN.TITULO_PAGAR T"),
        QStringLiteral("  JOIN ZORVA_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE"),
        QStringLiteral("  JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO"),
        QStringLiteral("  JOIN ZORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = T.CODIGO_EMPRESA"),
        QStringLiteral("  JOIN ZORVA_FIS.EMPRESA LOC ON LOC.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL"),
        QStringLiteral("  LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"),
        QStringLiteral("  LEFT JOIN ZORVA_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = T.CODIGO_CLIENTE"),
        QStringLiteral("  LEFT JOIN ZORVA_MAT.FORNECEDOR FAV ON FAV.CODIGO_FORNECEDOR = T.CODIGO_FAVORECIDO"),
        QStringLiteral("  LEFT JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO"),
        QStringLiteral("  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE_ENTIDADE CCE ON CCE.ID_CONTA_CORRENTE_ENTIDADE = T.ID_CONTA_CORRENTE_ENTIDADE"),
        QStringLiteral("  LEFT JOIN ZORVA_FIN.BANCO BF ON BF.CODIGO_BANCO = COALESCE(CCE.CODIGO_BANCO, FAV.CODIGO_BANCO)"),
        // What a title has in the tables beside it (exchange contracts, approvals,
        // payment parts, payments, sale orders) is grouped once per table and
        // joined by the title, not aggregated again for every row listed.
        // One rate per title: the contract the title names when it is among its
        // contracts, else the lowest; the title stays one row.
        QStringLiteral("  LEFT JOIN (SELECT CC.SEQUENCIAL_TITULO_PAGAR, COUNT(*) AS CONTRATOS,"),
        QStringLiteral("        (ARRAY_AGG(CC.VALOR_CAMBIO ORDER BY CC.ID_CONTRATO_CAMBIO))[1] AS MENOR_CAMBIO"),
        QStringLiteral("        FROM ZORVA_FIN.CONTRATO_CAMBIO CC GROUP BY CC.SEQUENCIAL_TITULO_PAGAR) CCS"),
        QStringLiteral("        ON CCS.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("  LEFT JOIN ZORVA_FIN.CONTRATO_CAMBIO CCT ON CCT.ID_CONTRATO_CAMBIO = T.ID_CONTRATO_CAMBIO"),
        QStringLiteral("        AND CCT.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("  CROSS JOIN LATERAL (SELECT (SELECT CZ.MOEDA_NACIONAL FROM ZORVA.CONFIG_ZORVA CZ LIMIT 1) AS MOEDA_NACIONAL,"),
        // OFFSET 0 keeps each amount computed once per row, however often the list names it.
        QStringLiteral("        ZORVA_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE) AS COTACAO OFFSET 0) M"),
        QStringLiteral("  CROSS JOIN LATERAL (SELECT ROUND(ZORVA_FIN.PKG_TITULO_PAGAR__VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE, T.CODIGO_INDICE), 2) AS LIQUIDADO,"),
        QStringLiteral("        ZORVA_FIN.PKG_TITULO_PAGAR__VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE) AS ATUALIZADO,"),
        QStringLiteral("        CASE WHEN T.ORIGEM = 'T' AND CCT.ID_CONTRATO_CAMBIO IS NOT NULL AND CCT.VALOR_CAMBIO IS NOT NULL THEN CCT.VALOR_CAMBIO"),
        QStringLiteral("             WHEN T.ORIGEM = 'T' AND CCT.ID_CONTRATO_CAMBIO IS NULL AND CCS.MENOR_CAMBIO IS NOT NULL THEN CCS.MENOR_CAMBIO"),
        QStringLiteral("             ELSE M.COTACAO END AS CAMBIO OFFSET 0) V"),
        QStringLiteral("  LEFT JOIN (SELECT A.SEQUENCIAL_TITULO_PAGAR, COUNT(*) FILTER (WHERE A.TIPO = 'A') AS EXISTE_APROVACAO,"),
        QStringLiteral("        COUNT(*) FILTER (WHERE A.TIPO = 'V') AS EXISTE_VISTO,"),
        QStringLiteral("        (ARRAY_AGG(A.USUARIO ORDER BY A.DATA DESC) FILTER (WHERE A.TIPO = 'V'))[1] AS USUARIO_VISTO,"),
        QStringLiteral("        MAX(A.DATA) FILTER (WHERE A.TIPO = 'V') AS DATA_VISTO,"),
        QStringLiteral("        (ARRAY_AGG(A.USUARIO ORDER BY A.DATA DESC) FILTER (WHERE A.TIPO = 'A'))[1] AS USUARIO_APROVACAO,"),
        QStringLiteral("        MAX(A.DATA) FILTER (WHERE A.TIPO = 'A') AS DATA_APROVACAO"),
        QStringLiteral("        FROM ZORVA_FIN.TITULO_PAGAR_APROVACAO A GROUP BY A.SEQUENCIAL_TITULO_PAGAR) AP"),
        QStringLiteral("        ON AP.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("  LEFT JOIN (SELECT TM.SEQUENCIAL_TITULO_PAGAR, CASE WHEN COUNT(DISTINCT TM.DESCRICAO_MODALIDADE) > 1 THEN 'DIVERSAS'"),
        QStringLiteral("        ELSE MAX(TM.DESCRICAO_MODALIDADE) END AS DESCRICAO_MODALIDADE_PAGAMENTO"),
        QStringLiteral("        FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE TM GROUP BY TM.SEQUENCIAL_TITULO_PAGAR) MP"),
        QStringLiteral("        ON MP.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("  LEFT JOIN (SELECT P.SEQUENCIAL_TITULO_PAGAR,"),
        QStringLiteral("        CASE WHEN COUNT(DISTINCT COALESCE(AG.CODIGO_BANCO, 0)) > 1 THEN 'DIVERSOS'"),
        QStringLiteral("             ELSE CAST(MAX(COALESCE(AG.CODIGO_BANCO, 0)) AS VARCHAR) END AS CODIGO_BANCO_PAGAMENTO,"),
        QStringLiteral("        CASE WHEN COUNT(DISTINCT COALESCE(AG.CODIGO_AGENCIA, '0')) > 1 THEN 'DIVERSAS'"),
        QStringLiteral("             ELSE MAX(COALESCE(AG.CODIGO_AGENCIA, '0')) END AS CODIGO_AGENCIA_PAGAMENTO,"),
        QStringLiteral("        CASE WHEN COUNT(DISTINCT COALESCE(CT.NUMERO_CONTA, '0')) > 1 THEN 'DIVERSAS'"),
        QStringLiteral("             ELSE MAX(COALESCE(CT.NUMERO_CONTA, '0')) END AS NUMERO_CONTA_PAGAMENTO,"),
        QStringLiteral("        CASE WHEN COUNT(DISTINCT CONCAT('(', COALESCE(MB.CODIGO_ESPECIE_MOVIMENTO, '0'), ') ', COALESCE(MB.DOCUMENTO, '0'))) > 1"),
        QStringLiteral("             THEN 'DIVERSOS' ELSE MAX(CONCAT('(', COALESCE(MB.CODIGO_ESPECIE_MOVIMENTO, '0'), ') ', COALESCE(MB.DOCUMENTO, '0')))"),
        QStringLiteral("             END AS DOCUMENTO_PAGAMENTO"),
        QStringLiteral("        FROM ZORVA_FIN.PAGAMENTO_TITULO P"),
        QStringLiteral("        LEFT JOIN ZORVA_FIN.MOVIMENTO_BANCARIO MB ON MB.SEQUENCIAL_MOVIMENTO_BANCARIO = P.SEQUENCIAL_MOVIMENTO_BANCARIO"),
        QStringLiteral("        LEFT JOIN ZORVA_FIN.CONTA_CORRENTE CT ON CT.SEQUENCIAL_CONTA_CORRENTE = MB.SEQUENCIAL_CONTA_CORRENTE"),
        QStringLiteral("        LEFT JOIN ZORVA_FIN.AGENCIA AG ON AG.SEQUENCIAL_AGENCIA = CT.SEQUENCIAL_AGENCIA"),
        QStringLiteral("        GROUP BY P.SEQUENCIAL_TITULO_PAGAR) PG ON PG.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR"),
        // A title's entry notes: its own and those of its note due dates.
        QStringLiteral("  LEFT JOIN (SELECT NT.SEQUENCIAL_TITULO_PAGAR,"),
        QStringLiteral("        SUBSTR(STRING_AGG(DISTINCT CAST(OVE.ID_ORDEM_VENDA AS VARCHAR), ', '), 1, 100) AS NUMERO_ORDEM_VENDA,"),
        QStringLiteral("        SUBSTR(STRING_AGG(DISTINCT OVE.NUMERO_REFERENCIA_FRIGORIFICO, ', '), 1, 100) AS NUMERO_REFERENCIA_FRIGORIFICO,"),
        QStringLiteral("        SUBSTR(STRING_AGG(DISTINCT OVE.NUMERO_REFERENCIA_CLIENTE, ', '), 1, 100) AS NUMERO_REFERENCIA_CLIENTE"),
        QStringLiteral("        FROM (SELECT TN.SEQUENCIAL_TITULO_PAGAR, TN.SEQUENCIAL_NOTA_ENTRADA FROM ZORVA_FIN.TITULO_PAGAR TN"),
        QStringLiteral("               WHERE TN.SEQUENCIAL_NOTA_ENTRADA IS NOT NULL"),
        QStringLiteral("              UNION ALL SELECT VN.SEQUENCIAL_TITULO_PAGAR, VN.SEQUENCIAL_NOTA_ENTRADA FROM ZORVA_MAT.VENCIMENTOS_NOTA VN) NT"),
        QStringLiteral("        JOIN ZORVA_MAT.NOTA_ENTRADA_INVOICE NI ON NI.SEQUENCIAL_NOTA_ENTRADA = NT.SEQUENCIAL_NOTA_ENTRADA"),
        QStringLiteral("        JOIN ZORVA_VEN.INVOICE IV ON IV.ID_INVOICE = NI.ID_INVOICE"),
        QStringLiteral("        JOIN ZORVA_VEN.ORDEM_VENDA OVE ON OVE.ID_ORDEM_VENDA = IV.ID_ORDEM_VENDA"),
        QStringLiteral("        GROUP BY NT.SEQUENCIAL_TITULO_PAGAR) OV ON OV.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral(" WHERE T.CODIGO_EMPRESA IN (SELECT EP.CODIGO_EMPRESA FROM ZORVA.EMPRESAS_PERMITIDAS EP)"),
        QStringLiteral("   AND T.CODIGO_EMPRESA_LOCAL IN (SELECT EP.CODIGO_EMPRESA FROM ZORVA.EMPRESAS_PERMITIDAS EP)"),
        QStringLiteral("/*CRITERIO-A(I)*/ AND T.DATA_BAIXA IS NULL /*CRITERIO-A(F)*/"),
        QStringLiteral("/*CRITERIO-B(I)*/ AND T.DATA_VENCIMENTO >= :HOJE /*CRITERIO-B(F)*/"),
        QStringLiteral("/*CRITERIO-C(I)*/ AND T.DATA_VENCIMENTO < :HOJE /*CRITERIO-C(F)*/"),
        QStringLiteral("/*CRITERIO-D(I)*/ AND T.DATA_BAIXA > DATE '1500-01-01' /*CRITERIO-D(F)*/"),
        QStringLiteral("/*CRITERIO-U(I)*/ AND T.USUARIO_CRIACAO = :USUARIO /*CRITERIO-U(F)*/"),
        QStringLiteral("/*CRITERIO-U2(I)*/ AND EXISTS (SELECT 1 FROM ZORVA_FIN.ESPECIE_TITULO_USUARIO EU"),
        QStringLiteral("     WHERE EU.ID_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO AND EU.USUARIO = :USUARIO) /*CRITERIO-U2(F)*/"),
        QStringLiteral("/*CRITERIO-E(I)*/ AND T.CODIGO_EMPRESA = :EMPRESA /*CRITERIO-E(F)*/"),
        QStringLiteral("/*CRITERIO-F(I)*/ AND (T.DATA_VENCIMENTO >= :HOJE OR T.DATA_BAIXA > DATE '1500-01-01') /*CRITERIO-F(F)*/"),
        QStringLiteral("/*CRITERIO-00(I)*/ AND T.NUMERO_TITULO = :NUMERO_TITULO /*CRITERIO-00(F)*/"),
        QStringLiteral("/*CRITERIO-01(I)*/ AND T.SEQUENCIAL_TITULO_PAGAR = :CHAVE /*CRITERIO-01(F)*/"),
        QStringLiteral("/*CRITERIO-02(I)*/ AND E.CODIGO_ESPECIE = :CODIGO_ESPECIE /*CRITERIO-02(F)*/"),
        QStringLiteral("/*CRITERIO-03(I)*/ AND T.NUMERO_TITULO_BANCO = :NUMERO_TITULO_BANCO /*CRITERIO-03(F)*/"),
        QStringLiteral("/*CRITERIO-04(I)*/ AND F.RAZAO_SOCIAL = :FAVORECIDO /*CRITERIO-04(F)*/"),
        QStringLiteral("/*CRITERIO-05(I)*/ AND F.NOME_FANTASIA = :NOME_FANTASIA /*CRITERIO-05(F)*/"),
        QStringLiteral("/*CRITERIO-06(I)*/ AND T.DATA_EMISSAO = :DATA_EMISSAO /*CRITERIO-06(F)*/"),
        QStringLiteral("/*CRITERIO-07(I)*/ AND T.DATA_VENCIMENTO = :DATA_VENCIMENTO /*CRITERIO-07(F)*/"),
        QStringLiteral("/*CRITERIO-08(I)*/ AND T.DATA_BAIXA = :DATA_BAIXA /*CRITERIO-08(F)*/"),
        QStringLiteral("/*CRITERIO-09(I)*/ AND T.VALOR = :VALOR /*CRITERIO-09(F)*/"),
        QStringLiteral("/*CRITERIO-10(I)*/ AND CAST(T.CODIGO_FORNECEDOR AS VARCHAR) = :CODIGO_FORNECEDOR /*CRITERIO-10(F)*/"),
        QStringLiteral("/*CRITERIO-11(I)*/ AND OV.NUMERO_ORDEM_VENDA = :NUMERO_ORDEM_VENDA /*CRITERIO-11(F)*/"),
        QStringLiteral("/*CRITERIO-12(I)*/ AND OV.NUMERO_REFERENCIA_FRIGORIFICO = :NUMERO_REFERENCIA_FRIGORIFICO /*CRITERIO-12(F)*/"),
        QStringLiteral("/*CRITERIO-13(I)*/ AND OV.NUMERO_REFERENCIA_CLIENTE = :NUMERO_REFERENCIA_CLIENTE /*CRITERIO-13(F)*/"),
        QStringLiteral("/*CRITERIO-R(I)*/ AND T.DATA_BAIXA IS NULL AND EXISTS (SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO IPR"),
        QStringLiteral("     WHERE IPR.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND IPR.RETORNO IS NULL) /*CRITERIO-R(F)*/"),
        QStringLiteral("/* Clausula ORDER BY */"),
        QStringLiteral("ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_PAGAR"),
    });
    // The joined rows of the query are saved through explicit statements for TITULO_PAGAR alone.
    // Neither the insert nor the update names settlement and approval columns such as DATA_BAIXA,
    // VALOR_PAGO and SITUACAO_APROVACAO; the list reads them, and a save here does not write them.
    UpdateSQL1 = new TUpdateSQL(this);
    // Missing amounts such as MULTA, DESPESAS and ABATIMENTO are stored as 0 and a missing
    // NUMERO_TITULO_BANCO as a dot. The four title dates are cut to the day: 2024-03-05 14:30 is
    // inserted as 2024-03-05 00:00. Parameters carry the names of the data set's fields, which is
    // how their values are found.
    UpdateSQL1->InsertSQL.Add(QStringLiteral(
        "INSERT INTO ZORVA_FIN.TITULO_PAGAR ("
        "  SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_FORNECEDOR,"
        "  CODIGO_FAVORECIDO, ID_CONTA_CORRENTE_ENTIDADE, RAZAO_SOCIAL_FAVORECIDO, TIPO_PESSOA_FAVORECIDO,"
        "  CNPJ_CPF_FAVORECIDO, CODIGO_BANCO_FORNECEDOR, CODIGO_AGENCIA_FORNECEDOR, DIGITO_AGENCIA_FORNECEDOR,"
        "  CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_FORNECEDOR, TIPO_CONTA, NUMERO_TITULO, NUMERO_TITULO_BANCO,"
        "  SEQUENCIAL_ESPECIE_TITULO, ORIGEM, DOCUMENTO, OBSERVACAO, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO,"
        "  CODIGO_BANCO, CODIGO_USUARIO, USUARIO_CRIACAO, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL,"
        "  DATA_VENCIMENTO, DATA_DESCONTO, VALOR, MULTA, JUROS_MULTA, MORA_DIARIA, JUROS_MORA, VALOR_JUROS,"
        "  DESCONTO, TIPO_DESCONTO, DESCONTO_DIARIO, ABATIMENTO, DESPESAS, TAXA_BOLETO, VALOR_CARTEIRA,"
        "  CODIGO_INDICE, DATA_FECHAMENTO_CAMBIO, VALOR_FECHAMENTO_CAMBIO, ID_CONTRATO_CAMBIO,"
        "  MODALIDADE_PAGAMENTO, CARTEIRA, NOSSO_NUMERO, FATOR_VENCIMENTO, DIGITO_CODIGO_BARRA, CAMPO_LIVRE,"
        "  VALOR_DOCUMENTO, TIPO_DOCUMENTO, FINALIDADE_DOC, INSTRUCAO, OBSERVACAO_PAGFOR,"
        "  SEQUENCIAL_NOTA_ENTRADA, ID_ADIANTAMENTO_FORNECEDOR, SEQUENCIAL_ROMANEIO, ID_CONTRATO,"
        "  ID_CTE_VIAGEM, SEQUENCIAL_TRIBUTACAO_ENTRADA, ID_BOLETIM_OCORRENCIA_DEV,"
        "  ID_BOLETIM_OCORRENCIA_GNRE, COMPRA_GADO_APROVADA"
        ") VALUES ("
        "  :SEQUENCIAL_TITULO_PAGAR, :CODIGO_EMPRESA, :CODIGO_EMPRESA_LOCAL, :CODIGO_FORNECEDOR,"
        "  :CODIGO_FAVORECIDO, :ID_CONTA_CORRENTE_ENTIDADE, :RAZAO_SOCIAL_FAVORECIDO, :TIPO_PESSOA_FAVORECIDO,"
        "  :CNPJ_CPF_FAVORECIDO, :CODIGO_BANCO_FORNECEDOR, :CODIGO_AGENCIA_FORNECEDOR,"
        "  :DIGITO_AGENCIA_FORNECEDOR, :CONTA_CORRENTE_FORNECEDOR, :DIGITO_CONTA_FORNECEDOR, :TIPO_CONTA,"
        "  :NUMERO_TITULO, COALESCE(:NUMERO_TITULO_BANCO, '.'), :SEQUENCIAL_ESPECIE_TITULO, :ORIGEM,"
        "  :DOCUMENTO, :OBSERVACAO, :CODIGO_OBJETO_CUSTO, :CODIGO_EMPENHO, :CODIGO_BANCO, :CODIGO_USUARIO,"
        "  :USUARIO_CRIACAO, DATE_TRUNC('day', CAST(:DATA_EMISSAO AS TIMESTAMP)),"
        "  DATE_TRUNC('day', CAST(:DATA_VENCIMENTO_ORIGINAL AS TIMESTAMP)),"
        "  DATE_TRUNC('day', CAST(:DATA_VENCIMENTO AS TIMESTAMP)),"
        "  DATE_TRUNC('day', CAST(:DATA_DESCONTO AS TIMESTAMP)), :VALOR, COALESCE(:MULTA, 0),"
        "  COALESCE(:JUROS_MULTA, 0), COALESCE(:MORA_DIARIA, 0), COALESCE(:JUROS_MORA, 0),"
        "  COALESCE(:VALOR_JUROS, 0), :DESCONTO, :TIPO_DESCONTO, COALESCE(:DESCONTO_DIARIO, 0),"
        "  COALESCE(:ABATIMENTO, 0), COALESCE(:DESPESAS, 0), :TAXA_BOLETO, :VALOR_CARTEIRA, :CODIGO_INDICE,"
        "  :DATA_FECHAMENTO_CAMBIO, :VALOR_FECHAMENTO_CAMBIO, :ID_CONTRATO_CAMBIO, :MODALIDADE_PAGAMENTO,"
        "  :CARTEIRA, :NOSSO_NUMERO, :FATOR_VENCIMENTO, :DIGITO_CODIGO_BARRA, :CAMPO_LIVRE,"
        "  COALESCE(:VALOR_DOCUMENTO, 0), :TIPO_DOCUMENTO, :FINALIDADE_DOC, :INSTRUCAO, :OBSERVACAO_PAGFOR,"
        "  :SEQUENCIAL_NOTA_ENTRADA, :ID_ADIANTAMENTO_FORNECEDOR, :SEQUENCIAL_ROMANEIO, :ID_CONTRATO,"
        "  :ID_CTE_VIAGEM, :SEQUENCIAL_TRIBUTACAO_ENTRADA, :ID_BOLETIM_OCORRENCIA_DEV,"
        "  :ID_BOLETIM_OCORRENCIA_GNRE, :COMPRA_GADO_APROVADA"
        ")"));
    // The update leaves out the key and five columns the insert writes: CODIGO_OBJETO_CUSTO,
    // CODIGO_USUARIO, SEQUENCIAL_NOTA_ENTRADA, ID_ADIANTAMENTO_FORNECEDOR and SEQUENCIAL_ROMANEIO.
    // A change to one of them in the data set does not reach the table through this statement. The
    // text is added in three parts, and the first two end in a comma so that the SET list goes on.
    UpdateSQL1->ModifySQL.Add(QStringLiteral(
        "UPDATE ZORVA_FIN.TITULO_PAGAR SET"
        "  CODIGO_EMPRESA = :CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA_LOCAL,"
        "  CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR, CODIGO_FAVORECIDO = :CODIGO_FAVORECIDO,"
        "  ID_CONTA_CORRENTE_ENTIDADE = :ID_CONTA_CORRENTE_ENTIDADE,"
        "  RAZAO_SOCIAL_FAVORECIDO = :RAZAO_SOCIAL_FAVORECIDO,"
        "  TIPO_PESSOA_FAVORECIDO = :TIPO_PESSOA_FAVORECIDO, CNPJ_CPF_FAVORECIDO = :CNPJ_CPF_FAVORECIDO,"
        "  CODIGO_BANCO_FORNECEDOR = :CODIGO_BANCO_FORNECEDOR,"
        "  CODIGO_AGENCIA_FORNECEDOR = :CODIGO_AGENCIA_FORNECEDOR,"
        "  DIGITO_AGENCIA_FORNECEDOR = :DIGITO_AGENCIA_FORNECEDOR,"
        "  CONTA_CORRENTE_FORNECEDOR = :CONTA_CORRENTE_FORNECEDOR,"
        "  DIGITO_CONTA_FORNECEDOR = :DIGITO_CONTA_FORNECEDOR, TIPO_CONTA = :TIPO_CONTA,"
        "  NUMERO_TITULO = :NUMERO_TITULO, NUMERO_TITULO_BANCO = COALESCE(:NUMERO_TITULO_BANCO, '.'),"
        "  SEQUENCIAL_ESPECIE_TITULO = :SEQUENCIAL_ESPECIE_TITULO, ORIGEM = :ORIGEM, DOCUMENTO = :DOCUMENTO,"
        "  OBSERVACAO = :OBSERVACAO, CODIGO_EMPENHO = :CODIGO_EMPENHO, CODIGO_BANCO = :CODIGO_BANCO,"
        "  USUARIO_CRIACAO = :USUARIO_CRIACAO,"));
    QStringList datas;
    for (const char* c : {"DATA_EMISSAO", "DATA_VENCIMENTO_ORIGINAL", "DATA_VENCIMENTO", "DATA_DESCONTO"})
        datas << DataNoDia(c);
    UpdateSQL1->ModifySQL.Add(datas.join(QStringLiteral(",\n")) + u',');
    UpdateSQL1->ModifySQL.Add(QStringLiteral(
        "  VALOR = :VALOR,"
        "  MULTA = COALESCE(:MULTA, 0), JUROS_MULTA = COALESCE(:JUROS_MULTA, 0),"
        "  MORA_DIARIA = COALESCE(:MORA_DIARIA, 0), JUROS_MORA = COALESCE(:JUROS_MORA, 0),"
        "  VALOR_JUROS = COALESCE(:VALOR_JUROS, 0), DESCONTO = :DESCONTO, TIPO_DESCONTO = :TIPO_DESCONTO,"
        "  DESCONTO_DIARIO = COALESCE(:DESCONTO_DIARIO, 0), ABATIMENTO = COALESCE(:ABATIMENTO, 0),"
        "  DESPESAS = COALESCE(:DESPESAS, 0), TAXA_BOLETO = :TAXA_BOLETO, VALOR_CARTEIRA = :VALOR_CARTEIRA,"
        "  CODIGO_INDICE = :CODIGO_INDICE, DATA_FECHAMENTO_CAMBIO = :DATA_FECHAMENTO_CAMBIO,"
        "  VALOR_FECHAMENTO_CAMBIO = COALESCE(:VALOR_FECHAMENTO_CAMBIO, 0),"
        "  ID_CONTRATO_CAMBIO = :ID_CONTRATO_CAMBIO, MODALIDADE_PAGAMENTO = :MODALIDADE_PAGAMENTO,"
        "  CARTEIRA = :CARTEIRA, NOSSO_NUMERO = :NOSSO_NUMERO, FATOR_VENCIMENTO = :FATOR_VENCIMENTO,"
        "  DIGITO_CODIGO_BARRA = :DIGITO_CODIGO_BARRA, CAMPO_LIVRE = :CAMPO_LIVRE,"
        "  VALOR_DOCUMENTO = :VALOR_DOCUMENTO, TIPO_DOCUMENTO = :TIPO_DOCUMENTO,"
        "  FINALIDADE_DOC = :FINALIDADE_DOC, INSTRUCAO = :INSTRUCAO, OBSERVACAO_PAGFOR = :OBSERVACAO_PAGFOR,"
        "  ID_CONTRATO = :ID_CONTRATO, ID_CTE_VIAGEM = :ID_CTE_VIAGEM,"
        "  SEQUENCIAL_TRIBUTACAO_ENTRADA = :SEQUENCIAL_TRIBUTACAO_ENTRADA,"
        "  ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV,"
        "  ID_BOLETIM_OCORRENCIA_GNRE = :ID_BOLETIM_OCORRENCIA_GNRE,"
        "  COMPRA_GADO_APROVADA = :COMPRA_GADO_APROVADA"
        " WHERE SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR"));
    // The OLD_ prefix asks for the key as it was read, so the row is found by its stored key even
    // if the field has been edited.
    UpdateSQL1->DeleteSQL.Add(QStringLiteral(
        "DELETE FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR"));
    Q_TituloPagar->SetUpdateObject(UpdateSQL1);
    Q_TituloPagar->SetCachedUpdates(true);
    // Tens of thousands of rows of 173 columns: read a block at a time and
    // kept by column, never the whole result at once. The server's compiler
    // costs such a statement seconds and saves it nothing.
    Q_TituloPagar->SetRowsPerFetch(1000);
    Q_TituloPagar->SetReadUnit(true, {QStringLiteral("jit = off")});
    Q_TituloPagar->BeforeOpen = [this](TDataSet* d) { Q_TituloPagarBeforeOpen(d); };
    Q_TituloPagar->AfterOpen = [this](TDataSet* d) { Q_TituloPagarAfterOpen(d); };
    DS_TituloPagar = new TDataSource(this, Q_TituloPagar);

    Q_Empresa = new TQuery(this);
    Q_Empresa->SetName(QStringLiteral("Q_Empresa"));
    Q_Empresa->SetDatabaseName(QStringLiteral("Data_Base"));
    // The combo lists the companies the user has permission for, such as "(03) NAME" for company
    // 3, plus a row with key 0 for all of them. With that 0 the BeforeOpen handler leaves
    // CRITERIO-E off, and the list stays limited to permitted companies by its own WHERE clause.
    Q_Empresa->SQL().SetLines({
        QStringLiteral("SELECT /*PRG #4043*/ CODIGO_EMPRESA, EMPRESA FROM ("),
        QStringLiteral("  SELECT E.CODIGO_EMPRESA, '(' || TO_CHAR(E.CODIGO_EMPRESA, 'FM00') || ') ' || E.RAZAO_SOCIAL AS EMPRESA"),
        QStringLiteral("    FROM ZORVA_FIS.EMPRESA E WHERE ZORVA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1"),
        QStringLiteral("  UNION ALL SELECT 0, '<Todas>') X"),
        QStringLiteral(" ORDER BY EMPRESA"),
    });
    DS_Empresa = new TDataSource(this, Q_Empresa);

    Q_BloqueiaAlteracaoTitulo = new TQuery(this);
    Q_BloqueiaAlteracaoTitulo->SetName(QStringLiteral("Q_BloqueiaAlteracaoTitulo"));
    Q_BloqueiaAlteracaoTitulo->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_BloqueiaAlteracaoTitulo->SQL().Add(
        QStringLiteral("SELECT /*PRG #4043*/ ALTERA_TITULO_PAGAR FROM ZORVA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));
}

void TF_Titulo_Pagar::montaFiltros()
{
    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->SetAlign(TAlign::alTop);
    Panel1->SetHeight(84);
    Panel1->SetBevelOuter(TBevelCut::bvNone);

    auto rotulo = [this](const char* nome, const char* texto, int x, int y, int w) {
        auto* l = new TLabel(Panel1, QString::fromUtf8(nome));
        l->SetCaption(QString::fromUtf8(texto));
        l->SetBounds(x, y, w, 16);
        return l;
    };
    Label1 = rotulo("Label1", "E&mpresa", 8, 6, 60);
    Combo_Empresa = new TDBLookupComboBox(Panel1, QStringLiteral("Combo_Empresa"));
    Combo_Empresa->SetListSource(DS_Empresa);
    Combo_Empresa->SetKeyField(QStringLiteral("CODIGO_EMPRESA"));
    Combo_Empresa->SetListField(QStringLiteral("EMPRESA"));
    Combo_Empresa->SetBounds(8, 24, 300, 24);
    // Bound to OnChange, so setting the key in FormShow can reach the method too; carregando_
    // keeps that from starting a search.
    Combo_Empresa->OnChange = [this](QObject* s) { Combo_EmpresaCloseUp(s); };
    Label1->setBuddy(Combo_Empresa);

    Label2 = rotulo("Label2", "&Campo", 316, 6, 60);
    ComboBox1 = new TComboBox(Panel1, QStringLiteral("ComboBox1"));
    QStringList campos;
    for (const CampoPesquisa& c : kCampos)
        campos << QString::fromUtf8(c.entrada);
    ComboBox1->SetItems(campos);
    ComboBox1->SetDropDownList(true);
    ComboBox1->SetBounds(316, 24, 190, 24);
    ComboBox1->OnChange = [this](QObject* s) { ComboBox1Change(s); };
    Label2->setBuddy(ComboBox1);

    Label3 = rotulo("Label3", "&Operador", 514, 6, 70);
    ComboBox2 = new TComboBox(Panel1, QStringLiteral("ComboBox2"));
    ComboBox2->SetItems(kTodosOperadores);
    ComboBox2->SetDropDownList(true);
    ComboBox2->SetBounds(514, 24, 100, 24);
    Label3->setBuddy(ComboBox2);

    Label4 = rotulo("Label4", "Co&nteúdo", 622, 6, 80);
    Word_Search = new TEdit(Panel1, QStringLiteral("Word_Search"));
    Word_Search->SetBounds(622, 24, 250, 24);
    Label4->setBuddy(Word_Search);

    B_Pesquisa = new TButton(Panel1, QStringLiteral("B_Pesquisa"));
    B_Pesquisa->SetCaption(QStringLiteral("&Pesquisa"));
    B_Pesquisa->SetHint(QStringLiteral("Pesquisa os títulos (F9)"));
    B_Pesquisa->SetBounds(880, 23, 110, 26);
    B_Pesquisa->OnClick = [this](QObject* s) { B_PesquisaClick(s); };

    GroupBox1 = new TGroupBox(Panel1, QStringLiteral("GroupBox1"));
    GroupBox1->SetBounds(8, 50, 330, 30);
    RadioMaiuscula = new TRadioButton(GroupBox1, QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->SetCaption(QStringLiteral("&Maiúsculas"));
    RadioMaiuscula->SetBounds(8, 6, 100, 20);
    // Decides how textoPesquisa changes the typed text. The criteria compare the columns as
    // stored, without changing their case, so Idêntico is the choice for names kept in mixed case.
    RadioMaiuscula->SetChecked(true);
    RadioMinuscula = new TRadioButton(GroupBox1, QStringLiteral("RadioMinuscula"));
    RadioMinuscula->SetCaption(QStringLiteral("Mi&núsculas"));
    RadioMinuscula->SetBounds(114, 6, 100, 20);
    RadioIdentico = new TRadioButton(GroupBox1, QStringLiteral("RadioIdentico"));
    RadioIdentico->SetCaption(QStringLiteral("&Idêntico"));
    RadioIdentico->SetBounds(222, 6, 100, 20);

    GroupBox2 = new TGroupBox(Panel1, QStringLiteral("GroupBox2"));
    GroupBox2->SetBounds(346, 50, 400, 30);
    auto caixa = [this](const char* nome, const char* texto, int x) {
        auto* c = new TCheckBox(GroupBox2, QString::fromUtf8(nome));
        c->SetCaption(QString::fromUtf8(texto));
        c->SetBounds(x, 6, 94, 20);
        return c;
    };
    CheckBox1 = caixa("CheckBox1", "Abertos", 8);
    // With this one tick a search lists unsettled titles due today or later; overdue ones need
    // Vencidos as well.
    CheckBox1->SetChecked(true);
    CheckBox2 = caixa("CheckBox2", "Liquidados", 104);
    CheckBox3 = caixa("CheckBox3", "Vencidos", 200);
    CheckBox4 = caixa("CheckBox4", "PagFor", 296);
    // PagFor and Liquidados contradict each other, since CRITERIO-R asks for titles with no
    // settlement date. The handlers are attached after the starting tick is set, so building the
    // panel does not run them.
    CheckBox2->OnClick = [this](QObject* s) { CheckBox2Click(s); };
    CheckBox4->OnClick = [this](QObject* s) { CheckBox4Click(s); };
}

// The grid is read only; changes go through the detail form, which works on the same data set. A
// double click presses B_Altera, so it passes the same approval check as the button.
void TF_Titulo_Pagar::montaGrade()
{
    DBGrid1 = new TDBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(DS_TituloPagar);
    DBGrid1->SetAlign(TAlign::alClient);
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetRowSelect(true);
    DBGrid1->SetMultiSelect(true);
    for (const Coluna& c : kColunas) {
        TGridColumn* col = DBGrid1->AddColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
        col->SetTitleAlignment(Qt::AlignCenter);
    }
    DBGrid1->ColumnByFieldName(QStringLiteral("RETORNO"))->SetAlignment(Qt::AlignCenter);
    DBGrid1->OnTitleClick = [this](QObject*, TGridColumn* c) { OnCliqueTitulo(c); };
    DBGrid1->OnDblClick = [this](QObject*) { B_Altera->Click(); };
    DBGrid1->OnDrawColumnCell = [this](QObject* s, TGridDrawArgs& a) { DBGrid1DrawColumnCell(s, a); };
    DBGrid1->SetPopupMenu(PopupMenu1);
}

// No key yet and the row for all companies both give 0, which the BeforeOpen handler reads as no
// company filter.
int TF_Titulo_Pagar::EmpresaEscolhida() const
{
    const Variant v = Combo_Empresa->KeyValue();
    return VarIsNull(v) ? 0 : int(VarToInt(v));
}

// Connects the parts once the window exists. MainTable and Grid are pointed at this window's query
// and grid, and the detail form gets the same query, so it works on the row the list stands on.
// The child forms are created first because the lines that follow use them.
void TF_Titulo_Pagar::FormCreate(QObject* Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    F_Titulo_Pagar_Detalhe = CreateForm<TF_Titulo_Pagar_Detalhe>(this);
    F_Titulo_Pagar_DataPagamento = CreateForm<TF_Titulo_Pagar_DataPagamento>(this);
    MainTable = Q_TituloPagar;
    Grid = DBGrid1;
    F_Titulo_Pagar_Detalhe->MainTable = Q_TituloPagar;
    F_Titulo_Pagar_Detalhe->Lista = this;
    F_Titulo_Pagar_Detalhe->Liga(DS_TituloPagar);
    Regras.SetEditor(F_Titulo_Pagar_Detalhe);
    // Taken before the first opening, while the sections are still in their written form.
    // B_PesquisaClick starts from this copy and restauraCriterios compares with it; saved later,
    // it would already hold switched-off sections and perhaps a changed operator.
    sql_titulo_pagar = Q_TituloPagar->SQL().Text();
    Q_BloqueiaAlteracaoTitulo->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(EmpresaAtual());
    Q_BloqueiaAlteracaoTitulo->Open();
}

// Puts company, field and operator in their starting state and runs the first search; the ticks
// and the typed text keep what they had. The company query is reopened, so a company or permission
// changed since the last showing appears in the combo.
void TF_Titulo_Pagar::FormShow(QObject* Sender)
{
    // Setting the company key below would otherwise start a search before the field and operator
    // are in place.
    carregando_ = true;
    Q_Empresa->Close();
    Q_Empresa->Open();
    Combo_Empresa->SetKeyValue(Variant(0));
    ComboBox1->SetItemIndex(0);
    ComboBox1Change(ComboBox1);
    ComboBox2->SetItemIndex(kTodosOperadores.indexOf(QStringLiteral("Contendo")));
    carregando_ = false;
    B_PesquisaClick(B_Pesquisa);
    const Variant recibo = ValorConfiguracao(QStringLiteral("Recibo_Titulo_Pagar"));
    // The receipt button shows for a setting of exactly 1; a missing setting counts as off.
    B_Recibo->SetVisible(!VarIsNull(recibo) && VarToInt(recibo) == 1);
    ToolBar1->Arrange();
    TF_EntryGrid2::FormShow(Sender);
}

void TF_Titulo_Pagar::FormDestroy(QObject* Sender)
{
    TF_EntryGrid2::FormDestroy(Sender);
    Q_BloqueiaAlteracaoTitulo->Close();
}

void TF_Titulo_Pagar::FormKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F9) {
        Key = 0;
        B_PesquisaClick(B_Pesquisa);
    }
}

void TF_Titulo_Pagar::FormKeyPress(QObject*, QChar& Key) { TeclaEnter(this, Key, false); }

// Position 1 is the key, 6 to 8 are dates and 9 is the amount; these take just the comparison
// operators, while text fields get the pattern operators too. The operator goes back to the first
// item of the new list, Contendo for text and = for the rest, because the old choice may not exist
// there.
void TF_Titulo_Pagar::ComboBox1Change(QObject*)
{
    const int pos = ComboBox1->ItemIndex();
    const bool comparacao = pos == 1 || (pos >= 6 && pos <= 9);
    ComboBox2->SetItems(comparacao ? kComparacoes : kTodosOperadores);
    ComboBox2->SetItemIndex(0);
}

// Ticking PagFor asks for unsettled titles with an electronic payment item still without a return.
// Abertos and Vencidos on with Liquidados off is the combination that gives CRITERIO-A alone, so
// the due date sets no limit. Unticking changes no other box.
void TF_Titulo_Pagar::CheckBox4Click(QObject*)
{
    if (!CheckBox4->Checked())
        return;
    CheckBox1->SetChecked(true);
    CheckBox3->SetChecked(true);
    CheckBox2->SetChecked(false);
}

void TF_Titulo_Pagar::CheckBox2Click(QObject*) { CheckBox4->SetChecked(false); }

void TF_Titulo_Pagar::Combo_EmpresaCloseUp(QObject*)
{
    if (!carregando_)
        B_PesquisaClick(B_Pesquisa);
}

// Spaces at both ends are removed last, so a field holding just spaces counts as empty and
// valorPesquisa returns null.
QString TF_Titulo_Pagar::textoPesquisa() const
{
    QString t = Word_Search->Text();
    if (RadioMaiuscula->Checked())
        t = t.toUpper();
    else if (RadioMinuscula->Checked())
        t = t.toLower();
    return t.trimmed();
}

// Converts the typed text by the type of the chosen field and returns null when there is nothing
// to search for. A text that does not convert is reported in a message and Abort leaves the call,
// so a caller goes on with a usable value or not at all. B_PesquisaClick calls it before closing
// the list, and the BeforeOpen handler before touching the statement.
Variant TF_Titulo_Pagar::valorPesquisa() const
{
    const int pos = ComboBox1->ItemIndex();
    const QString texto = textoPesquisa();
    if (pos < 0 || texto.isEmpty())
        return Variant();
    const CampoPesquisa& c = kCampos[pos];
    const QString operador = ComboBox2->Text();
    bool ok = true;
    Variant valor;
    switch (c.conversao) {
    case Conversao::Texto:
        // For text the operator shapes the value: ABC becomes %ABC% for Contendo, ABC% for
        // Iniciado and %ABC for Finalizado. AplicaOperadorPesquisa writes the matching LIKE into
        // the criterion; it tests the same three words, so a renamed operator has to be changed in
        // both and in kTodosOperadores.
        if (operador == u"Contendo")
            valor = u'%' + texto + u'%';
        else if (operador == u"Iniciado")
            valor = texto + u'%';
        else if (operador == u"Finalizado")
            valor = u'%' + texto;
        else
            valor = texto;
        break;
    case Conversao::Numero:
        try {
            // StrToInt reports a text such as 12x by exception, which is turned into the ok flag
            // the other conversions use.
            valor = Variant::fromValue<qlonglong>(StrToInt(texto));
        } catch (const EConvertError&) {
            ok = false;
        }
        break;
    case Conversao::Valor:
        if (std::optional<Currency> v = Currency::parse(texto, u','))
            valor = Variant::fromValue(*v);
        else
            ok = false;
        break;
    case Conversao::Data: {
        // Day first with a four-digit year: 5/3/2024 is 5 March 2024. An impossible date such as
        // 31/2/2024 gives an invalid QDate and ends in the message.
        const QDate d = QDate::fromString(texto, QStringLiteral("d/M/yyyy"));
        ok = d.isValid();
        valor = d;
        break;
    }
    }
    if (!ok) {
        MessageDlg(QStringLiteral("Valor inválido para pesquisa em ") + ComboBox1->Text() + QStringLiteral("!"), TMsgDlgType::Error, mbOK);
        Abort();
    }
    return valor;
}

// Starts a new search from the unchanged statement. The text is put back before the parameters are
// set, and CHAVE is set to 0 so that the BeforeOpen handler does not take a key left from an
// earlier search by Chave as a request for one title. The company travels as a parameter, while
// the ticks and the typed text are read from the controls during Open.
void TF_Titulo_Pagar::B_PesquisaClick(QObject*)
{
    // A value that cannot be searched for leaves the list as it is.
    valorPesquisa();
    // The window goes on painting, and says what it waits for.
    TWaitPanel espera(DBGrid1, *Q_TituloPagar->Database(), QStringLiteral("Pesquisando títulos…"));
    Q_TituloPagar->Close();
    Q_TituloPagar->SQL().SetText(sql_titulo_pagar);
    Q_TituloPagar->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaEscolhida());
    Q_TituloPagar->ParamByName(QStringLiteral("USUARIO")).SetAsString(UsuarioAtual());
    Q_TituloPagar->ParamByName(QStringLiteral("CHAVE")).SetAsInteger(0);
    Q_TituloPagar->Open();
}

// Brings each criterion in the current statement back to its wording in sql_titulo_pagar. An
// earlier opening may have put LIKE or < in place of =; without this step AplicaOperadorPesquisa
// would find no = to replace and the old operator would stay. It works section by section, so a
// change outside the sections, such as another ORDER BY, is kept.
void TF_Titulo_Pagar::restauraCriterios()
{
    QString texto = Q_TituloPagar->SQL().Text();
    bool mudou = false;
    for (const QString& nome : kCriterios) {
        qsizetype oi = 0, of = 0;
        if (!achaSecao(sql_titulo_pagar, nome, 0, oi, of))
            continue;
        const QString original = sql_titulo_pagar.mid(oi, of - oi);
        qsizetype de = 0, i = 0, f = 0;
        // Goes through each occurrence of the name, as a section may stand in the statement more
        // than once. de moves past the text just written, so the loop ends.
        while (achaSecao(texto, nome, de, i, f)) {
            if (texto.mid(i, f - i) != original) {
                texto = texto.left(i) + original + texto.mid(f);
                mudou = true;
            }
            de = i + original.size();
        }
    }
    if (mudou)
        Q_TituloPagar->SQL().SetText(texto);
}

// Rewrites the = of one criterion to the chosen operator. With Contendo on the title number,
// T.NUMERO_TITULO = :NUMERO_TITULO becomes T.NUMERO_TITULO LIKE :NUMERO_TITULO, and with >= on the
// amount, T.VALOR = :VALOR becomes T.VALOR >= :VALOR. It relies on the numbered sections holding a
// single = and on their original wording, so it has to run after restauraCriterios.
void TF_Titulo_Pagar::AplicaOperadorPesquisa(const QString& Criterio)
{
    const QString operador = ComboBox2->Text();
    const QString troca = operador == u"Contendo" || operador == u"Iniciado" || operador == u"Finalizado" ? QStringLiteral("LIKE") : operador;
    if (troca == u"=")
        return;
    QString texto = Q_TituloPagar->SQL().Text();
    qsizetype de = 0, i = 0, f = 0;
    bool mudou = false;
    while (achaSecao(texto, Criterio, de, i, f)) {
        const QString secao = SubstituiTexto(texto.mid(i, f - i), QStringLiteral("="), troca);
        texto = texto.left(i) + secao + texto.mid(f);
        // The new section may be longer, since LIKE has three characters more than =, so de goes
        // by the new length.
        de = i + secao.size();
        mudou = true;
    }
    if (mudou)
        Q_TituloPagar->SQL().SetText(texto);
}

// Turns the state of the filter controls into the statement and its parameters each time the query
// opens. The steps run in a fixed order: take the values to keep, restore and switch off the
// criteria, choose the ones needed, switch them on, put in the operator, and set the parameters
// last, after the final change of the text.
void TF_Titulo_Pagar::Q_TituloPagarBeforeOpen(TDataSet*)
{
    const Variant valor = valorPesquisa();
    TQuery& q = *Q_TituloPagar;
    // A CHAVE other than 0 asks for one title. Key and company are copied now because the loop
    // over kCampos further down clears CHAVE; both are bound again after it.
    const bool porChave = q.Params().FindParam(QStringLiteral("CHAVE")) && q.ParamByName(QStringLiteral("CHAVE")).AsInteger() != 0;
    const qint64 chave = porChave ? q.ParamByName(QStringLiteral("CHAVE")).AsInteger() : 0;
    const qint64 empresa = q.Params().FindParam(QStringLiteral("EMPRESA")) ? q.ParamByName(QStringLiteral("EMPRESA")).AsInteger() : 0;
    restauraCriterios();
    // Restored sections are in the switched-on form, so without this step the criteria not chosen
    // below would still filter.
    AtivaCriterio(q, kCriterios, false);

    // The day is kept in hoje_ so that the grid's red and blue use the same date as the criteria,
    // even if the window stays open past midnight.
    hoje_ = DataServidor().date();
    const QString usuario = UsuarioAtual().trimmed();
    // A user without an employee record, or with null or 0 in this column, sees just the titles
    // they created, through CRITERIO-U. The value is read again at each opening, so a changed
    // permission holds from the next search.
    const Variant visualiza = ConsultaTitulo("SELECT VISUALIZAR_TITULO_PAGAR FROM ZORVA_RH.FUNCIONARIO WHERE USERNAME = :USUARIO",
                                             {{QStringLiteral("USUARIO"), usuario}})
                                  .Valor();
    QStringList ligados;
    if (VarIsNull(visualiza) || VarToInt(visualiza) == 0)
        ligados << QStringLiteral("CRITERIO-U");
    // Not tied to a permission: the list holds the kinds of title the user is linked to in
    // ESPECIE_TITULO_USUARIO, so a user without such a link gets an empty list.
    ligados << QStringLiteral("CRITERIO-U2");
    if (empresa != 0)
        ligados << QStringLiteral("CRITERIO-E");
    if (CheckBox4->Checked())
        ligados << QStringLiteral("CRITERIO-R");

    // The three ticks pick the criteria. With today the 10th, Abertos alone lists unsettled titles
    // due from the 10th on; adding Vencidos drops the date limit; Vencidos alone lists unsettled
    // ones due up to the 9th. Liquidados alone asks for a settlement date, with Abertos it also
    // admits titles due from the 10th on, and with Vencidos it lists titles due up to the 9th,
    // settled or not. Three ticks or none add no status condition.
    const bool aberto = CheckBox1->Checked(), liquidado = CheckBox2->Checked(), vencido = CheckBox3->Checked();
    // A key request skips the status ticks, so the title is found whether open, overdue or
    // settled; the user, company, PagFor and word-search conditions still apply.
    if (porChave) {
        ligados << QStringLiteral("CRITERIO-01");
    } else if (aberto && !liquidado && !vencido) {
        ligados << QStringLiteral("CRITERIO-A") << QStringLiteral("CRITERIO-B");
    } else if (aberto && liquidado && !vencido) {
        ligados << QStringLiteral("CRITERIO-F");
    } else if (aberto && !liquidado && vencido) {
        ligados << QStringLiteral("CRITERIO-A");
    } else if (!aberto && liquidado && !vencido) {
        ligados << QStringLiteral("CRITERIO-D");
    } else if (!aberto && liquidado && vencido) {
        ligados << QStringLiteral("CRITERIO-C");
    } else if (!aberto && !liquidado && vencido) {
        ligados << QStringLiteral("CRITERIO-A") << QStringLiteral("CRITERIO-C");
    }
    const int pos = ComboBox1->ItemIndex();
    const bool pesquisa = pos >= 0 && !VarIsNull(valor);
    // Two digits, filled with a zero: position 1 gives CRITERIO-01 and position 12 gives
    // CRITERIO-12. With no field chosen the name is not used, as pesquisa is false.
    const QString criterio = QStringLiteral("CRITERIO-%1").arg(pos, 2, 10, QLatin1Char('0'));
    if (pesquisa && !ligados.contains(criterio))
        ligados << criterio;
    AtivaCriterio(q, ligados, true);
    if (pesquisa)
        AplicaOperadorPesquisa(criterio);

    // Every parameter typed, the unused ones empty.
    for (const CampoPesquisa& c : kCampos) {
        TParam& p = q.ParamByName(QString::fromLatin1(c.parametro));
        // Removes a value left by the search before, for instance a date when the user now
        // searches by name.
        p.Clear();
        p.SetDataType(tipoDe(c.conversao));
    }
    // A search by Chave writes its value over this one in the next step, so the order matters.
    q.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(chave);
    if (pesquisa)
        q.ParamByName(QString::fromLatin1(kCampos[pos].parametro)).SetValue(valor);
    q.ParamByName(QStringLiteral("HOJE")).SetAsDate(hoje_);
    q.ParamByName(QStringLiteral("USUARIO")).SetAsString(usuario);
    q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa);
    q.ParamByName(QStringLiteral("ABERTO")).SetAsString(aberto ? QStringLiteral("S") : QStringLiteral("N"));
    q.ParamByName(QStringLiteral("LIQUIDADO")).SetAsString(liquidado ? QStringLiteral("S") : QStringLiteral("N"));
    q.ParamByName(QStringLiteral("VENCIDO")).SetAsString(vencido ? QStringLiteral("S") : QStringLiteral("N"));
    q.ParamByName(QStringLiteral("RETORNO_PAGFOR")).SetAsInteger(CheckBox4->Checked() ? 1 : 0);
}

// Sets how numbers are shown and then fits the columns to what was read. The formats come first,
// because DisplayTextOf gives the text as it will be displayed, and 1234.5 with two decimals and a
// thousands mark is wider than the bare number.
void TF_Titulo_Pagar::Q_TituloPagarAfterOpen(TDataSet* ds)
{
    for (const char* nome : {"VALOR", "VALOR_TITULO", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA",
                             "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS", "VALOR_CARTEIRA",
                             "TAXA_BOLETO", "VALOR_ATUALIZADO", "VALOR_ATUALIZADO_DOLAR", "VALOR_TOTAL", "VALOR_LIQUIDO_DOLAR"})
        ds->FieldAttributes(QString::fromLatin1(nome)).DisplayFormat = QStringLiteral(",0.00");
    for (const char* nome : {"VALOR_FECHAMENTO_CAMBIO", "VALOR_CAMBIO", "COTACAO_HOJE"})
        ds->FieldAttributes(QString::fromLatin1(nome)).DisplayFormat = QStringLiteral(",0.0000");
    // Each column that holds numbers as wide as its widest text, at least as
    // designed (read row by row: a row's values are decoded once for all of them).
    const QFontMetrics medida = DBGrid1->fontMetrics();
    // A fitted column with the widest need found so far. largura begins at the designed width, so
    // a column does not get narrower than that, but it does shrink back after a list with shorter
    // texts.
    struct Ajuste {
        TField* campo;
        TGridColumn* coluna;
        int largura;
    };
    std::vector<Ajuste> ajustes;
    for (const Coluna& c : kColunas) {
        if (std::find_if(std::begin(kColunasAjustadas), std::end(kColunasAjustadas),
                         [&](const char* n) { return qstrcmp(n, c.campo) == 0; }) == std::end(kColunasAjustadas))
            continue;
        TField* f = ds->FindField(QString::fromLatin1(c.campo));
        TGridColumn* col = DBGrid1->ColumnByFieldName(QString::fromLatin1(c.campo));
        if (f && col)
            ajustes.push_back({f, col, c.largura});
    }
    // Records count from 1. The 14 pixels are room around the text: in the Valor column, designed
    // at 80, a text of 75 pixels gives 89 and widens it, while one of 60 gives 74 and leaves 80.
    // The loop visits each row, so its cost grows with the list.
    for (int r = 1; r <= ds->RecordCount(); ++r)
        for (Ajuste& a : ajustes)
            a.largura = std::max(a.largura, medida.horizontalAdvance(a.campo->DisplayTextOf(ds->RecordValue(r, a.campo->Index()))) + 14);
    for (const Ajuste& a : ajustes)
        if (a.coluna->Width() != a.largura)
            a.coluna->SetWidth(a.largura);
}

// Chooses the text colour for a cell and draws the PagFor column itself. The focused selected row
// is white, an unsettled title is red when overdue and blue otherwise, and a settled one keeps the
// colour it came with. For columns other than RETORNO it returns without setting Done, which
// leaves the text to the grid.
void TF_Titulo_Pagar::DBGrid1DrawColumnCell(QObject*, TGridDrawArgs& a)
{
    if (a.Selected && a.Focused) {
        a.FontColor = clWhite;
    } else if (VarIsNull(a.Value(QStringLiteral("DATA_BAIXA")))) {
        // The date the list was read with, as its criteria compared.
        const QDate vencimento = VarToDateTime(a.Value(QStringLiteral("DATA_VENCIMENTO"))).date();
        // Due today is not overdue: with hoje_ on the 10th, a title due on the 9th is red and one
        // due on the 10th is blue. An invalid due date counts as not overdue.
        a.FontColor = vencimento.isValid() && vencimento < hoje_ ? clRed : QColor(Qt::blue);
    }
    if (!a.Column || a.Column->FieldName() != u"RETORNO")
        return;
    a.Alignment = Qt::AlignCenter;
    if (a.BrushColor.isValid())
        a.Painter->fillRect(a.Rect, a.BrushColor);
    const bool aguardando = VarToInt(a.Value(QStringLiteral("RETORNO"))) != 0;
    // Centres the 16-pixel dot: in a cell 54 wide the offset is (54 - 16) / 2 = 19. The vertical
    // place is fixed at 2 pixels from the top.
    a.Painter->drawImage(QPoint(a.Rect.left() + (a.Rect.width() - 16) / 2, a.Rect.top() + 2), aguardando ? Image2 : Image1);
    a.Done = true;
}

void TF_Titulo_Pagar::B_NovoClick(QObject* Sender)
{
    TF_EntryGrid2::B_NovoClick(Sender);
    // The form's settings are made before NovoRegistro takes over. b_parcela is enabled here and
    // disabled by B_AlteraClick, so that button serves new titles and not changes.
    F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
    F_Titulo_Pagar_Detalhe->b_parcela->SetEnabled(true);
    F_Titulo_Pagar_Detalhe->NovoRegistro(MainTable);
}

// Opens the title for change or for viewing. A title with neither approval nor visto can be
// changed; one that has either is open for change if PermiteAlterarAprovado accepts its company,
// and otherwise ConsultaRegistro shows it with AtivaOuDesativa false.
void TF_Titulo_Pagar::B_AlteraClick(QObject* Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    if (!MainTable->Active() || MainTable->IsEmpty())
        return;
    // Both fields are counts and the query turns a missing one into 0, so two approvals and no
    // visto already make semAtos false.
    const bool semAtos = VarToInt(MainTable->FieldByName(QStringLiteral("EXISTE_APROVACAO"))->Value()) <= 0 &&
                         VarToInt(MainTable->FieldByName(QStringLiteral("EXISTE_VISTO"))->Value()) <= 0;
    // The change rule of the title's own company, as it stands now.
    if (semAtos || RegrasTituloPagar::PermiteAlterarAprovado(MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value())) {
        F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
        F_Titulo_Pagar_Detalhe->b_parcela->SetEnabled(false);
        F_Titulo_Pagar_Detalhe->AlteraRegistro(MainTable);
    } else {
        F_Titulo_Pagar_Detalhe->AtivaOuDesativa = false;
        F_Titulo_Pagar_Detalhe->ConsultaRegistro(MainTable);
    }
}

void TF_Titulo_Pagar::B_ExcluiClick(QObject* Sender)
{
    TF_EntryGrid2::B_ExcluiClick(Sender);
    if (!MainTable->Active() || MainTable->IsEmpty())
        return;
    F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
    try {
        F_Titulo_Pagar_Detalhe->ExcluiRegistro(MainTable);
    } catch (...) {
        // A refused delete (the row changed or went since the list read it):
        // the list reads the row again, as after a refused save, so that the
        // next opening shows and claims the title as it is stored now.
        try {
            // A data set with changes still pending is not read again, so they are left as they
            // are.
            if (MainTable->Active() && !MainTable->IsEmpty() && !MainTable->UpdatesPending())
                AtualizaValueFields(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"));
        } catch (...) {
        }
        // An error during the reread ends in the inner catch, so the caller gets the first
        // exception, the reason the delete failed. A bare throw after the inner handler has ended
        // passes on that outer exception.
        throw;
    }
}

void TF_Titulo_Pagar::B_PrintClick(QObject*)
{
    TF_Relatorio_Titulo_Pagar ppRelatorio(this);
    ppRelatorio.Prepara(*Q_TituloPagar, CheckBox1->Checked(), CheckBox2->Checked(), CheckBox3->Checked(), CheckBox4->Checked(),
                        Combo_Empresa->currentText());
    // The report walks the grid's own query, so filters and grid are blocked meanwhile: a new
    // search would close the data set under it.
    Panel1->SetEnabled(false);
    DBGrid1->SetEnabled(false);
    // Gives the controls back in a destructor, so an exception from the preview does not leave the
    // window blocked.
    struct Devolve {
        TF_Titulo_Pagar* f;
        ~Devolve()
        {
            f->Panel1->SetEnabled(true);
            f->DBGrid1->SetEnabled(true);
        }
    } devolve{this};
    // Owned by the application and freed by libera, also after an exception. Locals go in reverse
    // order: the preview is freed first, then the controls are enabled, and the report is
    // destroyed last, so the preview does not outlive the report it was given.
    auto* preview = CreateForm<TF_Preview>(&TApplication::instance());
    struct Libera {
        TForm* f;
        ~Libera() { f->Free(); }
    } libera{preview};
    preview->Execute(&ppRelatorio);
}
