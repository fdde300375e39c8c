// The CNAB 240 readers, bank by bank: records taken, columns, situation, mode,
// caption and button.
#include "RetornoTeste.h"

#include "returns/ProcessarRetorno.h"

#include <zorva/ProcessarRetornoHost.h>

namespace {

// The banks whose CNAB 240 readers are tested, Generico being the layout read by
// ProcessarRetornoCNAB240. The builders below branch on this value to put each field where the
// bank's reader looks for it. A new enumerator needs its own case in codigo and leitor, or it
// would end up with Santander's code and reader.
enum class B { Brasil, Generico, Bradesco, Real, Hsbc, Itau, Santander };

// Exactly 30 characters, filling columns 44-73 of a segment A up to the item number at 74. A
// reader that keeps 26 of them gives "FORNECEDOR COM NOME DE 30 ", trailing blank included, as
// LinhaCompletaDoSegmentoA expects.
QString nome30() { return QStringLiteral("FORNECEDOR COM NOME DE 30 CARA"); }

QString codigo(B b)
{
    // Santander leaves by break to the return after the switch, so every path returns a value
    // without a default label, which would keep the compiler from warning about an enumerator left
    // out.
    switch (b) {
    case B::Brasil: return "001";
    case B::Generico: return "999";
    case B::Bradesco: return "237";
    case B::Real: return "356";
    case B::Hsbc: return "399";
    case B::Itau: return "341";
    case B::Santander: break;
    }
    return "033";
}

// File header, record type 0 in column 8. Column 143 tells a return ("2") from a remittance ("1"),
// which Santander's reader refuses. Column 181 is HSBC's mode digit and is blank by default, so an
// HSBC file meant to be read must be given "0" or "1" here.
QString cabecalho(B b, const QString& modoHsbc = " ", const QString& remessa = "2")
{
    return Linha(240).em(1, codigo(b)).em(8, "0").em(143, remessa).em(181, modoHsbc);
}
// Lot header, record type 1, with the service in columns 10-11 and the payment form in 12-13. In
// the HSBC cases service "50" with form "41" makes a lot of transfers, whose items are then looked
// up among the transfers instead of the titles.
QString lote(const QString& forma = "03", const QString& servico = "20")
{
    return Linha(240).em(1, "001").em(8, "1").em(10, servico).em(12, forma);
}
// Record type 5 closes the lot and type 9, below, closes the file; neither adds a row.
QString trailerLote() { return Linha(240).em(1, "001").em(8, "5"); }
QString trailer() { return Linha(240).em(1, "001").em(8, "9"); }

// What changes from one detail to the next. The braces fill it by position, so {"101"} alone is
// item 101 with code "00" paid on 15/03/2024, and {"102", "BD"} changes only the code. Reordering
// the fields would silently change every case.
struct Det {
    QString item;
    // Two-character codes run together from column 231: "00BD" is 00 followed by BD, shown in IR1
    // and IR2.
    QString ocorrencias = "00";
    // Day, month and year in eight digits; "00000000" is the zeroed date of a payment that has
    // none.
    QString pagamento = "15032024";
};

// The columns shared by all segments: record type 3, the segment letter in column 14 and the codes
// from 231. The item and the payment date of d are not placed here, because their columns depend
// on the segment and the bank; whoever calls this must add them. Columns 1-3 say "001" for every
// bank, which is why Santander's J and O rows expect BANCO "1".
Linha detalhe(char segmento, const Det& d)
{
    Linha l(240);
    l.em(1, "001").em(8, "3").em(14, QString(QLatin1Char(segmento))).em(231, d.ocorrencias);
    return l;
}

// The amount at 120 is 111,11 and the one at 163 is 222,22, so the row tells which column a reader
// used: Banco do Brasil shows 222,22 as both amounts, Real shows 111,11 as both, and Itaú shows
// one of each.
QString segA(B b, const Det& d)
{
    Linha l = detalhe('A', d);
    l.em(21, "001").em(24, "01234").em(29, "5").em(30, "000000012345").em(42, "6").em(44, nome30());
    l.em(74, d.item).em(94, "10032024");
    // HSBC splits the amount, eleven digits of reais at 122 and two of centavos at 133, so 333 and
    // 44 must come out as 333,44.
    if (b == B::Hsbc) {
        l.em(122, "00000000333").em(133, "44");
    } else {
        l.em(120, "000000000011111").em(163, "000000000022222");
    }
    // Real and HSBC have the payment date at 94, where the due date was written above, so this
    // step has to come after that one. The other banks keep both dates, the payment at 155.
    if (b == B::Real || b == B::Hsbc)
        l.em(94, d.pagamento);
    else
        l.em(155, d.pagamento);
    return l;
}

// coluna15: the movement code; blank with "52" in 18-19 makes a J-52 record.
QString segJ(B b, const Det& d, const QString& coluna15 = "0", const QString& colunas18 = "23")
{
    Linha l = detalhe('J', d);
    // Column 18 starts the bar code with the bank's digits, so the default "23" gives Banco do
    // Brasil's row BANCO "23". "52" there is the J-52 mark, while "5209" is a boleto of bank 520
    // with currency 9 in column 21, which Itaú's reader must still take.
    l.em(15, coluna15).em(18, colunas18).em(62, "CEDENTE DO BOLETO").em(92, "10032024").em(145, d.pagamento);
    // The same split as in segment A: 555 and 66 make 555,66 for HSBC, against 333,33 in a single
    // field for the others.
    if (b == B::Hsbc)
        l.em(155, "00000000555").em(166, "66");
    else
        l.em(153, "000000000033333");
    // These two banks get a second amount, 444,44; Santander's row must show it as
    // VALOR_DOCUMENTO, not the 333,33 at 153.
    if (b == B::Itau || b == B::Santander)
        l.em(100, "000000000044444");
    l.em(183, d.item);
    return l;
}

// A bar code of the bank with agency 0123 and account 4567890 at columns 38-48.
QString codigoBarras(const QString& banco)
{
    // The pieces add up to 3 + 17 + 4 + 7 + 13 = 44 characters. Written from column 18, the agency
    // starts at 18 + 20 = 38 and the account at 42; any change to the run of nines moves both.
    return banco + QString(17, u'9') + "0123" + "4567890" + QString(13, u'0');
}

// The bank in the bar code decides whether the row gets an agency and account: Banco do Brasil
// takes them for 356 but not for 237, Itaú for 341, and Santander shows the payee's name even for
// 356.
QString segO(B b, const Det& d, const QString& codigoBarras)
{
    Linha l = detalhe('O', d);
    l.em(18, codigoBarras);
    // In Itaú's layout the name starts four columns later, at 66, the amount comes before the
    // payment date and the item is at 175. Read at the other banks' columns, the same line would
    // give another item and amount.
    if (b == B::Itau)
        l.em(66, "CONCESSIONARIA").em(96, "10032024").em(122, "000000000005555").em(137, d.pagamento).em(175, d.item);
    else
        l.em(62, "CONCESSIONARIA").em(92, "10032024").em(100, d.pagamento).em(108, "000000000005555").em(123, d.item);
    return l;
}

QString segN(B b, const Det& d)
{
    Linha l = detalhe('N', d);
    // Itaú's columns depend on the form code at 18; "01" is used here and the other forms are
    // covered in ItauSegmentoNFormaAForma. The amounts differ, 77,77 for the document and 88,81
    // paid, so a reader that swapped them would be caught. The other banks have the item itself at
    // 18 and a single amount.
    if (b == B::Itau)
        // A GPS: document amount, amount paid and payment date.
        l.em(18, "01").em(44, "00000000007777").em(86, "00000000008881").em(100, d.pagamento).em(166, "CONTRIBUINTE")
            .em(196, d.item);
    else
        l.em(18, d.item).em(58, "CONTRIBUINTE").em(88, d.pagamento).em(96, "000000000007777");
    return l;
}

// The name is exactly 40 characters, filling columns 33-72. Santander's reader keeps 26 of them,
// "PAGADOR COM NOME DE QUAREN".
QString segI(const Det& d)
{
    Linha l = detalhe('I', d);
    l.em(33, "PAGADOR COM NOME DE QUARENTA CARACTERES!").em(113, "000000000009999").em(128, d.pagamento).em(136, d.item);
    return l;
}

// A file of one lot around the details.
QStringList umLote(B b, const QStringList& detalhes, const QString& primeira = QString())
{
    QStringList l{primeira.isNull() ? cabecalho(b) : primeira, lote()};
    l << detalhes << trailerLote() << trailer();
    return l;
}

// Pairs each bank with the reader under test, so that the loops can run the same file contents
// through several readers.
Leitor leitor(B b)
{
    switch (b) {
    case B::Brasil: return ProcessarRetornoBrasil;
    case B::Generico: return ProcessarRetornoCNAB240;
    case B::Bradesco: return ProcessarRetornoBradescoCNAB240;
    case B::Real: return ProcessarRetornoREAL;
    case B::Hsbc: return ProcessarRetornoHSBC;
    case B::Itau: return ProcessarRetornoItau;
    case B::Santander: break;
    }
    return ProcessarRetornoSantander;
}

// Captions expected on the screen after a reading. The caption does not follow the mode alone: an
// Itaú file with a 00 and then a BD keeps mode 0 and yet gets the scheduling caption.
const char* kPagamentos = "Confirmação de Pagamentos";
const char* kAgendamento = "Confirmação de Agendamento";
// Expected for HSBC's mode 1 files, whose codes say whether the bank accepted the payments.
const char* kConsistencia = "Consistência de Arquivo";

class Cnab240Teste : public RetornoTeste {
protected:
    // The cases lean on these items: 101, 102 and 104 are open titles, 103 is already settled and
    // 201 is a transfer.
    void dados() override { itensPadrao(); }
};

// ID counts the records taken, not the rows shown. With 103 settled and 101 given twice, the rows
// are 2 and 3; a J-52 that is not taken uses up no number. An expected ID therefore also checks
// the records before it: in the generic case T101 finds no transfer but is counted, so T201 is row
// 2.
TEST_F(Cnab240Teste, CasosPorBanco)
{
    // Each case gives its name, the reader, the file's lines, the expected rows in order, then the
    // mode, the caption and whether the button is on. A row lists only the columns the case is
    // about. In mode 1 the button stays off while everything is merely scheduled or accepted, and
    // one refusal turns it on, as in HSBC's 00 with AB or Itaú's BD with AB. Codes count beyond
    // the first pair: Itaú's "XXBD" is a scheduling.
    confere({
        {"BB: aceito, agendado e rejeitado",
         leitor(B::Brasil),
         umLote(B::Brasil, {segA(B::Brasil, {"101", "00"}), segA(B::Brasil, {"102", "BD"}), segA(B::Brasil, {"104", "AB"})}),
         {{{"ID", "1"}, {"SITUACAO", "OK"}, {"AGENDAMENTO", "0"}, {"DATA_PAGAMENTO", "15/03/2024"}},
          {{"ID", "2"}, {"SITUACAO", "OK"}, {"AGENDAMENTO", "1"}, {"DATA_PAGAMENTO", "15/03/2024"}},
          {{"ID", "3"}, {"SITUACAO", "REJEITADO"}, {"AGENDAMENTO", "0"}, {"DATA_PAGAMENTO", ""}, {"IR1", "AB"}}},
         0, kPagamentos, true},
        {"BB: data de pagamento zerada não dá situação a um pagamento; uma recusa o é assim mesmo",
         leitor(B::Brasil),
         umLote(B::Brasil, {segA(B::Brasil, {"101", "00", "00000000"}), segA(B::Brasil, {"102", "AB", "00000000"})}),
         {{{"SITUACAO", ""}, {"DATA_PAGAMENTO", ""}, {"AGENDAMENTO", ""}, {"DATA_VENCIMENTO", "10/03/2024"}},
          {{"SITUACAO", "REJEITADO"}, {"DATA_PAGAMENTO", ""}, {"AGENDAMENTO", "0"}}},
         0, kPagamentos, true},
        {"BB: detalhe antes do lote sem forma de pagamento",
         leitor(B::Brasil),
         {cabecalho(B::Brasil), segA(B::Brasil, {"101"}), lote("41"), segA(B::Brasil, {"102"}), trailerLote(), trailer()},
         {{{"FORMA_PAGAMENTO", ""}}, {{"FORMA_PAGAMENTO", "41"}}},
         0, kPagamentos, true},
        {"BB: J-52 não é tomado nem numerado; J com movimento e 52 é tomado",
         leitor(B::Brasil),
         umLote(B::Brasil, {segJ(B::Brasil, {"101"}), segJ(B::Brasil, {"102"}, " ", "52"), segJ(B::Brasil, {"102"}, "0", "52")}),
         {{{"ID", "1"}, {"NUMERO_PAGAMENTO", "101"}, {"BANCO", "23"}, {"CAMPO_TOTAL", "23/CEDENTE DO BOLETO"},
           {"VALOR_DOCUMENTO", "333,33"}, {"AGENCIA", ""}},
          {{"ID", "2"}, {"NUMERO_PAGAMENTO", "102"}}},
         0, kPagamentos, true},
        {"BB: item liquidado some e deixa lacuna; duplicados ficam",
         leitor(B::Brasil),
         umLote(B::Brasil, {segA(B::Brasil, {"103"}), segA(B::Brasil, {"101"}), segA(B::Brasil, {"101"})}),
         {{{"ID", "2"}, {"NUMERO_PAGAMENTO", "101"}}, {{"ID", "3"}, {"NUMERO_PAGAMENTO", "101"}}},
         0, kPagamentos, true},
        {"BB: segmentos O (banco 356 e outro) e N",
         leitor(B::Brasil),
         umLote(B::Brasil, {segO(B::Brasil, {"101"}, codigoBarras("356")), segO(B::Brasil, {"102"}, codigoBarras("237")),
                  segN(B::Brasil, {"104"})}),
         {{{"BANCO", "356"}, {"AGENCIA", "0123"}, {"CONTA_CORRENTE", "4567890"}, {"CAMPO_TOTAL", "356/0123-/4567890-"},
           {"VALOR_PAGAMENTO", "55,55"}, {"DATA_PAGAMENTO", "15/03/2024"}},
          {{"BANCO", "237"}, {"AGENCIA", ""}, {"CONTA_CORRENTE", ""}, {"CAMPO_TOTAL", "237/CONCESSIONARIA"}},
          {{"BANCO", "1"}, {"CAMPO_TOTAL", "1/-/-"}, {"FORNECEDOR", "CONTRIBUINTE"}, {"VALOR_DOCUMENTO", "77,77"}}},
         0, kPagamentos, true},
        {"BB: item com espaços vale pelos dígitos; com letras é danificado",
         leitor(B::Brasil),
         umLote(B::Brasil, {segA(B::Brasil, {"0 0101"}), segA(B::Brasil, {"NR 00102"})}),
         {{{"NUMERO_PAGAMENTO", "00101"}, {"NUMERO_TITULO", "9101"}}},
         0, kPagamentos, true},
        {"genérico: como o BB",
         leitor(B::Generico),
         umLote(B::Generico, {segA(B::Generico, {"101", "BD"}), segJ(B::Generico, {"102"}, " ", "52")}),
         {{{"SITUACAO", "OK"}, {"AGENDAMENTO", "1"}}},
         0, kPagamentos, true},
        // Title item 101 exists and transfer 101 does not: "T101" must not
        // land on the title.
        {"genérico: seu número com T busca a transferência, nunca o título de mesmo número",
         leitor(B::Generico),
         umLote(B::Generico, {segA(B::Generico, {"T101"}), segA(B::Generico, {"T201"}), segA(B::Generico, {"D102"})}),
         {{{"ID", "2"}, {"TIPO", "T"}, {"NUMERO_PAGAMENTO", "201"}, {"NUMERO_TITULO", "201"},
           {"ID_TITULO_PAGAR_MODALIDADE", "0"}},
          {{"ID", "3"}, {"TIPO", "D"}, {"NUMERO_PAGAMENTO", "102"}, {"NUMERO_TITULO", "9102"}}},
         0, kPagamentos, true},
        {"Bradesco: J com 52 nas colunas 18-19 nunca é tomado; número sem zeros à esquerda; sem dígitos não casa",
         leitor(B::Bradesco),
         umLote(B::Bradesco, {segJ(B::Bradesco, {"102"}, "0", "52"), segA(B::Bradesco, {"000000000101"}),
                  segA(B::Bradesco, {"SEM NUMERO"})}),
         {{{"ID", "1"}, {"NUMERO_PAGAMENTO", "101"}}},
         0, kPagamentos, true},
        {"Real: primeira linha ignorada, todo J tomado, BD aceito como agendamento, código fora da tabela sem situação",
         leitor(B::Real),
         {segA(B::Real, {"101"}), lote(), segJ(B::Real, {"CEDENTE"}, " ", "52"), segA(B::Real, {"102", "BD"}),
          segA(B::Real, {"104", "XX"}), trailerLote(), trailer()},
         {{{"ID", "2"}, {"SITUACAO", "OK"}, {"AGENDAMENTO", "1"}, {"VALOR_DOCUMENTO", "111,11"},
           {"VALOR_PAGAMENTO", "111,11"}, {"DATA_PAGAMENTO", "15/03/2024"}},
          {{"ID", "3"}, {"SITUACAO", ""}}},
         0, kPagamentos, true},
        {"Real: número não convertido não casa",
         leitor(B::Real),
         umLote(B::Real, {segA(B::Real, {"NR 101"}), segA(B::Real, {"101"})}),
         {{{"ID", "2"}}},
         0, kPagamentos, true},
        {"HSBC: cabeçalho apartado que é um lote de transferências não muda o número de um J",
         leitor(B::Hsbc),
         {Linha(240).em(1, lote("41", "50")).em(181, "0"), segJ(B::Hsbc, {"101", "00"}), trailerLote(), trailer()},
         {{{"NUMERO_PAGAMENTO", "101"}, {"TIPO", "D"}, {"NUMERO_TITULO", "9101"}}},
         0, kPagamentos, true},
        {"HSBC: modo 1 todo BD aceito e botão desligado",
         leitor(B::Hsbc),
         umLote(B::Hsbc, {segA(B::Hsbc, {"101", "BD"}), segJ(B::Hsbc, {"102", "BDXX"})}, cabecalho(B::Hsbc, "1")),
         {{{"SITUACAO", "OK"}, {"AGENDAMENTO", "1"}, {"IR1", "BD"}, {"VALOR_DOCUMENTO", "333,44"},
           {"VALOR_PAGAMENTO", "333,44"}, {"DIGITO_AGENCIA", ""}, {"CAMPO_TOTAL", "1/01234-/12345-6"},
           {"TIPO_DOCUMENTO", "20"}},
          {{"SITUACAO", "OK"}, {"AGENDAMENTO", "1"}, {"IR2", ""}, {"VALOR_DOCUMENTO", "555,66"}}},
         1, kConsistencia, false},
        // The file's consistency: "00" says the bank took the payment, not
        // that it paid.
        {"HSBC: modo 1 com 00 aceito como agendamento; uma rejeição liga o botão",
         leitor(B::Hsbc),
         umLote(B::Hsbc, {segA(B::Hsbc, {"101", "00"}), segA(B::Hsbc, {"102", "AB"})}, cabecalho(B::Hsbc, "1")),
         {{{"SITUACAO", "OK"}, {"AGENDAMENTO", "1"}}, {{"SITUACAO", "REJEITADO"}}},
         1, kConsistencia, true},
        {"HSBC: modo 0 aceita 00; lote de transferências procura a transferência",
         leitor(B::Hsbc),
         {cabecalho(B::Hsbc, "0"), lote("03", "20"), segA(B::Hsbc, {"101", "00"}), segA(B::Hsbc, {"104", "BD"}),
          lote("41", "50"), segA(B::Hsbc, {"201"}), trailerLote(), trailer()},
         {{{"SITUACAO", "OK"}, {"TIPO", "D"}},
          {{"SITUACAO", "OK"}, {"AGENDAMENTO", "1"}},
          {{"TIPO", "T"}, {"NUMERO_TITULO", "201"}, {"ID_TITULO_PAGAR_MODALIDADE", "0"}, {"TIPO_DOCUMENTO", "50"},
           {"NUMERO_PAGAMENTO", "201"}, {"FORMA_PAGAMENTO", "41"}}},
         0, kPagamentos, true},
        {"Itaú: primeiro 00 e último só BD",
         leitor(B::Itau),
         {cabecalho(B::Itau), lote(), segA(B::Itau, {"101", "00"}), segA(B::Itau, {"102", "BD"}), trailerLote(), trailer()},
         {{{"SITUACAO", "OK"}, {"VALOR_DOCUMENTO", "111,11"}, {"VALOR_PAGAMENTO", "222,22"}},
          {{"SITUACAO", "OK"}}},
         0, kAgendamento, true},
        {"Itaú: só agendamentos desligam o botão; O do banco 341 e N nas colunas do Itaú",
         leitor(B::Itau),
         umLote(B::Itau, {segO(B::Itau, {"101", "BD"}, codigoBarras("341")), segN(B::Itau, {"102", "XXBD"})}),
         {{{"SITUACAO", "OK"}, {"AGENCIA", "0123"}, {"CAMPO_TOTAL", "341/0123-/4567890-"}, {"FORNECEDOR", "CONCESSIONARIA"},
           {"VALOR_DOCUMENTO", "55,55"}, {"DATA_VENCIMENTO", "10/03/2024"}, {"AGENDAMENTO", "1"}},
          {{"SITUACAO", "OK"}, {"FORNECEDOR", "CONTRIBUINTE"}, {"VALOR_DOCUMENTO", "77,77"}, {"VALOR_PAGAMENTO", "88,81"},
           {"AGENDAMENTO", "1"}}},
         1, kAgendamento, false},
        {"Itaú: J com 52 nas colunas 18-19 não é tomado, com ou sem movimento na coluna 15; um boleto de banco "
         "52x (moeda 9 na coluna 21) é",
         leitor(B::Itau),
         umLote(B::Itau, {segA(B::Itau, {"101", "00"}), segJ(B::Itau, {"102", "00"}, "0", "52"),
                          segJ(B::Itau, {"104", "00"}, " ", "52"), segJ(B::Itau, {"102", "00"}),
                          segJ(B::Itau, {"104", "00"}, "0", "5209")}),
         {{{"ID", "1"}, {"NUMERO_PAGAMENTO", "101"}}, {{"ID", "2"}, {"NUMERO_PAGAMENTO", "102"}},
          {{"ID", "3"}, {"NUMERO_PAGAMENTO", "104"}}},
         0, kPagamentos, true},
        {"Itaú: agendamento com uma rejeição liga o botão",
         leitor(B::Itau),
         umLote(B::Itau, {segA(B::Itau, {"101", "BD"}), segA(B::Itau, {"102", "AB"})}),
         {{{"SITUACAO", "OK"}}, {{"SITUACAO", "REJEITADO"}}},
         1, kAgendamento, true},
        {"Santander: só agendamentos (BD) desligam o botão",
         leitor(B::Santander),
         umLote(B::Santander, {segA(B::Santander, {"101", "BD"}), segJ(B::Santander, {"102", "BD"})}),
         {{{"SITUACAO", "OK"}, {"AGENDAMENTO", "1"}},
          {{"SITUACAO", "OK"}, {"AGENDAMENTO", "1"}, {"BANCO", "1"}, {"VALOR_DOCUMENTO", "444,44"}}},
         1, "Confirmação de Agendamento", false},
        {"Santander: segmento I, nome cortado em 26; O sempre pelo nome",
         leitor(B::Santander),
         umLote(B::Santander, {segI({"101", "AB00"}), segO(B::Santander, {"102"}, codigoBarras("356"))}),
         {{{"SITUACAO", "OK"}, {"FORNECEDOR", "PAGADOR COM NOME DE QUAREN"}, {"NUMERO_PAGAMENTO", "101"},
           {"CAMPO_TOTAL", "1/PAGADOR COM NOME DE QUAREN"}, {"VALOR_PAGAMENTO", "99,99"}},
          {{"BANCO", "1"}, {"AGENCIA", ""}, {"CAMPO_TOTAL", "1/CONCESSIONARIA"}}},
         0, kPagamentos, true},
    });
}

// Every column of a segment A row as the baseline reader fills it.
TEST_F(Cnab240Teste, LinhaCompletaDoSegmentoA)
{
    // The item is padded to 20 digits to fill columns 74-93, and this reader must keep those zeros
    // in NUMERO_PAGAMENTO while still finding item 101; Bradesco's drops them.
    le(ProcessarRetornoBrasil, umLote(B::Brasil, {segA(B::Brasil, {"00000000000000000101", "00BD"})}));
    // The account loses its leading zeros ("000000012345" gives 12345) but the agency keeps its
    // own. Both amounts are the 222,22 of column 163; the 111,11 at 120 must not appear. The BD
    // after the 00 fills IR2 without making the row a scheduling.
    confere("segmento A",
            {{{"ID", "1"}, {"SITUACAO", "OK"}, {"CGC", ""}, {"FORNECEDOR", "FORNECEDOR COM NOME DE 30 "},
              {"BANCO", "1"}, {"AGENCIA", "01234"}, {"DIGITO_AGENCIA", "5"}, {"CONTA_CORRENTE", "12345"},
              {"DIGITO_CONTA_CORRENTE", "6"}, {"CAMPO_TOTAL", "1/01234-5/12345-6"},
              {"NUMERO_PAGAMENTO", "00000000000000000101"}, {"VALOR_DOCUMENTO", "222,22"},
              {"VALOR_PAGAMENTO", "222,22"}, {"TIPO_DOCUMENTO", "0"}, {"FORMA_PAGAMENTO", "3"},
              {"DATA_VENCIMENTO", "10/03/2024"}, {"DATA_PAGAMENTO", "15/03/2024"}, {"IR1", "00"}, {"IR2", "BD"},
              {"IR3", ""}, {"IR4", ""}, {"IR5", ""}, {"NUMERO_TITULO", "9101"}, {"TIPO", "D"}, {"CODIGO_BANCO", "1"},
              {"ID_TITULO_PAGAR_MODALIDADE", "5101"}, {"PROCESSAR", ""}, {"AGENDAMENTO", "0"}}});
}

// A file that is empty, or whose header has no mode digit (another bank's
// file), is refused with a sentence a clerk reads, before the screen changes.
TEST_F(Cnab240Teste, ArquivoVazioOuSemDigitoDeModoRecusado)
{
    struct Caso {
        const char* nome;
        Leitor leitor;
        QStringList linhas;
        // Only the beginning of the dialog's text, since the check is a startsWith.
        const char* mensagem;
    };
    const Caso casos[] = {
        {"BB vazio", leitor(B::Brasil), {}, "O arquivo de retorno está vazio."},
        {"Bradesco só linhas em branco", leitor(B::Bradesco), {"", "   "}, "O arquivo de retorno está vazio."},
        {"Itaú vazio", leitor(B::Itau), {}, "O arquivo de retorno está vazio."},
        {"HSBC vazio", leitor(B::Hsbc), {}, "O arquivo de retorno está vazio."},
        {"HSBC sem dígito de modo", leitor(B::Hsbc), umLote(B::Hsbc, {segA(B::Hsbc, {"101"})}, cabecalho(B::Hsbc, "X")),
         "O arquivo não é um retorno do HSBC: a primeira linha não traz, na coluna 181, o dígito do tipo de retorno."},
    };
    for (const Caso& c : casos) {
        // A new screen and an empty dialog list for each case, so that nothing from the previous
        // one can satisfy or spoil the checks.
        tela_ = std::make_unique<TF_Processar_Retorno>();
        dialogos_->records.clear();
        // 7 is a mode none of these files produces, so finding it afterwards, along with the
        // caption "anterior", proves the refusal came before the screen was touched. The button is
        // turned on first because the refusal must turn it off; on a button already off the check
        // would prove nothing.
        tela_->ModoRetorno = 7;
        tela_->Label8->setText("anterior");
        tela_->b_processa->setEnabled(true);
        // The reader explains the refusal in a dialog of its own and then leaves by EAbort, hence
        // the exactly one message expected next.
        EXPECT_THROW(le(c.leitor, c.linhas), EAbort) << c.nome;
        ASSERT_EQ(dialogos_->messages().size(), 1) << c.nome;
        EXPECT_TRUE(dialogos_->messages().at(0).startsWith(QString::fromUtf8(c.mensagem)))
            << c.nome << ": " << dialogos_->messages().at(0).toStdString();
        EXPECT_EQ(tela_->ModoRetorno, 7) << c.nome;
        EXPECT_EQ(tela_->Label8->text(), "anterior") << c.nome;
        EXPECT_FALSE(tela_->b_processa->isEnabled()) << c.nome;
    }
}

TEST_F(Cnab240Teste, SantanderRecusaArquivoDeRemessa)
{
    tela_->ModoRetorno = 7;
    tela_->Label8->setText("anterior");
    tela_->b_processa->setEnabled(true);
    // The "1" in column 143 is all that sets this file apart from one Santander's reader takes;
    // its detail is a valid payment of the open item 101.
    EXPECT_THROW(le(ProcessarRetornoSantander, umLote(B::Santander, {segA(B::Santander, {"101"})}, cabecalho(B::Santander, " ", "1"))), EAbort);
    EXPECT_EQ(dialogos_->messages(), QStringList{"Atenção! Não pode ser processado no Retorno um arquivo de Remessa!"});
    EXPECT_EQ(dialogos_->records.at(0).type, int(TMsgDlgType::Warning));
    // Refused before the mode and caption change; no row, the button off.
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(tela_->ModoRetorno, 7);
    EXPECT_EQ(tela_->Label8->text(), "anterior");
    EXPECT_FALSE(tela_->b_processa->isEnabled());
}

// An amount that is not a number ends the reading naming the line; the rows
// before stay, the row being filled is dropped.
TEST_F(Cnab240Teste, ValorInvalidoEncerraLeituraNomeandoALinha)
{
    // The 15 characters replace the whole amount in columns 163-177. The rest of the line is a
    // good detail of open item 102, so only the amount can end the reading.
    QString ruim = Linha(240).em(1, segA(B::Brasil, {"102"})).em(163, "0000000000ABC22");
    try {
        le(ProcessarRetornoBrasil, umLote(B::Brasil, {segA(B::Brasil, {"101"}), ruim}));
        // Reached only if the amount was accepted. An exception of another type passes by the
        // catch and fails the test too.
        FAIL() << "sem erro";
    } catch (const EConvertError& e) {
        EXPECT_TRUE(e.Message().contains("0000000000ABC22")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("linha 4")) << e.Message().toStdString();
    }
    EXPECT_EQ(linhas(), 1);
    // Back in Browse, the dataset has no half-filled row pending; together with the count of 1
    // this shows that 102's row was cancelled, not posted.
    EXPECT_EQ(tela_->Q_Retorno->State(), TDataSetState::Browse);
    EXPECT_FALSE(tela_->b_processa->isEnabled());
}

// Itaú's segment N, form by form: each form's amounts and dates where the
// Itaú writer puts them (a vehicle form's RENAVAM and state are letters and
// digits where the GPS keeps its amounts).
TEST_F(Cnab240Teste, ItauSegmentoNFormaAForma)
{
    struct Forma {
        const char* codigo;
        // Columns where each field starts; 0 in vencimento means the form has no due date.
        int documento, pago, vencimento, pagamento;
    };
    // Amounts are 14 digits wide and dates 8, which ties the columns together where there is a due
    // date: in "02" the amount paid at 106 ends just before the due date at 120, and the payment
    // date follows at 128.
    const Forma formas[] = {
        {"01", 44, 86, 0, 100}, {"02", 64, 106, 120, 128}, {"03", 64, 106, 120, 128},
        {"05", 83, 125, 139, 147}, {"07", 67, 95, 109, 117}, {"08", 67, 95, 109, 117},
    };
    QStringList detalhes;
    std::vector<Esperado> esperado;
    int n = 0;
    for (const Forma& f : formas) {
        // One open item per form, 301 to 306, each with its own title (930, 931...). They must
        // exist before the file is read, since the reader finds its rows by looking the numbers
        // up.
        const QString numero = QString::number(301 + n);
        item(numero.toStdString(), "93" + std::to_string(n), "53" + std::to_string(n));
        Linha l = detalhe('N', {numero, "00"});
        l.em(18, f.codigo).em(166, "CONTRIBUINTE").em(196, numero);
        // These fields lie across the columns where form "01" has its document amount: 44-57 would
        // read "23456789SP0710", which is no number. Choosing the wrong form's columns therefore
        // fails instead of giving a plausible amount.
        if (QString(f.codigo) == "07" || QString(f.codigo) == "08")
            l.em(43, "123456789").em(52, "SP").em(54, "07107");
        l.em(f.documento, "00000000012345").em(f.pago, "00000000012399").em(f.pagamento, "15032024");
        // Without a due date in the form, the row is expected to show the payment date as
        // DATA_VENCIMENTO too, 15/03/2024 instead of 10/03/2024.
        if (f.vencimento)
            l.em(f.vencimento, "10032024");
        detalhes << l;
        esperado.push_back({{"NUMERO_PAGAMENTO", numero}, {"SITUACAO", "OK"}, {"VALOR_DOCUMENTO", "123,45"},
                            {"VALOR_PAGAMENTO", "123,99"}, {"DATA_PAGAMENTO", "15/03/2024"},
                            {"DATA_VENCIMENTO", f.vencimento ? "10/03/2024" : "15/03/2024"},
                            {"FORNECEDOR", "CONTRIBUINTE"}, {"NUMERO_TITULO", "93" + QString::number(n)}});
        ++n;
    }
    // A form the Itaú writer never writes is not read at another form's columns.
    detalhes << Linha(240).em(1, detalhe('N', {"101", "00"})).em(18, "99").em(196, "101");
    le(ProcessarRetornoItau, umLote(B::Itau, detalhes));
    // Seven details, six rows: item 101 is open, so it is the unknown form "99" alone that keeps
    // it out.
    confere("Itaú N", esperado);
    EXPECT_EQ(tela_->ModoRetorno, 0);
    EXPECT_TRUE(tela_->b_processa->isEnabled());
}

// Segment A of the bank with one amount in each of its amount columns.
QString segAValor(B b, const QString& item, const QString& centavos15, const QString& ocorrencias = "00")
{
    // The finished segment A is copied into a new line so that its amounts can be replaced; equal
    // amounts in both columns make the result the same whichever one the reader uses.
    Linha l = Linha(240).em(1, segA(b, {item, ocorrencias}));
    // HSBC's field has 13 digits, so the first two of the 15 are dropped: "000000000005000"
    // becomes "00000000050" and "00", that is 50,00.
    if (b == B::Hsbc)
        l.em(122, centavos15.mid(2, 11)).em(133, centavos15.right(2));
    else
        l.em(120, centavos15).em(163, centavos15);
    return l;
}

// Title items 101 and 102; transfers 101 and 501 of 50,00 each.
class TransferenciaTeste : public RetornoTeste {
protected:
    void dados() override
    {
        // 101 is both a title and a transfer, 102 only a title and 501 only a transfer, which
        // gives an unmarked number each of its possible outcomes.
        item("101", "9101", "5101");
        item("102", "9102", "5102");
        transferencia("101", "", "50.00");
        transferencia("501", "", "50.00");
    }
};

// A transfer marked "T" is looked up among the transfers; a bare number
// among the titles, unless the file (written before the mark) leaves it
// open which of an open title and an open transfer of the same amount it
// is: then its row says so and is never settled.
TEST_F(TransferenciaTeste, MarcaDaTransferenciaENumerosSemMarca)
{
    // 50,00 is the amount of both transfers and 77,00 of neither, so the amount decides whether an
    // unmarked number may be a transfer.
    const QString cinquenta = "000000000005000", outro = "000000000007700";
    for (B b : {B::Brasil, B::Real, B::Hsbc, B::Itau, B::Santander}) {
        const std::string banco = codigo(b).toStdString();
        // The "0" is there for HSBC, whose reader refuses a header without a mode digit.
        const QString cab = cabecalho(b, "0");
        tela_ = std::make_unique<TF_Processar_Retorno>();
        dialogos_->records.clear();
        le(leitor(b), umLote(b,
                             {segAValor(b, "101", cinquenta), segAValor(b, "101", outro), segAValor(b, "501", cinquenta),
                              segAValor(b, "501", outro), segAValor(b, "102", cinquenta)},
                             cab));
        // 101 at 50,00 could be the title or the transfer, so it gets type X and no title; at
        // 77,00 only the title is left. 501 is the transfer at 50,00, but at 77,00 it matches
        // nothing and leaves the gap at ID 4. 102 has no transfer of its number, so 50,00 raises
        // no doubt.
        confere(banco + ": arquivo sem marcas",
                {{{"ID", "1"}, {"SITUACAO", "NÃO IDENTIFICADO"}, {"TIPO", "X"}, {"NUMERO_PAGAMENTO", "101"},
                  {"NUMERO_TITULO", ""}, {"ID_TITULO_PAGAR_MODALIDADE", ""}, {"DATA_PAGAMENTO", ""},
                  {"VALOR_PAGAMENTO", "50"}},
                 {{"ID", "2"}, {"SITUACAO", "OK"}, {"TIPO", "D"}, {"NUMERO_TITULO", "9101"}},
                 {{"ID", "3"}, {"SITUACAO", "OK"}, {"TIPO", "T"}, {"NUMERO_PAGAMENTO", "501"}, {"NUMERO_TITULO", "501"},
                  {"ID_TITULO_PAGAR_MODALIDADE", "0"}},
                 {{"ID", "5"}, {"SITUACAO", "OK"}, {"TIPO", "D"}, {"NUMERO_TITULO", "9102"}}});
        const QString chave = b == B::Brasil ? "brasil" : b == B::Real ? "real" : b == B::Hsbc ? "hsbc"
                            : b == B::Itau ? "itau" : "santander";
        // Row 0 is the undecided one and must not be confirmed, while row 1, title 9101, must be.
        // The key names the bank as in CadaCodigoPelaTabelaDoBanco.
        EXPECT_FALSE(ConfirmaPagamento(chave, tela_->ModoRetorno, *tela_->Q_Retorno, 0)) << banco;
        EXPECT_TRUE(ConfirmaPagamento(chave, tela_->ModoRetorno, *tela_->Q_Retorno, 1)) << banco;
        ASSERT_EQ(dialogos_->messages().size(), 1) << banco;
        EXPECT_TRUE(dialogos_->messages().at(0).contains("linha 3 (número 101)")) << dialogos_->messages().at(0).toStdString();
        EXPECT_TRUE(dialogos_->messages().at(0).contains("não serão baixadas")) << banco;

        tela_ = std::make_unique<TF_Processar_Retorno>();
        dialogos_->records.clear();
        // The same bare 101 at 50,00 that was undecided above is now the title: once the file
        // carries marks, a number without one is no longer ambiguous, and no warning is expected.
        le(leitor(b), umLote(b, {segAValor(b, "T101", cinquenta), segAValor(b, "101", cinquenta),
                                 segAValor(b, "T501", cinquenta, "AB")}, cab));
        confere(banco + ": arquivo com marcas",
                {{{"TIPO", "T"}, {"NUMERO_PAGAMENTO", "101"}, {"NUMERO_TITULO", "101"}, {"SITUACAO", "OK"}},
                 {{"TIPO", "D"}, {"NUMERO_PAGAMENTO", "101"}, {"NUMERO_TITULO", "9101"}},
                 {{"TIPO", "T"}, {"NUMERO_PAGAMENTO", "501"}, {"SITUACAO", "REJEITADO"}}});
        EXPECT_TRUE(dialogos_->messages().isEmpty()) << banco;
    }
}

// Bradesco's writer marks every item, "D" or "T": a "T" is never a title.
TEST_F(TransferenciaTeste, BradescoBuscaTransferenciaPeloT)
{
    // These details carry 111,11 and 222,22, not the transfers' 50,00: with the mark, the number
    // alone finds the transfer.
    le(ProcessarRetornoBradescoCNAB240,
       umLote(B::Bradesco, {segA(B::Bradesco, {"T101"}), segA(B::Bradesco, {"D101"}), segA(B::Bradesco, {"T501"})}));
    confere("Bradesco", {{{"TIPO", "T"}, {"NUMERO_PAGAMENTO", "101"}, {"NUMERO_TITULO", "101"}},
                         {{"TIPO", "D"}, {"NUMERO_PAGAMENTO", "101"}, {"NUMERO_TITULO", "9101"}},
                         {{"TIPO", "T"}, {"NUMERO_PAGAMENTO", "501"}, {"ID_TITULO_PAGAR_MODALIDADE", "0"}}});
}

// A line shorter than its layout only by trailing blanks reads as before;
// one cut before its occurrence codes refuses the file, naming the line.
TEST_F(Cnab240Teste, LinhaCortadaRecusaOArquivo)
{
    const QStringList inteiras = umLote(B::Brasil, {segA(B::Brasil, {"101", "00"}), segA(B::Brasil, {"102", "00"})});
    QStringList semBrancos;
    for (const QString& l : inteiras) {
        // Trimmed this way, the details end at column 232 with their code "00" and the header at
        // 143, yet both rows must still come out.
        QString t = l;
        while (t.endsWith(u' '))
            t.chop(1);
        semBrancos << t;
    }
    le(ProcessarRetornoBrasil, semBrancos);
    confere("sem brancos finais", {{{"SITUACAO", "OK"}}, {{"SITUACAO", "OK"}}});

    QStringList cortadas;
    for (const QString& l : inteiras)
        cortadas << l.left(200);
    tela_ = std::make_unique<TF_Processar_Retorno>();
    dialogos_->records.clear();
    tela_->ModoRetorno = 7;
    tela_->b_processa->setEnabled(true);
    EXPECT_THROW(le(ProcessarRetornoBrasil, cortadas), EAbort);
    ASSERT_EQ(dialogos_->messages().size(), 1);
    EXPECT_TRUE(dialogos_->messages().at(0).startsWith(
        "Atenção! A linha 3 do arquivo de retorno termina na coluna 200, antes da coluna 232"))
        << dialogos_->messages().at(0).toStdString();
    EXPECT_EQ(tela_->ModoRetorno, 7);
    EXPECT_FALSE(tela_->b_processa->isEnabled());
}

// Itaú: a PIX QR-code payment (A, then a J of the same item with a bar code
// of zeros) is one row; the account digit takes both of its columns.
TEST_F(Cnab240Teste, ItauPixQrCodeUmaLinhaEDigitoDaConta)
{
    // The zeros cover columns 18-61, the whole bar code, including the "23" segJ wrote there.
    const QString jQr = Linha(240).em(1, segJ(B::Itau, {"101"})).em(18, QString(44, u'0'));
    le(ProcessarRetornoItau,
       umLote(B::Itau, {Linha(240).em(1, segA(B::Itau, {"101"})).em(42, "12"), jQr, segJ(B::Itau, {"102"}),
                        Linha(240).em(1, segA(B::Itau, {"104"})).em(42, " 5")}));
    // The J with zeros gives no row and takes no number, so 102 is ID 2. The first line's digit
    // "12" is kept whole, also in CAMPO_TOTAL, and " 5" loses its blank.
    confere("Itaú PIX", {{{"ID", "1"}, {"NUMERO_PAGAMENTO", "101"}, {"DIGITO_CONTA_CORRENTE", "12"},
                          {"CAMPO_TOTAL", "1/01234-5/12345-12"}},
                         {{"ID", "2"}, {"NUMERO_PAGAMENTO", "102"}},
                         {{"ID", "3"}, {"NUMERO_PAGAMENTO", "104"}, {"DIGITO_CONTA_CORRENTE", "5"}}});
}

// Each code by the FEBRABAN table, in every CNAB 240 reader, through
// "Processa Retorno": paid ("03" too) settles; scheduled or changed ("BD",
// "BE") stays with the bank, unanswered, and is never settled; a refusal
// ("AB", the payer's cancellation "02"), dated or not, is marked "R" and its
// part may go again; a code the table does not name is neither, and the
// warning names its line. A file whose only answers are refusals enables the
// button; one of schedulings alone leaves it off where the bank says so.
TEST_F(Cnab240Teste, CadaCodigoPelaTabelaDoBanco)
{
    // The second value is the reader's key, passed with each case because these go on to settle
    // the rows and not just read them.
    const std::pair<B, const char*> bancos[] = {{B::Brasil, "brasil"}, {B::Generico, "cnab240"},
                                                {B::Bradesco, "bradescocnab240"}, {B::Real, "real"},
                                                {B::Hsbc, "hsbc"}, {B::Itau, "itau"}, {B::Santander, "santander"}};
    // What the row must show for each kind of answer. Only paid and scheduled rows keep the
    // payment date; a refusal or an unknown code leaves it blank even when the line carries one.
    const Esperado pago{{"SITUACAO", "OK"}, {"DATA_PAGAMENTO", "15/03/2024"}};
    const Esperado agendado{{"SITUACAO", "OK"}, {"AGENDAMENTO", "1"}, {"DATA_PAGAMENTO", "15/03/2024"}};
    const Esperado recusado{{"SITUACAO", "REJEITADO"}, {"DATA_PAGAMENTO", ""}};
    const Esperado semResposta{{"SITUACAO", ""}, {"DATA_PAGAMENTO", ""}};
    std::vector<CasoDeResposta> casos;
    for (const auto& [b, chave] : bancos) {
        const std::string n = chave;
        // HSBC needs its mode digit, and it has to be "0": in mode 1 a paid code would only mean
        // that the bank accepted the payment.
        const QString cab = b == B::Hsbc ? cabecalho(b, "0") : cabecalho(b);
        // The last string is the state of the items afterwards: O settled, R refused, -
        // unanswered. Here 101 is paid by "03", 102 stays with the bank and 104 is refused. 103 is
        // O in every case because it was settled from the start, and 201 stays - because no file
        // names it.
        casos.push_back({n + ": pago, agendado e recusado sem data", leitor(b), chave,
                         umLote(b, {segA(b, {"101", "03"}), segA(b, {"102", "BD"}), segA(b, {"104", "AB", "00000000"})}, cab),
                         {pago, agendado, recusado}, true, "D:101=O D:102=- D:103=O D:104=R T:201=-"});
        casos.push_back({n + ": alterado, código fora da tabela e cancelado pelo pagador", leitor(b), chave,
                         umLote(b, {segA(b, {"101", "BE"}), segA(b, {"102", "ZZ"}), segA(b, {"104", "02"})}, cab),
                         {agendado, semResposta, recusado}, true, "D:101=- D:102=- D:103=O D:104=R T:201=-",
                         "linha 4 (código \"ZZ\")"});
        casos.push_back({n + ": só uma recusa", leitor(b), chave, umLote(b, {segA(b, {"101", "AG"})}, cab), {recusado},
                         true, "D:101=R D:102=- D:103=O D:104=- T:201=-"});
    }
    casos.push_back({"itau: só agendamentos", leitor(B::Itau), "itau", umLote(B::Itau, {segA(B::Itau, {"101", "BD"})}),
                     {agendado}, false, "D:101=- D:102=- D:103=O D:104=- T:201=-"});
    casos.push_back({"santander: só agendamentos", leitor(B::Santander), "santander",
                     umLote(B::Santander, {segA(B::Santander, {"101", "BE"})}), {agendado}, false,
                     "D:101=- D:102=- D:103=O D:104=- T:201=-"});
    // In mode 1 even "00" is expected as a scheduling, so neither item is settled and the button
    // stays off.
    casos.push_back({"hsbc: consistência só de aceitos", leitor(B::Hsbc), "hsbc",
                     umLote(B::Hsbc, {segA(B::Hsbc, {"101", "00"}), segA(B::Hsbc, {"102", "BD"})}, cabecalho(B::Hsbc, "1")),
                     {agendado, agendado}, false, "D:101=- D:102=- D:103=O D:104=- T:201=-"});
    confere(casos);
}

// A file whose items are all settled (read again after "Processa Retorno")
// says there is nothing left, and the button stays off.
TEST_F(Cnab240Teste, NadaEmAbertoDizQueNaoHaOQueProcessar)
{
    // Turned on beforehand so that finding it off shows the reader's doing, not the screen's
    // initial state.
    tela_->b_processa->setEnabled(true);
    le(ProcessarRetornoBrasil, umLote(B::Brasil, {segA(B::Brasil, {"103"})}));
    EXPECT_EQ(linhas(), 0);
    EXPECT_FALSE(tela_->b_processa->isEnabled());
    ASSERT_EQ(dialogos_->messages().size(), 1);
    EXPECT_TRUE(dialogos_->messages().at(0).contains("Não há nada a processar")) << dialogos_->messages().at(0).toStdString();
}

// The readers that keep the item number's digits take blanks and the
// transfer mark only: any other sign is a damaged number, named, and never
// read as the open item its digits alone would be.
TEST_F(Cnab240Teste, NumeroComSinalEDanificadoNosQueGuardamSoOsDigitos)
{
    // Item 1 is open so that the damaged numbers have something to hit by mistake: "+01", "-1",
    // "1." and "T+1" all reduce to 1 if only the digits are kept.
    item("1", "9001", "5001");
    struct Caso {
        B banco;
        QString numero;
        QString linhaSegunda;  // the row of the second line, "" = none
    };
    const Caso casos[] = {
        {B::Brasil, "+01", ""},           {B::Brasil, "101 ", "101"},       {B::Brasil, "1 01", "101"},
        {B::Generico, "-1", ""},          {B::Generico, "NR 101", ""},      {B::Bradesco, "+0001", ""},
        {B::Bradesco, "00000000101", "101"}, {B::Santander, "1.", ""},      {B::Santander, "T+1", ""},
    };
    for (const Caso& c : casos) {
        const std::string nome = codigo(c.banco).toStdString() + " \"" + c.numero.toStdString() + "\"";
        tela_ = std::make_unique<TF_Processar_Retorno>();
        dialogos_->records.clear();
        le(leitor(c.banco), umLote(c.banco, {segA(c.banco, {"102"}), segA(c.banco, {c.numero})}));
        std::vector<Esperado> esperado{{{"NUMERO_PAGAMENTO", "102"}}};
        if (!c.linhaSegunda.isEmpty())
            esperado.push_back({{"NUMERO_PAGAMENTO", c.linhaSegunda}});
        confere(nome, esperado);
        // The warning quotes the number without its outer blanks, hence the trimmed.
        const QString aviso = QStringLiteral("linha 4 (o número do item \"%1\" não é um número)").arg(c.numero.trimmed());
        // Checks both ways: a damaged number must be named and an accepted one must not. The texts
        // are joined first so that the warning is found whichever dialog carries it, and no dialog
        // at all counts as not named.
        EXPECT_EQ(dialogos_->messages().join("\n").contains(aviso), c.linhaSegunda.isEmpty())
            << nome << ": " << dialogos_->messages().join("\n").toStdString();
    }
    // The single answered item is 103, settled before the test began; reading the files must not
    // write an answer to any other.
    EXPECT_EQ(testdb::scalar(conn_, "select count(*) from zorva_fin.item_pagamento_eletronico where retorno is not null"),
              "1");
}

}  // namespace
