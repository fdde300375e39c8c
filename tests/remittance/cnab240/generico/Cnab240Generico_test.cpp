// The generic CNAB 240 records against the layout tables of the generic file:
// every table covers its 240 positions, the values at their positions
// (data/registros.csv, written from the tables), the writer's refusals, and a
// whole file in memory checked by its trailers for a bank outside the
// checker's own tables.
#include "remittance/support/ItensRemessa.h"
#include "remittance/support/OraculoRegistros.h"
#include "remittance/support/Recusas.h"

#include "platform/app/Cp1252.h"
#include "remittance/verificacao/VerificaTrailerCnab240.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoCnab240.h"
#include "remittance/layout/PlanoRegistro.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include "QtPrinters.h"

namespace {

using namespace cnab240_generico;
// A record of the bank's tables as a plain function, for the tables of cases.
template <TabelaCnab240 Nome>
const RegistroCnab240& tabela()
{
    return Tabelas()[Nome];
}

const QStringList colunasItem = fixture::colunasItem() + QStringList{"COMP_TIPO_SERVICO", "TIPO_CONTA_TITULO_PAGAR",
                                                                      "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO",
                                                                      "TIPO_DOCUMENTO", "CARTEIRA"};

// The paying account at a bank with no layout of its own.
QVariantMap contaPagadora()
{
    return {{"TIPO_INSCRICAO_EMPRESA", "02"},
            {"CNPJ_EMPRESA", "11.222.333/0001-81"},
            {"CODIGO_CONVENIO_PAGAMENTO", "CONV123"},
            {"CODIGO_AGENCIA", "3065"},
            {"DIGITO_AGENCIA", "1"},
            {"NUMERO_CONTA", "45120"},
            {"DIGITO_CONTA", "1x"},
            {"RAZAO_SOCIAL_EMPRESA", "Comércio de Ferragens Exemplo Ltda"},
            {"ENDERECO", "Rua das Palmeiras 120"},
            {"CIDADE", "Ribeirão Preto"},
            {"CEP", "14010"},
            {"COMPLEMENTO_CEP", "060"},
            {"UF", "SP"},
            {"CODIGO_BANCO", 756},
            {"BANCO", "Cooperativa de Crédito Central"},
            {"VERSAO_LEIAUTE_ARQUIVO_PAGFOR", "87"},
            {"DENSIDADE_GRAVACAO_PAGFOR", "1600"}};
}

std::unique_ptr<TMemDataSet> parametro(QVariantMap ajustes = {})
{
    QVariantMap p = contaPagadora();
    for (auto it = ajustes.begin(); it != ajustes.end(); ++it)
        p[it.key()] = it.value();
    return fixture::conjunto(p.keys(), {p});
}

std::unique_ptr<TMemDataSet> pagamento(int pix)
{
    return fixture::conjunto({"SEQUENCIAL_PAGAMENTO", "NUMERO_PAGAMENTO", "DATA_PAGAMENTO", "REMESSA_PIX", "CODIGO_BANCO"},
                             {{{"SEQUENCIAL_PAGAMENTO", 1}, {"NUMERO_PAGAMENTO", 1}, {"DATA_PAGAMENTO", "2025-03-17"},
                               {"REMESSA_PIX", QString::number(pix)}, {"CODIGO_BANCO", 1}}});
}

const QVariantMap credito{{"TIPO", "D"},
                          {"SEQUENCIAL_ITEM_PAGAMENTO", 7},
                          {"MODALIDADE_PAGAMENTO", "01"},
                          {"FINALIDADE_DOC", "20"},
                          {"CODIGO_COMPENSACAO", "018"},
                          {"CODIGO_BANCO_FORNECEDOR", 341},
                          {"CODIGO_AGENCIA_FORNECEDOR", "452"},
                          {"DIGITO_AGENCIA_FORNECEDOR", "3"},
                          {"CONTA_CORRENTE", "103347"},
                          {"DIGITO_CONTA_CORRENTE", " 1x "},
                          {"RAZAO_SOCIAL_FAVORECIDO", "Distribuidora Paraná de Aço Ltda"},
                          {"VALOR_BRUTO", "1500.50"},
                          {"ABATIMENTO", "10.00"},
                          {"VALOR_MORA", "2.00"},
                          {"COMP_TIPO_SERVICO", "05"},
                          {"TIPO_PESSOA_FAVORECIDO", "J"},
                          {"CNPJ_FAVORECIDO", "22.333.444/0001-05"},
                          {"ENDERECO_FORNECEDOR", "Avenida São João 500"},
                          {"BAIRRO_FORNECEDOR", "Centro"},
                          {"CIDADE_FORNECEDOR", "São Paulo"},
                          {"CEP_FORNECEDOR", "01310-100"},
                          {"UF_FORNECEDOR", "sp"},
                          {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-20"}};

using fixture::com;

// A boleto with a rebate of 10.00, a fixed discount of 5.00 on the payment
// date, expenses of 2.00 and a gross of 100.00, due 20/03/2025 (factor 1026).
const QVariantMap boleto = com(credito, {{"MODALIDADE_PAGAMENTO", "31"},
                                         {"VALOR_BRUTO", "100.00"},
                                         {"DESPESAS", "2.00"},
                                         {"VALOR_MORA", "0.00"},
                                         {"DESCONTO", "5.00"},
                                         {"TIPO_DESCONTO", "V"},
                                         {"DATA_DESCONTO1", "2025-03-17"},
                                         {"DATA_VENCIMENTO_ORIGINAL", "2025-03-20"},
                                         {"VALOR_DOCUMENTO", "0.00"},
                                         {"CAMPO_LIVRE", "1090000001234567890123456"},
                                         {"CODIGO_BANCO_BOLETO", 341},
                                         {"DIGITO_CODIGO_BARRA", "7"},
                                         {"FATOR_VENCIMENTO", "1026"},
                                         {"CODIGO_INDICE", 9},
                                         {"TIPO_PESSOA_PAGADOR", "J"},
                                         {"CNPJ_CPF_PAGADOR", "11.222.333/0001-81"},
                                         {"RAZAO_SOCIAL_PAGADOR", "Comércio de Ferragens Exemplo Ltda"}});

const QVariantMap conta = com(credito, {{"MODALIDADE_PAGAMENTO", "11"},
                                        {"VALOR_BRUTO", "100.00"},
                                        {"CODIGO_BARRA_BOLETO", "83650000000123400480000000000000000000000001"},
                                        {"DATA_VENCIMENTO_BOLETO", "2025-03-25"},
                                        {"DATA_PAGAMENTO_BOLETO", "2025-03-17"},
                                        {"NOSSO_NUMERO", "ABC123"},
                                        {"PAGAMENTO_FGTS", 1},
                                        {"NUMERO_LACRE_CONECT_SOCIAL", "123456789"},
                                        {"DIGITO_LACRE_CONECT_SOCIAL", "7"}});

const QVariantMap tributo = com(credito, {{"MODALIDADE_PAGAMENTO", "16"},
                                          {"VALOR_BRUTO", "100.00"},
                                          {"NOME_CONTRIBUINTE", "José da Silva"},
                                          {"CODIGO_RECEITA_TRIBUTO", "0561"},
                                          {"TIPO_CONTRIBUINTE", "1"},
                                          {"ID_CONTRIBUINTE", "123.456.789-09"},
                                          {"EXERCICIO", "2025"},
                                          {"NUMERO_REFERENCIA_TRIBUTO", "REF-77"},
                                          {"MULTA", "1.50"},
                                          {"VALOR_MORA", "2.00"},
                                          {"VALOR_OUTRAS_ENTIDADES", "0.50"}});

struct Caso {
    const char* nome;
    const RegistroCnab240& (*registro)();
    QVariantMap item = credito;
    QString metodo = QStringLiteral("01");
    QVariantMap ajustesConta = {};
    int pix = 1;
    std::function<void(ContextoCnab240&)> ajuste = {};
};

const RegistroCnab240& darf() { return *Tabelas().SegmentoN(QStringLiteral("16")); }
const RegistroCnab240& gps() { return *Tabelas().SegmentoN(QStringLiteral("17")); }
const RegistroCnab240& darfSimples() { return *Tabelas().SegmentoN(QStringLiteral("18")); }
void segundo(ContextoCnab240& c) { c.NumeroRegistro = 2; }

const std::vector<Caso>& casos()
{
    static const std::vector<Caso> c{
        {"header_arquivo", tabela<TabelaCnab240::HeaderArquivo>},
        {"header_arquivo_sem_pix", tabela<TabelaCnab240::HeaderArquivo>, credito, "01", {}, 0},
        {"header_lote_credito", tabela<TabelaCnab240::HeaderLote>},
        {"header_lote_banco_41", tabela<TabelaCnab240::HeaderLote>, credito, "01", {{"CODIGO_BANCO", 41}}},
        {"header_lote_boletos", tabela<TabelaCnab240::HeaderLote>, boleto, "31"},
        {"header_lote_contas", tabela<TabelaCnab240::HeaderLote>, conta, "11"},
        {"header_lote_tributos", tabela<TabelaCnab240::HeaderLote>, tributo, "18"},
        {"trailer_lote", tabela<TabelaCnab240::TrailerLote>, credito, "01", {}, 1,
         [](ContextoCnab240& c) {
             c.QtdeRegistrosLote = 4;
             c.TotalLote = Currency::fromString(QStringLiteral("150.00"));
         }},
        {"trailer_arquivo", tabela<TabelaCnab240::TrailerArquivo>, credito, "01", {}, 1,
         [](ContextoCnab240& c) {
             c.QtdeLotes = QStringLiteral("2");
             c.QtdeRegistrosArquivo = 10;
         }},
        {"segmento_a", tabela<TabelaCnab240::SegmentoA>},
        {"segmento_a_ted_poupanca", tabela<TabelaCnab240::SegmentoA>, com(credito, {{"TIPO_CONTA_TITULO_PAGAR", "02"}}), "41"},
        {"segmento_a_ted_corrente", tabela<TabelaCnab240::SegmentoA>, com(credito, {{"TIPO_CONTA_TITULO_PAGAR", "01"}}), "43"},
        {"segmento_a_transferencia", tabela<TabelaCnab240::SegmentoA>,
         com(credito, {{"TIPO", "T"}, {"SEQUENCIAL_ITEM_PAGAMENTO", 42}, {"CODIGO_COMPENSACAO", QVariant()}})},
        // A TED's clearing code comes from its method and the payee's bank,
        // not from what the part stores.
        {"segmento_a_ted_camara_000", tabela<TabelaCnab240::SegmentoA>, com(credito, {{"CODIGO_COMPENSACAO", "000"}}), "43"},
        {"segmento_a_ted_sem_camara", tabela<TabelaCnab240::SegmentoA>, com(credito, {{"CODIGO_COMPENSACAO", QVariant()}}), "41"},
        {"segmento_a_ted_mesmo_banco", tabela<TabelaCnab240::SegmentoA>,
         com(credito, {{"CODIGO_BANCO_FORNECEDOR", 756}, {"CODIGO_COMPENSACAO", "018"}}), "41"},
        {"segmento_a_transferencia_ted", tabela<TabelaCnab240::SegmentoA>,
         com(credito, {{"TIPO", "T"}, {"SEQUENCIAL_ITEM_PAGAMENTO", 42}, {"CODIGO_COMPENSACAO", QVariant()}}), "43"},
        {"segmento_a_transferencia_03", tabela<TabelaCnab240::SegmentoA>,
         com(credito, {{"TIPO", "T"}, {"SEQUENCIAL_ITEM_PAGAMENTO", 42}, {"CODIGO_COMPENSACAO", QVariant()}}), "03"},
        {"segmento_b", tabela<TabelaCnab240::SegmentoB>, credito, "01", {}, 1, segundo},
        {"segmento_j", tabela<TabelaCnab240::SegmentoJ>, boleto, "31"},
        {"segmento_j_valor_documento", tabela<TabelaCnab240::SegmentoJ>, com(boleto, {{"VALOR_DOCUMENTO", "100.00"}}), "31"},
        {"segmento_j52", tabela<TabelaCnab240::SegmentoJ52>, boleto, "31", {}, 1, segundo},
        {"segmento_o", tabela<TabelaCnab240::SegmentoO>, conta, "11"},
        {"segmento_w", tabela<TabelaCnab240::SegmentoW>, conta, "11", {}, 1, segundo},
        {"segmento_n_darf", darf, tributo, "16"},
        {"segmento_n_gps", gps, com(tributo, {{"EXERCICIO", "032025"}}), "17"},
        {"segmento_n_darf_simples", darfSimples,
         com(tributo, {{"VALOR_BRUTO", "150.00"}, {"VALOR_RECEITA_BRUTA_ACUMULADA", "10000.00"}}), "18"},
    };
    return c;
}

struct Consultas {
    std::unique_ptr<TMemDataSet> parametro, pagamento, lote, itens;
};

ContextoCnab240 contexto(Consultas& q, const Caso& caso)
{
    q.parametro = parametro(caso.ajustesConta);
    q.pagamento = pagamento(caso.pix);
    q.lote = fixture::lote(QStringLiteral("20"), caso.metodo);
    q.itens = fixture::conjunto(colunasItem, {caso.item});
    ContextoCnab240 c;
    c.Parametro = q.parametro.get();
    c.Pagamento = q.pagamento.get();
    c.Lote = q.lote.get();
    c.Item = q.itens.get();
    c.Agora = fixture::agora();
    c.NumeroRegistro = 1;
    BancoCnab240Generico().ValoresDoItem(c);
    if (caso.ajuste)
        caso.ajuste(c);
    return c;
}

TEST(Cnab240Generico, RecordsMatchTheLayoutTables)
{
    const auto esperados = oraculo::Carrega(QStringLiteral(ZORVA_TESTDATA_DIR "/registros.csv"));
    for (const Caso& caso : casos()) {
        const QString nome = QString::fromLatin1(caso.nome);
        ASSERT_TRUE(esperados.contains(nome)) << caso.nome;
        Consultas q;
        oraculo::Confere(nome, layout::Renderiza(caso.registro(), contexto(q, caso)), esperados[nome], 240);
    }
    EXPECT_EQ(esperados.size(), qsizetype(casos().size()));
}

TEST(Cnab240Generico, RecordsOfEachLoteMethod)
{
    struct M {
        const char* metodo;
        bool fgts;
        std::vector<const RegistroCnab240*> registros;
    };
    const std::vector<M> tabela{
        {"01", false, {&Tabelas()[TabelaCnab240::SegmentoA], &Tabelas()[TabelaCnab240::SegmentoB]}}, {"03", false, {&Tabelas()[TabelaCnab240::SegmentoA], &Tabelas()[TabelaCnab240::SegmentoB]}},
        {"05", false, {&Tabelas()[TabelaCnab240::SegmentoA], &Tabelas()[TabelaCnab240::SegmentoB]}}, {"41", false, {&Tabelas()[TabelaCnab240::SegmentoA], &Tabelas()[TabelaCnab240::SegmentoB]}},
        {"43", false, {&Tabelas()[TabelaCnab240::SegmentoA], &Tabelas()[TabelaCnab240::SegmentoB]}}, {"30", false, {&Tabelas()[TabelaCnab240::SegmentoJ], &Tabelas()[TabelaCnab240::SegmentoJ52]}},
        {"31", false, {&Tabelas()[TabelaCnab240::SegmentoJ], &Tabelas()[TabelaCnab240::SegmentoJ52]}}, {"11", false, {&Tabelas()[TabelaCnab240::SegmentoO]}},
        {"11", true, {&Tabelas()[TabelaCnab240::SegmentoO], &Tabelas()[TabelaCnab240::SegmentoW]}},  {"16", false, {&darf()}},
        {"17", false, {&gps()}},                      {"18", false, {&darfSimples()}},
        {"02", false, {}}, {"21", false, {}}, {"22", false, {}}, {"44", false, {}}, {"45", false, {}},
        {"47", false, {}}, {"04", false, {}}, {"06", false, {}}, {"10", false, {}},
    };
    for (const M& m : tabela) {
        const TRegistrosDoItem r = RegistrosDaModalidade(QString::fromLatin1(m.metodo), m.fgts);
        ASSERT_EQ(r.Quantidade, int(m.registros.size())) << m.metodo;
        for (int i = 0; i < r.Quantidade; ++i)
            EXPECT_EQ(r.Registros[i], m.registros[i]) << m.metodo << " " << i;
    }
}

// The writer's rules on an item, with the bank register given.
QStringList problemas(const QVariantMap& item, QVariantMap ajustesConta = {})
{
    auto conta = parametro(ajustesConta);
    auto itens = fixture::conjunto(colunasItem, {item});
    TEscritorCnab240Generico escritor;
    escritor.LeCadastroDoBanco(*conta);
    return recusas::Registradas(escritor, *itens);
}

TEST(Cnab240Generico, ItemsTheFileCannotCarryAreRefusedBeforeWriting)
{
    struct R {
        const char* nome;
        QVariantMap item;
        QVariantMap conta;
        QStringList esperado;
    };
    const QString fora = QStringLiteral("Modalidade de pagamento %1 não é aceita no arquivo CNAB 240!");
    // A credit in an account at the file's own bank (756).
    const QVariantMap noBanco = com(credito, {{"CODIGO_BANCO_FORNECEDOR", 756}});
    const std::vector<R> tabela{
        {"crédito completo", noBanco, {}, {}},
        {"boleto completo", boleto, {}, {}},
        {"crédito 01 em conta de outro banco", credito, {}, {"Modalidade 01 (crédito em conta no banco 756) para favorecido com "
                                                             "conta no banco 341: para crédito em conta de outro banco use a "
                                                             "modalidade 41 (TED para outro titular) ou 43 (TED para o mesmo "
                                                             "titular)!"}},
        {"TED para outro banco", com(credito, {{"MODALIDADE_PAGAMENTO", "41"}}), {}, {}},
        {"conta com FGTS", conta, {}, {}},
        {"DARF", tributo, {}, {}},
        {"DOC sem dígito da agência", com(noBanco, {{"MODALIDADE_PAGAMENTO", "02"}, {"DIGITO_AGENCIA_FORNECEDOR", ""}}), {},
         {"Verifique a Agencia e dígito da Agência!", fora.arg("02")}},
        {"GARE da tabela de versões", com(tributo, {{"MODALIDADE_PAGAMENTO", "22"}}), {}, {fora.arg("22")}},
        {"PIX da tabela de versões", com(noBanco, {{"MODALIDADE_PAGAMENTO", "45"}}), {}, {fora.arg("45")}},
        {"método desconhecido", com(noBanco, {{"MODALIDADE_PAGAMENTO", "06"}}), {}, {fora.arg("06")}},
        {"ordem de pagamento", com(noBanco, {{"MODALIDADE_PAGAMENTO", "10"}}), {}, {fora.arg("10")}},
        {"crédito sem vencimento", com(noBanco, {{"DATA_VENCIMENTO_SEM_FORMATO", QVariant()}}), {},
         {"Data de vencimento do título não informada!"}},
        {"boleto sem vencimento original", com(boleto, {{"DATA_VENCIMENTO_ORIGINAL", QVariant()}}), {},
         {"Data de vencimento original do boleto não informada!"}},
        {"conta sem datas", com(conta, {{"DATA_VENCIMENTO_BOLETO", QVariant()}, {"DATA_PAGAMENTO_BOLETO", QVariant()}}), {},
         {"Data de vencimento do boleto não informada!", "Data de pagamento do boleto não informada!"}},
        {"sem serviço", com(noBanco, {{"FINALIDADE_DOC", QVariant()}}), {},
         {"Serviço (finalidade) do pagamento não preenchido!"}},
        {"cadastro do banco sem densidade", noBanco, {{"DENSIDADE_GRAVACAO_PAGFOR", QVariant()}},
         {"Os campos \"Versão Layout Arquivo\" e \"Densidade Gravação Remessa\" não estão preenchidos corretamente no "
          "Cadastro do Banco 756"}},
        {"boleto sem código de barras", com(boleto, {{"CAMPO_LIVRE", "123"}, {"FATOR_VENCIMENTO", ""}}), {},
         {"A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!",
          "O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade pagamento 31!"}},
        // The boleto's own bank decides, not the supplier's: an Itaú boleto
        // for a supplier at Bradesco, or with no account on file, goes.
        {"boleto do Itaú de fornecedor no Bradesco", com(boleto, {{"CODIGO_BANCO_FORNECEDOR", 237}}), {}, {}},
        {"boleto de fornecedor sem conta",
         com(boleto, {{"CODIGO_BANCO_FORNECEDOR", QVariant()}, {"CODIGO_AGENCIA_FORNECEDOR", QVariant()},
                      {"DIGITO_AGENCIA_FORNECEDOR", QVariant()}, {"CONTA_CORRENTE", QVariant()},
                      {"DIGITO_CONTA_CORRENTE", QVariant()}}),
         {}, {}},
        {"boleto do Bradesco sem carteira", com(boleto, {{"CODIGO_BANCO_BOLETO", 237}, {"NOSSO_NUMERO", "00012345678"}}), {},
         {"O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!"}},
        // Only the bank's bar-code layout fills a Bradesco boleto's nosso número: the refusal names it.
        {"boleto do Bradesco sem nosso número", com(boleto, {{"CODIGO_BANCO_BOLETO", 237}, {"CARTEIRA", "09"}}), {},
         {"Boleto do banco 237 sem nosso número: só o lay-out de código de barras do banco 237 (Cadastro de "
          "Bancos, \"Tipos de Códigos de Barra\") o preenche, e ele falta ou não o preencheu. Cadastre o "
          "lay-out e capture o boleto de novo!"}},
        {"número de título inválido", com(noBanco, {{"TIPO_DOCUMENTO", "01"}, {"NUMERO_TITULO", "12A-4/5"}}), {},
         {"Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de título não é válido!"}},
        {"número de título com traço e barra", com(noBanco, {{"TIPO_DOCUMENTO", "01"}, {"NUMERO_TITULO", "123-4/5"}}), {}, {}},
    };
    for (const R& r : tabela)
        EXPECT_EQ(problemas(r.item, r.conta), r.esperado) << r.nome;
}

// With the batch, the item's records are rendered: a number longer than its
// field is refused with its field, never cut.
TEST(Cnab240Generico, NumbersLongerThanTheirFieldsAreRefused)
{
    auto conta = parametro({});
    auto pagamento = fixture::pagamento();
    TEscritorCnab240Generico escritor;
    escritor.LeCadastroDoBanco(*conta);
    escritor.Contexto(conta.get(), pagamento.get(), fixture::agora());
    const struct {
        const char* nome;
        QVariantMap item;
        QStringList mensagens;
    } casos[] = {
        {"TED completa", com(credito, {{"MODALIDADE_PAGAMENTO", "41"}}), {}},
        {"agência de 6 dígitos", com(credito, {{"MODALIDADE_PAGAMENTO", "41"}, {"CODIGO_AGENCIA_FORNECEDOR", "123456"}}),
         {"CODIGO_AGENCIA_FORNECEDOR não cabe nas posições 24 a 28 do segmento A (6 caracteres para 5)!"}},
    };
    recusas::Confere(escritor, casos, [](const auto& c) { return fixture::conjunto(colunasItem, {c.item}); });
}

// A whole file in memory for a bank outside the checker's tables: a credit
// lote and a boleto lote, then the trailer check on the written bytes, and the
// same file cut short or without lotes refused.
TEST(Cnab240Generico, WholeFilePassesTheTrailerCheckAndCutFilesDoNot)
{
    auto conta = parametro();
    auto pag = pagamento(0);
    TSaidaMemoria saida;
    TRemessaEstado estado;
    TArquivoCnab240 arquivo(BancoCnab240Generico(), saida, estado, *conta, *pag, fixture::agora());
    auto lote1 = fixture::lote(QStringLiteral("20"), QStringLiteral("01"), 1, 2);
    auto itens1 = fixture::conjunto(colunasItem, {credito, com(credito, {{"SEQUENCIAL_ITEM_PAGAMENTO", 8}})});
    arquivo.EscreveLote(*lote1, *itens1);
    auto lote2 = fixture::lote(QStringLiteral("98"), QStringLiteral("31"), 2, 2);
    auto itens2 = fixture::conjunto(colunasItem, {boleto});
    arquivo.EscreveLote(*lote2, *itens2);
    arquivo.EscreveTrailer(lote2.get());

    const QStringList& r = saida.Registros;
    ASSERT_EQ(r.size(), 1 + 6 + 4 + 1);
    for (const QString& l : r)
        EXPECT_EQ(l.size(), 240) << qPrintable(l);
    EXPECT_EQ(r[5].mid(8, 5), QStringLiteral("00004"));             // B of the second credit
    EXPECT_EQ(r[6].mid(17, 6), QStringLiteral("000006"));           // lote trailer count
    EXPECT_EQ(r[6].mid(23, 18), QStringLiteral("000000000000300100"));
    EXPECT_EQ(r[11].mid(17, 12), QStringLiteral("000002000012"));

    QTemporaryDir dir;
    const auto grava = [&](const QStringList& linhas) {
        const QString caminho = dir.filePath(QStringLiteral("PG.REM"));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& l : linhas)
            f.write(toCp1252(l) + "\r\n");
        f.close();
        return VerificaTrailersCnab240(caminho, BancoCnab240Generico().ValorDoDetalhe);
    };
    EXPECT_EQ(grava(r), std::nullopt);
    EXPECT_NE(grava(r.mid(0, 7)), std::nullopt) << "cortado depois do primeiro lote";
    EXPECT_NE(grava(r.mid(1)), std::nullopt) << "sem o header de arquivo";
    QStringList soTrailer{r.last()};
    soTrailer[0].replace(17, 12, QStringLiteral("000000000001"));
    EXPECT_NE(grava(soTrailer), std::nullopt) << "só o trailer";
    QStringList semLotes{r.first(), r.last()};
    semLotes[1].replace(17, 12, QStringLiteral("000000000002"));
    EXPECT_NE(grava(semLotes), std::nullopt) << "sem lotes";
    QStringList semTrailerDeLote = r;
    semTrailerDeLote.removeAt(6);
    semTrailerDeLote.last().replace(17, 12, QStringLiteral("000002000011"));
    EXPECT_NE(grava(semTrailerDeLote), std::nullopt) << "lote sem trailer";
}

}  // namespace
