// The Bradesco CNAB 240 records against the layout tables of the generic file
// and Bradesco's differences: every table covers its 240 positions, the values
// at their positions (data/registros.csv, written from the tables), the records
// of each lote method, the clearing codes, the writer's ten rules, and the PIX
// keys and QR texts each written as stored or refused with their message.
#include "remittance/support/ItensRemessa.h"
#include "remittance/support/OraculoRegistros.h"
#include "remittance/support/Recusas.h"

#include "remittance/cnab240/U_GeraPagamentoEletronicoBradescoCnab240.h"
#include "remittance/layout/PlanoRegistro.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

using namespace cnab240_bradesco;
// A record of the bank's tables as a plain function, for the tables of cases.
template <TabelaCnab240 Nome>
const RegistroCnab240& tabela()
{
    // Each use of the template gives a separate function with the same signature, so its address
    // fits Caso::registro. The table is then looked up when a case runs, not while the list of
    // cases is being built.
    return Tabelas()[Nome];
}

// The base columns of the fixtures plus the ones this bank's records and rules read. The datasets
// of items take their columns from this list, not from the item maps, so a new key used in an item
// below must also be in one of the two lists.
const QStringList colunasItem =
    fixture::colunasItem() + QStringList{"TIPO_CONTA_TITULO_PAGAR", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO",
                                         "TIPO_DOCUMENTO", "CARTEIRA", "INFORMACAO_PIX", "TIPO_CHAVE", "CHAVE_PIX",
                                         "PIX_QRCODE"};

// The paying account, with a bank register that holds another bank's values:
// Bradesco's are fixed in the file.
std::unique_ptr<TMemDataSet> parametro(const QVariantMap& mais = {})
{
    // A complete, valid account: with no overrides the writer has nothing to refuse in it. The
    // CNPJ is stored with punctuation and has 14 digits without it; the agency has 4 digits and
    // the account 5, both shorter than their places in the headers.
    QVariantMap p{{"TIPO_INSCRICAO_EMPRESA", "02"},
                        {"CNPJ_EMPRESA", "11.222.333/0001-81"},
                        {"CODIGO_CONVENIO_PAGAMENTO", "123456789012"},
                        {"CODIGO_AGENCIA", "2856"},
                        {"DIGITO_AGENCIA", "7"},
                        {"NUMERO_CONTA", "98765"},
                        {"DIGITO_CONTA", "4"},
                        {"RAZAO_SOCIAL_EMPRESA", "Comércio de Ferragens Exemplo Ltda"},
                        {"ENDERECO", "Rua das Palmeiras 120"},
                        {"CIDADE", "Ribeirão Preto"},
                        {"CEP", "14010"},
                        {"COMPLEMENTO_CEP", "060"},
                        {"UF", "SP"},
                        {"CODIGO_BANCO", 756},
                        {"BANCO", "Outro Banco"},
                        {"VERSAO_LEIAUTE_ARQUIVO_PAGFOR", QVariant()},
                        {"DENSIDADE_GRAVACAO_PAGFOR", QVariant()}};
    // An override replaces the column of that name, or adds one when the base row lacks it. The
    // cases of the paying account's own fields change a single column this way and leave the rest
    // valid.
    for (auto i = mais.begin(); i != mais.end(); ++i)
        p[i.key()] = i.value();
    // The column list comes from the merged map, so a column added by an override exists in the
    // dataset too. The order is the map's own, sorted by name, so these columns must be read by
    // name and not by index.
    return fixture::conjunto(p.keys(), {p});
}

// The batch row that goes with parametro(). Its date is the same day as the clock set in the
// tests. SEQUENCIAL_PAGAMENTO is 1 and NUMERO_PAGAMENTO is 7, kept different so that the two
// numbers cannot be mistaken for each other in an expected text.
std::unique_ptr<TMemDataSet> pagamento()
{
    return fixture::conjunto({"SEQUENCIAL_PAGAMENTO", "NUMERO_PAGAMENTO", "DATA_PAGAMENTO", "REMESSA_PIX", "CODIGO_BANCO"},
                             {{{"SEQUENCIAL_PAGAMENTO", 1}, {"NUMERO_PAGAMENTO", 7}, {"DATA_PAGAMENTO", "2025-03-27"},
                               {"REMESSA_PIX", "1"}, {"CODIGO_BANCO", 237}}});
}

using fixture::com;

// The base item, a credit to an account at bank 237 that passes the writer's rules unchanged; most
// other items are this one with a few columns replaced. The maps derived from it are built in the
// order they are declared here, so it has to stay above them. Its stored CODIGO_COMPENSACAO is
// 018, while CodigoCompensacao gives 000 for bank 237 with method 01, so the two sources can be
// told apart.
const QVariantMap credito{{"TIPO", "D"},
                          {"SEQUENCIAL_ITEM_PAGAMENTO", 7},
                          {"MODALIDADE_PAGAMENTO", "01"},
                          {"FINALIDADE_DOC", "20"},
                          {"CODIGO_COMPENSACAO", "018"},
                          {"CODIGO_BANCO_FORNECEDOR", 237},
                          {"CODIGO_AGENCIA_FORNECEDOR", "3381"},
                          {"DIGITO_AGENCIA_FORNECEDOR", "0"},
                          {"CONTA_CORRENTE", "12345"},
                          {"DIGITO_CONTA_CORRENTE", "6"},
                          {"RAZAO_SOCIAL_FAVORECIDO", "Gráfica Rápida Impressos Ltda"},
                          {"VALOR_BRUTO", "1200.00"},
                          {"TIPO_PESSOA_FAVORECIDO", "J"},
                          {"CNPJ_FAVORECIDO", "60.812.345/0001-71"},
                          {"ENDERECO_FORNECEDOR", "Rua Voluntários da Pátria 88"},
                          {"BAIRRO_FORNECEDOR", "Santana"},
                          {"CIDADE_FORNECEDOR", "São Paulo"},
                          {"CEP_FORNECEDOR", "02011-000"},
                          {"UF_FORNECEDOR", "SP"},
                          {"TIPO_CONTA_TITULO_PAGAR", "1"},
                          {"CODIGO_INDICE", 9},
                          {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-27"},
                          {"DATA_VENCIMENTO_ORIGINAL", "2025-03-27"}};

// A DOC to another bank without the agency digit, and a TED to a savings
// account.
const QVariantMap doc = com(credito, {{"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_BANCO_FORNECEDOR", 341},
                                      {"DIGITO_AGENCIA_FORNECEDOR", QVariant()}});
// The kind of account is stored as 02, which segment A writes as PP, and the bank as the plain
// number 1, without zeros on its left. The agency digit stays filled here, unlike in the DOC
// above.
const QVariantMap ted = com(credito, {{"MODALIDADE_PAGAMENTO", "41"}, {"CODIGO_BANCO_FORNECEDOR", 1},
                                      {"TIPO_CONTA_TITULO_PAGAR", "02"}});

// A PIX transfer to a key at another bank; the account columns, filled, stay
// out of the file.
const QVariantMap pix = com(credito, {{"MODALIDADE_PAGAMENTO", "45"},
                                      {"CODIGO_BANCO_FORNECEDOR", 341},
                                      {"VALOR_BRUTO", "720.00"},
                                      {"INFORMACAO_PIX", "00052998224725607011901"},
                                      {"TIPO_CHAVE", "02"},
                                      {"CHAVE_PIX", "Financeiro@ParanaAco.com.br"}});
// Both texts are chosen to fit: the QR text has exactly 30 characters, the full width of positions
// 33 to 62 of segment B, and the key has 24, within the 30 places of positions 211 to 240 of
// segment J-52.
const QVariantMap qrcode = com(pix, {{"MODALIDADE_PAGAMENTO", "47"},
                                     {"CHAVE_PIX", "pix.exemplo@banco.com.br"},
                                     {"PIX_QRCODE", "pix.graficarapida.com.br/7f3a9"}});

// The identifier has 16 characters, the seal 9 digits and its check digit 2, so each fills its
// field of segment W exactly and one more character is too many. The item has no dates and no bar
// code; it serves for rendering, and the rules use a copy with those added.
const QVariantMap fgts{{"TIPO", "D"},
                       {"SEQUENCIAL_ITEM_PAGAMENTO", 16},
                       {"MODALIDADE_PAGAMENTO", "11"},
                       {"FINALIDADE_DOC", "22"},
                       {"VALOR_BRUTO", "3520.41"},
                       {"PAGAMENTO_FGTS", 1},
                       {"CODIGO_RECEITA_TRIBUTO", "0115"},
                       {"TIPO_CONTRIBUINTE", "01"},
                       {"ID_CONTRIBUINTE", "11.222.333/0001-81"},
                       {"ID_FGTS", "FGTS0225-0001234"},
                       {"NUMERO_LACRE_CONECT_SOCIAL", "987654321"},
                       {"DIGITO_LACRE_CONECT_SOCIAL", "04"}};

const QVariantMap tributo{{"TIPO", "D"},
                          {"SEQUENCIAL_ITEM_PAGAMENTO", 21},
                          {"MODALIDADE_PAGAMENTO", "22"},
                          {"FINALIDADE_DOC", "22"},
                          {"VALOR_BRUTO", "2735.60"},
                          {"VALOR_MORA", "3.00"},
                          {"VALOR_OUTRAS_ENTIDADES", "1.50"},
                          {"MULTA", "12.25"},
                          {"NOME_CONTRIBUINTE", "Comércio de Ferragens Exemplo Ltda"},
                          {"CODIGO_RECEITA_TRIBUTO", "046-2"},
                          {"TIPO_CONTRIBUINTE", "01"},
                          {"ID_CONTRIBUINTE", "11.222.333/0001-81"},
                          {"EXERCICIO", "2025"},
                          {"INSCRICAO_ESTADUAL_TRIBUTO", "582.101.234.110"},
                          {"CODIGO_DIVIDA_ATIVA", "1.234.567.890"},
                          {"NUMERO_PARCELA_NOTIFICACAO", "000/2025-07"},
                          {"NUMERO_TITULO", "2025/0004567"},
                          {"DATA_VENCIMENTO_SEM_FORMATO", "2025-03-31"}};
// Only the method and the state registration change; amounts, dates and taxpayer are those of the
// GARE item. A difference between the two records thus comes from their tables or from these two
// columns.
const QVariantMap darj = com(tributo, {{"MODALIDADE_PAGAMENTO", "21"}, {"INSCRICAO_ESTADUAL_TRIBUTO", "87.654.32-1"}});

// One record to render and compare. Cases are written as aggregates, so fields left out at the end
// keep the defaults below: a plain credit, method 01, record number 1.
struct Caso {
    // Also the key of the expected values in registros.csv, so it must match a name there and be
    // unique among the cases.
    const char* nome;
    // A function and not a reference, which lets the table templates and the two segment N helpers
    // below stand in the same list.
    const RegistroCnab240& (*registro)();
    QVariantMap item = credito;
    // The method given to the lote, kept apart from the item's MODALIDADE_PAGAMENTO. The two may
    // differ: the header of the boleto lote is rendered with method 30 over the credit item.
    QString metodo = QStringLiteral("01");
    // The record's sequence number. The detail cases use 2, 3 or 4 to match the record's place in
    // its item's group, as in A, B, J, J-52 for PIX, so a table that ignored the number would be
    // noticed.
    int numero = 1;
};

// SegmentoN returns a pointer and it is dereferenced at once, so these helpers may only name
// methods that have a segment N. Table 22 also serves methods 23 and 24.
const RegistroCnab240& gare() { return *Tabelas().SegmentoN(QStringLiteral("22")); }
const RegistroCnab240& darjN() { return *Tabelas().SegmentoN(QStringLiteral("21")); }

// A local static, built on the first call. By then the item maps of this file are initialised, so
// the copies held by the cases are filled.
const std::vector<Caso>& casos()
{
    static const std::vector<Caso> c{
        {"header_arquivo", tabela<TabelaCnab240::HeaderArquivo>},
        {"header_lote_pix", tabela<TabelaCnab240::HeaderLote>, pix, "45"},
        {"header_lote_boletos", tabela<TabelaCnab240::HeaderLote>, credito, "30"},
        {"header_lote_tributos", tabela<TabelaCnab240::HeaderLote>, tributo, "21"},
        {"segmento_a_bradesco", tabela<TabelaCnab240::SegmentoA>},
        {"segmento_a_doc", tabela<TabelaCnab240::SegmentoA>, doc, "03"},
        {"segmento_a_ted", tabela<TabelaCnab240::SegmentoA>, ted, "41"},
        {"segmento_a_pix", tabela<TabelaCnab240::SegmentoAPix>, pix, "45"},
        {"segmento_b", tabela<TabelaCnab240::SegmentoB>, credito, "01", 2},
        {"segmento_b_pix", tabela<TabelaCnab240::SegmentoBPix>, pix, "45", 2},
        {"segmento_b_qrcode", tabela<TabelaCnab240::SegmentoBQrCode>, qrcode, "47", 2},
        {"segmento_j_pix", tabela<TabelaCnab240::SegmentoJPix>, pix, "45", 3},
        {"segmento_j52_pix", tabela<TabelaCnab240::SegmentoJ52Pix>, pix, "45", 4},
        {"segmento_j52_qrcode", tabela<TabelaCnab240::SegmentoJ52QrCode>, qrcode, "47", 4},
        {"segmento_w", tabela<TabelaCnab240::SegmentoW>, fgts, "11", 2},
        {"segmento_n_gare", gare, tributo, "22"},
        {"segmento_n_darj", darjN, darj, "21"},
    };
    return c;
}

// Owns the datasets that a ContextoCnab240 refers to by raw pointer. It must be declared before
// the context and live as long as it does, or rendering reads freed memory.
struct Consultas {
    std::unique_ptr<TMemDataSet> parametro, pagamento, lote, itens;
};

// Fills q with fresh datasets for one item and returns a context that points into them. Calling it
// again with the same q replaces those datasets and leaves the earlier context dangling, so the
// tests use a new Consultas for each case.
ContextoCnab240 contexto(Consultas& q, const QVariantMap& item, const QString& metodo)
{
    q.parametro = parametro();
    q.pagamento = pagamento();
    q.lote = fixture::lote(item.value("FINALIDADE_DOC").toString(), metodo, 3);
    q.itens = fixture::conjunto(colunasItem, {item});
    ContextoCnab240 c;
    c.Parametro = q.parametro.get();
    c.Pagamento = q.pagamento.get();
    c.Lote = q.lote.get();
    c.Item = q.itens.get();
    // A fixed clock, so that the dates and times a record takes from the context are the same on
    // any day the test runs.
    c.Agora = QDateTime(QDate(2025, 3, 27), QTime(8, 45, 10));
    c.NumeroRegistro = 1;
    // Works on the context itself, so the datasets and the clock have to be in place before this
    // call. The record number may still be changed afterwards, as the test of the layout tables
    // does.
    BancoBradescoCnab240().ValoresDoItem(c);
    return c;
}

// Each case is rendered from its own datasets and compared with the values stored under its name.
// Only rendering is tested here: the writer's rules are not applied, so an item does not need to
// be one that the writer would accept.
TEST(Cnab240Bradesco, RecordsMatchTheLayoutTables)
{
    const auto esperados = oraculo::Carrega(QStringLiteral(ZORVA_TESTDATA_DIR "/registros.csv"));
    for (const Caso& caso : casos()) {
        const QString nome = QString::fromLatin1(caso.nome);
        // Stops the test on an unknown name. Reading the map for an absent name would give an
        // empty set of expectations, and the comparison would then tell nothing about the record.
        ASSERT_TRUE(esperados.contains(nome)) << caso.nome;
        Consultas q;
        ContextoCnab240 c = contexto(q, caso.item, caso.metodo);
        c.NumeroRegistro = caso.numero;
        oraculo::Confere(nome, layout::Renderiza(caso.registro(), c), esperados[nome], 240);
    }
    // Closes the check from the other side. Names are unique and each was found above, so equal
    // counts mean that the data holds no record without a case. The cast avoids comparing signed
    // with unsigned sizes.
    EXPECT_EQ(esperados.size(), qsizetype(casos().size()));
}

// Three choices that depend on the method are checked: the records of an item, the version in the
// lote header, and the clearing code. The last also depends on the payee's bank.
TEST(Cnab240Bradesco, RecordsVersionAndClearingCodeOfEachLoteMethod)
{
    struct M {
        const char* metodo;
        bool fgts;
        std::vector<const RegistroCnab240*> registros;
        const char* versao;
    };
    // Records are compared by address, not by content. RegistrosDaModalidade must therefore return
    // pointers to the very tables held by Tabelas(); an equal copy would fail.
    const RegistroCnab240* a = &Tabelas()[TabelaCnab240::SegmentoA];
    const RegistroCnab240* b = &Tabelas()[TabelaCnab240::SegmentoB];
    // The order of the pointers is the order of the records in the file. The FGTS flag adds
    // segment W after segment O for method 11. Methods 05, 10 and 25 have no records and an empty
    // version, which is how a method the file does not take is recognised. This local name hides
    // the function template of the same name, hence the direct use of Tabelas().
    const std::vector<M> tabela{
        {"01", false, {a, b}, "045"}, {"02", false, {a, b}, "045"}, {"03", false, {a, b}, "045"},
        {"41", false, {a, b}, "045"}, {"43", false, {a, b}, "045"}, {"44", false, {a, b}, "045"},
        {"45", false, {&Tabelas()[TabelaCnab240::SegmentoAPix], &Tabelas()[TabelaCnab240::SegmentoBPix], &Tabelas()[TabelaCnab240::SegmentoJPix], &Tabelas()[TabelaCnab240::SegmentoJ52Pix]}, "045"},
        {"47", false, {&Tabelas()[TabelaCnab240::SegmentoAPix], &Tabelas()[TabelaCnab240::SegmentoBQrCode], &Tabelas()[TabelaCnab240::SegmentoJPix], &Tabelas()[TabelaCnab240::SegmentoJ52QrCode]}, "045"},
        {"30", false, {&Tabelas()[TabelaCnab240::SegmentoJ], &Tabelas()[TabelaCnab240::SegmentoJ52]}, "040"}, {"31", false, {&Tabelas()[TabelaCnab240::SegmentoJ], &Tabelas()[TabelaCnab240::SegmentoJ52]}, "040"},
        {"11", false, {&Tabelas()[TabelaCnab240::SegmentoO]}, "012"}, {"11", true, {&Tabelas()[TabelaCnab240::SegmentoO], &Tabelas()[TabelaCnab240::SegmentoW]}, "012"},
        {"16", false, {Tabelas().SegmentoN("16")}, "012"}, {"17", false, {Tabelas().SegmentoN("17")}, "012"},
        {"18", false, {Tabelas().SegmentoN("18")}, "012"}, {"21", false, {Tabelas().SegmentoN("21")}, "012"},
        {"22", false, {Tabelas().SegmentoN("22")}, "012"}, {"23", false, {Tabelas().SegmentoN("22")}, "012"},
        {"24", false, {Tabelas().SegmentoN("22")}, "012"},
        {"05", false, {}, ""}, {"10", false, {}, ""}, {"25", false, {}, ""},
    };
    for (const M& m : tabela) {
        const QString metodo = QString::fromLatin1(m.metodo);
        const TRegistrosDoItem r = RegistrosDaModalidade(metodo, m.fgts);
        // An assertion that stops the test, because the loop below indexes the expected list by
        // the returned count: a longer answer would read past its end.
        ASSERT_EQ(r.Quantidade, int(m.registros.size())) << m.metodo;
        for (int i = 0; i < r.Quantidade; ++i)
            EXPECT_EQ(r.Registros[i], m.registros[i]) << m.metodo << " " << i;
        EXPECT_EQ(VersaoDoLote(metodo), QString::fromLatin1(m.versao)) << m.metodo;
    }

    struct Compensacao {
        const char* banco;
        const char* metodo;
        const char* codigo;
    };
    // PIX methods 45 and 47 give 009 for any bank here, 237 included. Otherwise bank 237 gives
    // 000; for another bank, 03 gives 700, 41, 43 and 44 give 018, and 01 and 02 give 000. Zeros
    // and blanks around the bank number do not count, so 0237 and " 237 " are both 237, while 2370
    // is not. An empty or non-numeric bank counts as another bank and still gets the code of its
    // method.
    for (const Compensacao& k : std::initializer_list<Compensacao>{
             {"237", "45", "009"}, {"237", "47", "009"}, {"0237", "01", "000"}, {"237", "03", "000"}, {"237", "41", "000"},
             {"341", "03", "700"}, {"341", "45", "009"}, {"1", "47", "009"}, {"341", "41", "018"}, {"1", "43", "018"},
             {"104", "44", "018"}, {"341", "01", "000"}, {"341", "02", "000"}, {"", "03", "700"},
             {" 237 ", "41", "000"}, {"00237", "03", "000"}, {"2370", "03", "700"}, {"abc", "03", "700"},
             {"   ", "41", "018"}})
        EXPECT_EQ(CodigoCompensacao(QString::fromLatin1(k.banco), QString::fromLatin1(k.metodo)), QString::fromLatin1(k.codigo))
            << k.banco << " " << k.metodo;
}

// Positions 218-226 of segment A: the purpose of a DOC (2 places) or of a TED
// (5 places), zeros on its left, and the kind of account, by the lote's
// method; blanks for any other method.
TEST(Cnab240Bradesco, SegmentAPurposeAndAccountKindFollowTheLoteMethod)
{
    // The nine places are two for the DOC purpose, five for the TED purpose and two for the
    // account. Purpose 5 gives "05" and five blanks with method 03, but two blanks and "00005"
    // with method 41. Account kinds 02 and 12 give PP; 1 and an empty kind give CC. With methods
    // 01 and 45 even the account kind stays blank, although the item holds 02.
    struct {
        const char* metodo;
        const char* finalidade;
        const char* tipoConta;
        const char* esperado;
    } casos[] = {
        {"03", "5", "1", "05     CC"},      {"03", "20", "02", "20     PP"}, {"41", "5", "12", "  00005PP"},
        {"43", "22", "1", "  00022CC"},     {"44", "12345", "", "  12345CC"}, {"01", "5", "02", "         "},
        {"45", "5", "02", "         "},
    };
    for (const auto& caso : casos) {
        Consultas q;
        // The method is set on the item as well as on the lote, so that the two agree whichever of
        // them the segment reads.
        const QVariantMap item = com(credito, {{"MODALIDADE_PAGAMENTO", caso.metodo},
                                               {"FINALIDADE_DOC", caso.finalidade},
                                               {"TIPO_CONTA_TITULO_PAGAR", caso.tipoConta}});
        const QString linha = layout::Renderiza(Tabelas()[TabelaCnab240::SegmentoA], contexto(q, item, QString::fromLatin1(caso.metodo)));
        EXPECT_EQ(linha.size(), 240) << caso.metodo << " " << caso.finalidade;
        // mid counts from zero, so 217 is position 218. The blanks are part of the expected text
        // and must not be trimmed, since they show which of the two purpose fields was left empty.
        EXPECT_EQ(linha.mid(217, 9), QLatin1String(caso.esperado)) << caso.metodo << " " << caso.finalidade;
    }
}

// Positions 118-125 of segment B: the payee's postal code as its digits after
// the zeros on their left, zero-filled to eight and never cut (a ninth digit
// falls past 125), split 1-5 and 6-8.
TEST(Cnab240Bradesco, SegmentBPostalCodeAsEightDigits)
{
    // The steps show in the values. "00014-010" loses its zeros to become 14010 and is filled back
    // to 00014010; "ab 1" keeps only the digit 1 and gives 00000001. "12.345-6789" has nine
    // digits, so the eight places show 12345678. An empty code gives eight zeros, not blanks.
    struct {
        const char* cep;
        const char* esperado;
    } casos[] = {
        {"14010-060", "14010060"}, {"1401006", "01401006"}, {"", "00000000"},   {"140100601", "14010060"},
        {"00014-010", "00014010"}, {"ab 1", "00000001"},    {"0", "00000000"}, {"12.345-6789", "12345678"},
    };
    for (const auto& caso : casos) {
        Consultas q;
        const QVariantMap item = com(credito, {{"MODALIDADE_PAGAMENTO", "03"}, {"CEP_FORNECEDOR", caso.cep}});
        const QString linha = layout::Renderiza(Tabelas()[TabelaCnab240::SegmentoB], contexto(q, item, QStringLiteral("03")));
        // The length is checked along with the value: a code of nine digits must not push the
        // following fields along and make the record 241 long.
        EXPECT_EQ(linha.size(), 240) << caso.cep;
        EXPECT_EQ(linha.mid(117, 8), QLatin1String(caso.esperado)) << caso.cep;
    }
}

// The writer's rules and refusals on one item, against the paying account.
QStringList problemas(const QVariantMap& item)
{
    // The datasets are declared before the writer, which receives them as raw pointers, so they
    // are destroyed after it.
    auto conta = parametro();
    auto pag = pagamento();
    auto itens = fixture::conjunto(colunasItem, {item});
    // A new writer for each item. Refusals of the paying account are given once in a run, so a
    // shared writer would make the result depend on the items checked before.
    TEscritorBradescoCnab240 escritor;
    escritor.Contexto(conta.get(), pag.get(), QDateTime(QDate(2025, 3, 27), QTime(8, 45, 10)));
    return recusas::Registradas(escritor, *itens);
}

// Each row is an item and the exact list of messages it must raise, in order. Most rows change one
// or two columns of an item that passes, so that the message can be traced to the change.
TEST(Cnab240Bradesco, TheTenRulesInTheirOrder)
{
    // The full form, asked of a credit by method 01. The rows below show shorter forms: a TED is
    // not asked for the agency digit, and method 02 is asked only for the agency and its digit.
    const QString conta4 = QStringLiteral("Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!");
    const QString nosso = QStringLiteral("O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!");
    const QString barras = QStringLiteral("A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!");
    const QString semLayout = QStringLiteral("Boleto do banco 237 sem nosso número: só o lay-out de código de barras do banco 237 (Cadastro de "
                                             "Bancos, \"Tipos de Códigos de Barra\") o preenche, e ele falta ou não o preencheu. Cadastre o "
                                             "lay-out e capture o boleto de novo!");
    // A Bradesco boleto (its free field: agency 3381, carteira 09, nosso
    // número 00012345678, account 0001234).
    const QVariantMap boleto = com(credito, {{"MODALIDADE_PAGAMENTO", "31"},
                                             {"FINALIDADE_DOC", "98"},
                                             {"CAMPO_LIVRE", "3381090001234567800012340"},
                                             {"NOSSO_NUMERO", "00012345678"},
                                             {"CARTEIRA", "09"},
                                             {"DIGITO_CODIGO_BARRA", "1"},
                                             {"FATOR_VENCIMENTO", "1037"},
                                             {"VALOR_DOCUMENTO", "845.90"},
                                             {"CODIGO_BANCO_BOLETO", 237}});
    // An Itaú boleto for a supplier at Bradesco: the ordinary case.
    const QVariantMap boletoItau = com(boleto, {{"CAMPO_LIVRE", "1090000001234567890123456"},
                                                {"DIGITO_CODIGO_BARRA", "7"},
                                                {"CODIGO_BANCO_BOLETO", 341},
                                                {"NOSSO_NUMERO", QVariant()},
                                                {"CARTEIRA", QVariant()}});
    // Clears the five columns of the supplier's account, bank included. Applied to both boletos,
    // it shows that neither needs an account.
    const QVariantMap semConta = {{"CODIGO_BANCO_FORNECEDOR", QVariant()}, {"CODIGO_AGENCIA_FORNECEDOR", QVariant()},
                                  {"DIGITO_AGENCIA_FORNECEDOR", QVariant()}, {"CONTA_CORRENTE", QVariant()},
                                  {"DIGITO_CONTA_CORRENTE", QVariant()}};
    // This item passes with the two boleto dates and without DATA_VENCIMENTO_SEM_FORMATO, whereas
    // the credit row with that column null is refused. The rows of segment W start from here so
    // that the field under test is the only cause of a message.
    const QVariantMap fgtsDatado =
        com(fgts, {{"DATA_VENCIMENTO_BOLETO", "2025-03-27"}, {"DATA_PAGAMENTO_BOLETO", "2025-03-27"},
                   {"CODIGO_BARRA_BOLETO", "85800000035204101790011222333000181202503003"}});
    // An empty list of expected messages means that the item is accepted.
    struct R {
        const char* nome;
        QVariantMap item;
        QStringList esperado;
    };
    // A refusal does not end the checks: method 05 without an account gives the account message
    // first and then the one about the method. The account digit shows how a value is split: "1X"
    // fills its two places, while "12X" leaves "2X" for position 43, hence 2 characters for 1. The
    // seal 000987654321 drops its zeros and fits in 9 places; 9876543210 has none to drop and is
    // refused.
    const std::vector<R> tabela{
        {"crédito completo", credito, {}},
        // The DOC no longer runs: method 03 is refused, naming the TEDs.
        {"DOC", doc,
         {"Modalidade 03 (DOC): o DOC não é mais compensado e o banco devolveria o pagamento; use a modalidade 41 (TED "
          "para outro titular) ou 43 (TED para o mesmo titular)!"}},
        {"TED sem dígito da agência", com(doc, {{"MODALIDADE_PAGAMENTO", "41"}}), {}},
        {"crédito sem dígito da agência", com(credito, {{"DIGITO_AGENCIA_FORNECEDOR", QVariant()}}), {conta4}},
        {"TED sem banco", com(ted, {{"CODIGO_BANCO_FORNECEDOR", QVariant()}}), {"Código banco fornecedor incorreto!"}},
        {"TED sem conta", com(ted, {{"CONTA_CORRENTE", " "}}),
         {"Verifique a Agencia, Conta corrente e dígito da Conta_Corrente!"}},
        {"ordem de pagamento sem agência", com(credito, {{"MODALIDADE_PAGAMENTO", "02"}, {"CODIGO_AGENCIA_FORNECEDOR", ""}}),
         {"Verifique a Agencia e dígito da Agência!"}},
        {"boleto completo", boleto, {}},
        {"boleto do Bradesco sem nosso número", com(boleto, {{"NOSSO_NUMERO", QVariant()}}), {nosso, semLayout}},
        // Segment J carries no account of the supplier: none is asked of a boleto.
        {"boleto do Bradesco sem conta nem carteira", com(boleto, {{"CONTA_CORRENTE", QVariant()}, {"CARTEIRA", ""}}),
         {"O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!"}},
        {"boleto do Bradesco de fornecedor sem conta", com(boleto, semConta), {}},
        // The boleto's own bank decides, whatever bank the supplier's account is at.
        {"boleto do Itaú de fornecedor no Bradesco", boletoItau, {}},
        {"boleto do Itaú de fornecedor sem conta", com(boletoItau, semConta), {}},
        {"boleto de outro banco sem nosso número nem conta",
         com(boleto, {{"CODIGO_BANCO_FORNECEDOR", 341}, {"CODIGO_BANCO_BOLETO", 341}, {"DIGITO_CODIGO_BARRA", "7"},
                      {"CAMPO_LIVRE", "1090000001234567890123456"}, {"NOSSO_NUMERO", QVariant()},
                      {"CONTA_CORRENTE", QVariant()}}),
         {}},
        {"boleto sem fator nem dígito", com(boleto, {{"FATOR_VENCIMENTO", ""}, {"DIGITO_CODIGO_BARRA", ""}}),
         {barras, "O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade pagamento 31!"}},
        {"número de título inválido", com(credito, {{"TIPO_DOCUMENTO", "01"}, {"NUMERO_TITULO", "12A-4/5"}}),
         {"Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de título não é válido!"}},
        {"método 05", com(credito, {{"MODALIDADE_PAGAMENTO", "05"}}),
         {"Modalidade de pagamento 05 não é aceita no arquivo CNAB 240 do Bradesco!"}},
        {"método 05 sem conta", com(credito, {{"MODALIDADE_PAGAMENTO", "05"}, {"CONTA_CORRENTE", QVariant()}}),
         {conta4, "Modalidade de pagamento 05 não é aceita no arquivo CNAB 240 do Bradesco!"}},
        {"sem serviço", com(credito, {{"FINALIDADE_DOC", QVariant()}}), {"Serviço (finalidade) do pagamento não preenchido!"}},
        {"crédito sem vencimento", com(credito, {{"DATA_VENCIMENTO_SEM_FORMATO", QVariant()}}),
         {"Data de vencimento do título não informada!"}},
        {"GARE completa", tributo, {}},
        {"agência de seis dígitos", com(credito, {{"CODIGO_AGENCIA_FORNECEDOR", "338100"}}),
         {"CODIGO_AGENCIA_FORNECEDOR não cabe nas posições 24 a 28 do segmento A (6 caracteres para 5)!"}},
        // The payee's check digits are refused, never cut to their places; the
        // account digit has two (its own and the agency-account digit).
        {"dígito da agência de 2 caracteres", com(credito, {{"DIGITO_AGENCIA_FORNECEDOR", "12"}}),
         {"DIGITO_AGENCIA_FORNECEDOR não cabe nas posições 29 a 29 do segmento A (2 caracteres para 1)!"}},
        {"dígito da agência entre brancos", com(credito, {{"DIGITO_AGENCIA_FORNECEDOR", " 1 "}}), {}},
        {"dígito da conta de 2 caracteres", com(credito, {{"DIGITO_CONTA_CORRENTE", "1X"}}), {}},
        {"dígito da conta de 3 caracteres", com(credito, {{"DIGITO_CONTA_CORRENTE", "12X"}}),
         {"DIGITO_CONTA_CORRENTE (2) não cabe nas posições 43 a 43 do segmento A (2 caracteres para 1)!"}},
        // Segment W: the FGTS identifier and the seal are refused, never cut;
        // zeros on the left that do not fit go.
        {"FGTS completo", fgtsDatado, {}},
        {"identificador FGTS de 22 caracteres", com(fgtsDatado, {{"ID_FGTS", "FGTS0225-0001234-EXTRA"}}),
         {"ID_FGTS não cabe nas posições 201 a 216 do segmento W (22 caracteres para 16)!"}},
        {"lacre de 10 dígitos", com(fgtsDatado, {{"NUMERO_LACRE_CONECT_SOCIAL", "9876543210"}}),
         {"NUMERO_LACRE_CONECT_SOCIAL não cabe nas posições 217 a 225 do segmento W (10 caracteres para 9)!"}},
        {"lacre com zeros à esquerda", com(fgtsDatado, {{"NUMERO_LACRE_CONECT_SOCIAL", "000987654321"}}), {}},
        {"dígito do lacre de 3 dígitos", com(fgtsDatado, {{"DIGITO_LACRE_CONECT_SOCIAL", "104"}}),
         {"DIGITO_LACRE_CONECT_SOCIAL não cabe nas posições 226 a 227 do segmento W (3 caracteres para 2)!"}},
        {"código de receita de 7 caracteres", com(fgtsDatado, {{"CODIGO_RECEITA_TRIBUTO", "0115001"}}),
         {"CODIGO_RECEITA_TRIBUTO não cabe nas posições 179 a 184 do segmento W (7 caracteres para 6)!"}},
    };
    // The comparison covers number, order and full text of the messages, so a changed accent or a
    // swapped rule fails. A failing row does not stop the others.
    for (const R& r : tabela)
        EXPECT_EQ(problemas(r.item), r.esperado) << r.nome;
}

// The paying account's own agency, account and CNPJ are refused, never cut,
// in the headers that carry them, naming the batch: once in a run, with the
// first item.
TEST(Cnab240Bradesco, TheAccountsOwnFieldsThatDoNotFitAreRefusedOnce)
{
    // Builds the expected message; each arg fills the lowest marker still left, so the calls must
    // follow the order %1 to %6. For the agency of six digits it ends in "posições 53 a 57 do
    // header de arquivo (6 caracteres para 5)!". The batch number written in the text equals
    // SEQUENCIAL_PAGAMENTO in pagamento().
    const auto naoCabe = [](const char* campo, int de, int ate, const char* registro, int n, int largura) {
        return QStringLiteral("Conta pagadora do lote 1: %1 não cabe nas posições %2 a %3 do %4 (%5 caracteres para %6)!")
            .arg(QLatin1String(campo)).arg(de).arg(ate).arg(QString::fromUtf8(registro)).arg(n).arg(largura);
    };
    struct R {
        const char* nome;
        QVariantMap conta;
        QStringList esperado;
    };
    // A value that does not fit gives two messages, the file header's before the lote header's.
    // Lengths are counted after cleaning: the agency 0002856 becomes 2856 and fits, and the CNPJ
    // counts 15 digits without its punctuation. The account digit "4X1" keeps "4" in its first
    // place and leaves "X1", two characters, for position 72.
    const std::vector<R> tabela{
        {"agência com zeros à esquerda", {{"CODIGO_AGENCIA", "0002856"}}, {}},
        {"agência de 6 dígitos", {{"CODIGO_AGENCIA", "128560"}},
         {naoCabe("CODIGO_AGENCIA", 53, 57, "header de arquivo", 6, 5), naoCabe("CODIGO_AGENCIA", 53, 57, "header de lote", 6, 5)}},
        {"conta de 13 dígitos", {{"NUMERO_CONTA", "1234567890123"}},
         {naoCabe("NUMERO_CONTA", 59, 70, "header de arquivo", 13, 12), naoCabe("NUMERO_CONTA", 59, 70, "header de lote", 13, 12)}},
        {"CNPJ de 15 dígitos", {{"CNPJ_EMPRESA", "111.222.333/0001-81"}},
         {naoCabe("CNPJ_EMPRESA", 19, 32, "header de arquivo", 15, 14), naoCabe("CNPJ_EMPRESA", 19, 32, "header de lote", 15, 14)}},
        // Check digits are never cut to their places.
        {"dígito da agência de 2 caracteres", {{"DIGITO_AGENCIA", "12"}},
         {naoCabe("DIGITO_AGENCIA", 58, 58, "header de arquivo", 2, 1), naoCabe("DIGITO_AGENCIA", 58, 58, "header de lote", 2, 1)}},
        {"dígito da conta de 2 caracteres", {{"DIGITO_CONTA", "4X"}}, {}},
        {"dígito da conta de 3 caracteres", {{"DIGITO_CONTA", "4X1"}},
         {naoCabe("DIGITO_CONTA (2)", 72, 72, "header de arquivo", 2, 1), naoCabe("DIGITO_CONTA (2)", 72, 72, "header de lote", 2, 1)}},
        // The agreement is written whole in both headers; one longer than its
        // twenty places is refused in both.
        {"convênio de 20 caracteres", {{"CODIGO_CONVENIO_PAGAMENTO", "12345678901234567890"}}, {}},
        {"convênio de 21 caracteres", {{"CODIGO_CONVENIO_PAGAMENTO", "123456789012345678901"}},
         {naoCabe("CODIGO_CONVENIO_PAGAMENTO", 33, 52, "header de arquivo", 21, 20),
          naoCabe("CODIGO_CONVENIO_PAGAMENTO", 33, 52, "header de lote", 21, 20)}},
    };
    for (const R& r : tabela) {
        auto conta = parametro(r.conta);
        auto pag = pagamento();
        // Two valid items that differ only in their number, so that any message comes from the
        // account and the second item can show whether it is repeated.
        auto itens = fixture::conjunto(colunasItem, {credito, com(credito, {{"SEQUENCIAL_ITEM_PAGAMENTO", 8}})});
        // One writer for both items, unlike in problemas: that the account was already refused has
        // to be remembered from the first item to the second.
        TEscritorBradescoCnab240 escritor;
        escritor.Contexto(conta.get(), pag.get(), QDateTime(QDate(2025, 3, 27), QTime(8, 45, 10)));
        // The rules read the current row of the dataset, so it is placed on the first item here
        // and moved to the second by Next before the second check.
        itens->First();
        EXPECT_EQ(recusas::Registradas(escritor, *itens), r.esperado) << r.nome;
        itens->Next();
        // Empty in all rows, also where the account was refused with the first item.
        EXPECT_EQ(recusas::Registradas(escritor, *itens), QStringList{}) << r.nome;
    }
}

// PIX keys of each kind, well formed in lower and in upper case, malformed
// and too long, and QR texts: what passes is written as stored, what does not
// is refused with its message.
TEST(Cnab240Bradesco, PixKeysAndQrTextsWrittenAsStoredOrRefused)
{
    // 36 characters with its hyphens. That is accepted for a transfer by key, but exceeds the 30
    // places of segment J-52 for a payment by QR code, where one row expects the refusal.
    const QString aleatoria = QStringLiteral("123e4567-e89b-12d3-a456-426614174000");
    // Exactly 30 characters, the most that segment B takes; the row that adds one letter tests the
    // limit from the other side.
    const QString qr30 = QStringLiteral("pix.graficarapida.com.br/7f3a9");
    // Longer than both the 30 places of segment B and the 79 of segment J-52, so it is refused
    // once for each. The expected messages take the length from size(), so the text can be changed
    // without counting it again.
    const QString qrReal = QStringLiteral("00020126580014br.gov.bcb.pix0136123e4567-e89b-12d3-a456-4266141740005204000053039865802BR"
                                          "5913Grafica Rapida6009SAO PAULO62070503***6304ABCD");
    // The key and the QR text are separate fields because a QR payment can carry both. For method
    // 45 the QR text is left null.
    struct K {
        const char* nome;
        const char* metodo;
        const char* tipo;
        QString chave;
        QString qr;
        QStringList esperado;  // empty: written as stored
    };
    // Case matters by kind of key: an e-mail in capitals is refused, a random key in capitals
    // passes and is written in capitals. The long e-mail has 66 letters and a 12-character ending,
    // 78 in all, one above the limit. With method 47 the key may be absent, but one that is
    // present is still checked. The tab follows 20 characters, which is why its message names
    // position 21.
    const std::vector<K> tabela{
        {"telefone", "45", "01", "+5534991234567", {}, {}},
        {"telefone sem o país", "45", "01", "34991234567", {},
         {"Chave PIX de telefone sem o +55 à frente: o PIX guarda a chave de telefone com o país, o DDD e o número!"}},
        {"e-mail minúsculo", "45", "02", "financeiro@paranaaco.com.br", {}, {}},
        {"e-mail em maiúsculas (o diretório guarda minúsculas)", "45", "02", "FINANCEIRO@PARANAACO.COM.BR", {},
         {"O padrão do Tipo Chave E-mail está incorreto!"}},
        {"CPF", "45", "03", "52998224725", {}, {}},
        {"CNPJ", "45", "03", "60812345000171", {}, {}},
        {"aleatória minúscula", "45", "04", aleatoria, {}, {}},
        {"aleatória maiúscula de antes", "45", "04", aleatoria.toUpper(), {}, {}},
        {"telefone com letras", "45", "01", "+55349912345AB", {},
         {"Chave PIX de telefone inválida: informe +55, o DDD e o número, só com dígitos!"}},
        {"e-mail sem arroba", "45", "02", "financeiro.paranaaco.com.br", {}, {"O padrão do Tipo Chave E-mail está incorreto!"}},
        {"e-mail de 78 caracteres", "45", "02", QString(66, u'a') + QStringLiteral("@exemplo.com"), {},
         {"Chave PIX com mais de 77 caracteres!"}},
        {"CPF com dígito errado", "45", "03", "52998224724", {}, {"Chave PIX CPF com dígito verificador incorreto!"}},
        {"CNPJ pontuado", "45", "03", "60.812.345/0001-71", {},
         {"Chave PIX CPF/CNPJ gravada com pontuação (ponto, hífen, barra ou branco): a chave é o CPF ou o CNPJ sem pontuação!"}},
        {"CNPJ com letras", "45", "03", "12ABC34501DE35", {}, {}},
        {"aleatória sem hífens", "45", "04", "123e4567e89b12d3a456426614174000", {},
         {"Chave PIX aleatória fora do padrão (32 dígitos hexadecimais no formato 8-4-4-4-12)!"}},
        {"dados bancários", "45", "05", "", {},
         {"Tipo da chave PIX 05 (dados bancários) não é aceito no arquivo CNAB 240 do Bradesco!"}},
        {"tipo desconhecido", "45", "07", "52998224725", {}, {"Tipo da chave PIX 07 inválido!"}},
        {"sem chave", "45", "02", "", {}, {"Chave PIX não informada!"}},
        {"QR Code de 30", "47", "02", "vendas@graficarapida.com.br", qr30, {}},
        {"QR Code sem chave", "47", "", "", qr30, {}},
        {"QR Code de 31", "47", "02", "vendas@graficarapida.com.br", qr30 + u'x',
         {"Texto do QR Code PIX com 31 caracteres não cabe no segmento B do arquivo CNAB 240 do Bradesco (posições 33 a 62, 30 "
          "caracteres)!"}},
        {"QR Code de verdade", "47", "02", "vendas@graficarapida.com.br", qrReal,
         {QStringLiteral("Texto do QR Code PIX com %1 caracteres não cabe no segmento B do arquivo CNAB 240 do Bradesco "
                         "(posições 33 a 62, 30 caracteres)!").arg(qrReal.size()),
          QStringLiteral("Texto do QR Code PIX com %1 caracteres não cabe no segmento J-52 do arquivo CNAB 240 do Bradesco "
                         "(posições 132 a 210, 79 caracteres)!").arg(qrReal.size())}},
        {"QR Code sem texto", "47", "02", "vendas@graficarapida.com.br", "  ",
         {"Pagamento PIX por QR Code sem o texto do QR Code!"}},
        {"QR Code com tabulação", "47", "02", "vendas@graficarapida.com.br", qr30.left(20) + u'\t',
         {"Texto do QR Code PIX (PIX_QRCODE) com uma tabulação na posição 21: o QR Code só leva caracteres ASCII "
          "imprimíveis; copie o texto do QR Code de novo!"}},
        {"QR Code com chave aleatória", "47", "04", aleatoria, qr30,
         {"Chave PIX com 36 caracteres não cabe no segmento J-52 do arquivo CNAB 240 do Bradesco (posições 211 a 240, 30 "
          "caracteres)!"}},
        {"QR Code com chave malformada", "47", "02", "vendas.graficarapida", qr30,
         {"O padrão do Tipo Chave E-mail está incorreto!"}},
    };
    for (const K& k : tabela) {
        // Method 45 also starts from the QR item, so its PIX_QRCODE is overwritten with the row's
        // null text and no QR text remains from the base.
        const QVariantMap item = com(qrcode, {{"MODALIDADE_PAGAMENTO", k.metodo},
                                              {"TIPO_CHAVE", k.tipo},
                                              {"CHAVE_PIX", k.chave},
                                              {"PIX_QRCODE", k.qr}});
        EXPECT_EQ(problemas(item), k.esperado) << k.nome;
        // A refused item is not rendered; only accepted ones go on to the check of what is
        // written.
        if (!k.esperado.isEmpty())
            continue;
        Consultas q;
        ContextoCnab240 c = contexto(q, item, QString::fromLatin1(k.metodo));
        // Both methods give four records in the order A, B, J, J-52, so index 1 is segment B and
        // index 3 is segment J-52, in the PIX or the QR form. The flag is false because it
        // concerns FGTS payments.
        const TRegistrosDoItem r = RegistrosDaModalidade(QString::fromLatin1(k.metodo), false);
        const QString b = layout::Renderiza(*r.Registros[1], c);
        const QString j52 = layout::Renderiza(*r.Registros[3], c);
        // The slices below count from the start of the record, so they mean something only if it
        // has its full length; otherwise the test stops here.
        ASSERT_EQ(b.size(), 240) << k.nome;
        ASSERT_EQ(j52.size(), 240) << k.nome;
        // Positions 128 to 226 of segment B. Trimming removes the filling blanks, so a QR payment
        // without a key compares as empty. Case and punctuation are compared as stored.
        EXPECT_EQ(b.mid(127, 99).trimmed(), k.chave) << k.nome;
        // Only the QR form has these fields to compare; for method 45, segment J-52 is checked for
        // its length alone.
        if (QLatin1String(k.metodo) == u"47") {
            EXPECT_EQ(b.mid(32, 30).trimmed(), k.qr) << k.nome;
            // Positions 132 to 210. The QR text is written a second time here, in a field of 79
            // places, but the 30 of segment B remain the tighter limit.
            EXPECT_EQ(j52.mid(131, 79).trimmed(), k.qr) << k.nome;
            // Positions 211 to 240, the last 30 of the record. A longer key would run past its
            // end, which is why the 36-character random key is refused for this method.
            EXPECT_EQ(j52.mid(210, 30).trimmed(), k.chave) << k.nome;
        }
    }
}

}  // namespace
