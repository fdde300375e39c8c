// Every line of a return is shown or named: a line not read as a payment is
// of a record kind the reader skips or is listed to the clerk, a line repeated
// is said, and a field that does not convert names its line and columns. The
// readings leave the database as it was.
#include "RetornoTeste.h"

#include "returns/ProcessarRetorno.h"

namespace {

// CNAB 240 lines whose amounts and dates are where every bank's reader looks.
QString cabecalho240(const QString& banco) { return Linha(240).em(1, banco).em(8, "0").em(143, "2").em(181, "0"); }
// The payment form lands on columns 12 and 13 of the batch header. The cases below keep 03 except
// two: the segment N file asks for 17 and the PIX file for 45.
QString lote240(const QString& banco, const QString& forma = "03")
{
    return Linha(240).em(1, banco).em(8, "1").em(10, "20").em(12, forma);
}
// Returns the Linha itself, not a QString, so that each segment builder can go on placing its own
// fields with em(). The 00 at column 231 is put here for every segment.
Linha detalhe240(const QString& banco, const QString& segmento)
{
    Linha l(240);
    l.em(1, banco).em(8, "3").em(14, segmento).em(231, "00");
    return l;
}
QString segA(const QString& banco, const QString& item)
{
    // Both amounts take 15 digits with two implied decimals, so 000000000012345 is 123.45. They
    // fill columns 120 to 134 and 163 to 177, and the second date fills 155 to 162: the
    // invalid-field cases below overwrite exactly these ranges.
    return detalhe240(banco, "A").em(21, "001").em(44, "FORNECEDOR").em(74, item).em(94, "15032024")
        .em(120, "000000000012345").em(155, "15032024").em(163, "000000000012345");
}
// A PIX payment's J: the bar code is zeros.
QString segJPix(const QString& banco, const QString& item)
{
    // The 44 zeros fill columns 18 to 61, right up to the name at 62. The item number sits at 183
    // here, not at 74 as in segment A, so a reader must take it from a different place to see that
    // both lines are one payment.
    return detalhe240(banco, "J").em(15, "0").em(18, QString(44, u'0')).em(62, "FORNECEDOR").em(92, "15032024")
        .em(145, "15032024").em(153, "000000000012345").em(183, item);
}
QString segN(const QString& banco, const QString& forma, const QString& item)
{
    // Column 18 carries the tax code that decides whether the reader knows the line. Amounts here
    // have 14 digits, one fewer than in segments A and J.
    return detalhe240(banco, "N").em(18, forma).em(44, "00000000012345").em(86, "00000000012345")
        .em(100, "15032024").em(166, "CONTRIBUINTE").em(196, item);
}
QStringList arquivo240(const QString& banco, const QStringList& detalhes, const QString& forma = "03")
{
    QStringList l{cabecalho240(banco), lote240(banco, forma)};
    return l << detalhes << fim240(banco) << trailer240(banco);
}

QString cabecalhoPagFor() { return Linha(500).em(1, "0").em(68, "0").em(106, "1"); }
QString trailerPagFor() { return Linha(500).em(1, "9"); }
// The argument joins the kind letter and the item number, which are adjacent from column 120:
// "D101" puts D at 120 and 101 from 121 on.
QString pagFor(const QString& tipoENumero)
{
    // Dates are year first here (20240315), and the whole part and the decimals of an amount are
    // separate fields: 0000000000123 at 205 to 217 and 45 at 218 make 123.45.
    return Linha(500).em(1, "1").em(96, "237").em(120, tipoENumero).em(166, "20240310").em(195, "00000123")
        .em(203, "45").em(205, "0000000000123").em(218, "45").em(264, "01").em(266, "20240315").em(279, "BW");
}

QString cabecalhoSafra() { return Linha(400).em(1, "0").em(2, "2"); }
QString trailerSafra() { return Linha(400).em(1, "9"); }
QString safra(const QString& item)
{
    // Dates have six digits, day first with a two-digit year, so 150324 is 15 March 2024 and fills
    // columns 385 to 390.
    return Linha(400).em(1, "1").em(38, "D").em(39, item).em(108, "L").em(109, "00").em(147, "100324")
        .em(153, "0000000012345").em(218, "0000000012345").em(247, "341").em(385, "150324");
}

QString cabecalhoUnibanco() { return Linha(500).em(1, "0"); }
QString unibanco(const QString& item)
{
    // The amount at 405 has 13 digits, decimals included, and therefore ends at column 417.
    return Linha(500).em(1, "1").em(215, "341").em(273, item).em(376, "17").em(378, "150324").em(399, "100324")
        .em(405, "0000000012345").em(488, "0000000012345");
}

class LinhasDoArquivoTeste : public RetornoTeste {
protected:
    // The damaged numbers "1 02" and "-102" are one character away from the real item 102. A
    // reader that dropped the blank or the sign would show 102 in the grid, and the comparison of
    // items would fail.
    void dados() override
    {
        item("101", "9101", "5101");
        item("102", "9102", "5102");
    }
    // The warnings of the reading, in one text.
    QString avisos() const
    {
        QString t;
        // Dialogs of other types are left out, so they neither satisfy an expected warning nor
        // break a case that expects none.
        for (const DialogRecord& r : dialogos_->records)
            if (r.type == int(TMsgDlgType::Warning))
                t += r.text + u'\n';
        return t;
    }
};

TEST_F(LinhasDoArquivoTeste, LinhasNaoLidasERepetidasSaoDitas)
{
    struct Caso {
        std::string nome;
        Leitor leitor;
        QStringList linhas;
        // In row order and with repeats kept: the repeated BB line expects 101 twice, while a PIX
        // payment given in segments A and J expects it once.
        QStringList itensNaGrade;
        QStringList avisos;  // each in the warnings; none when empty
    };
    const QString danificado = "o número do item \"1 02\" não é um número";
    const Caso casos[] = {
        {"Real: número com branco", ProcessarRetornoREAL, arquivo240("356", {segA("356", "101"), segA("356", "1 02")}),
         {"101"}, {"linha 4 (" + danificado + ")"}},
        {"HSBC: número com sinal", ProcessarRetornoHSBC, arquivo240("399", {segA("399", "-102"), segA("399", "101")}),
         {"101"}, {"linha 3 (o número do item \"-102\" não é um número)"}},
        {"Itaú: número com branco", ProcessarRetornoItau, arquivo240("341", {segA("341", "1 02")}), {},
         {"linha 3 (" + danificado + ")"}},
        {"Itaú: segmento N de um tributo que o leiaute não traz", ProcessarRetornoItau,
         arquivo240("341", {segN("341", "09", "101"), segN("341", "01", "102")}, "17"), {"102"},
         {"linha 3 (segmento N de um tributo de código \"09\""}},
        {"HSBC: segmento O, que o leitor não lê", ProcessarRetornoHSBC,
         arquivo240("399", {segA("399", "101"), detalhe240("399", "O").em(123, "102")}), {"101"},
         {"linha 4 (segmento O, que este leitor não lê)"}},
        {"BB: registro de tipo desconhecido", ProcessarRetornoBrasil,
         arquivo240("001", {segA("001", "101"), Linha(240).em(1, "001").em(8, "X")}), {"101"},
         {"linha 4 (registro de tipo \"X\" na coluna 8"}},
        {"BB: segmentos que completam um pagamento não são ditos", ProcessarRetornoBrasil,
         arquivo240("001", {segA("001", "101"), detalhe240("001", "B"), detalhe240("001", "Z")}), {"101"}, {}},
        {"BB: linha repetida", ProcessarRetornoBrasil, arquivo240("001", {segA("001", "101"), segA("001", "101")}),
         {"101", "101"}, {"linha 4 (item 101)", "repete o item de uma linha anterior"}},
        {"Bradesco: PIX em A e J, uma linha", ProcessarRetornoBradescoCNAB240,
         arquivo240("237", {segA("237", "101"), segJPix("237", "101"), segA("237", "102")}, "45"), {"101", "102"},
         {}},
        {"PAG-FOR: número com branco", ProcessarRetornoBradesco,
         {cabecalhoPagFor(), pagFor("D101"), pagFor("D1 02"), trailerPagFor()}, {"101"},
         {"linha 3 (" + danificado + ")"}},
        {"PAG-FOR: texto depois do trailer", ProcessarRetornoBradesco,
         {cabecalhoPagFor(), pagFor("D101"), trailerPagFor(), "LIXO", pagFor("D102")}, {"101"},
         {"linha 4 (e as seguintes: vêm depois do trailer do arquivo"}},
        {"Safra: número com branco", ProcessarRetornoSafra,
         {cabecalhoSafra(), safra("1 02"), safra("101"), trailerSafra()}, {"101"}, {"linha 2 (" + danificado + ")"}},
        {"Safra: lixo curto depois do trailer", ProcessarRetornoSafra,
         {cabecalhoSafra(), safra("101"), trailerSafra(), "X", "Y"}, {"101"}, {"linha 4 (e as seguintes"}},
        {"Unibanco: número com branco e registro desconhecido", ProcessarRetornoUnibanco,
         {cabecalhoUnibanco(), unibanco("1 02"), Linha(500).em(1, "5"), unibanco("101"), Linha(500).em(1, "9")},
         {"101"}, {"linha 2 (" + danificado + ")", "linha 3 (registro de tipo \"5\" na coluna 1"}},
    };
    // One snapshot serves the whole table. A reading that writes is caught after the loop, without
    // the name of its case.
    const QString antes = retrato();
    for (const Caso& c : casos) {
        // A new screen and an emptied dialog list for each case; otherwise rows and warnings of
        // the previous reading would be counted in this one.
        tela_ = std::make_unique<TF_Processar_Retorno>();
        dialogos_->records.clear();
        le(c.leitor, c.linhas);
        QStringList itens;
        // Grid rows are numbered from 1, hence the inclusive bound.
        for (int r = 1; r <= linhas(); ++r)
            itens << valor(r, "NUMERO_PAGAMENTO");
        EXPECT_EQ(itens, c.itensNaGrade) << c.nome;
        const QString a = avisos();
        // The loop below checks nothing when the list is empty, so the absence of warnings needs
        // its own test.
        if (c.avisos.isEmpty()) {
            EXPECT_TRUE(a.isEmpty()) << c.nome << ": " << a.toStdString();
        }
        for (const QString& t : c.avisos)
            EXPECT_TRUE(a.contains(t)) << c.nome << ": " << a.toStdString();
    }
    EXPECT_EQ(retrato(), antes);
}

// An amount or a date that does not convert stops the reading with its line,
// its columns and what the layout puts there.
TEST_F(LinhasDoArquivoTeste, ValorOuDataInvalidosDizemLinhaEColunas)
{
    struct Caso {
        std::string nome;
        Leitor leitor;
        QStringList linhas;
        QString texto;
    };
    // The closing advice, checked only by the two BB cases; the others match a shorter part of the
    // message.
    const QString pedir = ": o arquivo foi cortado ou danificado. Peça o arquivo ao banco de novo.";
    // Each bad line starts as a complete valid one, laid down from column 1, and then has a single
    // field overwritten, so only that field can cause the error. The reported columns follow the
    // field: 15 characters from 163 end at 177, and 13 blanks from 405 end at 417. For HSBC the "
    // -" covers 133 and 134, but only the sign is quoted, so the message names column 134 alone.
    const Caso casos[] = {
        {"BB: valor com sinal", ProcessarRetornoBrasil,
         arquivo240("001", {Linha(240).em(1, segA("001", "101")).em(163, "-00000000149999")}),
         "A linha 3 do arquivo de retorno traz \"-00000000149999\" nas colunas 163 a 177, onde o leiaute deste "
         "banco põe um valor (só algarismos)" + pedir},
        {"BB: data impossível", ProcessarRetornoBrasil,
         arquivo240("001", {Linha(240).em(1, segA("001", "101")).em(155, "31022026")}),
         "A linha 3 do arquivo de retorno traz \"31022026\" nas colunas 155 a 162, onde o leiaute deste banco põe "
         "uma data (dia, mês e ano: DDMMAAAA)" + pedir},
        {"HSBC: sinal nos decimais", ProcessarRetornoHSBC,
         arquivo240("399", {Linha(240).em(1, segA("399", "101")).em(133, " -")}),
         "traz \"-\" na coluna 134, onde o leiaute deste banco põe um valor (só algarismos)"},
        {"PAG-FOR: valor com branco no meio", ProcessarRetornoBradesco,
         {cabecalhoPagFor(), Linha(500).em(1, pagFor("D101")).em(205, "00000 0000123"), trailerPagFor()},
         "A linha 2 do arquivo de retorno traz \"00000 0000123\" nas colunas 205 a 217"},
        {"Safra: data impossível", ProcessarRetornoSafra,
         {cabecalhoSafra(), Linha(400).em(1, safra("101")).em(385, "310224"), trailerSafra()},
         "traz \"310224\" nas colunas 385 a 390, onde o leiaute deste banco põe uma data (dia, mês e ano: DDMMAA)"},
        {"Unibanco: valor em branco", ProcessarRetornoUnibanco,
         {cabecalhoUnibanco(), Linha(500).em(1, unibanco("101")).em(405, QString(13, u' '))},
         "A linha 2 do arquivo de retorno traz o campo em branco que termina na coluna 417, onde o leiaute deste "
         "banco põe um valor"},
    };
    const QString antes = retrato();
    for (const Caso& c : casos) {
        tela_ = std::make_unique<TF_Processar_Retorno>();
        try {
            le(c.leitor, c.linhas);
            // Reached only when the reading did not throw. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << c.nome << ": sem erro";
        } catch (const EConvertError& e) {
            EXPECT_TRUE(e.Message().contains(c.texto)) << c.nome << ": " << e.Message().toStdString();
        }
        // A reading stopped halfway must leave the settle button off, so that rows read before the
        // error cannot be settled.
        EXPECT_FALSE(tela_->b_processa->isEnabled()) << c.nome;
    }
    // Compared after the last case, so it also covers anything written before an exception stopped
    // a reading.
    EXPECT_EQ(retrato(), antes);
}

}  // namespace
